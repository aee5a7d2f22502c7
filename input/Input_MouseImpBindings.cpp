// The script table of the mouse, "MouseImp". Local and remote mice share
// it; the rows ask the mouse's own operations.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "input/Input_MouseImp.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

// Scripts ask the devices every frame: the rows keep the object at stack
// index 1 (Lua::InPlaceMethod), their arguments start at 2.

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
    lua_Integer button = 0;
    if (!Lua::ToOptionalInteger(state, 2, button))
        return 0;
    lua_pushboolean(state, (mouse.*Query)(static_cast<int>(button)) ? 1 : 0);
    return 1;
}

constexpr ScriptMethod methods[] = {
    Lua::InPlaceMethod<&GetPosition>("GetPosition"),
    Lua::InPlaceMethod<&GetCoordinate<&Mouse::GetPositionX>>("GetPositionX"),
    Lua::InPlaceMethod<&GetCoordinate<&Mouse::GetPositionY>>("GetPositionY"),
    Lua::InPlaceMethod<&GetFlag<&Mouse::IsInWindow>>("IsInWindow"),
    Lua::InPlaceMethod<&GetFlag<&Mouse::IsMoved>>("IsMoved"),
    Lua::InPlaceMethod<&ButtonQuery<&Mouse::IsPressed>>("IsPressed"),
    Lua::InPlaceMethod<&ButtonQuery<&Mouse::IsTriggered>>("IsTriggered"),
    Lua::InPlaceMethod<&ButtonQuery<&Mouse::IsDown>>("IsDown"),
    Lua::InPlaceMethod<&ButtonQuery<&Mouse::IsUp>>("IsUp"),
    Lua::InPlaceMethod<&GetFlag<&Mouse::IsCursorVisible>>("IsCursorVisible"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(MouseImp::scriptBindings);

} // namespace Input::MouseBindings

namespace Input {

const BindingTable MouseImp::scriptBindings{"MouseImp", MouseBindings::methods};

} // namespace Input
