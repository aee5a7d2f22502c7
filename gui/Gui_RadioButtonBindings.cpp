// The script table of GUI::RadioButton, "RadioButton": its own rows, then
// the control rows a radio button supports. Its "SetPosition" takes only a
// point.

#include "gui/Gui_ControlBindings.h"
#include "gui/Gui_RadioButton.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

namespace GUI::RadioButtonScript {

namespace C = ControlScript;

// Takes the same path as a click, so a script that checks a button also raises the event and
// unchecks the siblings. A call without an argument changes nothing. The 0 returned tells Lua that
// no results were pushed.
int SetChecked(RadioButton& radio, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        radio.SetChecked(Lua::ToBoolean(state, 1));
    return 0;
}

int GetChecked(RadioButton& radio, lua_State* state) {
    // Lua takes the return value as the number of results on the stack, so this one push goes with
    // the 1 below.
    lua_pushboolean(state, radio.GetChecked());
    return 1;
}

// Each row ties a script name to a function fixed at compile time. Rows with the C prefix reuse
// the functions shared by controls; the two without it are defined above. New rows belong before
// EndOfMethods, which closes the list. The text and font rows do not change the picture, since
// RadioButton::Draw renders just the image.
constexpr ScriptMethod methods[] = {
    Lua::Method<&C::UpdatePosition>("UpdatePosition"),
    Lua::Method<&C::SetModulationColor>("SetModulationColor"),
    Lua::Method<&C::SetPositionPoint>("SetPosition"),
    Lua::Method<&C::SetOpacity>("SetOpacity"),
    Lua::Method<&C::SetVisible>("SetVisible"),
    Lua::Method<&C::SetEnabled>("SetEnabled"),
    Lua::Method<&SetChecked>("SetChecked"),
    Lua::Method<&GetChecked>("GetChecked"),
    Lua::Method<&C::SetPositionX>("SetPositionX"),
    Lua::Method<&C::SetPositionY>("SetPositionY"),
    Lua::Method<&C::GetPosition>("GetPosition"),
    Lua::Method<&C::GetPositionX>("GetPositionX"),
    Lua::Method<&C::GetPositionY>("GetPositionY"),
    Lua::Method<&C::SetWidth>("SetWidth"),
    Lua::Method<&C::GetWidth>("GetWidth"),
    Lua::Method<&C::SetHeight>("SetHeight"),
    Lua::Method<&C::GetHeight>("GetHeight"),
    Lua::Method<&C::SetControlSize>("SetControlSize"),
    Lua::Method<&C::GetControlSize>("GetControlSize"),
    Lua::Method<&C::SetSkin>("SetSkin"),
    Lua::Method<&C::GetSkin>("GetSkin"),
    Lua::Method<&C::SetText>("SetText"),
    Lua::Method<&C::GetText>("GetText"),
    Lua::Method<&C::GetVisible>("GetVisible"),
    Lua::Method<&C::SetFont>("SetFont"),
    Lua::Method<&C::GetFont>("GetFont"),
    Lua::Method<&C::GetModulationColor>("GetModulationColor"),
    Lua::Method<&C::SetTextModulationColor>("SetTextModulationColor"),
    Lua::Method<&C::GetTextModulationColor>("GetTextModulationColor"),
    Lua::Method<&C::GetOpacity>("GetOpacity"),
    Lua::Method<&C::GetEnabled>("GetEnabled"),
    Lua::Method<&C::SetName>("SetName"),
    Lua::Method<&C::GetName>("GetName"),
    Lua::Method<&C::SetTabStop>("SetTabStop"),
    Lua::Method<&C::GetTabStop>("GetTabStop"),
    Lua::Method<&C::SetTabIndex>("SetTabIndex"),
    Lua::Method<&C::GetTabIndex>("GetTabIndex"),
    Lua::Method<&C::Destroy>("Destroy"),
    Lua::Method<&C::GetRectangle>("GetRectangle"),
    Lua::Method<&C::GetClientRectangle>("GetClientRectangle"),
    Lua::Method<&C::GetFocused>("GetFocused"),
    Lua::Method<&C::SetUserData>("SetUserData"),
    Lua::Method<&C::GetUserData>("GetUserData"),
    Lua::Method<&C::AddControl>("AddControl"),
    Lua::Method<&C::GetControl>("GetControl"),
    Lua::Method<&C::GetParent>("GetParent"),
    Lua::Method<&C::GetControlsCount>("GetControlsCount"),
    Lua::EndOfMethods,
};

// Refers to a table defined further down. Dynamic initialisation within one source file follows
// the order of definition, so code that reads the table's fields at this point would need the
// table to be constant-initialised.
const BindingRegistration registration(RadioButton::scriptBindings);

} // namespace GUI::RadioButtonScript

namespace GUI {

// Links to the control's table by address, which is valid even before that object, defined in
// another source file, has been initialised.
const BindingTable RadioButton::scriptBindings{"RadioButton", RadioButtonScript::methods, nullptr,
                                               &Control::scriptBindings};

int RadioButton::PushToScript(lua_State* state) {
    // Passes the table's name, "RadioButton", and not the class name "GUI::RadioButton" used for
    // the object graph.
    return Core::Object::PushToScript(state, scriptBindings.scriptName);
}

} // namespace GUI
