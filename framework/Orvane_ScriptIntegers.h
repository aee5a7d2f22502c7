#pragma once

// Script numbers as the integer arguments of the framework's tables: the
// number truncated toward zero to a 32-bit integer; values beyond the range
// are clamped and NaN gives 0 (a plain cast would be undefined). Cell
// coordinates take that integer's unsigned form, so -1 names the last
// column or row of a map that clamps.

#include <cstdint>

struct lua_State;

namespace Orvane::ScriptIntegers {

// luaL_checknumber at index, then truncated as above.
std::int32_t CheckInteger(lua_State* state, int index);
inline std::uint32_t CheckCoordinate(lua_State* state, int index) {
    return static_cast<std::uint32_t>(CheckInteger(state, index));
}

} // namespace Orvane::ScriptIntegers
