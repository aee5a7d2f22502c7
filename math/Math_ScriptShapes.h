#pragma once

// Internal to the math library: what the four shapes' script tables share.
// Results follow one pattern: a classification code as an integer, points
// and vectors as tables from "CreatePoint" and "CreateVector", and new
// shapes as script-owned copies (ScriptUserdata::PushOwned) that the
// script's collector frees.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Lua_MathValues.h"
#include "math/Math_Classification.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

namespace Math::ScriptShapes {

inline int PushCode(lua_State* state, Classification code) {
    lua_pushinteger(state, static_cast<lua_Integer>(code));
    return 1;
}

inline int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

// Code and two points: the circle tests.
inline int PushCodeAndPoints(lua_State* state, Classification code, const Point2D (&points)[2]) {
    PushCode(state, code);
    LuaPushPoint2D(state, points[0]);
    LuaPushPoint2D(state, points[1]);
    return 3;
}

inline int PushCodeAndPoint(lua_State* state, Classification code, const Point2D& point) {
    PushCode(state, code);
    LuaPushPoint2D(state, point);
    return 2;
}

inline int PushTangent(lua_State* state, bool touches, const Point2D& point) {
    PushBool(state, touches);
    LuaPushPoint2D(state, point);
    return 2;
}

// The shape argument at index (a userdata of that shape's class), or null.
template <typename Shape>
Shape* ShapeArgument(lua_State* state, int index) {
    return ScriptUserdata::To<Shape>(state, index);
}

} // namespace Math::ScriptShapes
