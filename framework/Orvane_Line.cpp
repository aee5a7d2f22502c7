/*
 * Keeps the line as segment 0 of an Engine::Lines hung under the object's node. The two-point
 * constructor and Load build that drawable through Attach; the setters then edit the segment in
 * place. A default-built line has none until Load, so the code that reaches into the drawable
 * tests for null first.
 */
#include "framework/Orvane_Line.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Orvane {

namespace LineDetail {
Core::ClassRegistration registration("Orvane::Line", &Core::CreateInstance<Orvane::Line>);

Math::Vector3D InPlane(const Math::Point2D& point) {
    return Math::Vector3D(point.x, point.y, 0.0f);
}
} // namespace LineDetail

Line::Line(const Math::Point2D& start, const Math::Point2D& end) {
    Attach(start, end);
}

Line::Line(const Line& source) : GameObject(source) {
    // Each copy gets its own segment, so moving one line's ends leaves the other's alone.
    if (source.engineLines) {
        engineLines = source.engineLines->Clone();
        GetNode()->AddChild(engineLines);
    }
}

Line::~Line() = default;

void Line::Attach(const Math::Point2D& start, const Math::Point2D& end) {
    // Load can run on a line that already has a drawable; without this the old segment would stay
    // under the node beside the new one.
    if (engineLines)
        GetNode()->RemoveChild(engineLines);
    engineLines = new Engine::Lines();
    engineLines->AddSegment(LineDetail::InPlane(start), LineDetail::InPlane(end));
    GetNode()->AddChild(engineLines);
}

Line* Line::Clone() {
    return new (__FILE__, __LINE__) Line(*this);
}

void Line::PostFrameUpdate(float) {
    if (!engineLines)
        return;
    engineLines->opacity = GetOpacity();
    engineLines->color = GetModulationColor();
}

// Without a drawable the point is dropped, not kept for a later Attach.
void Line::SetStart(const Math::Point2D& point) {
    if (engineLines)
        engineLines->SetPointA(0, LineDetail::InPlane(point));
}

void Line::SetEnd(const Math::Point2D& point) {
    if (engineLines)
        engineLines->SetPointB(0, LineDetail::InPlane(point));
}

Math::Point2D Line::GetStart() const {
    const Math::Vector3D* point = engineLines ? engineLines->GetPointA(0) : nullptr;
    return point != nullptr ? Math::Point2D(point->x, point->y) : Math::Point2D();
}

Math::Point2D Line::GetEnd() const {
    const Math::Vector3D* point = engineLines ? engineLines->GetPointB(0) : nullptr;
    return point != nullptr ? Math::Point2D(point->x, point->y) : Math::Point2D();
}

Core::File& Line::Save(Core::File& file) {
    GameObject::Save(file);
    // Without a drawable this writes (0, 0) twice, so the record keeps its layout; loading it
    // gives a zero-length segment.
    file << GetStart() << GetEnd();
    return file;
}

Core::File& Line::Load(Core::File& file) {
    GameObject::Load(file);
    Math::Point2D start, end;
    file >> start >> end;
    // A failed read keeps the previous segment, though the game object's part has already been
    // read.
    if (file.Failed())
        return file;
    Attach(start, end);
    // The new drawable takes the node's visibility.
    SetVisible(GetVisible());
    return file;
}

} // namespace Orvane
