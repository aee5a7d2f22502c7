#pragma once

// The rows shared by the script tables of the controls ("Control", "Form",
// "Button", "RadioButton"): each table lists the rows its class supports,
// and the subclasses' tables reuse these (the operations they call are
// virtual where a subclass changes them). Internal to gui/.

#include "gui/Gui_Control.h"

struct lua_State;

namespace GUI::ControlScript {

int SetPosition(Control& control, lua_State* state);
// The radio button's form: the first argument as a point, whatever the count.
int SetPositionPoint(Control& control, lua_State* state);
int SetPositionX(Control& control, lua_State* state);
int SetPositionY(Control& control, lua_State* state);
int GetPosition(Control& control, lua_State* state);
int GetPositionX(Control& control, lua_State* state);
int GetPositionY(Control& control, lua_State* state);
int SetWidth(Control& control, lua_State* state);
int GetWidth(Control& control, lua_State* state);
int SetHeight(Control& control, lua_State* state);
int GetHeight(Control& control, lua_State* state);
int SetControlSize(Control& control, lua_State* state);
int GetControlSize(Control& control, lua_State* state);
int SetSkin(Control& control, lua_State* state);
int GetSkin(Control& control, lua_State* state);
int SetText(Control& control, lua_State* state);
int GetText(Control& control, lua_State* state);
int SetVisible(Control& control, lua_State* state);
int GetVisible(Control& control, lua_State* state);
int SetFont(Control& control, lua_State* state);
int GetFont(Control& control, lua_State* state);
int SetModulationColor(Control& control, lua_State* state);
int GetModulationColor(Control& control, lua_State* state);
int SetTextModulationColor(Control& control, lua_State* state);
int GetTextModulationColor(Control& control, lua_State* state);
int SetOpacity(Control& control, lua_State* state);
int GetOpacity(Control& control, lua_State* state);
int SetEnabled(Control& control, lua_State* state);
int GetEnabled(Control& control, lua_State* state);
int SetName(Control& control, lua_State* state);
int GetName(Control& control, lua_State* state);
int SetTabStop(Control& control, lua_State* state);
int GetTabStop(Control& control, lua_State* state);
int SetTabIndex(Control& control, lua_State* state);
int GetTabIndex(Control& control, lua_State* state);
int Destroy(Control& control, lua_State* state);
int GetRectangle(Control& control, lua_State* state);
int GetClientRectangle(Control& control, lua_State* state);
int GetFocused(Control& control, lua_State* state);
int SetUserData(Control& control, lua_State* state);
int GetUserData(Control& control, lua_State* state);
int AddControl(Control& control, lua_State* state);
int GetControl(Control& control, lua_State* state);
int GetParent(Control& control, lua_State* state);
int GetControlsCount(Control& control, lua_State* state);
int UpdatePosition(Control& control, lua_State* state);

// Helpers of the GUI's rows.
int PushString(lua_State* state, const Core::String& text);
// The library's string check (a number converts).
Core::String CheckString(lua_State* state, int index);

// A size as scripts hand it over: the fields "Width" and "Height" of a
// table. A value that is not a table reads as 0 x 0, a field that is not a
// number as 0.
struct ScriptSize {
    float width = 0.0f;
    float height = 0.0f;
};
ScriptSize ToSize(lua_State* state, int index);
// A table from the global "CreateSize" with "Width" and "Height"; returns 1.
int PushSize(lua_State* state, float width, float height);

} // namespace GUI::ControlScript
