// The script table of the viewport, "Viewport". Each row calls the
// viewport's native operation of the same name.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Viewport.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>

namespace Orvane::ViewportBindings {

// Each function here returns the number of values it left on the Lua stack: a getter like this one
// returns 1, a setter 0.
int GetWidth(Viewport& viewport, lua_State* state) {
    lua_pushinteger(state, viewport.GetWidth());
    return 1;
}

int GetHeight(Viewport& viewport, lua_State* state) {
    lua_pushinteger(state, viewport.GetHeight());
    return 1;
}

int Set(Viewport& viewport, lua_State* state) {
    // When the argument check fails, the rectangle stays as it was and the script gets no result.
    if (!Lua::HasArguments(state, 4))
        return 0;
    // Index 1 is the first script argument, because the viewport arrives as the C++ parameter and
    // takes no place in the count. Negative sizes pass through to Viewport::Set, which makes them
    // 0: Set(10, 20, -5, 600) gives a width of 0.
    viewport.Set(Lua::CheckClamped(state, 1), Lua::CheckClamped(state, 2),
                 Lua::CheckClamped(state, 3), Lua::CheckClamped(state, 4));
    return 0;
}

// The four results come in the order Set takes them, so a script can keep them and hand them back
// to restore the rectangle.
int Get(Viewport& viewport, lua_State* state) {
    lua_pushinteger(state, viewport.GetPositionX());
    lua_pushinteger(state, viewport.GetPositionY());
    lua_pushinteger(state, viewport.GetWidth());
    lua_pushinteger(state, viewport.GetHeight());
    return 4;
}

int SetWidth(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    viewport.SetWidth(Lua::CheckClamped(state, 1));
    return 0;
}

int SetHeight(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    viewport.SetHeight(Lua::CheckClamped(state, 1));
    return 0;
}

int SetPosition(Viewport& viewport, lua_State* state) {
    const int count = lua_gettop(state);
    // Two or more arguments are read as x and y, even if the first is a table. A single argument
    // counts only when it is a table; a lone number leaves the position unchanged.
    if (count >= 2) {
        viewport.SetPosition(Lua::CheckClamped(state, 1), Lua::CheckClamped(state, 2));
    } else if (count == 1 && lua_istable(state, 1)) {
        const Math::Point2D point = LuaToPoint2D(state, 1);
        viewport.SetPosition(Lua::ClampToInt32(point.x), Lua::ClampToInt32(point.y));
    }
    return 0;
}

int SetPositionX(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The rectangle has only a combined position setter, so the current y is read and passed back
    // unchanged.
    viewport.SetPosition(Lua::CheckClamped(state, 1), viewport.GetPositionY());
    return 0;
}

int SetPositionY(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // As in SetPositionX, with the current x kept.
    viewport.SetPosition(viewport.GetPositionX(), Lua::CheckClamped(state, 1));
    return 0;
}

int GetPosition(Viewport& viewport, lua_State* state) {
    // The script receives one point value here, where Get returns x and y as separate results.
    LuaPushPoint2D(state, viewport.GetPosition());
    return 1;
}

int GetPositionX(Viewport& viewport, lua_State* state) {
    lua_pushnumber(state, viewport.GetPositionX());
    return 1;
}

int GetPositionY(Viewport& viewport, lua_State* state) {
    lua_pushnumber(state, viewport.GetPositionY());
    return 1;
}

int SetClearColor(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    viewport.SetClearColor(LuaToColor(state, 1));
    return 0;
}

int GetClearColor(Viewport& viewport, lua_State* state) {
    const Math::Color& color = viewport.GetClearColor();
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

int SetCamera(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // A null result keeps the present camera, so this call can replace a camera but cannot detach
    // one.
    if (Camera* camera = ScriptUserdata::To<Camera>(state, 1))
        viewport.SetCamera(camera);
    return 0;
}

int GetCamera(Viewport& viewport, lua_State* state) {
    Camera* camera = viewport.GetCamera();
    // Without a camera no value is returned, which a script sees as nil when it assigns the
    // result.
    return camera != nullptr ? camera->PushToScript(state) : 0;
}

int SetName(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // luaL_checkstring raises a Lua error unless the argument is a string or a number. The text is
    // taken as a C string, so it ends at the first zero byte.
    viewport.SetName(luaL_checkstring(state, 1));
    return 0;
}

int GetName(Viewport& viewport, lua_State* state) {
    // Lua copies the bytes, so the script's string does not change with a later SetName.
    lua_pushlstring(state, viewport.GetName().data(), viewport.GetName().size());
    return 1;
}

int SetBackground(Viewport& viewport, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    viewport.SetBackground(luaL_checkstring(state, 1));
    return 0;
}

int GetBackground(Viewport& viewport, lua_State* state) {
    lua_pushlstring(state, viewport.GetBackground().data(), viewport.GetBackground().size());
    return 1;
}

// A function above is reachable from scripts only through its row here. EndOfMethods closes the
// list and has to stay last.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetWidth>("GetWidth"),
    Lua::Method<&GetHeight>("GetHeight"),
    Lua::Method<&Set>("Set"),
    Lua::Method<&Get>("Get"),
    Lua::Method<&SetWidth>("SetWidth"),
    Lua::Method<&SetHeight>("SetHeight"),
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&SetPositionX>("SetPositionX"),
    Lua::Method<&SetPositionY>("SetPositionY"),
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&GetPositionX>("GetPositionX"),
    Lua::Method<&GetPositionY>("GetPositionY"),
    Lua::Method<&SetClearColor>("SetClearColor"),
    Lua::Method<&GetClearColor>("GetClearColor"),
    Lua::Method<&SetCamera>("SetCamera"),
    Lua::Method<&GetCamera>("GetCamera"),
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&SetBackground>("SetBackground"),
    Lua::Method<&GetBackground>("GetBackground"),
    Lua::EndOfMethods,
};

} // namespace Orvane::ViewportBindings

// It stands before the registration below because objects in one source file are initialised in
// the order of their definitions.
const BindingTable Orvane::Viewport::scriptBindings{"Viewport", Orvane::ViewportBindings::methods};

namespace Orvane::ViewportBindings {
// Nothing calls this object by name; constructing it at start-up is what hands the table over.
const BindingRegistration registration(Viewport::scriptBindings);
} // namespace Orvane::ViewportBindings
