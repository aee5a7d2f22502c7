// The per-frame processing on the scripted input source: clicks and double
// clicks, capture, TAB and RETURN, the modal rule, activation of forms, and
// destruction queued during a frame.

#include "GuiWorld.h"

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"

#include <gtest/gtest.h>

namespace GuiControlInputTest {

using GUI::Control;
using GuiTest::EventLog;

// A form at (0, 0) with two 64 x 64 buttons "a" at client (20, 20) and "b"
// at client (120, 20), that is display (28..92) and (128..192).
class FormWithButtons : public GuiTest::World {
protected:
    FormWithButtons() : form(new GUI::Form()), a(new GUI::Button()), b(new GUI::Button()) {
        form->SetName("form");
        a->SetName("a");
        b->SetName("b");
        a->SetPosition(20.0f, 20.0f);
        b->SetPosition(120.0f, 20.0f);
        form->AddControl(a);
        form->AddControl(b);
        hud->AddForm(form);
        log.Watch(*a);
        log.Watch(*b);
        MoveTo(400, 400);
        Frames(2);
        log.Clear();
    }

    Core::Ref<GUI::Form> form;
    Core::Ref<GUI::Button> a;
    Core::Ref<GUI::Button> b;
    EventLog log;
};

TEST_F(FormWithButtons, AClickRaisesClickThenMouseClickAndTheButtonEvents) {
    ClickAt(50, 50);
    // Hover fires on every frame the mouse rests: left out here.
    std::erase(log.events, "Hover:a");
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"Enter:a", "Down:a", "Click:a", "MouseClick:a", "Up:a"}));
    EXPECT_EQ(a->GetMouseEventArgs().button, 0);
    EXPECT_EQ(a->GetMouseEventArgs().x, 50.0f);
}

// Two clicks whose releases are `frames` frames of dt apart.
struct DoubleClickCase {
    const char* name;
    float dt;
    int frames;
    bool doubleClick;
};

TEST_F(FormWithButtons, TheDoubleClickWindowIncludesItsBoundsAndCountsTheReleaseFrame) {
    const DoubleClickCase cases[] = {
        {.name = "0.05 s at 60 Hz", .dt = 1.0f / 60.0f, .frames = 3, .doubleClick = false},
        {.name = "0.3 s at 60 Hz", .dt = 1.0f / 60.0f, .frames = 18, .doubleClick = true},
        {.name = "0.7 s at 60 Hz", .dt = 1.0f / 60.0f, .frames = 42, .doubleClick = false},
        // 0.1 exactly, only if the release frame's time counts first.
        {.name = "0.1 s, the lower bound", .dt = 0.05f, .frames = 2, .doubleClick = true},
        {.name = "0.5 s, the upper bound", .dt = 0.25f, .frames = 2, .doubleClick = true},
        {.name = "0.75 s", .dt = 0.25f, .frames = 3, .doubleClick = false},
    };
    MoveTo(50, 50);
    Frame();
    for (const DoubleClickCase& c : cases) {
        // Let any open window close, then the first click.
        Frames(40);
        Hold(0);
        Frame();
        Release(0);
        Frame();
        log.Clear();
        Frames(c.frames - 2, c.dt);
        Hold(0);
        Frame(c.dt);
        Release(0);
        Frame(c.dt);
        EXPECT_EQ(log.Count("DoubleClick:a"), c.doubleClick ? 1 : 0) << c.name;
        EXPECT_EQ(log.Count("MouseDoubleClick:a"), c.doubleClick ? 1 : 0) << c.name;
        EXPECT_EQ(log.Count("Click:a"), c.doubleClick ? 0 : 1) << c.name;
    }
}

TEST_F(FormWithButtons, ADragOutOfAControlGivesLeaveAndUpButNoClick) {
    MoveTo(50, 50);
    Frame();
    Hold(0);
    Frame();
    MoveTo(300, 300);
    Frames(2);
    EXPECT_EQ(log.Count("Leave:a"), 1);
    Release(0);
    Frame();
    EXPECT_EQ(log.Count("Up:a"), 1);
    EXPECT_EQ(log.Count("Click:a"), 0);
    EXPECT_EQ(log.Count("MouseClick:a"), 0);
}

TEST_F(FormWithButtons, ThePressedControlKeepsTheMouseUntilTheRelease) {
    MoveTo(50, 50);
    Frame();
    Hold(0);
    Frame();
    MoveTo(150, 50);
    Frames(3);
    EXPECT_EQ(hud->GetPressedControl(), a.Get());
    Release(0);
    Frame();
    EXPECT_EQ(log.Count("Enter:b"), 0);
    EXPECT_EQ(log.Count("Up:b"), 0);
    EXPECT_EQ(log.Count("Click:b"), 0);
    EXPECT_EQ(hud->GetPressedControl(), nullptr);
    // Free again, b sees the mouse.
    Frame();
    EXPECT_EQ(log.Count("Enter:b"), 1);
}

class TabOrder : public GuiTest::World {};

TEST_F(TabOrder, TabSkipsDisabledAndHiddenEntriesAndWraps) {
    // Tab entries [a (disabled), b, c (hidden), d] in the active form.
    const Core::Ref<GUI::Form> form(new GUI::Form());
    Core::Ref<GUI::Button> buttons[4];
    for (auto& button : buttons) {
        button = new GUI::Button();
        form->AddControl(button);
    }
    buttons[0]->SetEnabled(false);
    buttons[2]->SetVisible(false);
    hud->AddForm(form);
    Frame();
    // The first frame focused the first eligible entry, b.
    EXPECT_EQ(hud->GetFocusedControl(), buttons[1].Get());
    TapKey(Input::VirtualKey::Tab);
    EXPECT_EQ(hud->GetFocusedControl(), buttons[3].Get());
    EXPECT_FALSE(buttons[1]->GetFocused());
    EXPECT_EQ(form->GetTabCursor(), 3);
    // From d, TAB wraps past the disabled a to b; d loses the focus.
    TapKey(Input::VirtualKey::Tab);
    EXPECT_EQ(hud->GetFocusedControl(), buttons[1].Get());
    EXPECT_TRUE(buttons[1]->GetFocused());
    EXPECT_FALSE(buttons[3]->GetFocused());
    EXPECT_FALSE(buttons[0]->GetFocused());
    EXPECT_FALSE(buttons[2]->GetFocused());
    // TAB goes only to the active form; the form that lost the activation
    // let go of its focus.
    const Core::Ref<GUI::Form> other(new GUI::Form());
    other->SetPosition(300.0f, 0.0f);
    hud->AddForm(other);
    Frame();
    TapKey(Input::VirtualKey::Tab);
    EXPECT_EQ(form->GetTabCursor(), -1);
    for (const auto& button : buttons)
        EXPECT_FALSE(button->GetFocused());
}

TEST_F(FormWithButtons, ATabListWithOneEligibleEntryKeepsTheFocusThere) {
    b->SetEnabled(false);
    a->TabNext();
    form->TabNext();
    EXPECT_EQ(form->GetTabCursor(), 0);
    EXPECT_FALSE(form->AdvanceTabCursor());
    EXPECT_TRUE(a->GetFocused());
}

TEST_F(FormWithButtons, SetTabCursorComparesTheIndexUnsigned) {
    EXPECT_FALSE(form->SetTabCursor(-1));
    EXPECT_FALSE(form->SetTabCursor(2));
    EXPECT_TRUE(form->SetTabCursor(1));
}

TEST_F(FormWithButtons, ReturnClicksTheFocusedControlWithoutAMouseClick) {
    ASSERT_TRUE(a->GetFocused());
    TapKey(Input::VirtualKey::Enter);
    EXPECT_EQ(log.Count("Click:a"), 1);
    EXPECT_EQ(log.Count("MouseClick:a"), 0);
    a->SetEnterClicks(false);
    TapKey(Input::VirtualKey::Enter);
    EXPECT_EQ(log.Count("Click:a"), 1);
}

TEST_F(FormWithButtons, AModalFormTakesTheMouseForItselfAndItsDirectChildrenOnly) {
    // A second form at (300, 0) with a container holding a button.
    const Core::Ref<GUI::Form> modal(new GUI::Form());
    modal->SetName("modal");
    modal->SetPosition(300.0f, 0.0f);
    const Core::Ref<GUI::Button> child(new GUI::Button());
    child->SetName("child");
    const Core::Ref<Control> box(new Control({100, 20}, 120, 100));
    const Core::Ref<GUI::Button> grandchild(new GUI::Button());
    grandchild->SetName("grandchild");
    grandchild->SetPosition(10.0f, 10.0f);
    child->SetPosition(10.0f, 10.0f);
    modal->AddControl(child);
    modal->AddControl(box);
    box->AddControl(grandchild);
    hud->AddForm(modal);
    modal->SetModal(true);
    log.Watch(*child);
    log.Watch(*grandchild);
    Frames(2);

    ClickAt(50, 50); // a, on the other form
    EXPECT_EQ(log.Count("Down:a"), 0);
    EXPECT_EQ(log.Count("Click:a"), 0);
    EXPECT_TRUE(modal->IsClickedOutside());

    ClickAt(330, 40); // the modal form's child, display (318..382, 18..82)
    EXPECT_EQ(log.Count("Click:child"), 1);

    ClickAt(430, 50); // the grandchild, display (418..482, 38..102)
    EXPECT_EQ(log.Count("Down:grandchild"), 0);
    EXPECT_EQ(log.Count("Click:grandchild"), 0);

    modal->SetModal(false);
    EXPECT_EQ(hud->GetModalForm(), nullptr);
}

TEST_F(FormWithButtons, PressingAControlOfAnInactiveFormActivatesItAndBringsItToFront) {
    const Core::Ref<GUI::Form> second(new GUI::Form());
    second->SetName("second");
    second->SetPosition(300.0f, 0.0f);
    hud->AddForm(second);
    Frames(2);
    ASSERT_EQ(hud->GetActiveForm(), second.Get());
    ASSERT_EQ(hud->GetForms().back().Get(), second.Get());

    ClickAt(50, 50);
    EXPECT_EQ(hud->GetActiveForm(), form.Get());
    EXPECT_TRUE(form->GetFocused());
    EXPECT_EQ(hud->GetForms().back().Get(), form.Get());
    EXPECT_EQ(second->GetTabCursor(), -1);
}

TEST_F(FormWithButtons, LaterControlsHaveHigherStampsAndWinTheHitTest) {
    b->SetPosition(40.0f, 40.0f); // over a
    MoveTo(80, 80);
    Frames(2);
    EXPECT_GT(b->GetStamp(), a->GetStamp());
    EXPECT_GT(a->GetStamp(), form->GetStamp());
    EXPECT_EQ(hud->GetControlUnderMouse(), b.Get());
}

TEST_F(FormWithButtons, AParentAndItsChildDestroyedInOneFrameAreFreedOnce) {
    // Only the tree holds these: the sanitizers see any second free.
    Control* box = new Control({20, 100}, 100, 100);
    Control* inner = new GUI::Button();
    box->AddControl(Core::Ref<Control>(inner));
    form->AddControl(Core::Ref<Control>(box));
    Frame();
    // The child first, then its parent; and the form before one of its
    // buttons.
    inner->Destroy();
    box->Destroy();
    form->Destroy();
    a->Destroy();
    Frame();
    EXPECT_FALSE(hud->IsRegistered(box));
    EXPECT_FALSE(hud->IsRegistered(inner));
    EXPECT_FALSE(hud->IsRegistered(a.Get()));
    EXPECT_FALSE(hud->IsRegistered(form.Get()));
    EXPECT_TRUE(hud->GetControlsToDestroy().empty());
    Frame();
    EXPECT_TRUE(hud->GetForms().empty());
    EXPECT_TRUE(hud->GetControls().empty());
    EXPECT_EQ(a->GetParent(), nullptr);
    // The form goes with the fixture's reference, and with it the rest.
}

// Adds a button to the form the first time a is clicked.
struct Grower {
    void Grow(Control*) {
        if (!added) {
            added = new GUI::Button();
            form->AddControl(added);
        }
    }
    GUI::Form* form = nullptr;
    Core::Ref<GUI::Button> added;
};

TEST_F(FormWithButtons, AChildAddedByAHandlerIsProcessedInTheSameFrame) {
    Grower grower;
    grower.form = form.Get();
    a->AddHandler(Control::ClickEvent, &grower, &Grower::Grow);
    MoveTo(50, 50);
    Frame();
    Hold(0);
    Frame();
    Release(0);
    Frame();
    ASSERT_TRUE(grower.added);
    EXPECT_GT(grower.added->GetStamp(), b->GetStamp());
}

TEST_F(FormWithButtons, AChildDestroyedStaysAmongTheChildrenUntilTheParentsNextFrame) {
    b->Destroy();
    mouse->Update();
    keyboard->Update();
    hud->Update(Dt);
    EXPECT_EQ(form->GetChildCount(), 3);
    EXPECT_EQ(form->GetPendingRemovals().size(), 1u);
    Frame();
    EXPECT_EQ(form->GetChildCount(), 2);
    EXPECT_EQ(form->FindChild("b"), nullptr);
}

} // namespace GuiControlInputTest
