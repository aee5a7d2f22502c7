// The script table of discovered sessions, "ZelBroadcast". The game's
// scripts get copies (owned userdata) from its online-session list.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_ZelBroadcast.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

namespace Orvane::ZelBroadcastBindings {

int GetNetworkID(ZelBroadcast& session, lua_State* state) {
    lua_pushlstring(state, session.networkId.data(), session.networkId.size());
    return 1;
}

int GetHostName(ZelBroadcast& session, lua_State* state) {
    lua_pushlstring(state, session.hostName.data(), session.hostName.size());
    return 1;
}

int GetSessionMaxPlayers(ZelBroadcast& session, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(session.maxPlayers));
    return 1;
}

int GetSessionPlayersNumber(ZelBroadcast& session, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(session.players));
    return 1;
}

int IsPasswordProtected(ZelBroadcast& session, lua_State* state) {
    lua_pushboolean(state, session.passwordProtected ? 1 : 0);
    return 1;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&GetNetworkID>("GetNetworkID"),
    Lua::Method<&GetHostName>("GetHostName"),
    Lua::Method<&GetSessionMaxPlayers>("GetSessionMaxPlayers"),
    Lua::Method<&GetSessionPlayersNumber>("GetSessionPlayersNumber"),
    Lua::Method<&IsPasswordProtected>("IsPasswordProtected"),
    Lua::EndOfMethods,
};

} // namespace Orvane::ZelBroadcastBindings

const BindingTable Orvane::ZelBroadcast::scriptBindings{
    "ZelBroadcast", Orvane::ZelBroadcastBindings::methods, nullptr, nullptr,
    &Lua::DestroyOwned<Orvane::ZelBroadcast>};

namespace Orvane::ZelBroadcastBindings {
const BindingRegistration registration(ZelBroadcast::scriptBindings);
} // namespace Orvane::ZelBroadcastBindings
