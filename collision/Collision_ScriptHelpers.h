#pragma once

// Internal to the collision library: what its script tables share.
//
// Every bound function follows the binding model's convention: arguments
// from stack index 1, too few arguments mean no effect and no result,
// numbers are read with the library's checks (a non-number raises a script
// error in the calling script). Functions that push an object push nil for
// a missing one.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Collision2D::ScriptDetail {

// A z level: the low 8 bits of the truncated number.
inline std::uint8_t CheckLevel(lua_State* state, int index) {
    return Lua::NarrowToByte(luaL_checknumber(state, index));
}

inline int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

inline int PushNumber(lua_State* state, double value) {
    lua_pushnumber(state, value);
    return 1;
}

// The object's own PushToScript, or nil for none.
template <typename T>
int PushObject(lua_State* state, T* object) {
    if (object == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    return object->PushToScript(state);
}

// A new table with keys 1, 2, ... holding push(entry) for each non-null
// entry of the range, in order. push leaves exactly one value.
template <typename Range, typename Push>
int PushList(lua_State* state, Range&& range, Push push) {
    lua_newtable(state);
    lua_Integer key = 1;
    for (auto&& entry : range) {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(entry)>>) {
            if (entry == nullptr)
                continue;
        }
        luaL_checkstack(state, 2, "too many values");
        lua_pushinteger(state, key++);
        push(entry);
        lua_settable(state, -3);
    }
    return 1;
}

// A table of the objects in slots 1 to count - 1 of a layer table.
template <typename T>
int PushSlotTable(lua_State* state, T* const* table, std::int32_t count) {
    lua_newtable(state);
    lua_Integer key = 1;
    for (std::int32_t slot = 1; slot < count; ++slot) {
        if (table[slot] == nullptr)
            continue;
        luaL_checkstack(state, 2, "too many values");
        lua_pushinteger(state, key++);
        table[slot]->PushToScript(state);
        lua_settable(state, -3);
    }
    return 1;
}

// The fields "X" and "Y" of the table at index, read with the number check
// (a missing field raises the script error); the two values are popped.
inline Math::Point2D CheckPointFields(lua_State* state, int index) {
    index = index < 0 ? lua_gettop(state) + index + 1 : index;
    luaL_checktype(state, index, LUA_TTABLE);
    lua_getfield(state, index, "X");
    lua_getfield(state, index, "Y");
    const Math::Point2D point(Lua::CheckFloat(state, -2), Lua::CheckFloat(state, -1));
    lua_pop(state, 2);
    return point;
}

} // namespace Collision2D::ScriptDetail
