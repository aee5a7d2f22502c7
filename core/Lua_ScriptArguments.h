#pragma once

// Reading script arguments in the rows that scripts call every frame.
//
// Header-only and inline: the reads sit in the row's own code, one library
// call in the common case instead of a count of the arguments followed by
// the checked read.

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Lua {

// An integer argument that may be left out: false, value untouched, when
// nothing is at index (the row then does nothing); true with the value
// otherwise. A value that is no number (nil included) raises the library's
// "number expected" script error, as luaL_checkinteger does; numbers are
// truncated the same way too.
inline bool ToOptionalInteger(lua_State* state, int index, lua_Integer& value) {
    // Any number or numeric string but zero converts to a non-zero integer:
    // the check is needed only for zero.
    const lua_Integer converted = lua_tointeger(state, index);
    if (converted == 0) {
        if (lua_type(state, index) == LUA_TNONE)
            return false;
        value = luaL_checkinteger(state, index);
        return true;
    }
    value = converted;
    return true;
}

} // namespace Lua
