// The script table of GUI::NRectangle, "NRectangle". Rectangles reach scripts
// as userdata of this class: borrowed when a control hands out one of its
// own, script-owned (freed by the collector) when a binding makes a new one,
// as "Intersect" does. A GUI::TRectangle shows itself through the same table.

#include "gui/Gui_ControlBindings.h"
#include "gui/Gui_NRectangle.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace GUI::NRectangleBindings {

int LuaZeroize(NRectangle& r, lua_State*) {
    r = NRectangle();
    return 0;
}

int SetPosition(NRectangle& r, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        r.SetPosition(LuaToPoint2D(state, 1));
    return 0;
}

int GetPosition(NRectangle& r, lua_State* state) {
    LuaPushPoint2D(state, r.GetPosition());
    return 1;
}

// A size table's "Width" and "Height"; a value that is not a table sets both
// to 0.
int SetSize(NRectangle& r, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const ControlScript::ScriptSize size = ControlScript::ToSize(state, 1);
    r.width = size.width;
    r.height = size.height;
    return 0;
}

// A table from the global "CreateSize" with "Width" and "Height".
int GetSize(NRectangle& r, lua_State* state) {
    return ControlScript::PushSize(state, r.width, r.height);
}

template <float NRectangle::*Field>
int SetField(NRectangle& r, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        r.*Field = Lua::CheckFloat(state, 1);
    return 0;
}

template <float NRectangle::*Field>
int GetField(NRectangle& r, lua_State* state) {
    lua_pushnumber(state, r.*Field);
    return 1;
}

int GetRight(NRectangle& r, lua_State* state) {
    lua_pushnumber(state, r.GetRight());
    return 1;
}

int GetTop(NRectangle& r, lua_State* state) {
    lua_pushnumber(state, r.GetTop());
    return 1;
}

int IsInside(NRectangle& r, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    lua_pushboolean(state, r.IsInside(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2)));
    return 1;
}

int IsValid(NRectangle& r, lua_State* state) {
    lua_pushboolean(state, r.IsValid());
    return 1;
}

int Translate(NRectangle& r, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    r.left += Lua::CheckFloat(state, 1);
    r.bottom += Lua::CheckFloat(state, 2);
    return 0;
}

// A new script-owned rectangle, the overlap of two rectangle objects, pushed
// even when it is smaller than a pixel. Anything but two rectangles gives
// nothing.
int Intersect(NRectangle&, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const NRectangle* a = ScriptUserdata::To<NRectangle>(state, 1);
    const NRectangle* b = ScriptUserdata::To<NRectangle>(state, 2);
    if (a == nullptr || b == nullptr)
        return 0;
    NRectangle out;
    GUI::Intersect(out, *a, *b);
    return ScriptUserdata::PushOwned(state, out);
}

// In the order scripts have always listed them. "LuaZeroize" is the
// system's own spelling of the name.
constexpr ScriptMethod methods[] = {
    Lua::Method<&LuaZeroize>("LuaZeroize"),
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&SetSize>("SetSize"),
    Lua::Method<&GetSize>("GetSize"),
    Lua::Method<&SetField<&NRectangle::left>>("SetLeft"),
    Lua::Method<&GetField<&NRectangle::left>>("GetLeft"),
    Lua::Method<&SetField<&NRectangle::bottom>>("SetBottom"),
    Lua::Method<&GetField<&NRectangle::bottom>>("GetBottom"),
    Lua::Method<&SetField<&NRectangle::width>>("SetWidth"),
    Lua::Method<&GetField<&NRectangle::width>>("GetWidth"),
    Lua::Method<&SetField<&NRectangle::height>>("SetHeight"),
    Lua::Method<&GetField<&NRectangle::height>>("GetHeight"),
    Lua::Method<&GetRight>("GetRight"),
    Lua::Method<&GetTop>("GetTop"),
    Lua::Method<&IsInside>("IsInside"),
    Lua::Method<&IsValid>("IsValid"),
    Lua::Method<&Translate>("Translate"),
    Lua::Method<&Intersect>("Intersect"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(NRectangle::scriptBindings);

} // namespace GUI::NRectangleBindings

namespace GUI {

const BindingTable NRectangle::scriptBindings{"NRectangle", NRectangleBindings::methods, nullptr,
                                              nullptr, &Lua::DestroyOwned<NRectangle>};

int NRectangle::PushToScript(lua_State* state) {
    return ScriptUserdata::Push(state, this, scriptBindings.scriptName);
}

} // namespace GUI
