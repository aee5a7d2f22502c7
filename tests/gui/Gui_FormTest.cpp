// Forms, buttons and radio buttons on the scripted input source, and the
// HUD's form lookup, update order, cursor and saved form.

#include "GuiWorld.h"

#include "GuiTestSupport.h"

#include "core/Core_Path.h"
#include "engine/Engine_FontCache.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"

#include <gtest/gtest.h>

namespace GuiFormTest {

using GUI::Button;
using GUI::Control;
using GUI::Form;
using GUI::NRectangle;
using GUI::RadioButton;

// Adds named forms to the world's HUD. The reference each test keeps holds a form alive after the
// HUD has dropped it, so tests can still inspect it or pass its pointer back to the HUD.
class Forms : public GuiTest::World {
protected:
    Core::Ref<Form> AddForm(const char* name, float x = 0.0f, float y = 0.0f) {
        Core::Ref<Form> form(new Form());
        // Name and position are set before the HUD gets the form, so the first frame already works
        // with them.
        form->SetName(name);
        form->SetPosition(x, y);
        hud->AddForm(form);
        return form;
    }
};

TEST_F(Forms, ADefaultFormHasItsClientAreaInsideTheBordersAndItsCloseButtonInTheCorner) {
    const Core::Ref<Form> form = AddForm("f");
    // Positions on the display are worked out during an update, so a frame has to run before they
    // are read.
    Frame();
    EXPECT_EQ(form->GetControlSize(), Math::Point2D(256.0f, 256.0f));
    // The width is 256 less two borders of 8, which is 240. The height is 256 less the bottom
    // border of 8 and the caption of 32, which is 216.
    EXPECT_EQ(form->GetClientRectangle(), NRectangle(8, 8, 240, 216));
    const Button& close = *form->GetCloseButton();
    EXPECT_EQ(close.GetControlSize(), Math::Point2D(20.0f, 20.0f));
    // 256 - 20 - 2 = 234 on both axes: the button keeps 2 pixels of distance from the form's top
    // right corner.
    EXPECT_EQ(close.GetAbsolutePosition(), Math::Point2D(234.0f, 234.0f));
    EXPECT_EQ(close.GetNameRef(), "CloseCloseClose");
    EXPECT_FALSE(close.GetTabStop());
    EXPECT_EQ(close.GetSkinImage()->GetPosition(), Math::Point2D(234.0f, 234.0f));
    EXPECT_EQ(form->GetCaptionImage()->GetPosition(), Math::Point2D(0.0f, 224.0f));
    EXPECT_EQ(form->GetCaptionImage()->GetFrame(), 0u);
    EXPECT_EQ(form->GetLeftImage()->GetFrame(), 1u);
    EXPECT_EQ(form->GetRightImage()->GetFrame(), 2u);
    EXPECT_EQ(form->GetBottomImage()->GetFrame(), 3u);
}

TEST_F(Forms, TheCloseButtonFollowsTheCaptionHeightWithinTwoAndTwenty) {
    const Core::Ref<Form> form = AddForm("f");
    // The side is the caption height less 2, held between 2 and 20: 10 gives 8, 3 gives 1 and is
    // raised to 2, 40 gives 38 and is lowered to 20, and 22 meets the upper limit exactly.
    const struct { float caption, side; } cases[] = {{10, 8}, {3, 2}, {40, 20}, {22, 20}};
    for (const auto& c : cases) {
        form->SetCaptionHeight(c.caption);
        EXPECT_EQ(form->GetCloseButton()->GetWidth(), c.side) << c.caption;
        EXPECT_EQ(form->GetCloseButton()->GetHeight(), c.side) << c.caption;
    }
}

// Counts the calls of OnClosing, so a test can tell one closing from none or from several.
struct Closing : Form {
    void OnClosing() override { ++closings; }
    int closings = 0;
};

TEST_F(Forms, TheCloseButtonClosesTheFormAtTheEndOfTheUpdate) {
    const Core::Ref<Closing> form(new Closing());
    hud->AddForm(form);
    Frame();
    // The form sits at the origin, so its close button covers 234 to 254 on both axes and (240,
    // 240) hits it.
    ClickAt(240, 240);
    EXPECT_EQ(form->closings, 1);
    Frame();
    EXPECT_TRUE(hud->GetForms().empty());
    // The local reference keeps the form alive here, so its pointer is still valid to ask about
    // after the HUD let it go.
    EXPECT_FALSE(hud->IsRegistered(form.Get()));
}

TEST_F(Forms, PressingTheCaptionDragsTheFormAndPressingTheClientAreaDoesNot) {
    const Core::Ref<Form> form = AddForm("f", 100, 100);
    MoveTo(150, 340); // the caption bar: y 324 to 356
    Frame();
    // A frame runs after each input change, so the HUD sees the press at the old position before
    // it sees the move. The drag is measured from there.
    Hold(0);
    Frame();
    MoveTo(180, 330);
    Frame();
    Release(0);
    Frame();
    // The mouse moved by (30, -10), and the form went with it from (100, 100) to (130, 90).
    EXPECT_EQ(form->GetPosition(), Math::Point2D(130.0f, 90.0f));

    // After the drag the client area spans 138 to 378 across and 98 to 314 up, so this point is
    // well inside it.
    MoveTo(200, 200); // the client area
    Frame();
    Hold(0);
    Frame();
    MoveTo(230, 190);
    Frame();
    Release(0);
    Frame();
    EXPECT_EQ(form->GetPosition(), Math::Point2D(130.0f, 90.0f));
}

TEST_F(Forms, AFormShowingOnlyControlsDrawsNothingOfItsOwnAndCannotBeDragged) {
    const Core::Ref<Form> form = AddForm("f");
    const Core::Ref<Button> button(new Button());
    form->AddControl(button);
    form->SetShowOnlyControls(true);
    EXPECT_FALSE(form->GetCloseButton()->GetVisible());
    // This point is in the caption's band, y 224 to 256, and left of the close button: the place
    // where a press would otherwise start a drag.
    MoveTo(100, 240);
    Frame();
    // The update is written out instead of calling Frame, so the queue can be emptied right before
    // it and read right after it.
    queue->ClearScreenObjects();
    mouse->Update();
    keyboard->Update();
    hud->Update(Dt);
    // Only the button's slices and the cursor.
    for (const auto& object : queue->GetScreenObjects())
        EXPECT_NE(object.Get(), form->GetPictureContext().Get());
    // With an empty queue the loop above would pass without having compared anything.
    EXPECT_FALSE(queue->GetScreenObjects().empty());
    Hold(0);
    Frame();
    EXPECT_FALSE(form->IsDragging());
    Release(0);
    Frame();
}

TEST_F(Forms, AModalFormFlashesWhenPressedOutsideAndEndsOnItsOwnColour) {
    const Core::Ref<Form> other = AddForm("other", 300, 0);
    const Core::Ref<Form> modal = AddForm("modal");
    modal->SetModal(true);
    Frame(0.05f);
    // Both colours are read before the press, as the reference for what is drawn during the flash.
    const Math::Color normal = modal->GetModulationColor();
    const Math::Color inactive = modal->GetInactiveModulationColor();
    // (400, 100) lies on the other form, which starts at x = 300, and outside the modal one, which
    // ends at 256.
    MoveTo(400, 100);
    Frame(0.05f);
    Hold(0);
    Frame(0.05f);
    ASSERT_TRUE(modal->IsClickedOutside());
    EXPECT_EQ(modal->GetDrawnColor(), inactive);
    Release(0);
    bool sawNormal = false, sawInactiveAgain = false;
    // Follows the flash for at most 15 frames of 0.05, so a flash that never ended would fail the
    // test instead of hanging it. sawInactiveAgain needs a normal frame first, then one that is
    // not normal: the inactive colour of the press itself does not count.
    for (int i = 0; i < 15 && modal->IsClickedOutside(); ++i) {
        Frame(0.05f);
        const bool isNormal = modal->GetDrawnColor() == normal;
        sawInactiveAgain = sawInactiveAgain || (sawNormal && !isNormal);
        sawNormal = sawNormal || isNormal;
    }
    EXPECT_TRUE(sawNormal);
    EXPECT_TRUE(sawInactiveAgain);
    // One more frame draws the form after the flash is over, so the colour checked below is the
    // resting one.
    Frame(0.05f);
    EXPECT_FALSE(modal->IsClickedOutside());
    EXPECT_EQ(modal->GetDrawnColor(), normal);
    EXPECT_TRUE(modal->GetFlashPhase());
}

TEST_F(Forms, SetModalFalseOnAFormThatIsNotModalLeavesTheHudAlone) {
    const Core::Ref<Form> first = AddForm("first");
    const Core::Ref<Form> second = AddForm("second", 300, 0);
    first->SetModal(true);
    second->SetModal(true);
    // The HUD holds one modal form at a time: making the second modal took the role from the
    // first.
    EXPECT_FALSE(first->GetModal());
    EXPECT_EQ(hud->GetModalForm(), second.Get());
    // The first form no longer holds the role, so giving it up must not clear the second form's.
    first->SetModal(false);
    EXPECT_EQ(hud->GetModalForm(), second.Get());
}

// --- Buttons

class Buttons : public Forms {
public:
    // `other` is added before `button`, so the first frame gives it the focus and `button` starts
    // out in its normal state. The client area starts at (8, 8), which is added to both positions.
    // The mouse is parked outside the form, so nothing is hovered when a test begins.
    Buttons() : form(AddForm("f")), button(new Button()), other(new Button()) {
        button->SetPosition(20.0f, 20.0f); // display 28..92
        other->SetPosition(120.0f, 20.0f);
        form->AddControl(other);
        form->AddControl(button);
        MoveTo(400, 400);
        Frames(2);
    }
    // Two frames: the first finds the control under the mouse, the second
    // acts on it; the frame the image shows after them.
    std::uint32_t Frame() {
        // This Frame hides the inherited one: in tests of this fixture, each plain Frame() call is
        // two updates of the HUD.
        World::Frames(2);
        return button->GetSkinImage()->GetFrame();
    }

    Core::Ref<Form> form;
    Core::Ref<Button> button;
    Core::Ref<Button> other;
};

TEST_F(Buttons, TheVisualStateFollowsTheMouseAndTheFocusThroughItsFrames) {
    // The first frame focused `other`.
    EXPECT_EQ(button->GetState(), Button::Normal);
    // The rows run in order and each starts from the state the one before left, so they cannot be
    // rearranged. The press in "down" also gives the button the focus, which is why leaving shows
    // Focused and not Normal. Disabling takes the focus away again, so the last row ends on
    // Normal.
    const struct {
        const char* step;
        void (*act)(Buttons&);
        std::int32_t state;
        std::uint32_t frame;
    } steps[] = {
        {"enter", [](Buttons& t) { t.MoveTo(50, 50); }, Button::Hover, 2},
        {"down", [](Buttons& t) { t.Hold(0); }, Button::Pressed, 1},
        {"up", [](Buttons& t) { t.Release(0); }, Button::Hover, 2},
        {"leave while focused", [](Buttons& t) { t.MoveTo(400, 400); }, Button::Focused, 3},
        {"disabled", [](Buttons& t) { t.button->SetEnabled(false); }, Button::Disabled, 4},
        {"enabled again", [](Buttons& t) { t.button->SetEnabled(true); }, Button::Normal, 0},
    };
    for (const auto& s : steps) {
        // The lambdas capture nothing, which lets them be stored as plain function pointers; the
        // fixture is passed in instead.
        s.act(*this);
        const std::uint32_t shown = Frame();
        EXPECT_EQ(button->GetState(), s.state) << s.step;
        EXPECT_EQ(shown, s.frame) << s.step;
    }
}

TEST_F(Buttons, FocusArrivingWithAPressKeepsThePressedLook) {
    MoveTo(50, 50);
    Frame();
    Hold(0);
    Frame();
    // One press both focuses the button and holds it down. The arriving focus must not replace the
    // pressed look with the focused one.
    EXPECT_TRUE(button->GetFocused());
    EXPECT_EQ(button->GetState(), Button::Pressed);
    Release(0);
    Frame();
    // Focus from TAB shows the focused look.
    MoveTo(400, 400);
    // The mouse has to be off the button first, or hovering would decide its look and the Normal
    // check at the end would fail.
    Frame();
    other->SetEnabled(true);
    // The close button is no tab stop, which leaves two on this form: from `button` the next one
    // is `other`. No frame follows, so the states change within the call.
    form->TabNext();
    EXPECT_TRUE(other->GetFocused());
    EXPECT_EQ(other->GetState(), Button::Focused);
    EXPECT_EQ(button->GetState(), Button::Normal);
}

TEST_F(Buttons, ADisabledButtonIsNeverUnderTheMouseAndRaisesNothing) {
    GuiTest::EventLog log;
    log.Watch(*button);
    button->SetEnabled(false);
    // (50, 50) is inside the button, which covers 28 to 92, so only its being disabled keeps it
    // from being hit.
    ClickAt(50, 50);
    EXPECT_NE(hud->GetControlUnderMouse(), button.Get());
    EXPECT_EQ(button->GetState(), Button::Disabled);
    EXPECT_EQ(log.Count("Click:"), 0);
    // Called directly, past the HUD's search for the control under the mouse: the button itself
    // also refuses to raise the event while disabled.
    button->OnClick();
    EXPECT_EQ(log.Count("Click:"), 0);
}

TEST_F(Buttons, ResizingSizesTheImageToTheControl) {
    const Core::Ref<Button> fresh(new Button());
    // A new button's control size and image size differ, 64 x 64 against 75 x 25. They agree only
    // once SetControlSize has copied its values to the image.
    EXPECT_EQ(fresh->GetControlSize(), Math::Point2D(64.0f, 64.0f));
    EXPECT_EQ(fresh->GetSkinImage()->GetWidth(), 75.0f);
    EXPECT_EQ(fresh->GetSkinImage()->GetHeight(), 25.0f);
    fresh->SetControlSize(100.0f, 30.0f);
    EXPECT_EQ(fresh->GetSkinImage()->GetWidth(), 100.0f);
    EXPECT_EQ(fresh->GetSkinImage()->GetHeight(), 30.0f);
}

TEST_F(Buttons, TheCloseButtonShowsFramesFourFiveAndSix) {
    Button& close = *form->GetCloseButton();
    // The close button has a mapping of its own, in which Normal, Disabled and Focused share frame
    // 4; only pressing and hovering look different.
    EXPECT_EQ(close.GetStateFrame(Button::Normal), 4);
    EXPECT_EQ(close.GetStateFrame(Button::Pressed), 5);
    EXPECT_EQ(close.GetStateFrame(Button::Hover), 6);
    EXPECT_EQ(close.GetStateFrame(Button::Disabled), 4);
    EXPECT_EQ(close.GetStateFrame(Button::Focused), 4);
    MoveTo(240, 240);
    Frame();
    EXPECT_EQ(close.GetState(), Button::Hover);
    EXPECT_EQ(close.GetSkinImage()->GetFrame(), 6u);
}

// --- Text

// The fixture font as "DefaultFont", from a cache of the test's own.
class Texts : public Forms {
public:
    // The font goes to the path where the default font is expected, and its folder is created
    // first because writing needs it to exist. The cache is then handed to all controls through a
    // static setter.
    Texts() {
        const std::string base(Core::ToNativePath(std::string(GUI::GetFontPath("DefaultFont"))));
        std::filesystem::create_directories(std::filesystem::path(base).parent_path());
        GuiTest::FixtureFont::Write(base, *renderer);
        Control::SetFontCache(&fonts);
    }
    // The controls hold a plain pointer to `fonts`. A destructor's body runs before the members
    // are destroyed, so the pointer is cleared while the cache still exists.
    ~Texts() override { Control::SetFontCache(nullptr); }

    // The first position of a string is the lower left corner of its first glyph, so these two
    // give the place where the text begins.
    static float Left(const Engine::StringRenderContext& text) { return text.positions[0].x; }
    static float Bottom(const Engine::StringRenderContext& text) { return text.positions[0].y; }

    Engine::FontCache fonts;
};

TEST_F(Texts, TheCaptionIsDrawnAtTheLeftOfTheCaptionsMiddleCentredUpAndDown) {
    const Core::Ref<Form> form(new Form());
    form->SetText("Title");
    hud->AddForm(form);
    Frame();
    // The caption's middle: 4-pixel borders of a 256 x 32 caption at
    // (0, 224) give (4, 228, 248, 24); line height 20.
    const Engine::StringRenderContext& text = *form->GetTextContext();
    ASSERT_FALSE(text.positions.empty());
    EXPECT_EQ(Left(text), 4.0f);
    // Centred vertically: 228 + (24 - 20) / 2 = 230. Horizontally the text starts at the middle's
    // left edge, without centring.
    EXPECT_EQ(Bottom(text), 230.0f);
    // Objects with a greater depth are drawn later, so the extra 0.1 puts the text over whatever
    // is drawn at the form's stamp.
    EXPECT_EQ(text.depth, form->GetStamp() + 0.1f);
}

TEST_F(Texts, AButtonsTextIsCentredAndMovedTwoPixelsRight) {
    const Core::Ref<Form> form(new Form());
    const Core::Ref<Button> button(new Button());
    button->SetText("OK");
    button->SetPosition(20.0f, 20.0f);
    button->SetControlSize(100.0f, 30.0f);
    form->AddControl(button);
    hud->AddForm(form);
    Frame();
    // The middle of the 100 x 30 image at (28, 28): (32, 32, 92, 22).
    float width = 0.0f, height = 0.0f;
    // The width is measured with the button's own font, so the expected position below does not
    // repeat the glyph advances.
    button->GetFont()->MeasureString("OK", width, height);
    const Engine::StringRenderContext& text = *button->GetTextContext();
    ASSERT_FALSE(text.positions.empty());
    EXPECT_EQ(Left(text), 32.0f + (92.0f - width) * 0.5f + 2.0f);
    // 32 + (22 - 20) / 2 = 33. The shift of two pixels applies to x alone.
    EXPECT_EQ(Bottom(text), 33.0f);
    // Disabled, it is drawn grey.
    button->SetEnabled(false);
    Frame();
    EXPECT_EQ(button->GetTextContext()->color,
              (Math::Color{172.0f / 255.0f, 168.0f / 255.0f, 153.0f / 255.0f, 1.0f}));
}

// --- Radio buttons

class Radios : public Forms {
protected:
    Core::Ref<RadioButton> Add(Control& parent, const char* name) {
        Core::Ref<RadioButton> radio(new RadioButton());
        radio->SetName(name);
        // The handler is attached before the button joins its parent, so the automatic check in
        // the first frame is recorded too.
        radio->AddCheckedChangedHandler(this, &Radios::Changed);
        parent.AddControl(radio);
        return radio;
    }
    void Changed(Control* control) { changed.emplace_back(control->GetNameRef()); }
    // Names in the order their events arrived. A button that changes without raising the event
    // leaves no entry.
    std::vector<std::string> changed;
};

TEST_F(Radios, CheckingOneUnchecksItsSiblingsWithoutTheirEvents) {
    const Core::Ref<Form> form = AddForm("f");
    const Core::Ref<RadioButton> a = Add(*form, "a");
    const Core::Ref<RadioButton> b = Add(*form, "b");
    const Core::Ref<RadioButton> c = Add(*form, "c");
    // Checked before any frame has run, so the first frame finds the group already decided and
    // does not pick `a`.
    b->SetChecked(true);
    c->SetPosition(100.0f, 100.0f); // display 108..121
    // Drops the event raised by checking `b`, so the comparison after the click sees only what the
    // click caused.
    changed.clear();
    Frames(2);
    EXPECT_TRUE(b->GetChecked()); // the first frame found one checked
    ClickAt(110, 110);
    EXPECT_TRUE(c->GetChecked());
    EXPECT_FALSE(b->GetChecked());
    EXPECT_FALSE(a->GetChecked());
    // `b` was unchecked by the same click, but only the button being checked raises the event.
    EXPECT_EQ(changed, std::vector<std::string>{"c"});
    // Checking a button that is already checked changes nothing and raises nothing.
    c->SetChecked(true);
    EXPECT_EQ(changed.size(), 1u);
    c->SetChecked(false);
    EXPECT_FALSE(a->GetChecked() || b->GetChecked() || c->GetChecked());
    // A group may be left with none checked: the automatic choice belongs to the first frame, and
    // later frames do not repeat it.
    Frames(2);
    EXPECT_FALSE(a->GetChecked() || b->GetChecked() || c->GetChecked());
}

TEST_F(Radios, TheFirstFrameChecksTheFirstEnabledOneOfEachGroup) {
    const Core::Ref<Form> first = AddForm("first");
    const Core::Ref<Form> second = AddForm("second", 300, 0);
    const Core::Ref<RadioButton> a = Add(*first, "a");
    const Core::Ref<RadioButton> b = Add(*first, "b");
    const Core::Ref<RadioButton> x = Add(*second, "x");
    const Core::Ref<RadioButton> y = Add(*second, "y");
    // With its first button disabled, the second group has to fall to `y`.
    x->SetEnabled(false);
    Frame();
    EXPECT_TRUE(a->GetChecked());
    EXPECT_FALSE(b->GetChecked());
    EXPECT_FALSE(x->GetChecked());
    EXPECT_TRUE(y->GetChecked());
    // The automatic choice raises the event as a click would, and the groups come in the order of
    // their forms.
    EXPECT_EQ(changed, (std::vector<std::string>{"a", "y"}));
}

TEST_F(Radios, ANewRadioButtonIsThirteenPixelsSquareAndItsRectanglesFollowAtTheirUpdate) {
    const Core::Ref<RadioButton> radio(new RadioButton());
    EXPECT_EQ(radio->GetControlSize(), (Math::Point2D{13.0f, 13.0f}));
    EXPECT_EQ(radio->GetCheckImage()->GetWidth(), 13.0f);
    // Still the control part's, as after any resize until the next update.
    EXPECT_EQ(radio->GetRectangle(), NRectangle(0, 0, 64, 64));
    const Core::Ref<Form> form = AddForm("f");
    form->AddControl(radio);
    Frame();
    // The radio button sits at (0, 0) of the client area, which starts 8 pixels in, and the
    // rectangle has now caught up with the size of 13.
    EXPECT_EQ(radio->GetRectangle(), NRectangle(8, 8, 13, 13));
}

TEST_F(Radios, FramesShowTheCheckedAndTheVisualState) {
    const Core::Ref<Form> form = AddForm("f");
    const Core::Ref<RadioButton> radio = Add(*form, "r");
    const Core::Ref<RadioButton> other = Add(*form, "o");
    // The focus goes to the other one.
    radio->SetTabStop(false);
    Frame();
    ASSERT_FALSE(radio->GetFocused());
    radio->SetChecked(true);
    // No frame runs between these calls and the checks: the setters bring the image's frame up to
    // date themselves.
    radio->SetEnabled(false);
    EXPECT_EQ(radio->GetCheckImage()->GetFrame(), 7u);
    radio->SetEnabled(true);
    EXPECT_EQ(radio->GetCheckImage()->GetFrame(), 6u);
    EXPECT_EQ(RadioButton::FrameOf(RadioButton::LookPressed, false), 4u);
    EXPECT_EQ(RadioButton::FrameOf(RadioButton::LookFocused, true), 5u);
}

// --- The HUD

TEST_F(Forms, FormsAreFoundByNameAndProcessedInListOrderWithTheFrontOneLast) {
    const Core::Ref<Form> first = AddForm("first");
    const Core::Ref<Form> second = AddForm("second", 300, 0);
    EXPECT_EQ(hud->FindForm("second"), second.Get());
    EXPECT_EQ(hud->FindForm("none"), nullptr);
    Frame();
    // Stamps grow in processing order, so the form processed later has the greater one and is
    // drawn in front.
    EXPECT_GT(second->GetStamp(), first->GetStamp());
    hud->SetFormToFront(first.Get());
    Frame();
    EXPECT_EQ(hud->GetForms().back().Get(), first.Get());
    EXPECT_GT(first->GetStamp(), second->GetStamp());
}

TEST_F(Forms, AFormRemovedAndAddedAgainInOneFrameIsGoneAfterTheNextUpdate) {
    const Core::Ref<Form> form = AddForm("f");
    // Removal is carried out by the next update, and adding the form again before then does not
    // cancel it.
    hud->RemoveForm(form.Get());
    hud->AddForm(form);
    Frame();
    EXPECT_TRUE(hud->GetForms().empty());
}

TEST_F(Forms, TheSystemCursorShowsOnceOutsideTheWindowAndHidesOnceInside) {
    Frame();
    EXPECT_FALSE(source.cursorVisible);
    // Left of the window, whose client area starts at 0.
    source.cursorX = -50;
    Frame();
    EXPECT_TRUE(source.cursorVisible);
    EXPECT_TRUE(hud->IsSystemCursorShown());
    source.cursorVisible = false; // a second show would put it back
    Frame();
    EXPECT_FALSE(source.cursorVisible);
    source.cursorX = 100;
    // Set by hand to the opposite of what is expected, so only an actual hide call can turn it
    // back to false.
    source.cursorVisible = true;
    Frame();
    EXPECT_FALSE(source.cursorVisible);
}

TEST_F(Forms, WithTheCursorHiddenAndNoControlUnderTheMouseNoCursorIsDrawn) {
    Frame();
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hud->GetDefaultCursor());
    // This test adds no form, so no control can be under the mouse to ask for a cursor of its own.
    hud->ShowCursor(false);
    Frame();
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), nullptr);
}

TEST_F(Forms, SaveAndLoadRestoreTheFormsTheLinksAndTheMouse) {
    const Core::Ref<Form> first = AddForm("first");
    const Core::Ref<Form> second = AddForm("second", 300, 0);
    const Core::Ref<Button> button(new Button());
    button->SetName("button");
    second->AddControl(button);
    // Registered while its form is in no HUD: not part of what comes back.
    const Core::Ref<Form> loose(new Form());
    loose->AddControl(Core::Ref<Control>(new Button()));
    MoveTo(123, 45);
    Frames(2);
    Core::MemoryFile file;
    hud->Save(file);
    hud->Clear();
    // The HUD is emptied and the mouse moved away before loading, so whatever the checks find can
    // only have come from the file.
    MoveTo(700, 500);
    Frame();

    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    hud->Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_FALSE(hud->IsLoading());
    ASSERT_EQ(hud->GetForms().size(), 2u);
    EXPECT_EQ(hud->GetForms()[0]->GetNameRef(), "first");
    EXPECT_EQ(hud->GetForms()[1]->GetNameRef(), "second");
    ASSERT_NE(hud->GetActiveForm(), nullptr);
    // The active form is saved as a link to one of the forms, and must come back pointing into the
    // loaded list.
    EXPECT_EQ(hud->GetActiveForm()->GetNameRef(), "second");
    EXPECT_EQ(hud->GetControls().size(), 5u); // two forms, two close buttons, the button
    EXPECT_EQ(source.cursorX, 123);
    // The file restores the real mouse, whose rows count from the top: 600 - 1 - 45 = 554.
    EXPECT_EQ(source.cursorY, 599 - 45);
    const Control* loaded = hud->GetForms()[1]->FindChild("button");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetParent(), hud->GetForms()[1].Get());
    // The original button outlives Clear through the local reference, so its last position can be
    // compared with the loaded one.
    EXPECT_EQ(loaded->GetAbsolutePosition(), button->GetAbsolutePosition());

    // A loaded form still closes on its close button, once per click.
    auto* form = dynamic_cast<Form*>(hud->GetForms()[1].Get());
    ASSERT_NE(form, nullptr);
    // Exactly one handler: with none the click would do nothing, and a second one, added by
    // loading on top of construction, would close the form twice.
    EXPECT_EQ(form->GetCloseButton()->GetHandlerCount(Control::ClickEvent), 1u);
    // The second form stands at x = 300, so its close button covers 534 to 554 across and 234 to
    // 254 up.
    ClickAt(540, 240);
    Frame();
    ASSERT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(hud->GetForms()[0]->GetNameRef(), "first");
}

TEST_F(Forms, UserDataReachingALaterFormComesBackFromASave) {
    // The first form's record names the second form's button before the
    // second form's own record: the stream reads the button, its form and
    // the form's children from inside the first form.
    const Core::Ref<Form> first = AddForm("first");
    const Core::Ref<Form> second = AddForm("second", 300, 0);
    const Core::Ref<Button> target(new Button());
    target->SetName("target");
    second->AddControl(target);
    const Core::Ref<Control> holder(new Control({10, 10}, 20, 20));
    first->AddControl(holder);
    holder->SetUserData(target.Get());
    Frame();
    Core::MemoryFile file;
    hud->Save(file);
    hud->Clear();

    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    hud->Load(in);
    ASSERT_FALSE(in.Failed());
    ASSERT_EQ(hud->GetForms().size(), 2u);
    // Child 0 is the form's close button, so the holder added by the test is child 1.
    const Control* loadedHolder = hud->GetForms()[0]->GetChild(1);
    ASSERT_NE(loadedHolder, nullptr);
    const Control* loadedTarget = hud->GetForms()[1]->FindChild("target");
    ASSERT_NE(loadedTarget, nullptr);
    // Compares pointers: the user data must be the very object that is the second form's child,
    // not a second copy read from the stream.
    EXPECT_EQ(loadedHolder->GetUserData(), loadedTarget);
    EXPECT_EQ(loadedTarget->GetParent(), hud->GetForms()[1].Get());
}

TEST_F(Forms, ATruncatedSaveChangesNothing) {
    const Core::Ref<Form> form = AddForm("f");
    Frame();
    Core::MemoryFile file;
    hud->Save(file);
    hud->Clear();
    // The cuts run from no data at all to a single missing byte, where nearly everything has been
    // read before the failure. The same HUD serves all four, which works only because a failed
    // load leaves nothing behind.
    for (std::uint32_t cut : {0u, 4u, 100u, file.GetBuffer().GetSize() - 1}) {
        Core::MemoryFile in(file.GetBuffer().GetData(), cut);
        hud->Load(in);
        EXPECT_TRUE(in.Failed()) << cut;
        EXPECT_TRUE(hud->GetForms().empty()) << cut;
        // Controls register with the HUD separately from the list of forms, so those read before
        // the cut have to be taken out as well.
        EXPECT_TRUE(hud->GetControls().empty()) << cut;
    }
}

} // namespace GuiFormTest
