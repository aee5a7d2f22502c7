/*
 * Gives a body a force of its mass times a fixed acceleration, without torque. The constructor
 * settles the direction once, so Evaluate only has to scale it. Load holds records to the same
 * rule before it takes their direction and magnitude.
 */
#include "physics/Physics_GravityForce.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "math/Math_Epsilon.h"
#include "physics/Physics_Ranges.h"
#include "physics/Physics_RigidBody.h"

#include <cmath>

namespace Physics2D {

namespace {
Core::ClassRegistration gravityForceRegistration("Physics2D::GravityForce",
                                                 &Core::CreateInstance<GravityForce>);
} // namespace

GravityForce::GravityForce(const Math::Vector2D& direction, float magnitude)
    : Force({}, {}, 0.0f), direction(direction), magnitude(magnitude) {
    // The parameter hides the member of the same name, so this-> is needed to reach the stored
    // copy.
    this->direction.Normalize();
}

GravityForce* GravityForce::Clone() {
    return new GravityForce(*this);
}

void GravityForce::Evaluate(float) {
    if (body == nullptr)
        return;
    // Scaling by mass gives every body the same acceleration: mass 2, direction (0, -1) and
    // magnitude 9.8 give (0, -19.6).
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
    // Read into locals so that a refused record leaves direction and magnitude unchanged; the base
    // fields have already been read by then.
    Math::Vector2D readDirection = direction;
    float readMagnitude = magnitude;
    file >> readDirection >> readMagnitude;
    // The constructor keeps the direction of unit length, or shorter than
    // the normalisation's limit (0.0005) and left as it was.
    const float length = std::hypot(readDirection.x, readDirection.y);
    // A length of 1.0005 or 0 passes and 0.5 is refused. A NaN length fails both comparisons.
    const bool unit = std::fabs(length - 1.0f) <= UnitTolerance || length < Math::Epsilon;
    // The magnitude within the game's gravities (physics/Physics_Ranges.h):
    // the body's mass times it is the force every step adds.
    if (file.Failed() ||
        !Core::RequireUsable(file, Core::AllFinite({readDirection.x, readDirection.y}) && unit &&
                                       Core::IsWithinMagnitude(readMagnitude,
                                                               Ranges::MaximumGravity)))
        return file;
    direction = readDirection;
    magnitude = readMagnitude;
    return file;
}

const char* GravityForce::GetClassName() const {
    return "Physics2D::GravityForce";
}

} // namespace Physics2D
