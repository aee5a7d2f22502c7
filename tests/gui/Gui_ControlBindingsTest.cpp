// The script tables "HUD", "Control", "Form", "Button" and "RadioButton" on
// a real Lua state: their cases from Lua, and arguments that are not forms
// or controls refused.

#include "GuiWorld.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <string>

namespace GuiControlBindingsTest {

using GUI::Button;
using GUI::Control;
using GUI::Form;
using GUI::RadioButton;

// A form "form" at (100, 100) holding the button "button" (at (10, 10)),
// the radio button "radio" and a plain control "box", as globals of those
// names; the HUD as "hud".
class GuiScript : public GuiTest::World {
protected:
    GuiScript()
        : state(luaL_newstate()), form(new Form()), button(new Button()), radio(new RadioButton()),
          box(new Control()) {
        luaL_openlibs(state);
        Lua::InstallRegisteredBindings(state);
        Lua::InstallValueConstructors(state);
        form->SetName("form");
        button->SetName("button");
        radio->SetName("radio");
        box->SetName("box");
        form->SetPosition(100.0f, 100.0f);
        button->SetPosition(10.0f, 10.0f);
        form->AddControl(button);
        form->AddControl(radio);
        form->AddControl(box);
        hud->AddForm(form);
        Frame();
        Global("form", *form);
        Global("button", *button);
        Global("radio", *radio);
        Global("box", *box);
        hud->PushToScript(state);
        lua_setglobal(state, "hud");
    }
    ~GuiScript() override { lua_close(state); }

    void Global(const char* name, Core::Object& object) {
        object.PushToScript(state);
        lua_setglobal(state, name);
    }
    std::string Run(const std::string& code) {
        if (luaL_loadstring(state, code.c_str()) != 0 || lua_pcall(state, 0, 0, 0) != 0) {
            std::string error = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "?";
            lua_pop(state, 1);
            return error;
        }
        return "";
    }
    // What the expression gives, as Lua's tostring shows it.
    std::string Eval(const std::string& code) {
        EXPECT_EQ(Run("result = tostring(" + code + ")"), "") << code;
        lua_getglobal(state, "result");
        std::string value = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        return value;
    }
    int Count(const std::string& code) {
        EXPECT_EQ(Run("result = select('#', " + code + ")"), "") << code;
        lua_getglobal(state, "result");
        const int count = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        return count;
    }

    lua_State* state;
    Core::Ref<Form> form;
    Core::Ref<Button> button;
    Core::Ref<RadioButton> radio;
    Core::Ref<Control> box;
};

TEST_F(GuiScript, SettersWithoutAnArgumentChangeNothing) {
    button->SetText("OK");
    EXPECT_EQ(Count("button:SetText()"), 0);
    EXPECT_EQ(button->GetText(), "OK");
    ASSERT_EQ(Run("button:SetText('Go')"), "");
    EXPECT_EQ(button->GetText(), "Go");
    EXPECT_EQ(Eval("button:GetText()"), "Go");
}

TEST_F(GuiScript, GetControlTakesNumbersAndNumericStringsAsIndicesAndOtherStringsAsNames) {
    // Children of the form: close button, button, radio, box.
    const struct {
        const char* argument;
        const char* name; // nullptr: no result
    } cases[] = {
        {"1.9", "button"}, {"0", "CloseCloseClose"}, {"-1", nullptr},     {"4", nullptr},
        {"'2'", "radio"},  {"'box'", "box"},         {"'none'", nullptr}, {"{}", nullptr},
    };
    for (const auto& c : cases) {
        const std::string call = std::string("form:GetControl(") + c.argument + ")";
        if (c.name == nullptr) {
            EXPECT_EQ(Count(call), 0) << call;
        } else {
            EXPECT_EQ(Eval(call + ":GetName()"), c.name) << call;
        }
    }
    // Pushed with its own class's table (the only radio button of the form,
    // checked by its first frame).
    EXPECT_EQ(Eval("form:GetControl(2):GetChecked()"), "true");
    EXPECT_EQ(Eval("form:GetControlsCount()"), "4");
}

TEST_F(GuiScript, ParentsAndUserDataGiveNothingWhenThereIsNone) {
    EXPECT_EQ(Count("form:GetParent()"), 0);
    EXPECT_EQ(Eval("button:GetParent():GetName()"), "form");
    EXPECT_EQ(Count("button:GetUserData()"), 0);
    ASSERT_EQ(Run("button:SetUserData(radio)"), "");
    EXPECT_EQ(Eval("button:GetUserData():GetName()"), "radio");
    // The test, the form's children and tab list, the user data.
    EXPECT_EQ(radio->GetReferenceCount(), 4);
    // Not a control: no object.
    ASSERT_EQ(Run("button:SetUserData(button:GetRectangle())"), "");
    EXPECT_EQ(Count("button:GetUserData()"), 0);
    ASSERT_EQ(Run("button:SetUserData(io.stdout)"), "");
    EXPECT_EQ(button->GetUserData(), nullptr);
}

TEST_F(GuiScript, PositionsAreRelativeAndRectanglesAbsolute) {
    EXPECT_EQ(Eval("button:GetPosition().X"), "10");
    EXPECT_EQ(Eval("button:GetRectangle():GetLeft()"), "118");
    EXPECT_EQ(Eval("form:GetClientRectangle():GetWidth()"), "240");
    // The button's two-number form and the radio button's point-only form.
    ASSERT_EQ(Run("button:SetPosition(10, 20)"), "");
    EXPECT_EQ(button->GetPosition(), Math::Point2D(10.0f, 20.0f));
    ASSERT_EQ(Run("radio:SetPosition(10, 20)"), "");
    EXPECT_EQ(radio->GetPosition(), Math::Point2D(0.0f, 0.0f));
    ASSERT_EQ(Run("radio:SetPosition(CreatePoint(3, 4))"), "");
    EXPECT_EQ(radio->GetPosition(), Math::Point2D(3.0f, 4.0f));
    ASSERT_EQ(Run("box:SetPositionX(7)"), "");
    EXPECT_EQ(box->GetPosition(), Math::Point2D(7.0f, 0.0f));
}

TEST_F(GuiScript, EffectiveOpacityVisibilityAndEnabledStateComeFromTheParents) {
    ASSERT_EQ(Run("button:SetOpacity(0.5) form:SetOpacity(0.5)"), "");
    EXPECT_EQ(Eval("button:GetOpacity()"), "0.25");
    ASSERT_EQ(Run("form:SetVisible(false)"), "");
    EXPECT_EQ(Eval("button:GetVisible()"), "false");
    EXPECT_FALSE(form->GetCloseButton()->GetVisible());
    ASSERT_EQ(Run("form:SetEnabled(false)"), "");
    EXPECT_EQ(Eval("box:GetEnabled()"), "false");
}

TEST_F(GuiScript, SetControlSizeWithoutASizeTableMakesItEmptyAndStillResizes) {
    GuiTest::EventLog log;
    log.Watch(*box);
    ASSERT_EQ(Run("box:SetControlSize(5)"), "");
    EXPECT_EQ(box->GetControlSize(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(log.Count("Resize:box"), 1);
    ASSERT_EQ(Run("box:SetControlSize(CreateSize(30, 40))"), "");
    EXPECT_EQ(Eval("box:GetControlSize().Height"), "40");
    ASSERT_EQ(Run("button:SetWidth(90)"), "");
    EXPECT_EQ(button->GetSkinImage()->GetWidth(), 90.0f);
}

TEST_F(GuiScript, TheFormsOwnRowsReachItsOperations) {
    ASSERT_EQ(Run("form:SetCaptionHeight(10) form:SetModal(true) form:SetPicture('p.png')"), "");
    EXPECT_EQ(form->GetCloseButton()->GetWidth(), 8.0f);
    EXPECT_EQ(Eval("form:GetModal()"), "true");
    EXPECT_EQ(hud->GetModalForm(), form.Get());
    EXPECT_EQ(Eval("form:GetPicture()"), "p.png");
    EXPECT_EQ(Eval("form:GetInactiveModulationColor().A"), "1");
    // A form has no "UpdatePosition"; a radio button's table has its own
    // rows.
    EXPECT_NE(Run("form:UpdatePosition()"), "");
    ASSERT_EQ(Run("radio:SetChecked(true)"), "");
    EXPECT_TRUE(radio->GetChecked());
    ASSERT_EQ(Run("form:Close()"), "");
    // Destroyed at the end of this update, out of the forms at the next.
    Frames(2);
    EXPECT_TRUE(hud->GetForms().empty());
}

TEST_F(GuiScript, TheHudFindsFormsByIndexAndNameAndAddsOnlyForms) {
    EXPECT_EQ(Eval("hud:GetForm(0):GetName()"), "form");
    EXPECT_EQ(Eval("hud:GetForm(0.7):GetName()"), "form");
    EXPECT_EQ(Eval("hud:GetForm('form'):GetName()"), "form");
    for (const char* none : {"1", "-1", "'none'", "true", ""})
        EXPECT_EQ(Count(std::string("hud:GetForm(") + none + ")"), 0) << none;
    // Buttons, rectangles and library userdata are no forms.
    ASSERT_EQ(Run("hud:AddForm(button) hud:AddForm(button:GetRectangle()) "
                  "hud:AddForm(io.stdout) hud:AddForm(nil)"),
              "");
    EXPECT_EQ(hud->GetForms().size(), 1u);
    const Core::Ref<Form> second(new Form());
    Global("second", *second);
    ASSERT_EQ(Run("hud:AddForm(second)"), "");
    EXPECT_EQ(hud->GetForms().size(), 2u);
    ASSERT_EQ(Run("hud:ShowCursor(false)"), "");
    EXPECT_EQ(Eval("hud:IsCursorVisible()"), "false");
    EXPECT_EQ(Eval("hud:IsLoading()"), "false");
}

TEST_F(GuiScript, AddControlTakesOnlyControls) {
    ASSERT_EQ(Run("box:AddControl(box:GetRectangle()) box:AddControl(io.stdout)"), "");
    EXPECT_EQ(box->GetChildCount(), 0);
    const Core::Ref<Button> extra(new Button());
    Global("extra", *extra);
    ASSERT_EQ(Run("box:AddControl(extra)"), "");
    EXPECT_EQ(box->GetChildCount(), 1);
    EXPECT_TRUE(hud->IsRegistered(extra.Get()));
}

TEST_F(GuiScript, DestroyFromAScriptIsQueuedUntilTheEndOfTheUpdate) {
    ASSERT_EQ(Run("box:Destroy()"), "");
    EXPECT_TRUE(hud->IsRegistered(box.Get()));
    Frame();
    EXPECT_FALSE(hud->IsRegistered(box.Get()));
}

} // namespace GuiControlBindingsTest
