// The script table of the keyboard, "KeyboardImp". Local and remote
// keyboards share it; the rows ask the keyboard's own operations.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "input/Input_KeyboardImp.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

// Scripts ask the devices every frame: the rows keep the object at stack
// index 1 (Lua::InPlaceMethod), their arguments start at 2.

namespace Input::KeyboardBindings {

// A row taking a key code and answering a boolean; nothing without a code.
template <bool (Keyboard::*Query)(int) const>
int KeyQuery(KeyboardImp& keyboard, lua_State* state) {
    lua_Integer code = 0;
    if (!Lua::ToOptionalInteger(state, 2, code))
        return 0;
    lua_pushboolean(state, (keyboard.*Query)(static_cast<int>(code)) ? 1 : 0);
    return 1;
}

int AnyKey(KeyboardImp& keyboard, lua_State* state) {
    lua_pushboolean(state, keyboard.AnyKey() ? 1 : 0);
    return 1;
}

// The code as a number, or nothing when no key qualifies.
template <bool (Keyboard::*Find)(int&) const>
int FirstKey(KeyboardImp& keyboard, lua_State* state) {
    int code = 0;
    if (!(keyboard.*Find)(code))
        return 0;
    lua_pushinteger(state, code);
    return 1;
}

int GetKeyAsChar(KeyboardImp& keyboard, lua_State* state) {
    lua_Integer code = 0;
    if (!Lua::ToOptionalInteger(state, 2, code))
        return 0;
    lua_pushinteger(state, keyboard.GetKeyAsChar(static_cast<int>(code)));
    return 1;
}

constexpr ScriptMethod methods[] = {
    Lua::InPlaceMethod<&KeyQuery<&Keyboard::IsPressed>>("IsPressed"),
    Lua::InPlaceMethod<&KeyQuery<&Keyboard::IsTriggered>>("IsTriggered"),
    Lua::InPlaceMethod<&KeyQuery<&Keyboard::IsDown>>("IsDown"),
    Lua::InPlaceMethod<&KeyQuery<&Keyboard::IsUp>>("IsUp"),
    Lua::InPlaceMethod<&AnyKey>("AnyKey"),
    Lua::InPlaceMethod<&FirstKey<&Keyboard::GetPressed>>("GetPressed"),
    Lua::InPlaceMethod<&FirstKey<&Keyboard::GetTriggered>>("GetTriggered"),
    Lua::InPlaceMethod<&GetKeyAsChar>("GetKeyAsChar"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(KeyboardImp::scriptBindings);

} // namespace Input::KeyboardBindings

namespace Input {

const BindingTable KeyboardImp::scriptBindings{"KeyboardImp", KeyboardBindings::methods};

} // namespace Input
