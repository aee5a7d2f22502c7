// The script table of player groups, "ZelGroup". Rows that need an argument
// do nothing without one.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "network/game/Orvane_ZelGroup.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::ZelGroupBindings {

// The explicit length lets a name with a zero byte inside reach the script whole.
int GetName(ZelGroup& group, lua_State* state) {
    lua_pushlstring(state, group.GetName().data(), group.GetName().size());
    return 1;
}

int GetID(ZelGroup& group, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(group.GetID()));
    return 1;
}

// Without an owner the script gets nil, one value rather than none.
int GetOwner(ZelGroup& group, lua_State* state) {
    if (ZelPlayer* owner = group.GetOwner())
        return owner->PushToScript(state);
    lua_pushnil(state);
    return 1;
}

// Index 1 is the script's first argument, as the group comes separately. No result means the
// argument gave no player; false means a member already has that id.
int AddPlayer(ZelGroup& group, lua_State* state) {
    ZelPlayer* player = ScriptUserdata::To<ZelPlayer>(state, 1);
    if (player == nullptr)
        return 0;
    lua_pushboolean(state, group.AddPlayer(player) ? 1 : 0);
    return 1;
}

// The argument's actual type picks the overload: the number 12 removes by id, the string "12" by
// name, because lua_type does not convert numeric strings. Other types return nothing, whereas a
// member not found returns false.
int RemovePlayer(ZelGroup& group, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    bool removed = false;
    if (lua_type(state, 1) == LUA_TNUMBER)
        removed = group.RemovePlayer(Lua::ToIdOrZero(state, 1));
    else if (lua_type(state, 1) == LUA_TSTRING)
        removed = group.RemovePlayer(Core::String(lua_tostring(state, 1)));
    else
        return 0;
    lua_pushboolean(state, removed ? 1 : 0);
    return 1;
}

// Chooses by type as RemovePlayer does. Here nil means nobody matched; a missing argument or one
// of another type yields no value.
int QueryPlayer(ZelGroup& group, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    ZelPlayer* found = nullptr;
    if (lua_type(state, 1) == LUA_TNUMBER)
        found = group.FindPlayer(Lua::ToIdOrZero(state, 1));
    else if (lua_type(state, 1) == LUA_TSTRING)
        found = group.FindPlayer(Core::String(lua_tostring(state, 1)));
    else
        return 0;
    if (found != nullptr)
        return found->PushToScript(state);
    lua_pushnil(state);
    return 1;
}

int GetSize(ZelGroup& group, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(group.GetSize()));
    return 1;
}

// EndOfMethods closes the list, so new rows go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&GetID>("GetID"),
    Lua::Method<&GetOwner>("GetOwner"),
    Lua::Method<&AddPlayer>("AddPlayer"),
    Lua::Method<&RemovePlayer>("RemovePlayer"),
    Lua::Method<&QueryPlayer>("QueryPlayer"),
    Lua::Method<&GetSize>("GetSize"),
    Lua::EndOfMethods,
};

} // namespace Orvane::ZelGroupBindings

const BindingTable Orvane::ZelGroup::scriptBindings{"ZelGroup", Orvane::ZelGroupBindings::methods};

namespace Orvane::ZelGroupBindings {
// Must stay below scriptBindings: objects in one source file are initialized in order of
// definition, so the table is built before the registration takes it.
const BindingRegistration registration(ZelGroup::scriptBindings);
} // namespace Orvane::ZelGroupBindings
