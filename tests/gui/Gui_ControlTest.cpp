// The control base: the tree, geometry and clipping, opacity, the tab list,
// the handler lists, and every registered GUI class name.

#include "GuiWorld.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Engine_FontCache.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"

#include <gtest/gtest.h>

#include <limits>

namespace GuiControlTest {

using GUI::Control;
using GUI::NRectangle;

// Builds an unattached control whose x and y are relative to whatever parent it is later added to.
// The returned reference is the first one on the object, so a control that is never added to a
// tree goes when the caller's reference does.
Core::Ref<Control> MakeControl(float x, float y, float width, float height, const char* name = "") {
    Core::Ref<Control> control(new Control({x, y}, width, height));
    control->SetName(name);
    return control;
}

class ControlTree : public GuiTest::World {};

// A child's own position is stored relative to the parent's client area, and the display position
// is derived from it. With the form at 100, a client offset of 8 and a child at 10, the child
// lands at 100 + 8 + 10 = 118.
TEST_F(ControlTree, AChildsAbsolutePositionFollowsAMovingFormWithoutChangingItsOwn) {
    const Core::Ref<GUI::Form> form(new GUI::Form());
    form->SetPosition(100.0f, 100.0f);
    const Core::Ref<Control> child = MakeControl(10, 10, 20, 20);
    form->AddControl(child);
    // The form is not in the HUD and no frame runs here, so the rectangles have to be brought up
    // to date by hand.
    form->UpdateRectangles();
    EXPECT_EQ(child->GetAbsolutePosition(), Math::Point2D(118.0f, 118.0f));
    EXPECT_EQ(child->GetRectangle(), NRectangle(118, 118, 20, 20));

    form->SetPosition(50.0f, 50.0f);
    // No update call comes between the move and this check: SetPosition itself must carry the new
    // place down to the children, 50 + 8 + 10 = 68.
    EXPECT_EQ(child->GetRectangle(), NRectangle(68, 68, 20, 20));
    EXPECT_EQ(child->GetPosition(), Math::Point2D(10.0f, 10.0f));
    // Repeating the update must not add the parent's offset to the stored positions again. If it
    // did, the child would drift from 10 a little further on each call.
    for (int i = 0; i < 3; ++i)
        form->UpdatePosition();
    EXPECT_EQ(child->GetPosition(), Math::Point2D(10.0f, 10.0f));
    EXPECT_EQ(form->GetPosition(), Math::Point2D(50.0f, 50.0f));
}

TEST_F(ControlTree, ChildrenAreClippedByTheParentsClientArea) {
    // The default form's client area at (0, 0) is (8, 8, 240, 216): right
    // edge 248.
    const Core::Ref<GUI::Form> form(new GUI::Form());
    // Display x is 8 + x. At 230 the child spans 238 to 258 and is cut at 248, which leaves 10 of
    // its 20 pixels. At 300 it starts at 308, past the edge. At 239.5 it starts at 247.5, and the
    // remaining half pixel counts as nothing: the result is the empty rectangle, not a sliver. The
    // y of 18 is 8 + 10.
    const struct {
        const char* name;
        float x, width;
        NRectangle clipped;
    } cases[] = {
        {.name = "half outside", .x = 230, .width = 20, .clipped = {238, 18, 10, 20}},
        {.name = "wholly outside", .x = 300, .width = 20, .clipped = {}},
        {.name = "half a pixel inside", .x = 239.5f, .width = 20, .clipped = {}},
        {.name = "inside", .x = 10, .width = 20, .clipped = {18, 18, 20, 20}},
    };
    for (const auto& c : cases) {
        const Core::Ref<Control> child = MakeControl(c.x, 10, c.width, 20, c.name);
        form->AddControl(child);
        form->UpdateRectangles();
        EXPECT_EQ(child->GetClippedRectangle(), c.clipped) << c.name;
    }
}

// The child covers display (308..358, 18..68), so the mouse at (330, 30) is within its own
// rectangle but beyond the form's client edge at 248. Only the clipping keeps it from being found.
TEST_F(ControlTree, AChildWhollyOutsideItsParentIsNeverTheControlUnderTheMouse) {
    const Core::Ref<GUI::Form> form(new GUI::Form());
    hud->AddForm(form);
    const Core::Ref<Control> outside = MakeControl(300, 10, 50, 50);
    form->AddControl(outside);
    MoveTo(330, 30);
    Frames(2);
    EXPECT_EQ(hud->GetControlUnderMouse(), nullptr);
    // With clipping off it is found.
    outside->SetClipMode(Control::ClipNone);
    Frames(2);
    EXPECT_EQ(hud->GetControlUnderMouse(), outside.Get());
}

TEST_F(ControlTree, OnlyTheTwoClippingModesCutTheAreaTheMouseIsLookedFor) {
    const Core::Ref<GUI::Form> form(new GUI::Form());
    hud->AddForm(form);
    // Wholly outside the form, so any cut leaves nothing.
    const Core::Ref<Control> outside = MakeControl(300, 10, 50, 50);
    form->AddControl(outside);
    MoveTo(330, 30);
    // One control goes through all the modes in turn, so each row also shows that a mode takes
    // effect after the one before it. The control's own answer and the HUD's hit test are checked
    // separately because they must agree.
    const struct {
        std::int32_t mode;
        bool found;
    } cases[] = {
        {.mode = Control::ClipByClientRectangle, .found = false},
        {.mode = Control::ClipByRectangle, .found = false},
        {.mode = Control::ClipNone, .found = true},
        // Values no operation of the library sets: nothing cuts.
        {.mode = 3, .found = true},
        {.mode = -1, .found = true},
    };
    for (const auto& c : cases) {
        outside->SetClipMode(c.mode);
        Frames(2);
        EXPECT_EQ(outside->IsMouseInside(), c.found) << "clip mode " << c.mode;
        EXPECT_EQ(hud->GetControlUnderMouse() == outside.Get(), c.found) << "clip mode " << c.mode;
    }
}

TEST_F(ControlTree, OpacityIsClampedAndReachesEveryDescendant) {
    const Core::Ref<GUI::Form> form(new GUI::Form());
    const Core::Ref<GUI::Button> button(new GUI::Button());
    form->AddControl(button);
    // No frame runs in this test: SetOpacity has to clamp the value and hand the result to the
    // images of the descendants at once.
    form->SetOpacity(-0.5f);
    EXPECT_EQ(form->GetOpacity(), 0.0f);
    EXPECT_EQ(button->GetSkinImage()->GetOpacity(), 0.0f);
    form->SetOpacity(2.0f);
    EXPECT_EQ(form->GetOpacity(), 1.0f);
    EXPECT_EQ(button->GetSkinImage()->GetOpacity(), 1.0f);

    button->SetOpacity(0.5f);
    EXPECT_EQ(button->GetEffectiveOpacity(), 0.5f);
    form->SetOpacity(0.5f);
    // The effective value is the product along the parents, 0.5 * 0.5 = 0.25, while the button's
    // own opacity is left at 0.5.
    EXPECT_EQ(button->GetEffectiveOpacity(), 0.25f);
    // The form's skin shows at 0.5; its close button's own opacity becomes
    // 0.5 too, so its image shows at 0.25.
    EXPECT_EQ(form->GetCaptionImage()->GetOpacity(), 0.5f);
    EXPECT_EQ(form->GetCloseButton()->GetOpacity(), 0.5f);
    EXPECT_EQ(form->GetCloseButton()->GetSkinImage()->GetOpacity(), 0.25f);
}

// SetTabIndex only stores a number; the list keeps its order until it is renumbered. Indices 5, 2
// and 9 for a, b and c sort to b, a, c, which then become 0, 1 and 2, closing the gaps.
TEST_F(ControlTree, RenumberingSortsTheTabListByIndexAndNumbersItFromZero) {
    const Core::Ref<Control> parent = MakeControl(0, 0, 100, 100);
    const Core::Ref<Control> a = MakeControl(0, 0, 10, 10, "a");
    const Core::Ref<Control> b = MakeControl(0, 0, 10, 10, "b");
    const Core::Ref<Control> c = MakeControl(0, 0, 10, 10, "c");
    for (const auto& child : {a, b, c})
        parent->AddControl(child);
    a->SetTabIndex(5);
    b->SetTabIndex(2);
    c->SetTabIndex(9);
    parent->RenumberTabList();
    EXPECT_EQ(a->GetTabIndex(), 1);
    EXPECT_EQ(b->GetTabIndex(), 0);
    EXPECT_EQ(c->GetTabIndex(), 2);
    ASSERT_EQ(parent->GetTabList().size(), 3u);
    EXPECT_EQ(parent->GetTabList()[0].Get(), b.Get());

    // Giving up the tab stop removes the entry and renumbers the rest straight away, so a goes
    // from 1 to 0 and c from 2 to 1. Taking it up again appends b at the end with index 2; its
    // earlier place at the front is not restored.
    b->SetTabStop(false);
    ASSERT_EQ(parent->GetTabList().size(), 2u);
    EXPECT_EQ(a->GetTabIndex(), 0);
    EXPECT_EQ(c->GetTabIndex(), 1);
    b->SetTabStop(true);
    ASSERT_EQ(parent->GetTabList().size(), 3u);
    EXPECT_EQ(parent->GetTabList().back().Get(), b.Get());
    EXPECT_EQ(b->GetTabIndex(), 2);
}

TEST_F(ControlTree, ControlsEnterTheTabOrderInTheOrderTheyAreAdded) {
    const Core::Ref<Control> parent = MakeControl(0, 0, 100, 100);
    Core::Ref<Control> added[4];
    for (auto& child : added) {
        child = MakeControl(0, 0, 10, 10);
        parent->AddControl(child);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(parent->GetTabList()[i].Get(), added[i].Get());
        EXPECT_EQ(added[i]->GetTabIndex(), static_cast<std::int32_t>(i));
    }
    // An index a script set waits for the next renumbering, which the next
    // addition makes; the new control still comes last.
    added[1]->SetTabIndex(10);
    const Core::Ref<Control> late = MakeControl(0, 0, 10, 10);
    // The old entries carry 0, 10, 2 and 3, so the sort moves added[1] behind the other three, to
    // place 3. The new control must not be sorted in by its place number: a 4 would put it ahead
    // of the 10.
    parent->AddControl(late);
    const auto& list = parent->GetTabList();
    EXPECT_EQ(list[3].Get(), added[1].Get());
    EXPECT_EQ(list[4].Get(), late.Get());
}

TEST_F(ControlTree, FindChildAnswersTheEarlierOfTwoNamesakes) {
    const Core::Ref<Control> parent = MakeControl(0, 0, 100, 100);
    const Core::Ref<Control> first = MakeControl(0, 0, 10, 10, "twin");
    const Core::Ref<Control> second = MakeControl(0, 0, 10, 10, "twin");
    parent->AddControl(first);
    parent->AddControl(second);
    EXPECT_EQ(parent->FindChild("twin"), first.Get());
    EXPECT_EQ(parent->FindChild("none"), nullptr);
    // Adding a control to itself or adding null is ignored without an error, so the count stays at
    // the two namesakes.
    parent->AddControl(parent);
    parent->AddControl(nullptr);
    EXPECT_EQ(parent->GetChildCount(), 2);
    // An ancestor would close a loop.
    const Core::Ref<Control> grandchild = MakeControl(0, 0, 5, 5, "grandchild");
    first->AddControl(grandchild);
    // Both calls name an ancestor of the receiver, one two levels up and one directly above. Each
    // must be refused before anything changes: no child is added, and parent still has no parent
    // of its own.
    grandchild->AddControl(parent);
    first->AddControl(parent);
    EXPECT_EQ(grandchild->GetChildCount(), 0);
    EXPECT_EQ(first->GetChildCount(), 1);
    EXPECT_TRUE(parent->IsTopLevel());
}

// Two member functions with the same signature and one shared counter, so that a test can register
// the same target under different functions.
struct Listener {
    void Handle(Control*) { ++calls; }
    void Other(Control*) { ++calls; }
    int calls = 0;
};

TEST_F(ControlTree, AHandlerIsAddedOncePerTargetAndMemberFunction) {
    const Core::Ref<Control> control = MakeControl(0, 0, 10, 10);
    Listener listener, second;
    control->AddHandler(Control::ClickEvent, &listener, &Listener::Handle);
    control->AddHandler(Control::ClickEvent, &listener, &Listener::Handle);
    control->AddHandler(Control::ClickEvent, &listener, &Listener::Other);
    control->AddHandler(Control::ClickEvent, &second, &Listener::Handle);
    // The second registration repeats both target and function and is dropped. A different
    // function on the same target, or the same function on another target, counts as a new
    // handler, giving 3.
    EXPECT_EQ(control->GetHandlerCount(Control::ClickEvent), 3u);
    control->OnClick();
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(second.calls, 1);
    // Removal goes by target alone, so both of this listener's handlers leave and only the one of
    // second remains.
    control->RemoveHandlersOf(&listener);
    EXPECT_EQ(control->GetHandlerCount(Control::ClickEvent), 1u);
}

TEST_F(ControlTree, SkinAndFontChangeOnlyForANewName) {
    // Counts how often the skin is really applied. The calls A, A, B give 2, since repeating the
    // current name does nothing. Anything the base constructor applies is not counted, because an
    // override is not reached from there.
    struct Counting : Control {
        void ApplySkin() override { ++skins; }
        int skins = 0;
    };
    const Core::Ref<Counting> control(new Counting());
    control->SetSkin("A");
    control->SetSkin("A");
    control->SetSkin("B");
    EXPECT_EQ(control->skins, 2);
}

TEST_F(ControlTree, UserDataIsACountedReference) {
    const Core::Ref<Control> control = MakeControl(0, 0, 10, 10);
    Core::Ref<Control> attached = MakeControl(0, 0, 1, 1, "attached");
    Control* raw = attached.Get();
    control->SetUserData(raw);
    attached.Reset();
    // Still alive: the control holds it.
    EXPECT_EQ(raw->GetReferenceCount(), 1);
    EXPECT_EQ(control->GetUserData(), raw);
    // This drops the last reference, so raw must not be used after it.
    control->SetUserData(nullptr);
}

// The form holds the child and the child's user data holds the form, a cycle that reference counts
// alone would never free. Clearing the HUD has to break it, and the destructor count shows that it
// did, exactly once.
TEST_F(ControlTree, UserDataNamingItsOwnFormIsReleasedWithTheLevelsGui) {
    struct Counted : GUI::Form {
        explicit Counted(int& gone) : gone(gone) {}
        ~Counted() override { ++gone; }
        int& gone;
    };
    int gone = 0;
    {
        const Core::Ref<Counted> form(new Counted(gone));
        const Core::Ref<Control> child = MakeControl(0, 0, 10, 10);
        form->AddControl(child);
        child->SetUserData(form.Get());
        hud->AddForm(form);
    }
    Frame();
    EXPECT_EQ(gone, 0);
    hud->Clear();
    EXPECT_EQ(gone, 1);
}

TEST_F(ControlTree, ALoadedOpacityIsHeldToZeroToOneAsSetOpacityHoldsIt) {
    // Writes its own opacity as it stands, as a damaged save would carry it.
    struct Raw : Control {
        void Force(float value) { opacity = value; }
    };
    // The not-a-number row needs its own care in loading: such a value compares false with both
    // bounds, so plain less-than and greater-than checks would let it through. It has to come out
    // as 0.
    const struct {
        const char* name;
        float saved;
        float loaded;
    } cases[] = {
        {.name = "inside", .saved = 0.25f, .loaded = 0.25f},
        {.name = "above one", .saved = 1.5f, .loaded = 1.0f},
        {.name = "below zero", .saved = -0.5f, .loaded = 0.0f},
        {.name = "not a number", .saved = std::numeric_limits<float>::quiet_NaN(), .loaded = 0.0f},
    };
    for (const auto& c : cases) {
        const Core::Ref<Raw> saved(new Raw());
        saved->Force(c.saved);
        Core::MemoryFile file;
        saved->Save(file);
        Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
        const Core::Ref<Control> loaded(new Control());
        loaded->Load(reader);
        ASSERT_FALSE(reader.Failed()) << c.name;
        EXPECT_EQ(loaded->GetOpacity(), c.loaded) << c.name;
    }
}

TEST_F(ControlTree, AControlWithoutAFontNameTakesNoFont) {
    Engine::FontCache fonts;
    Control::SetFontCache(&fonts);
    // The font cache is shared by all controls, so it must be unset even when an assertion leaves
    // the test early. Being declared after the cache and before the controls, this runs once the
    // controls are gone and while the cache still exists.
    struct Restore {
        ~Restore() { Control::SetFontCache(nullptr); }
    } restore;
    // A radio button sets no font; saved and loaded, it takes none back.
    const Core::Ref<GUI::RadioButton> radio(new GUI::RadioButton());
    Core::MemoryFile file;
    radio->Save(file);
    Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    const Core::Ref<GUI::RadioButton> loaded(new GUI::RadioButton());
    loaded->Load(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_FALSE(loaded->GetFont());
    // Nor does a button whose font is set to no name.
    const Core::Ref<GUI::Button> button(new GUI::Button());
    // Shows that the cache is in use and the button did have a font, without which the check after
    // SetFont would prove nothing.
    ASSERT_TRUE(button->GetFont());
    button->SetFont("");
    EXPECT_FALSE(button->GetFont());
    // The button's "DefaultFont" alone: nothing for the fonts folder itself.
    EXPECT_EQ(fonts.GetCount(), 1u);
}

TEST(GuiClassRegistry, EveryRegisteredGuiNameCreatesItsObject) {
    for (const char* name : {"GUI::Form", "GUI::Control", "GUI::Cursor", "GUI::CursorManager",
                             "GUI::GuiImage", "GUI::Button", "GUI::RadioButton"}) {
        const Core::Ref<Core::Object> object(Core::CreateObject(name));
        // A missing name ends the test here, because the next line calls through the object. The
        // names are then compared as text, not as pointers.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

} // namespace GuiControlTest
