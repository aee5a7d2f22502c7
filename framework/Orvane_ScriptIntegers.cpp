#include "framework/Orvane_ScriptIntegers.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <limits>

namespace Orvane::ScriptIntegers {

std::int32_t CheckInteger(lua_State* state, int index) {
    const lua_Number value = luaL_checknumber(state, index);
    if (!(value == value))
        return 0;
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace Orvane::ScriptIntegers
