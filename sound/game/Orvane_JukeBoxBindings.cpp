// The script table of the jukebox, "JukeBox": seventeen rows and no
// "ObjectFunction" row. A setter without its argument does nothing.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "sound/game/Orvane_JukeBox.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::JukeBoxBindings {

int PlayMusic(JukeBox& jukeBox, lua_State* state) {
    // Calling with no argument still reaches the jukebox, with -1 standing in for the index, so
    // what -1 means is left to JukeBox::PlayMusic.
    const int index = Lua::HasArguments(state, 1) ? Lua::CheckWrapped(state, 1) : -1;
    jukeBox.PlayMusic(index);
    // The returned int tells Lua how many values on top of the stack are results; 0 gives the
    // script none.
    return 0;
}

// The script gets one boolean back, or no value at all when the argument is missing; Lua reads
// that missing result as nil, which also counts as false in a condition.
int SetCurrentPlaylist(JukeBox& jukeBox, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // luaL_checkstring accepts strings and numbers and raises a Lua error for other types, in
    // which case the jukebox is not called.
    lua_pushboolean(state, jukeBox.SetCurrentPlaylist(luaL_checkstring(state, 1)) ? 1 : 0);
    return 1;
}

int StopMusic(JukeBox& jukeBox, lua_State*) {
    jukeBox.StopMusic();
    return 0;
}

int PauseMusic(JukeBox& jukeBox, lua_State*) {
    jukeBox.PauseMusic();
    return 0;
}

int RewindMusic(JukeBox& jukeBox, lua_State*) {
    jukeBox.RewindMusic();
    return 0;
}

int IsPlaying(JukeBox& jukeBox, lua_State* state) {
    lua_pushboolean(state, jukeBox.IsPlaying() ? 1 : 0);
    return 1;
}

int SetMusicVolume(JukeBox& jukeBox, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const float volume = Lua::CheckFloat(state, 1);
    // The second argument is optional: SetMusicVolume(0.5) in a script arrives here as volume 0.5
    // over 0 seconds.
    const float seconds = Lua::HasArguments(state, 2) ? Lua::CheckFloat(state, 2) : 0.0f;
    jukeBox.SetMusicVolume(volume, seconds);
    return 0;
}

int GetMusicVolume(JukeBox& jukeBox, lua_State* state) {
    lua_pushnumber(state, jukeBox.GetMusicVolume());
    return 1;
}

int SetRepeat(JukeBox& jukeBox, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    jukeBox.SetRepeat(Lua::ToBoolean(state, 1));
    return 0;
}

int GetRepeat(JukeBox& jukeBox, lua_State* state) {
    lua_pushboolean(state, jukeBox.GetRepeat() ? 1 : 0);
    return 1;
}

int SetShuffle(JukeBox& jukeBox, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    jukeBox.SetShuffle(Lua::ToBoolean(state, 1));
    return 0;
}

int GetShuffle(JukeBox& jukeBox, lua_State* state) {
    lua_pushboolean(state, jukeBox.GetShuffle() ? 1 : 0);
    return 1;
}

int SetFadeTime(JukeBox& jukeBox, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    jukeBox.SetFadeTime(Lua::CheckFloat(state, 1));
    return 0;
}

int GetFadeTime(JukeBox& jukeBox, lua_State* state) {
    lua_pushnumber(state, jukeBox.GetFadeTime());
    return 1;
}

int GetCurrentTrack(JukeBox& jukeBox, lua_State* state) {
    // The number goes out just as the jukebox gives it, with no shift to Lua's habit of counting
    // from 1.
    lua_pushinteger(state, jukeBox.GetCurrentTrack());
    return 1;
}

int NextTrack(JukeBox& jukeBox, lua_State*) {
    jukeBox.NextTrack();
    return 0;
}

int PreviousTrack(JukeBox& jukeBox, lua_State*) {
    jukeBox.PreviousTrack();
    return 0;
}

// Each row ties the name a script uses to a function given as a template argument, so the binding
// is fixed at compile time. EndOfMethods marks the end of the table and has to stay last; add new
// rows above it.
const ScriptMethod methods[] = {
    Lua::Method<&PlayMusic>("PlayMusic"),
    Lua::Method<&SetCurrentPlaylist>("SetCurrentPlaylist"),
    Lua::Method<&StopMusic>("StopMusic"),
    Lua::Method<&PauseMusic>("PauseMusic"),
    Lua::Method<&RewindMusic>("RewindMusic"),
    Lua::Method<&IsPlaying>("IsPlaying"),
    Lua::Method<&SetMusicVolume>("SetMusicVolume"),
    Lua::Method<&GetMusicVolume>("GetMusicVolume"),
    Lua::Method<&SetRepeat>("SetRepeat"),
    Lua::Method<&GetRepeat>("GetRepeat"),
    Lua::Method<&SetShuffle>("SetShuffle"),
    Lua::Method<&GetShuffle>("GetShuffle"),
    Lua::Method<&SetFadeTime>("SetFadeTime"),
    Lua::Method<&GetFadeTime>("GetFadeTime"),
    Lua::Method<&GetCurrentTrack>("GetCurrentTrack"),
    Lua::Method<&NextTrack>("NextTrack"),
    Lua::Method<&PreviousTrack>("PreviousTrack"),
    Lua::EndOfMethods,
};

} // namespace Orvane::JukeBoxBindings

// A static member must be defined in a namespace that encloses its class, and JukeBoxBindings does
// not enclose JukeBox. That is why the namespace is closed before this line and opened again after
// it.
const BindingTable Orvane::JukeBox::scriptBindings{"JukeBox", Orvane::JukeBoxBindings::methods};

namespace Orvane::JukeBoxBindings {
// The constructor does its work during static initialization. Objects of one source file are
// initialized in the order they are defined, so this line has to stay below scriptBindings.
const BindingRegistration registration(JukeBox::scriptBindings);
} // namespace Orvane::JukeBoxBindings
