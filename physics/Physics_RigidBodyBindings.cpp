// The script table of Physics2D::RigidBody, "RigidBody". Positions and
// velocities are tables with "X" and "Y" (other values are ignored),
// orientations degrees, angular velocities degrees per second, as at the
// body's own interface.

#include "physics/Physics_Force.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptSupport.h"

namespace Physics2D::RigidBodyBindings {

using namespace ScriptSupport;

// The assignment takes the inverses as they stand in the argument. The body's matrices and world
// centre of mass keep their old values until the next rebuild, which a step or a pose setter
// brings.
int SetMassProperties(RigidBody& body, lua_State* state) {
    if (const MassProperties* mass = ScriptUserdata::To<MassProperties>(state, 1))
        body.SetMassProperties(*mass);
    return 0;
}

// A copy of the body's five values, unchanged (the copy constructor would
// derive the inverses again), that the script owns.
int GetMassProperties(RigidBody& body, lua_State* state) {
    ScriptUserdata::PushOwned(state, body.GetMassProperties());
    if (MassProperties* copy = ScriptUserdata::To<MassProperties>(state, -1))
        *copy = body.GetMassProperties();
    return 1;
}

// The setter writes the field and the velocity solver's state together, so the next Integrate
// steps from this value instead of overwriting it.
int SetVelocity(RigidBody& body, lua_State* state) {
    if (lua_type(state, 1) == LUA_TTABLE)
        body.SetVelocity(LuaToVector2D(state, 1));
    return 0;
}

int GetVelocity(RigidBody& body, lua_State* state) {
    LuaPushVector2D(state, body.GetVelocity());
    return 1;
}

// The turn limit is not applied here but in Integrate. With scale 1, no torque and the initial
// limit of 2 pi, 720 is stored as about 12.57 radians per second, reads back as 720, and drops to
// about 360 after the next step.
int SetAngularVelocity(RigidBody& body, lua_State* state) {
    if (Lua::HasArguments(state))
        body.SetAngularVelocity(Lua::CheckFloat(state, 1));
    return 0;
}

int GetAngularVelocity(RigidBody& body, lua_State* state) {
    lua_pushnumber(state, body.GetAngularVelocity());
    return 1;
}

// The matrices are rebuilt at once, so a GetMatrix later in the same script sees the new place;
// neither update callback runs.
int SetPosition(RigidBody& body, lua_State* state) {
    if (lua_type(state, 1) == LUA_TTABLE)
        body.SetPosition(LuaToPoint2D(state, 1));
    return 0;
}

int GetPosition(RigidBody& body, lua_State* state) {
    LuaPushPoint2D(state, body.GetPosition());
    return 1;
}

// Angles are not wrapped: 450 reads back as about 450, not 90.
int SetOrientation(RigidBody& body, lua_State* state) {
    if (Lua::HasArguments(state))
        body.SetOrientation(Lua::CheckFloat(state, 1));
    return 0;
}

int GetOrientation(RigidBody& body, lua_State* state) {
    lua_pushnumber(state, body.GetOrientation());
    return 1;
}

int GetMatrix(RigidBody& body, lua_State* state) {
    return PushMatrix(state, body.GetMatrix());
}

int GetRotationMatrix(RigidBody& body, lua_State* state) {
    return PushMatrix(state, body.GetRotationMatrix());
}

int GetInverseMatrix(RigidBody& body, lua_State* state) {
    return PushMatrix(state, body.GetInverseMatrix());
}

// After a rebuild this equals the position; a MoveBy shifts only the position until the next
// rebuild.
int GetCenterOfMass(RigidBody& body, lua_State* state) {
    LuaPushPoint2D(state, body.GetCenterOfMass());
    return 1;
}

// The slot index; nothing for an argument that is no force.
int AddForce(RigidBody& body, lua_State* state) {
    Force* force = ScriptUserdata::To<Force>(state, 1);
    if (force == nullptr)
        return 0;
    // The body gets the script's own object, not a clone, so a negative time to live is reset to 0
    // on the object the script holds.
    lua_pushnumber(state, body.AddForce(force));
    return 1;
}

int RemoveForce(RigidBody& body, lua_State* state) {
    if (!Lua::HasArguments(state))
        return 0;
    const double index = luaL_checknumber(state, 1);
    // An index such as -1 fits no slot number and becomes NoSlot rather than wrapping round to a
    // real slot.
    return PushFlag(state, body.RemoveForce(Lua::IdOr(index, Forces::NoSlot)));
}

int RemoveAllForces(RigidBody& body, lua_State* state) {
    return PushFlag(state, body.RemoveAllForces());
}

// SetData and GetData are stubs that return nothing, so scripts cannot reach the owner's raw
// pointer.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetMassProperties>("SetMassProperties"),
    Lua::Method<&GetMassProperties>("GetMassProperties"),
    Lua::Method<&SetVelocity>("SetVelocity"),
    Lua::Method<&GetVelocity>("GetVelocity"),
    Lua::Method<&SetAngularVelocity>("SetAngularVelocity"),
    Lua::Method<&GetAngularVelocity>("GetAngularVelocity"),
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&SetOrientation>("SetOrientation"),
    Lua::Method<&GetOrientation>("GetOrientation"),
    Lua::Method<&GetMatrix>("GetMatrix"),
    Lua::Method<&GetRotationMatrix>("GetRotationMatrix"),
    Lua::Method<&GetInverseMatrix>("GetInverseMatrix"),
    Lua::Method<&GetCenterOfMass>("GetCenterOfMass"),
    StubRow("SetData"),
    StubRow("GetData"),
    Lua::Method<&AddForce>("AddForce"),
    Lua::Method<&RemoveForce>("RemoveForce"),
    Lua::Method<&RemoveAllForces>("RemoveAllForces"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(RigidBody::scriptBindings);

} // namespace Physics2D::RigidBodyBindings

namespace Physics2D {

// A static member must be defined in a namespace that encloses its class, hence outside
// RigidBodyBindings.
const BindingTable RigidBody::scriptBindings{"RigidBody", RigidBodyBindings::methods};

} // namespace Physics2D
