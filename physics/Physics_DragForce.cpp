#include "physics/Physics_DragForce.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Ranges.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

namespace {
Core::ClassRegistration dragForceRegistration("Physics2D::DragForce",
                                              &Core::CreateInstance<DragForce>);
} // namespace

DragForce* DragForce::Clone() {
    return new DragForce(*this);
}

void DragForce::Evaluate(float) {
    if (body == nullptr)
        return;
    const Math::Vector2D& velocity = body->GetVelocity();
    evaluatedForce = {-velocity.x * linearCoefficient, -velocity.y * linearCoefficient};
    evaluatedTorque = -body->GetAngularVelocity() * angularCoefficient;
}

int DragForce::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "DragForce");
}

Core::File& DragForce::Save(Core::File& file) {
    Force::Save(file);
    return file << linearCoefficient << angularCoefficient;
}

Core::File& DragForce::Load(Core::File& file) {
    Force::Load(file);
    float linear = linearCoefficient, angular = angularCoefficient;
    file >> linear >> angular;
    // Both scale the body's velocities into its force sum: a coefficient's
    // range (physics/Physics_Ranges.h), never below 0, where a drag would
    // push instead and every step would grow the velocity it feeds on.
    if (file.Failed() ||
        !Core::RequireUsable(file, Ranges::IsCoefficient(linear) && Ranges::IsCoefficient(angular)))
        return file;
    linearCoefficient = linear;
    angularCoefficient = angular;
    return file;
}

const char* DragForce::GetClassName() const {
    return "Physics2D::DragForce";
}

} // namespace Physics2D
