// The script table of GUI::Control, "Control", and the rows the other
// control tables share.

#include "gui/Gui_ControlBindings.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace GUI::ControlScript {

// Reads the two fields by name. A missing field counts as 0, because lua_tonumber turns nil or any
// non-numeric value into 0. The index must be absolute (positive): after "Width" is pushed, a
// relative index such as -1 would name that number and no longer the table.
ScriptSize ToSize(lua_State* state, int index) {
    ScriptSize size;
    if (lua_istable(state, index)) {
        lua_getfield(state, index, "Width");
        size.width = Lua::NarrowToFloat(lua_tonumber(state, -1));
        lua_getfield(state, index, "Height");
        size.height = Lua::NarrowToFloat(lua_tonumber(state, -1));
        // Both field values are still on the stack here; removing them together leaves it as the
        // caller had it.
        lua_pop(state, 2);
    }
    return size;
}

// Builds the result by calling the script global CreateSize and overwriting its two fields, so
// that global must exist and return a table (or something else that accepts fields). The call is
// unprotected: an error in it propagates to the calling script.
int PushSize(lua_State* state, float width, float height) {
    lua_getglobal(state, "CreateSize");
    lua_call(state, 0, 1);
    lua_pushnumber(state, width);
    // The value is on top at this point, so the size table is at -2; lua_setfield pops the value,
    // which leaves the table on top again for the next field and finally as the single result.
    lua_setfield(state, -2, "Width");
    lua_pushnumber(state, height);
    lua_setfield(state, -2, "Height");
    return 1;
}

// The length is passed explicitly, so text with embedded zero bytes reaches the script whole.
int PushString(lua_State* state, const Core::String& text) {
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}
// Raises a Lua error when the argument is neither a string nor a number, so the setters that use
// it leave the control untouched in that case. A number is accepted and converted to its text.
Core::String CheckString(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    return Core::String(std::string_view(text, length));
}

// The control arrives as a parameter of its own, so stack index 1 is the first script argument
// after it. One argument is read as a point, two or more as x and y with the rest ignored; with
// none nothing happens.
int SetPosition(Control& control, lua_State* state) {
    const int count = lua_gettop(state);
    if (count == 1)
        control.SetPosition(LuaToPoint2D(state, 1));
    else if (count >= 2)
        control.SetPosition(Math::Point2D(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2)));
    return 0;
}

// Reads the first argument as a point; unlike SetPosition it has no form that takes two numbers.
int SetPositionPoint(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetPosition(LuaToPoint2D(state, 1));
    return 0;
}

// Replaces the whole point and keeps the current y, so the change goes through the same virtual
// SetPosition as any other move. A control at (10, 20) given 5 ends up at (5, 20).
int SetPositionX(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetPosition(Math::Point2D(Lua::CheckFloat(state, 1), control.GetPosition().y));
    return 0;
}

int SetPositionY(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetPosition(Math::Point2D(control.GetPosition().x, Lua::CheckFloat(state, 1)));
    return 0;
}

// The position is relative to the parent's client origin; GetRectangle gives the absolute place on
// the display.
int GetPosition(Control& control, lua_State* state) {
    LuaPushPoint2D(state, control.GetPosition());
    return 1;
}

int GetPositionX(Control& control, lua_State* state) {
    lua_pushnumber(state, control.GetPosition().x);
    return 1;
}

int GetPositionY(Control& control, lua_State* state) {
    lua_pushnumber(state, control.GetPosition().y);
    return 1;
}

int SetWidth(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetWidth(Lua::CheckFloat(state, 1));
    return 0;
}

int GetWidth(Control& control, lua_State* state) {
    lua_pushnumber(state, control.GetWidth());
    return 1;
}

int SetHeight(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetHeight(Lua::CheckFloat(state, 1));
    return 0;
}

int GetHeight(Control& control, lua_State* state) {
    lua_pushnumber(state, control.GetHeight());
    return 1;
}

// A size table's "Width" and "Height"; any other value gives 0 x 0 (and the
// resize event all the same).
int SetControlSize(Control& control, lua_State* state) {
    // A call without the argument leaves the size alone and raises no event; the 0 x 0 case needs
    // an argument that is not a table.
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Both fields are read before the control is touched, so width and height change in one call
    // instead of through SetWidth and SetHeight in turn.
    const ScriptSize size = ToSize(state, 1);
    control.SetControlSize(size.width, size.height);
    return 0;
}

// The table holds plain numbers: writing to its fields does not resize the control until it is
// passed back to SetControlSize.
int GetControlSize(Control& control, lua_State* state) {
    return PushSize(state, control.GetWidth(), control.GetHeight());
}

// Passing the name the control already has does not apply the skin again.
int SetSkin(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetSkin(CheckString(state, 1));
    return 0;
}

int GetSkin(Control& control, lua_State* state) {
    return PushString(state, control.GetSkin());
}

int SetText(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetText(CheckString(state, 1));
    return 0;
}

int GetText(Control& control, lua_State* state) {
    return PushString(state, control.GetText());
}

int SetVisible(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetVisible(Lua::ToBoolean(state, 1));
    return 0;
}

// Answers with the effective state, not the control's own flag, so the result can differ from the
// value last given to SetVisible.
int GetVisible(Control& control, lua_State* state) {
    lua_pushboolean(state, control.IsEffectivelyVisible());
    return 1;
}

int SetFont(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetFont(CheckString(state, 1));
    return 0;
}

// Gives the name of the font as a string, in the form SetFont takes, not a font object.
int GetFont(Control& control, lua_State* state) {
    return PushString(state, control.GetFontName());
}

int SetModulationColor(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetModulationColor(LuaToColor(state, 1));
    return 0;
}

// The components are handed over one by one, so the script's colour is independent of the
// control's.
int GetModulationColor(Control& control, lua_State* state) {
    const Math::Color& c = control.GetModulationColor();
    LuaPushColor(state, c.r, c.g, c.b, c.a);
    return 1;
}

int SetTextModulationColor(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetTextModulationColor(LuaToColor(state, 1));
    return 0;
}

int GetTextModulationColor(Control& control, lua_State* state) {
    const Math::Color& c = control.GetTextModulationColor();
    LuaPushColor(state, c.r, c.g, c.b, c.a);
    return 1;
}

int SetOpacity(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetOpacity(Lua::CheckFloat(state, 1));
    return 0;
}

// Returns the effective opacity while SetOpacity stores the control's own, so writing the result
// back can change the control.
int GetOpacity(Control& control, lua_State* state) {
    lua_pushnumber(state, control.GetEffectiveOpacity());
    return 1;
}

int SetEnabled(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetEnabled(Lua::ToBoolean(state, 1));
    return 0;
}

// As with GetVisible, this is the effective state and may differ from what SetEnabled stored.
int GetEnabled(Control& control, lua_State* state) {
    lua_pushboolean(state, control.IsEffectivelyEnabled());
    return 1;
}

int SetName(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetName(CheckString(state, 1));
    return 0;
}

int GetName(Control& control, lua_State* state) {
    return PushString(state, control.GetNameRef());
}

int SetTabStop(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetTabStop(Lua::ToBoolean(state, 1));
    return 0;
}

int GetTabStop(Control& control, lua_State* state) {
    lua_pushboolean(state, control.GetTabStop());
    return 1;
}

// The new index can be read back at once, but the tab order follows it only after the next
// renumbering.
int SetTabIndex(Control& control, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        control.SetTabIndex(Lua::CheckClamped(state, 1));
    return 0;
}

int GetTabIndex(Control& control, lua_State* state) {
    lua_pushinteger(state, control.GetTabIndex());
    return 1;
}

// Only queues the control with the HUD, which destroys it at the end of its update. A script may
// therefore call this from one of the control's own event handlers; DestroyNow would take the
// subtree apart while the event is still running.
int Destroy(Control& control, lua_State*) {
    control.Destroy();
    return 0;
}

// A script-owned copy.
int GetRectangle(Control& control, lua_State* state) {
    return ScriptUserdata::PushOwned(state, control.GetRectangle());
}

// Also a copy owned by the script: it does not follow later moves or size changes.
int GetClientRectangle(Control& control, lua_State* state) {
    return ScriptUserdata::PushOwned(state, control.GetClientRectangle());
}

int GetFocused(Control& control, lua_State* state) {
    lua_pushboolean(state, control.GetFocused());
    return 1;
}

// Only a control (of any of the control tables) counts as an object here:
// the binding layer cannot tell an engine object from a plain value held by
// another table, and the control keeps a counted reference to what it is
// given.
int SetUserData(Control& control, lua_State* state) {
    // There is no null check, unlike in AddControl: when the conversion yields no control, null is
    // stored and the previous user data is released.
    if (Lua::HasArguments(state, 1))
        control.SetUserData(ScriptUserdata::To<Control>(state, 1));
    return 0;
}

// The virtual PushToScript lets the object choose its own script table. With no user data the
// function returns no results, which a script sees as nil in an assignment.
int GetUserData(Control& control, lua_State* state) {
    Core::Object* object = control.GetUserData();
    return object != nullptr ? object->PushToScript(state) : 0;
}

int AddControl(Control& control, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // An argument that is not a control is ignored. The child is passed as a counted reference
    // because the parent shares ownership of it; Control::AddControl itself turns away the control
    // and its ancestors, which keeps loops out of the tree.
    if (Control* child = ScriptUserdata::To<Control>(state, 1))
        control.AddControl(Core::Ref<Control>(child));
    return 0;
}

// A number, or a string that reads as one, is an index (truncated toward
// zero); any other string a name.
int GetControl(Control& control, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    Control* child = nullptr;
    // lua_isnumber also accepts numeric strings, so a child named "12" cannot be found by that
    // name here: "12" is taken as index 12.
    if (lua_isnumber(state, 1)) {
        const auto count = static_cast<std::uint64_t>(control.GetChildCount());
        // Indexes start at 0 and are checked as numbers before the narrowing cast. With three
        // children, 2.9 gives index 2, the last child, while 3 finds nothing.
        if (const auto index = Lua::IndexBelow(lua_tonumber(state, 1), count))
            child = control.GetChild(static_cast<std::int32_t>(*index));
    } else if (lua_type(state, 1) == LUA_TSTRING) {
        // The type test comes first so that nil, tables and other values leave child null. The
        // characters belong to Lua and stay valid during the search because the string remains on
        // the stack.
        std::size_t length = 0;
        const char* name = lua_tolstring(state, 1, &length);
        child = control.FindChild(std::string_view(name, length));
    }
    return child != nullptr ? child->PushToScript(state) : 0;
}

// A top-level form has no parent and yields no result.
int GetParent(Control& control, lua_State* state) {
    Control* parent = control.GetParent();
    return parent != nullptr ? parent->PushToScript(state) : 0;
}

// The indexes GetControl accepts run from 0 to this count minus 1.
int GetControlsCount(Control& control, lua_State* state) {
    lua_pushinteger(state, control.GetChildCount());
    return 1;
}

int UpdatePosition(Control& control, lua_State*) {
    control.UpdatePosition();
    return 0;
}

// Each row ties the name scripts call to one of the functions above, so changing a string breaks
// the scripts that use it. EndOfMethods marks the end of the table and must stay the last row.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&SetPositionX>("SetPositionX"),
    Lua::Method<&SetPositionY>("SetPositionY"),
    Lua::Method<&GetPosition>("GetPosition"),
    Lua::Method<&GetPositionX>("GetPositionX"),
    Lua::Method<&GetPositionY>("GetPositionY"),
    Lua::Method<&SetWidth>("SetWidth"),
    Lua::Method<&GetWidth>("GetWidth"),
    Lua::Method<&SetHeight>("SetHeight"),
    Lua::Method<&GetHeight>("GetHeight"),
    Lua::Method<&SetControlSize>("SetControlSize"),
    Lua::Method<&GetControlSize>("GetControlSize"),
    Lua::Method<&SetSkin>("SetSkin"),
    Lua::Method<&GetSkin>("GetSkin"),
    Lua::Method<&SetText>("SetText"),
    Lua::Method<&GetText>("GetText"),
    Lua::Method<&SetVisible>("SetVisible"),
    Lua::Method<&GetVisible>("GetVisible"),
    Lua::Method<&SetFont>("SetFont"),
    Lua::Method<&GetFont>("GetFont"),
    Lua::Method<&SetModulationColor>("SetModulationColor"),
    Lua::Method<&GetModulationColor>("GetModulationColor"),
    Lua::Method<&SetTextModulationColor>("SetTextModulationColor"),
    Lua::Method<&GetTextModulationColor>("GetTextModulationColor"),
    Lua::Method<&SetOpacity>("SetOpacity"),
    Lua::Method<&GetOpacity>("GetOpacity"),
    Lua::Method<&SetEnabled>("SetEnabled"),
    Lua::Method<&GetEnabled>("GetEnabled"),
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&SetTabStop>("SetTabStop"),
    Lua::Method<&GetTabStop>("GetTabStop"),
    Lua::Method<&SetTabIndex>("SetTabIndex"),
    Lua::Method<&GetTabIndex>("GetTabIndex"),
    Lua::Method<&Destroy>("Destroy"),
    Lua::Method<&GetRectangle>("GetRectangle"),
    Lua::Method<&GetClientRectangle>("GetClientRectangle"),
    Lua::Method<&GetFocused>("GetFocused"),
    Lua::Method<&SetUserData>("SetUserData"),
    Lua::Method<&GetUserData>("GetUserData"),
    Lua::Method<&AddControl>("AddControl"),
    Lua::Method<&GetControl>("GetControl"),
    Lua::Method<&GetParent>("GetParent"),
    Lua::Method<&GetControlsCount>("GetControlsCount"),
    Lua::Method<&UpdatePosition>("UpdatePosition"),
    Lua::EndOfMethods,
};

// Registers the table during static initialisation. The table is defined further down, and dynamic
// initialisation within a source file follows definition order, so this relies on the table being
// constant-initialised or on the constructor doing no more than keep its address.
const BindingRegistration registration(Control::scriptBindings);

} // namespace GUI::ControlScript

namespace GUI {

const BindingTable Control::scriptBindings{"Control", ControlScript::methods};

// Passes on the name stored in the binding table, so the registered table and the userdata cannot
// drift apart. A derived control that does not override this appears to scripts as a plain
// "Control".
int Control::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, scriptBindings.scriptName);
}

} // namespace GUI
