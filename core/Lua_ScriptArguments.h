#pragma once

// Reading script arguments: the few rules by which every bound row turns a
// script value into an integer, an index, an id or a flag. A row names its
// rule by calling it, so two rows that read "the same" argument differently
// say so in their code, and the edge cases (NaN, infinities, numbers beyond
// 32 or 64 bits, numeric strings, nil, a missing argument) are decided once,
// here, without an undefined float-to-integer cast.
//
//   rule            number in                      result
//   wrap            WrapToInt32, CheckWrapped,     low 32 bits of the number
//                   CheckWrappedUnsigned,          truncated toward zero; 0 for
//                   ToWrapped                      NaN and beyond +-2^63
//   clamp           ClampToInt32, CheckClamped     truncated toward zero, held
//                                                  to the int32 range; NaN 0
//   index-or-none   IndexBelow                     truncated toward zero; an
//                                                  index only in [0, count)
//   id-or-zero      IdOrZero, CheckIdOrZero,       index-or-none below 2^32,
//                   ToIdOrZero, IdOr               0 (or the caller's "none")
//                                                  otherwise
//   boolean         ToBoolean                      the script's truth: false
//                                                  only for nil, false, none
//   has-argument    HasArguments                   at least that many given
//   optional int    ToOptionalInteger              absent, or the library's
//                                                  checked 64-bit integer
//
// "Check" readers read the argument with luaL_checknumber: a value that is
// no number and no numeric string (nil and a missing argument included)
// raises the library's "number expected" script error in the calling script.
// "To" readers read it with lua_tonumber: such a value counts as 0.
//
// Header-only and inline: the reads sit in the rows that scripts call every
// frame. Lua is a dependency of core (the binding model lives here), so this
// is the lowest folder whose code may include the library's headers.

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace Lua {

// wrap: the number truncated toward zero, as a 64-bit integer, keeping its
// low 32 bits (so 2^32 + 5 is 5 and -1 stays -1). NaN and numbers whose
// truncation is outside (-2^63, 2^63), infinities included, give 0: the
// library's own integer read (lua_tointeger, luaL_checkinteger) gives the
// same on this platform, where its cast yields 0x8000000000000000 there.
inline std::int32_t WrapToInt32(lua_Number value) {
    const lua_Number whole = std::trunc(value);
    if (!(whole > -9223372036854775808.0 && whole < 9223372036854775808.0))
        return 0;
    const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// clamp: the number truncated toward zero and held to [-2^31, 2^31 - 1]
// (the infinities included); NaN gives 0.
inline std::int32_t ClampToInt32(lua_Number value) {
    if (!(value == value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

// index-or-none: the number truncated toward zero when that lies in
// [0, count) (so -0.5 is index 0); none for NaN and everything else.
inline std::optional<std::uint64_t> IndexBelow(lua_Number value, std::uint64_t count) {
    const lua_Number whole = std::trunc(value);
    // Doubles compare exactly against counts up to 2^53; the cast below is
    // defined once whole is known to be within [0, count).
    if (!(whole >= 0.0 && whole < static_cast<lua_Number>(count)))
        return std::nullopt;
    return static_cast<std::uint64_t>(whole);
}

// id-or-zero: an index below 2^32; 0, which names no object, for anything
// that cannot be one (negative, 2^32 and beyond, NaN). IdOr gives the
// caller's own value that names nothing instead.
inline std::uint32_t IdOr(lua_Number value, std::uint32_t none) {
    return static_cast<std::uint32_t>(IndexBelow(value, std::uint64_t{1} << 32).value_or(none));
}

inline std::uint32_t IdOrZero(lua_Number value) {
    return IdOr(value, 0);
}

// boolean: the script's truth of the argument; nil, false and a missing
// argument are false, everything else (0 and "" included) true.
inline bool ToBoolean(lua_State* state, int index) {
    return lua_toboolean(state, index) != 0;
}

// has-argument: at least count arguments are given (nil counts as given).
inline bool HasArguments(lua_State* state, int count = 1) {
    return lua_gettop(state) >= count;
}

inline std::int32_t CheckWrapped(lua_State* state, int index) {
    return WrapToInt32(luaL_checknumber(state, index));
}

// The same 32 bits as an unsigned value: ids that the script may write as
// negative numbers.
inline std::uint32_t CheckWrappedUnsigned(lua_State* state, int index) {
    return static_cast<std::uint32_t>(CheckWrapped(state, index));
}

inline std::int32_t ToWrapped(lua_State* state, int index) {
    return WrapToInt32(lua_tonumber(state, index));
}

inline std::int32_t CheckClamped(lua_State* state, int index) {
    return ClampToInt32(luaL_checknumber(state, index));
}

inline std::uint32_t CheckIdOrZero(lua_State* state, int index) {
    return IdOrZero(luaL_checknumber(state, index));
}

inline std::uint32_t ToIdOrZero(lua_State* state, int index) {
    return IdOrZero(lua_tonumber(state, index));
}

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
