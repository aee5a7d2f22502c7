#pragma once

// Points, vectors and colours as they cross into and out of scripts: tables
// made by the global script functions "CreatePoint", "CreateVector" and
// "CreateColor", with the fields "X", "Y" and "R", "G", "B", "A".
//
// The push functions call the constructor unprotected and the readers use
// the library's number check, so both raise a script error when the
// constructor is missing or a field is not a number: call them from bindings
// (inside the calling script's protected call), not on an idle thread.

#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

struct lua_State;

// Calls "CreatePoint" (no arguments, one result), sets "X" and "Y" and
// returns the table's (absolute) stack index.
int LuaPushPoint2D(lua_State* state, const Math::Point2D& point);
// The same through "CreateVector".
int LuaPushVector2D(lua_State* state, float x, float y);
inline int LuaPushVector2D(lua_State* state, const Math::Vector2D& vector) {
    return LuaPushVector2D(state, vector.x, vector.y);
}
// The same through "CreateColor" with "R", "G", "B", "A".
int LuaPushColor(lua_State* state, float r, float g, float b, float a);

// The fields "X" and "Y" of the table at index; (0, 0) for any other value.
Math::Point2D LuaToPoint2D(lua_State* state, int index);
Math::Vector2D LuaToVector2D(lua_State* state, int index);
// The fields "R", "G", "B", "A" of the table at index; (0, 0, 0, 1) for any
// other value. A negative index is taken as its absolute value (-2 reads
// index 2), as every caller of this engine has always passed it.
Math::Color LuaToColor(lua_State* state, int index);
