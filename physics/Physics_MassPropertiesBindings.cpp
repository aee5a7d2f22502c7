// The script table of Physics2D::MassProperties, "MassProperties". Scripts
// get their own copies (RigidBody's "GetMassProperties"); the collector
// frees them.

#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ScriptSupport.h"

namespace Physics2D::MassPropertiesBindings {

using namespace ScriptSupport;

int SetMass(MassProperties& mass, lua_State* state) {
    // No argument means no change. The setter also ignores a value that is not finite or has no
    // finite inverse, without telling the script. Inertia is not rescaled to the new mass.
    if (Lua::HasArguments(state))
        mass.SetMass(Lua::CheckFloat(state, 1));
    return 0;
}

int GetMass(MassProperties& mass, lua_State* state) {
    lua_pushnumber(state, mass.GetMass());
    return 1;
}

int GetInverseMass(MassProperties& mass, lua_State* state) {
    // Derived, with no setter of its own: SetMass(4) makes this 0.25, and SetMass(0) makes it 0.
    lua_pushnumber(state, mass.GetInverseMass());
    return 1;
}

int SetInertia(MassProperties& mass, lua_State* state) {
    // Follows the same rules as SetMass; a negative value is stored too, so -2 gives an inverse of
    // -0.5.
    if (Lua::HasArguments(state))
        mass.SetInertia(Lua::CheckFloat(state, 1));
    return 0;
}

int GetInertia(MassProperties& mass, lua_State* state) {
    lua_pushnumber(state, mass.GetInertia());
    return 1;
}

int GetInverseInertia(MassProperties& mass, lua_State* state) {
    lua_pushnumber(state, mass.GetInverseInertia());
    return 1;
}

int SetCenterOfMass(MassProperties& mass, lua_State* state) {
    // Moves the centre alone: the inertia, which is taken about the centre of mass, keeps its
    // value, so a script that needs a matching one sets it as well.
    if (Lua::HasArguments(state))
        mass.SetCenterOfMass(LuaToPoint2D(state, 1));
    return 0;
}

int GetCenterOfMass(MassProperties& mass, lua_State* state) {
    LuaPushPoint2D(state, mass.GetCenterOfMass());
    return 1;
}

// EndOfMethods closes the list, so new entries go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetMass>("SetMass"),
    Lua::Method<&GetMass>("GetMass"),
    Lua::Method<&GetInverseMass>("GetInverseMass"),
    Lua::Method<&SetInertia>("SetInertia"),
    Lua::Method<&GetInertia>("GetInertia"),
    Lua::Method<&GetInverseInertia>("GetInverseInertia"),
    Lua::Method<&SetCenterOfMass>("SetCenterOfMass"),
    Lua::Method<&GetCenterOfMass>("GetCenterOfMass"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(MassProperties::scriptBindings);

} // namespace Physics2D::MassPropertiesBindings

namespace Physics2D {

// There is no parent table. The last argument, DestroyOwned, is what releases the copies that
// scripts own.
const BindingTable MassProperties::scriptBindings{"MassProperties",
                                                  MassPropertiesBindings::methods, nullptr,
                                                  nullptr, &Lua::DestroyOwned<MassProperties>};

int MassProperties::PushToScript(lua_State* state) {
    // Pushes the address of this object, so it has to outlive the script's use of the userdata.
    return ScriptUserdata::Push(state, this, scriptBindings.scriptName);
}

} // namespace Physics2D
