// The script table of GUI::Form, "Form": its own rows, then the control
// rows a form supports (no "UpdatePosition").

#include "gui/Gui_ControlBindings.h"
#include "gui/Gui_Form.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace GUI::FormScript {

// The form destroys itself on Close, so nothing here may touch the reference after the call. The
// zero tells Lua that no results were pushed, as in the setters below.
int Close(Form& form, lua_State*) {
    form.Close();
    return 0;
}

// A call that fails the argument check leaves the modal state as it was and still returns normally
// with no results. Argument 1 is the first script argument, because the form itself arrives as the
// C++ reference.
int SetModal(Form& form, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        form.SetModal(Lua::ToBoolean(state, 1));
    return 0;
}

// The return value is the number of results on the Lua stack, so it must match the pushes: one
// boolean, one result.
int GetModal(Form& form, lua_State* state) {
    lua_pushboolean(state, form.GetModal());
    return 1;
}

// Takes the same guarded path as SetModal. The form's own setter is called instead of writing the
// byte, so whatever the form does on a change also happens for scripts.
int SetShowOnlyControls(Form& form, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        form.SetShowOnlyControls(Lua::ToBoolean(state, 1));
    return 0;
}

int GetShowOnlyControls(Form& form, lua_State* state) {
    lua_pushboolean(state, form.GetShowOnlyControls());
    return 1;
}

// The string goes to the form unchanged, so a script has to supply the whole path; no skins folder
// is put in front of it here.
int SetPicture(Form& form, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        form.SetPicture(ControlScript::CheckString(state, 1));
    return 0;
}

// PushString supplies the result count itself, so it is handed on directly instead of a fixed 1.
int GetPicture(Form& form, lua_State* state) {
    return ControlScript::PushString(state, form.GetPicture());
}

// The colour is read from a single argument, not from four separate numbers, which is why the
// check asks for one.
int SetInactiveModulationColor(Form& form, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        form.SetInactiveModulationColor(LuaToColor(state, 1));
    return 0;
}

// The reference points into the form and is used only until the components are pushed. Returning 1
// hands the colour to the script as one value.
int GetInactiveModulationColor(Form& form, lua_State* state) {
    const Math::Color& c = form.GetInactiveModulationColor();
    LuaPushColor(state, c.r, c.g, c.b, c.a);
    return 1;
}

int SetCloseButtonVisible(Form& form, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        form.SetCloseButtonVisible(Lua::ToBoolean(state, 1));
    return 0;
}

int GetCloseButtonVisible(Form& form, lua_State* state) {
    lua_pushboolean(state, form.GetCloseButtonVisible());
    return 1;
}

// One adapter serves the four float setters of the form. The member pointer is a template
// argument, so each use becomes a separate plain function with the signature the table needs. With
// SetCaptionHeight, a script argument of 40 ends in form.SetCaptionHeight(40.0f). No range is
// enforced in this adapter.
template <void (Form::*Setter)(float)>
int SetMeasure(Form& form, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        (form.*Setter)(Lua::CheckFloat(state, 1));
    return 0;
}

// Counterpart of SetMeasure for the const getters. The float is widened to Lua's number type, so a
// value such as 0.1f may show extra digits in a script.
template <float (Form::*Getter)() const>
int GetMeasure(Form& form, lua_State* state) {
    lua_pushnumber(state, (form.*Getter)());
    return 1;
}

namespace C = ControlScript;

// The strings are the names scripts call, so changing one breaks existing scripts even though the
// C++ still builds. Rows with the C prefix reuse the shared control functions, and the others use
// the adapters above. A new measure needs only two rows, one SetMeasure and one GetMeasure.
// EndOfMethods closes the list and must stay last.
constexpr ScriptMethod methods[] = {
    Lua::Method<&Close>("Close"),
    Lua::Method<&C::SetPosition>("SetPosition"),
    Lua::Method<&C::SetOpacity>("SetOpacity"),
    Lua::Method<&C::SetVisible>("SetVisible"),
    Lua::Method<&SetModal>("SetModal"),
    Lua::Method<&GetModal>("GetModal"),
    Lua::Method<&SetShowOnlyControls>("SetShowOnlyControls"),
    Lua::Method<&GetShowOnlyControls>("GetShowOnlyControls"),
    Lua::Method<&SetPicture>("SetPicture"),
    Lua::Method<&GetPicture>("GetPicture"),
    Lua::Method<&SetInactiveModulationColor>("SetInactiveModulationColor"),
    Lua::Method<&GetInactiveModulationColor>("GetInactiveModulationColor"),
    Lua::Method<&SetCloseButtonVisible>("SetCloseButtonVisible"),
    Lua::Method<&GetCloseButtonVisible>("GetCloseButtonVisible"),
    Lua::Method<&SetMeasure<&Form::SetCaptionHeight>>("SetCaptionHeight"),
    Lua::Method<&GetMeasure<&Form::GetCaptionHeight>>("GetCaptionHeight"),
    Lua::Method<&SetMeasure<&Form::SetBottomBorderHeight>>("SetBottomBorderHeight"),
    Lua::Method<&GetMeasure<&Form::GetBottomBorderHeight>>("GetBottomBorderHeight"),
    Lua::Method<&SetMeasure<&Form::SetLeftBorderWidth>>("SetLeftBorderWidth"),
    Lua::Method<&GetMeasure<&Form::GetLeftBorderWidth>>("GetLeftBorderWidth"),
    Lua::Method<&SetMeasure<&Form::SetRightBorderWidth>>("SetRightBorderWidth"),
    Lua::Method<&GetMeasure<&Form::GetRightBorderWidth>>("GetRightBorderWidth"),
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
    Lua::Method<&C::SetModulationColor>("SetModulationColor"),
    Lua::Method<&C::GetModulationColor>("GetModulationColor"),
    Lua::Method<&C::SetTextModulationColor>("SetTextModulationColor"),
    Lua::Method<&C::GetTextModulationColor>("GetTextModulationColor"),
    Lua::Method<&C::GetOpacity>("GetOpacity"),
    Lua::Method<&C::SetEnabled>("SetEnabled"),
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

// A namespace-scope object, so its constructor runs during static initialisation without a call
// from elsewhere. It receives the table by reference, while the definition follows further down.
const BindingRegistration registration(Form::scriptBindings);

} // namespace GUI::FormScript

namespace GUI {

// Ties the script name to the rows above and names the control's table as the last link. The
// methods array has static storage, so the pointer kept here stays valid for the whole run.
const BindingTable Form::scriptBindings{"Form", FormScript::methods, nullptr,
                                        &Control::scriptBindings};

// Takes the name from the table, so the pushed object and the registered table cannot drift apart.
// A derived class that does not override this is pushed as "Form".
int Form::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, scriptBindings.scriptName);
}

} // namespace GUI
