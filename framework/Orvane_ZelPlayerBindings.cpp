// The script table of network players, "ZelPlayer": read-only questions.

#include "core/Lua_BindingTable.h"
#include "framework/Orvane_ZelPlayer.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

namespace Orvane::ZelPlayerBindings {

int GetName(ZelPlayer& player, lua_State* state) {
    lua_pushlstring(state, player.GetName().data(), player.GetName().size());
    return 1;
}

int IsLocal(ZelPlayer& player, lua_State* state) {
    lua_pushboolean(state, player.IsLocal() ? 1 : 0);
    return 1;
}

int IsHost(ZelPlayer& player, lua_State* state) {
    lua_pushboolean(state, player.IsHost() ? 1 : 0);
    return 1;
}

int GetID(ZelPlayer& player, lua_State* state) {
    // A double, Lua's usual number type, holds every 32-bit id exactly, up to 4294967295.
    lua_pushnumber(state, static_cast<lua_Number>(player.GetID()));
    return 1;
}

int GetPingTime(ZelPlayer& player, lua_State* state) {
    // The value is in milliseconds and reads 0 until SetPingTime has been called on this player.
    lua_pushnumber(state, static_cast<lua_Number>(player.GetPingTime()));
    return 1;
}

// The rows expose getters alone, so a script cannot change a player through this table. The end
// marker must stay last.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&IsLocal>("IsLocal"),
    Lua::Method<&IsHost>("IsHost"),
    Lua::Method<&GetID>("GetID"),
    Lua::Method<&GetPingTime>("GetPingTime"),
    Lua::EndOfMethods,
};

} // namespace Orvane::ZelPlayerBindings

// Defined after the rows it points to and before the registration that takes it, since
// initialisation follows the order in the file.
const BindingTable Orvane::ZelPlayer::scriptBindings{"ZelPlayer", Orvane::ZelPlayerBindings::methods};

namespace Orvane::ZelPlayerBindings {
const BindingRegistration registration(ZelPlayer::scriptBindings);
} // namespace Orvane::ZelPlayerBindings
