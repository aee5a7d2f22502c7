/*
 * Evaluate turns the stored vector into evaluatedForce and evaluatedTorque, with mode choosing
 * how. It ignores its time argument, so repeated calls give the same result until vector, arm or
 * mode changes.
 */
#include "physics/Physics_ConstantForce.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

namespace {
Core::ClassRegistration constantForceRegistration("Physics2D::ConstantForce",
                                                  &Core::CreateInstance<ConstantForce>);
} // namespace

ConstantForce* ConstantForce::Clone() {
    return new ConstantForce(*this);
}

void ConstantForce::Evaluate(float) {
    switch (mode) {
    case AtCenterOfMass:
        evaluatedForce = vector;
        evaluatedTorque = 0.0f;
        break;
    case PureTorque:
        evaluatedForce = {0.0f, 0.0f};
        evaluatedTorque = vector.x;
        break;
    case AtPoint:
        evaluatedForce = vector;
        // The planar cross product: arm (2, 0) with vector (0, 3) gives 2 * 3 - 0 * 0 = 6.
        evaluatedTorque = arm.x * vector.y - arm.y * vector.x;
        break;
    default:
        break;
    }
}

int ConstantForce::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "ConstantForce");
}

const char* ConstantForce::GetClassName() const {
    return "Physics2D::ConstantForce";
}

} // namespace Physics2D
