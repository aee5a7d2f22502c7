#pragma once

// Internal to the physics library: what its script tables share.
//
// Conventions of the rows: arguments start at stack index 1 (the object has
// been taken off); numbers are read with the library's number check, so a
// missing or non-number argument raises the script's argument error; ids and
// indices are read by the id-or-zero rule (core/Lua_ScriptArguments.h: a
// slot index that fits no u32 names no slot); flags are the numbers 1 and 0.
// An object the row should push but that is not there (an id naming no body,
// a joint without that body) is pushed as nil.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Lua_MathValues.h"
#include "math/Math_Matrix3.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>

namespace Physics2D::ScriptSupport {

// The shared empty row: no results, no change.
inline int Stub(void*, lua_State*) {
    return 0;
}
inline constexpr ScriptMethod StubRow(const char* name) {
    return {name, 0, &Stub, nullptr};
}

inline int PushFlag(lua_State* state, bool value) {
    lua_pushnumber(state, value ? 1 : 0);
    return 1;
}

// The object's own userdata, or nil for a missing object.
template <typename T>
int PushObject(lua_State* state, T* object) {
    if (object == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    return object->PushToScript(state);
}

// Sets the fields "X" and "Y" of the table at index; nothing for any other
// value.
inline void FillXY(lua_State* state, int index, float x, float y) {
    if (lua_type(state, index) != LUA_TTABLE)
        return;
    lua_pushnumber(state, x);
    lua_setfield(state, index, "X");
    lua_pushnumber(state, y);
    lua_setfield(state, index, "Y");
}

// Calls the global "CreateMatrix" and sets "Ma00" to "Ma22" to the nine
// elements in row order; returns 1.
inline int PushMatrix(lua_State* state, const Math::Matrix3& matrix) {
    static const char* const names[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11",
                                         "Ma12", "Ma20", "Ma21", "Ma22"};
    lua_getglobal(state, "CreateMatrix");
    lua_call(state, 0, 1);
    if (lua_type(state, -1) != LUA_TTABLE)
        return 1;
    for (int i = 0; i < 9; ++i) {
        lua_pushnumber(state, matrix.m[i]);
        lua_setfield(state, -2, names[i]);
    }
    return 1;
}

} // namespace Physics2D::ScriptSupport
