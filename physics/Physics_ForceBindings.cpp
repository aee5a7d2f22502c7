// The script table of the forces, "Force", shared by the kinds'
// metatables "ConstantForce", "GravityForce" and "DragForce".

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptSupport.h"

namespace Physics2D::ForceBindings {

using namespace ScriptSupport;

// Takes the force's current position into the space of the body in argument 1. The force is put in
// no body's list, so this call alone doesn't make anything step it.
int Initialize(Force& force, lua_State* state) {
    // A call without arguments leaves the force as it is; the setters, Evaluate and Update are
    // guarded in the same way.
    if (Lua::HasArguments(state))
        force.Initialize(ScriptUserdata::To<RigidBody>(state, 1));
    return 0;
}

// Recomputes the result without moving the clock or following the body: position and arm stay as
// the last Update left them.
int Evaluate(Force& force, lua_State* state) {
    if (Lua::HasArguments(state))
        force.Evaluate(Lua::CheckFloat(state, 1));
    return 0;
}

// The alive flag is not returned.
int Update(Force& force, lua_State* state) {
    // This is the same clock that a body's list advances. A force with 1 second to live that a
    // script updates by 0.25 has only 0.75 seconds of list steps left.
    if (Lua::HasArguments(state))
        force.Update(Lua::CheckFloat(state, 1));
    return 0;
}

// The world point only: a bound force takes its point from its body again
// at its next update.
int SetPosition(Force& force, lua_State* state) {
    if (Lua::HasArguments(state))
        force.SetPosition(LuaToPoint2D(state, 1));
    return 0;
}

int GetPosition(Force& force, lua_State* state) {
    LuaPushPoint2D(state, force.GetPosition());
    return 1;
}

int GetVector(Force& force, lua_State* state) {
    LuaPushVector2D(state, force.GetVector());
    return 1;
}

// An unbound force passes null here, and the result count is the one PushObject returns.
int GetBody(Force& force, lua_State* state) {
    return PushObject(state, force.GetBody());
}

int GetTime(Force& force, lua_State* state) {
    lua_pushnumber(state, force.GetTime());
    return 1;
}

// The limit is compared with the force's whole clock, not counted from now: at time 3, setting 2
// makes the next update the last.
int SetTimeToLive(Force& force, lua_State* state) {
    if (Lua::HasArguments(state))
        force.SetTimeToLive(Lua::CheckFloat(state, 1));
    return 0;
}

int GetTimeToLive(Force& force, lua_State* state) {
    lua_pushnumber(state, force.GetTimeToLive());
    return 1;
}

// Reads the stored result and evaluates nothing, so it is as old as the last Evaluate.
int GetEvaluatedForce(Force& force, lua_State* state) {
    LuaPushVector2D(state, force.GetEvaluatedForce());
    return 1;
}

int GetEvaluatedTorque(Force& force, lua_State* state) {
    lua_pushnumber(state, force.GetEvaluatedTorque());
    return 1;
}

// One list serves all four tables, because each function takes a Force& and reaches the kind
// through virtual calls. EndOfMethods has to stay last.
constexpr ScriptMethod methods[] = {
    Lua::Method<&Initialize>("Initialize"),
    Lua::Method<&Evaluate>("Evaluate"),
    Lua::Method<&Update>("Update"),
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&GetVector>("GetVector"),
    Lua::Method<&GetBody>("GetBody"),
    Lua::Method<&GetTime>("GetTime"),
    Lua::Method<&SetTimeToLive>("SetTimeToLive"),
    Lua::Method<&GetTimeToLive>("GetTimeToLive"),
    Lua::Method<&GetEvaluatedForce>("GetEvaluatedForce"),
    Lua::Method<&GetEvaluatedTorque>("GetEvaluatedTorque"),
    Lua::EndOfMethods,
};

} // namespace Physics2D::ForceBindings

namespace Physics2D {

const BindingTable Force::scriptBindings{"Force", ForceBindings::methods};
const BindingTable ConstantForce::scriptBindings{"ConstantForce", ForceBindings::methods,
                                                 nullptr, &Force::scriptBindings};
const BindingTable GravityForce::scriptBindings{"GravityForce", ForceBindings::methods, nullptr,
                                                &Force::scriptBindings};
const BindingTable DragForce::scriptBindings{"DragForce", ForceBindings::methods, nullptr,
                                             &Force::scriptBindings};

namespace ForceBindings {
// Objects in one source file are initialised in order, so these have to stay below the tables they
// are given.
const BindingRegistration forceRegistration(Force::scriptBindings);
const BindingRegistration constantForceRegistration(ConstantForce::scriptBindings);
const BindingRegistration gravityForceRegistration(GravityForce::scriptBindings);
const BindingRegistration dragForceRegistration(DragForce::scriptBindings);
} // namespace ForceBindings

} // namespace Physics2D
