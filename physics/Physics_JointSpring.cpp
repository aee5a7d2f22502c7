/*
 * Registers JointSpring with the class registry and supplies its names; the spring itself is
 * JointNail's row 0, which stays rigid while stiffness is 0.
 */
#include "physics/Physics_JointSpring.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

namespace {
Core::ClassRegistration jointSpringRegistration("Physics2D::JointSpring",
                                               &Core::CreateInstance<JointSpring>);
} // namespace

int JointSpring::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JointSpring");
}

const char* JointSpring::GetClassName() const {
    return "Physics2D::JointSpring";
}

} // namespace Physics2D
