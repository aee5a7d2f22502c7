// The script tables of the emitters: one set of six rows, the same for the
// base class and the six shapes, each class under its own script name and
// accepted wherever a "ParticleEmitter" is asked for.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_ParticleEmitter.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::ParticleEmitterBindings {

int ObjectFunctionRow(ParticleEmitter& emitter, lua_State* state) {
    return ObjectFunction(emitter, state);
}

// (dt): the position as a script point and the direction as a script
// vector; nothing without an argument.
int GetPositionAndDirection(ParticleEmitter& emitter, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const float dt = Lua::CheckFloat(state, 1);
    Math::Point2D position;
    Math::Vector2D direction;
    emitter.GetPositionAndDirection(dt, position, direction);
    LuaPushPoint2D(state, position);
    LuaPushVector2D(state, direction);
    return 2;
}

// The copy as a counted userdata: it lives while the script keeps the value
// or something else (a particle system's SetEmitter) counts it.
int Clone(ParticleEmitter& emitter, lua_State* state) {
    return ScriptUserdata::PushCounted(state, emitter.Clone());
}

int SetScript(ParticleEmitter& emitter, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    emitter.SetScript(luaL_checkstring(state, 1));
    return 0;
}

int RunScript(ParticleEmitter& emitter, lua_State*) {
    emitter.RunScript();
    return 0;
}

// (object, name): game objects only, which the emitter can count.
int AddManagedObject(ParticleEmitter& emitter, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_isuserdata(state, 1))
        return 0;
    GameObject* managed = ScriptUserdata::To<GameObject>(state, 1);
    if (managed == nullptr)
        return 0;
    emitter.AddManagedObject(managed, luaL_checkstring(state, 2));
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&ObjectFunctionRow>("ObjectFunction"),
    Lua::Method<&GetPositionAndDirection>("GetPositionAndDirection"),
    Lua::Method<&Clone>("Clone"),
    Lua::Method<&SetScript>("SetScript"),
    Lua::Method<&RunScript>("RunScript"),
    Lua::Method<&AddManagedObject>("AddManagedObject"),
    Lua::EndOfMethods,
};

} // namespace Orvane::ParticleEmitterBindings

namespace Orvane {

const BindingTable ParticleEmitter::scriptBindings{"ParticleEmitter",
                                                   ParticleEmitterBindings::methods};
const BindingTable PointEmitter::scriptBindings{"PointEmitter", ParticleEmitterBindings::methods,
                                                nullptr, &ParticleEmitter::scriptBindings};
const BindingTable LineEmitter::scriptBindings{"LineEmitter", ParticleEmitterBindings::methods,
                                               nullptr, &ParticleEmitter::scriptBindings};
const BindingTable CircleEmitter::scriptBindings{"CircleEmitter", ParticleEmitterBindings::methods,
                                                 nullptr, &ParticleEmitter::scriptBindings};
const BindingTable DiskEmitter::scriptBindings{"DiskEmitter", ParticleEmitterBindings::methods,
                                               nullptr, &ParticleEmitter::scriptBindings};
const BindingTable RectangleEmitter::scriptBindings{"RectangleEmitter",
                                                    ParticleEmitterBindings::methods, nullptr,
                                                    &ParticleEmitter::scriptBindings};
const BindingTable FilledRectangleEmitter::scriptBindings{"FilledRectangleEmitter",
                                                          ParticleEmitterBindings::methods, nullptr,
                                                          &ParticleEmitter::scriptBindings};

namespace ParticleEmitterBindings {
const BindingRegistration base(ParticleEmitter::scriptBindings);
const BindingRegistration point(PointEmitter::scriptBindings);
const BindingRegistration line(LineEmitter::scriptBindings);
const BindingRegistration circle(CircleEmitter::scriptBindings);
const BindingRegistration disk(DiskEmitter::scriptBindings);
const BindingRegistration rectangle(RectangleEmitter::scriptBindings);
const BindingRegistration filledRectangle(FilledRectangleEmitter::scriptBindings);
} // namespace ParticleEmitterBindings

} // namespace Orvane
