// The script table of the joints, "Joint", shared by the kinds' metatables
// ("JointNail", "JointHinge", "JointSpring", "JointSlider", "JointFixed",
// "JointAngularMotor") and by "Contact".

#include "physics/Physics_Contact.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptSupport.h"

namespace Physics2D::JointBindings {

using namespace ScriptSupport;

// Any number but 0 activates.
int SetActive(Joint& joint, lua_State* state) {
    // A call with no argument leaves the joint as it was. With one, luaL_checknumber accepts a
    // number or a numeric string and raises a Lua error for anything else, so a script passes 1 or
    // 0 here, not true or false.
    if (Lua::HasArguments(state))
        joint.SetActive(luaL_checknumber(state, 1) != 0.0);
    return 0;
}

// "IsLimit" answers the same: whether the joint takes part in the passes.
int IsActive(Joint& joint, lua_State* state) {
    return PushFlag(state, joint.IsActive());
}

int GetBody1(Joint& joint, lua_State* state) {
    // Hands on the body reference the joint holds; PushObject's return value is the number of
    // results Lua takes from the stack.
    return PushObject(state, joint.GetBody1());
}

int GetBody2(Joint& joint, lua_State* state) {
    return PushObject(state, joint.GetBody2());
}

// One list serves every table below. IsActive is entered twice so that both script names reach the
// same function, and EndOfMethods has to stay last because it ends the list.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetActive>("SetActive"),
    Lua::Method<&IsActive>("IsActive"),
    Lua::Method<&IsActive>("IsLimit"),
    Lua::Method<&GetBody1>("GetBody1"),
    Lua::Method<&GetBody2>("GetBody2"),
    Lua::EndOfMethods,
};

} // namespace Physics2D::JointBindings

namespace Physics2D {

const BindingTable Joint::scriptBindings{"Joint", JointBindings::methods};
// The last argument names the parent table and follows the C++ base class: the nail hangs under
// Joint, while the hinge and the spring hang under the nail.
const BindingTable JointNail::scriptBindings{"JointNail", JointBindings::methods, nullptr,
                                             &Joint::scriptBindings};
const BindingTable JointHinge::scriptBindings{"JointHinge", JointBindings::methods, nullptr,
                                              &JointNail::scriptBindings};
const BindingTable JointSpring::scriptBindings{"JointSpring", JointBindings::methods, nullptr,
                                               &JointNail::scriptBindings};
const BindingTable JointSlider::scriptBindings{"JointSlider", JointBindings::methods, nullptr,
                                               &Joint::scriptBindings};
const BindingTable JointFixed::scriptBindings{"JointFixed", JointBindings::methods, nullptr,
                                              &Joint::scriptBindings};
// The shared list has nothing for speed or maximumTorque, so a script cannot read or set either
// through this table.
const BindingTable JointAngularMotor::scriptBindings{"JointAngularMotor", JointBindings::methods,
                                                     nullptr, &Joint::scriptBindings};
// A contact is a joint to scripts as well, so they can switch it off with SetActive(0) or ask it
// for its two bodies.
const BindingTable Contact::scriptBindings{"Contact", JointBindings::methods, nullptr,
                                           &Joint::scriptBindings};

namespace JointBindings {
// Objects at namespace scope in one source file are initialized in the order they are defined, so
// the tables above are ready before these registrations take them. The order also puts a parent
// ahead of the tables that name it. A new joint kind needs both a table and a registration.
const BindingRegistration jointRegistration(Joint::scriptBindings);
const BindingRegistration jointNailRegistration(JointNail::scriptBindings);
const BindingRegistration jointHingeRegistration(JointHinge::scriptBindings);
const BindingRegistration jointSpringRegistration(JointSpring::scriptBindings);
const BindingRegistration jointSliderRegistration(JointSlider::scriptBindings);
const BindingRegistration jointFixedRegistration(JointFixed::scriptBindings);
const BindingRegistration jointAngularMotorRegistration(JointAngularMotor::scriptBindings);
const BindingRegistration contactRegistration(Contact::scriptBindings);
} // namespace JointBindings

} // namespace Physics2D
