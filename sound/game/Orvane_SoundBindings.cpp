// The script table of the sound object, "Sound": the game object's rows
// (without "ChangeNetworkOwner" and the four collided-data rows), the
// sound's own, then the shared "Clone" row. A setter without its argument
// does nothing.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "framework/Orvane_GameObjectRows.h"
#include "sound/game/Orvane_Sound.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::SoundBindings {

int GetFileName(Sound& sound, lua_State* state) {
    lua_pushlstring(state, sound.GetFileName().data(), sound.GetFileName().size());
    return 1;
}

int Play(Sound& sound, lua_State* state) {
    sound.Play(Lua::HasArguments(state, 1) && Lua::ToBoolean(state, 1));
    return 0;
}

int Stop(Sound& sound, lua_State*) {
    sound.Stop();
    return 0;
}

int Pause(Sound& sound, lua_State*) {
    sound.Pause();
    return 0;
}

int Rewind(Sound& sound, lua_State*) {
    sound.Rewind();
    return 0;
}

int IsPlaying(Sound& sound, lua_State* state) {
    lua_pushboolean(state, sound.IsPlaying() ? 1 : 0);
    return 1;
}

int SetVolume(Sound& sound, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    sound.SetVolume(Lua::CheckFloat(state, 1));
    return 0;
}

int GetVolume(Sound& sound, lua_State* state) {
    lua_pushnumber(state, sound.GetVolume());
    return 1;
}

int SetPitch(Sound& sound, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    sound.SetPitch(Lua::CheckFloat(state, 1));
    return 0;
}

int GetPitch(Sound& sound, lua_State* state) {
    lua_pushnumber(state, sound.GetPitch());
    return 1;
}

int SetIntensity(Sound& sound, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    sound.SetIntensity(Lua::CheckFloat(state, 1));
    return 0;
}

int GetIntensity(Sound& sound, lua_State* state) {
    lua_pushnumber(state, sound.GetIntensity());
    return 1;
}

int SetLooping(Sound& sound, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    sound.SetLooping(Lua::ToBoolean(state, 1));
    return 0;
}

int GetLooping(Sound& sound, lua_State* state) {
    lua_pushboolean(state, sound.GetLooping() ? 1 : 0);
    return 1;
}

constexpr std::size_t MaxRows = 160;
// Filled before main from the game object's table, which is constant data.
ScriptMethod methods[MaxRows + 1] = {};

// The game object's rows but those the sound leaves out, then its own.
bool FillMethods() {
    const auto leftOut = {"ChangeNetworkOwner", "GetCollidedCircleData",
                          "GetCollidedLineSegmentData", "GetCollidedTileMapData",
                          "GetCollidedSpriteData"};
    const ScriptMethod own[] = {
        Lua::Method<&GetFileName>("GetFileName"),
        Lua::Method<&Play>("Play"),
        Lua::Method<&Stop>("Stop"),
        Lua::Method<&Pause>("Pause"),
        Lua::Method<&Rewind>("Rewind"),
        Lua::Method<&IsPlaying>("IsPlaying"),
        Lua::Method<&SetVolume>("SetVolume"),
        Lua::Method<&GetVolume>("GetVolume"),
        Lua::Method<&SetPitch>("SetPitch"),
        Lua::Method<&GetPitch>("GetPitch"),
        Lua::Method<&SetIntensity>("SetIntensity"),
        Lua::Method<&GetIntensity>("GetIntensity"),
        Lua::Method<&SetLooping>("SetLooping"),
        Lua::Method<&GetLooping>("GetLooping"),
        Lua::Method<&CloneForScript>("Clone"),
    };
    FillGameObjectTable(methods, leftOut, own);
    return true;
}

const bool filled = FillMethods();

} // namespace Orvane::SoundBindings

const BindingTable Orvane::Sound::scriptBindings{"Sound", Orvane::SoundBindings::methods, nullptr,
                                                 &Orvane::GameObject::scriptBindings};

namespace Orvane::SoundBindings {
const BindingRegistration registration(Sound::scriptBindings);
} // namespace Orvane::SoundBindings
