/*
 * Registers JointHinge with the class registry and supplies its class and script names; the
 * anchors, angle limit, rows and record all run JointNail's code.
 */
#include "physics/Physics_JointHinge.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

namespace {
Core::ClassRegistration jointHingeRegistration("Physics2D::JointHinge",
                                               &Core::CreateInstance<JointHinge>);
} // namespace

int JointHinge::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JointHinge");
}

const char* JointHinge::GetClassName() const {
    return "Physics2D::JointHinge";
}

} // namespace Physics2D
