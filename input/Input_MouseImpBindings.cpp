// The script table of the mouse, "MouseImp". Local and remote mice share
// it; the rows ask the mouse's own operations.

#include "core/Lua_BindingTable.h"
#include "input/Input_MouseImp.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Input::MouseBindings {

// A point table made through "CreatePoint".
int GetPosition(MouseImp& mouse, lua_State* state) {
    LuaPushPoint2D(state, mouse.GetPosition());
    return 1;
}

template <int (Mouse::*Coordinate)() const>
int GetCoordinate(MouseImp& mouse, lua_State* state) {
    lua_pushinteger(state, (mouse.*Coordinate)());
    return 1;
}

template <bool (Mouse::*Flag)() const>
int GetFlag(MouseImp& mouse, lua_State* state) {
    lua_pushboolean(state, (mouse.*Flag)() ? 1 : 0);
    return 1;
}

// A row taking a button index and answering a boolean; nothing without one.
template <bool (Mouse::*Query)(int) const>
int ButtonQuery(MouseImp& mouse, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    const auto button = static_cast<int>(luaL_checkinteger(state, 1));
    lua_pushboolean(state, (mouse.*Query)(button) ? 1 : 0);
    return 1;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&GetCoordinate<&Mouse::GetPositionX>>("GetPositionX"),
    Lua::Method<&GetCoordinate<&Mouse::GetPositionY>>("GetPositionY"),
    Lua::Method<&GetFlag<&Mouse::IsInWindow>>("IsInWindow"),
    Lua::Method<&GetFlag<&Mouse::IsMoved>>("IsMoved"),
    Lua::Method<&ButtonQuery<&Mouse::IsPressed>>("IsPressed"),
    Lua::Method<&ButtonQuery<&Mouse::IsTriggered>>("IsTriggered"),
    Lua::Method<&ButtonQuery<&Mouse::IsDown>>("IsDown"),
    Lua::Method<&ButtonQuery<&Mouse::IsUp>>("IsUp"),
    Lua::Method<&GetFlag<&Mouse::IsCursorVisible>>("IsCursorVisible"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(MouseImp::scriptBindings);

} // namespace Input::MouseBindings

namespace Input {

const BindingTable MouseImp::scriptBindings{"MouseImp", MouseBindings::methods};

} // namespace Input
