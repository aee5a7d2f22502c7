/*
 * Keeps an outline under a game object's node in step with its radius: construction from a radius
 * and loading build a fresh outline through Attach, SetRadius resizes the existing one, and
 * PostFrameUpdate copies opacity and colour to it.
 */
#include "framework/Orvane_Circle.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Orvane {

namespace CircleDetail {
Core::ClassRegistration registration("Orvane::Circle", &Core::CreateInstance<Orvane::Circle>);
} // namespace CircleDetail

Circle::Circle(float value) : radius(value) {
    Attach();
}

Circle::Circle(const Circle& source) : GameObject(source), radius(source.radius) {
    if (source.engineCircle) {
        engineCircle = source.engineCircle->Clone();
        GetNode()->AddChild(engineCircle);
    }
}

Circle::~Circle() = default;

void Circle::Attach() {
    // Load may run on a circle that already has an outline; without this removal the node would
    // keep the old one beside the new.
    if (engineCircle)
        GetNode()->RemoveChild(engineCircle);
    engineCircle = new Engine::Circle(radius, OutlineStep);
    GetNode()->AddChild(engineCircle);
}

Circle* Circle::Clone() {
    return new (__FILE__, __LINE__) Circle(*this);
}

void Circle::PostFrameUpdate(float) {
    if (!engineCircle)
        return;
    engineCircle->opacity = GetOpacity();
    engineCircle->color = GetModulationColor();
}

void Circle::SetRadius(float value) {
    radius = value;
    if (engineCircle)
        engineCircle->SetRadius(radius, OutlineStep);
}

Core::File& Circle::Save(Core::File& file) {
    GameObject::Save(file);
    file << radius;
    return file;
}

Core::File& Circle::Load(Core::File& file) {
    GameObject::Load(file);
    float value = radius;
    file >> value;
    if (file.Failed())
        return file;
    radius = value;
    Attach();
    // Applies the object's own setting again now that the outline has been replaced.
    SetVisible(GetVisible());
    return file;
}

} // namespace Orvane
