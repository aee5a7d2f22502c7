/*
 * Moves points, vectors and colours between C++ values and Lua tables. Pushing calls a global
 * script constructor, then writes the fields into the table it returned, which stays on top of the
 * stack for the caller to pop. Reading checks for a table, then fetches each field through the
 * number check and leaves the stack as it was.
 */
#include "math/Lua_MathValues.h"

#include "core/Lua_BindingTable.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Math::ValueDetail {

// The three slots also cover the number SetNumberField pushes later, as that function makes no
// check of its own. The call replaces the function with exactly one result, so the top is the new
// table's absolute index.
int CallConstructor(lua_State* state, const char* constructor) {
    luaL_checkstack(state, 3, "no room for a value table");
    lua_getfield(state, LUA_GLOBALSINDEX, constructor);
    lua_call(state, 0, 1);
    return lua_gettop(state);
}

// table must be an absolute index or a pseudo-index: the pushed number would shift a relative one,
// and -1 would name the number itself. lua_setfield pops the number again.
void SetNumberField(lua_State* state, int table, const char* name, float value) {
    lua_pushnumber(state, value);
    lua_setfield(state, table, name);
}

// A field read with the number check; the field value is removed again.
float CheckedField(lua_State* state, int table, const char* name) {
    lua_getfield(state, table, name);
    const float value = Lua::CheckFloat(state, -1);
    lua_pop(state, 1);
    return value;
}

// With 5 values on the stack, -2 becomes 5 - 2 + 1 = 4. Pseudo-indices, from LUA_REGISTRYINDEX
// down, name no stack slot and pass through unchanged.
int AbsoluteIndex(lua_State* state, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index;
}

Point2D ReadXY(lua_State* state, int index) {
    index = AbsoluteIndex(state, index);
    if (!lua_istable(state, index))
        return {0.0f, 0.0f};
    luaL_checkstack(state, 2, "no room for a field");
    const float x = CheckedField(state, index, "X");
    const float y = CheckedField(state, index, "Y");
    return {x, y};
}

} // namespace Math::ValueDetail

int LuaPushPoint2D(lua_State* state, const Math::Point2D& point) {
    using namespace Math::ValueDetail;
    const int table = CallConstructor(state, "CreatePoint");
    SetNumberField(state, table, "X", point.x);
    SetNumberField(state, table, "Y", point.y);
    return table;
}

int LuaPushVector2D(lua_State* state, float x, float y) {
    using namespace Math::ValueDetail;
    const int table = CallConstructor(state, "CreateVector");
    SetNumberField(state, table, "X", x);
    SetNumberField(state, table, "Y", y);
    return table;
}

int LuaPushColor(lua_State* state, float r, float g, float b, float a) {
    using namespace Math::ValueDetail;
    const int table = CallConstructor(state, "CreateColor");
    SetNumberField(state, table, "R", r);
    SetNumberField(state, table, "G", g);
    SetNumberField(state, table, "B", b);
    SetNumberField(state, table, "A", a);
    return table;
}

Math::Point2D LuaToPoint2D(lua_State* state, int index) {
    return Math::ValueDetail::ReadXY(state, index);
}

Math::Vector2D LuaToVector2D(lua_State* state, int index) {
    return Math::Vector2D(Math::ValueDetail::ReadXY(state, index));
}

Math::Color LuaToColor(lua_State* state, int index) {
    using namespace Math::ValueDetail;
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = -index;
    if (!lua_istable(state, index))
        return Math::Color::Black;
    luaL_checkstack(state, 2, "no room for a field");
    Math::Color color;
    // All four fields are required: a table without "A" fails the number check instead of getting
    // a default alpha.
    color.r = CheckedField(state, index, "R");
    color.g = CheckedField(state, index, "G");
    color.b = CheckedField(state, index, "B");
    color.a = CheckedField(state, index, "A");
    return color;
}
