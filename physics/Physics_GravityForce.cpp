#include "physics/Physics_GravityForce.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

namespace {
Core::ClassRegistration gravityForceRegistration("Physics2D::GravityForce",
                                                 &Core::CreateInstance<GravityForce>);
} // namespace

GravityForce::GravityForce(const Math::Vector2D& direction, float magnitude)
    : Force({}, {}, 0.0f), direction(direction), magnitude(magnitude) {
    this->direction.Normalize();
}

GravityForce* GravityForce::Clone() {
    return new GravityForce(*this);
}

void GravityForce::Evaluate(float) {
    if (body == nullptr)
        return;
    const float mass = body->GetMassProperties().GetMass();
    evaluatedForce = {mass * direction.x * magnitude, mass * direction.y * magnitude};
    evaluatedTorque = 0.0f;
}

int GravityForce::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "GravityForce");
}

Core::File& GravityForce::Save(Core::File& file) {
    Force::Save(file);
    return file << direction << magnitude;
}

Core::File& GravityForce::Load(Core::File& file) {
    Force::Load(file);
    return file >> direction >> magnitude;
}

const char* GravityForce::GetClassName() const {
    return "Physics2D::GravityForce";
}

} // namespace Physics2D
