// The script table of GUI::HUD, "HUD".

#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lua.h>

namespace GUI::HUDScript {

int ShowCursor(HUD& hud, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        hud.ShowCursor(Lua::ToBoolean(state, 1));
    return 0;
}

int IsCursorVisible(HUD& hud, lua_State* state) {
    lua_pushboolean(state, hud.IsCursorVisible());
    return 1;
}

// Only a form is added: any other value, other controls included, counts as
// no form.
int AddForm(HUD& hud, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    if (Form* form = ScriptUserdata::To<Form>(state, 1))
        hud.AddForm(Core::Ref<Form>(form));
    return 0;
}

// A number is an index into the forms (truncated toward zero), a string a
// name.
int GetForm(HUD& hud, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    Control* form = nullptr;
    if (lua_type(state, 1) == LUA_TNUMBER) {
        if (const auto index = Lua::IndexBelow(lua_tonumber(state, 1), hud.GetForms().size()))
            form = hud.GetForms()[static_cast<std::size_t>(*index)].Get();
    } else if (lua_type(state, 1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* name = lua_tolstring(state, 1, &length);
        form = hud.FindForm(std::string_view(name, length));
    }
    return form != nullptr ? form->PushToScript(state) : 0;
}

int IsLoading(HUD& hud, lua_State* state) {
    lua_pushboolean(state, hud.IsLoading());
    return 1;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&ShowCursor>("ShowCursor"), Lua::Method<&IsCursorVisible>("IsCursorVisible"),
    Lua::Method<&AddForm>("AddForm"),       Lua::Method<&GetForm>("GetForm"),
    Lua::Method<&IsLoading>("IsLoading"),   Lua::EndOfMethods,
};

const BindingRegistration registration(HUD::scriptBindings);

} // namespace GUI::HUDScript

namespace GUI {

const BindingTable HUD::scriptBindings{"HUD", HUDScript::methods};

} // namespace GUI
