// GUI::Control's per-frame processing: mouse and keyboard, the events,
// focus and tab order, activation of forms and the first frame's radio
// groups.

#include "gui/Gui_Control.h"

#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_MousePosition.h"
#include "gui/Gui_RadioButton.h"
#include "input/Input_KeyCode.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <algorithm>

namespace GUI {

namespace ControlInputDetail {

bool MousePressed(int button) {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsPressed(button);
}
bool MouseDown(int button) {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsDown(button);
}
bool MouseUp(int button) {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsUp(button);
}
bool KeyTriggered(int code) {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard != nullptr && keyboard->IsTriggered(code);
}

} // namespace ControlInputDetail

// Without a HUD or a modal form, input is open. With a modal form set, only that form and its
// direct children pass, because just the immediate parent is compared; a control two levels below
// it is refused.
bool Control::IsInputAllowed() const {
    const HUD* hud = HUD::GetInstance();
    const Control* modal = hud != nullptr ? hud->GetModalForm() : nullptr;
    return modal == nullptr || modal == this || modal == parent;
}

// Runs one frame for this control and, in step 17, for its children. Draw comes after the
// children, but the order of the calls does not decide what lies in front: Form::Draw uses the
// stamp of step 2 as its depth.
void Control::ProcessFrame(float dt) {
    using namespace ControlInputDetail;
    // Handlers may destroy or drop this control: it stays alive to the end.
    const Core::Ref<Control> keepAlive(this);
    HUD* hud = HUD::GetInstance();

    // 1. A child brought to the front goes last.
    if (childToFront) {
        const auto found = std::find(children.begin(), children.end(), childToFront);
        if (found != children.end()) {
            // The copy holds a reference while erase gives up the list's own. At the end of the
            // list the child is processed and stamped after its siblings.
            const Core::Ref<Control> child = *found;
            children.erase(found);
            children.push_back(child);
            childToFront = nullptr;
        }
    }
    // 2. Stamp.
    HUD::StampCounter() += 1.0f;
    Stamp();
    // 3.
    ProcessPendingRemovals();
    // 4. First frame.
    if (needsInitialFocus) {
        FocusFirstTabStop();
        InitRadioGroups();
        needsInitialFocus = 0;
    }
    // 5.
    Control* const underMouse = hud != nullptr ? hud->GetControlUnderMouse() : nullptr;
    // Both HUD pointers are read once and only compared. Steps 8 to 14 go by these values, so a
    // handler that changes the HUD's pressed control in between does not alter this frame's path.
    Control* const pressedControl = hud != nullptr ? hud->GetPressedControl() : nullptr;
    mouseOver = underMouse == this ? 1 : 0;
    mousePosition = GetGuiMousePosition();
    // 6. TAB cycles the focus in the active form.
    if (parent == nullptr && hud != nullptr && hud->GetActiveForm() == this &&
        KeyTriggered(Input::KeyTab))
        TabNext();
    // 7. RETURN clicks the focused control.
    if (IsInputAllowed() && focused && enterClicks && KeyTriggered(Input::KeyEnter))
        OnClick();
    // 8.
    const bool under = underMouse == this;
    // While another control holds the press, this one gets no cursor change, enter, leave, hover,
    // move or down.
    const bool capture = pressedControl == this || pressedControl == nullptr;
    // 9.
    if (under && capture)
        UpdateCursor();
    // 10. Enter.
    if (under && capture && IsInputAllowed() && mouseOver && !mouseEntered) {
        mouseEntered = 1;
        OnMouseEnter();
    }
    // 11. Leave, also when no longer under the mouse.
    if (capture && IsInputAllowed() && !mouseOver && mouseEntered) {
        mouseEntered = 0;
        OnMouseLeave();
    }
    // 12.
    if (under && capture) {
        HandleHover();
        HandleMouseMove();
        HandleMouseDown();
    }
    // 13. The double-click window closes by itself (before the release of
    // this frame is looked at).
    if (clickTimer > doubleClickMax) {
        // clickTimer runs only while a first click waits for its partner. With frames of 0.1, a
        // click leaves it at 0 and a release three frames later finds about 0.3, which
        // HandleMouseUp compares with doubleClickMin and doubleClickMax.
        clickPending = 0;
        clickTimer = 0.0f;
    } else if (clickPending) {
        clickTimer += dt;
    }
    // 14.
    if (pressedControl == this)
        HandleMouseUp();
    // 15.
    previousMousePosition = mousePosition;
    // 16.
    UpdateBeforeChildren(dt);
    // 17. By index: handlers may append children.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Core::Ref<Control> child = children[i];
        child->ProcessFrame(dt);
    }
    // 18.
    Draw(dt);
}

void Control::UpdateCursor() {
    if (!IsInputAllowed() || !IsEffectivelyEnabled() || !mouseOver)
        return;
    if (CursorManager* manager = CursorManager::GetInstance())
        manager->SetCursor(cursor);
}

// Hover and move exclude each other: a position unchanged since step 15 of the previous frame
// gives OnMouseHover, a changed one OnMouseMove.
void Control::HandleHover() {
    if (IsInputAllowed() && mouseOver && mousePosition == previousMousePosition)
        OnMouseHover();
}

void Control::HandleMouseMove() {
    using namespace ControlInputDetail;
    if (!IsInputAllowed() || !mouseOver || mousePosition == previousMousePosition)
        return;
    MouseEventArgs args;
    // 3 means that none of the three tests held. Button 2 is asked before 1, so with both down a
    // move reports 2, while HandleMouseDown reports 1.
    args.button = MousePressed(0) ? 0 : MouseDown(2) ? 2 : MouseDown(1) ? 1 : 3;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    OnMouseMove(args);
}

void Control::HandleMouseDown() {
    using namespace ControlInputDetail;
    if (!mouseOver)
        return;
    const bool left = MouseDown(0), middle = MouseDown(1), right = MouseDown(2);
    if (!left && !middle && !right)
        return;
    // The button test comes first, so merely moving over a control blocked by a modal form sends
    // no notice. A press does, and it goes to the HUD instead of the control's handlers.
    if (!IsInputAllowed()) {
        if (HUD* hud = HUD::GetInstance())
            hud->NotifyModalFormClickedOutside();
        return;
    }
    pressed = 1;
    MouseEventArgs args;
    args.button = left ? 0 : middle ? 1 : 2;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    OnMouseDown(args);
}

void Control::HandleMouseUp() {
    using namespace ControlInputDetail;
    if (!IsInputAllowed() || !pressed)
        return;
    const bool left = MouseUp(0), middle = MouseUp(1), right = MouseUp(2);
    if (!left && !middle && !right)
        return;
    pressed = 0;
    // Step 11 has already cleared mouseEntered when the pointer left, so a press dragged off the
    // control and released there raises OnMouseUp but no click.
    if (mouseEntered) {
        // A release earlier than doubleClickMin or later than doubleClickMax counts as a new
        // single click and restarts the timer. After a double click nothing is pending, so a third
        // quick release is a single click again.
        if (clickPending && doubleClickMin <= clickTimer && clickTimer <= doubleClickMax) {
            clickPending = 0;
            OnDoubleClick();
            OnMouseDoubleClick();
        } else {
            clickPending = 1;
            OnClick();
            OnMouseClick();
        }
        clickTimer = 0.0f;
    }
    MouseEventArgs args;
    args.button = left ? 0 : middle ? 1 : 2;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    OnMouseUp(args);
}

// Focus, active form and selection are dealt with first, so handlers of MouseDownEvent find them
// done. A child moves the focus through its parent's tab cursor; a top-level control instead
// notifies the control that has the focus.
void Control::OnMouseDown(const MouseEventArgs& args) {
    HUD* hud = HUD::GetInstance();
    if (parent == nullptr) {
        if (hud != nullptr && hud->GetFocusedControl() != nullptr)
            hud->GetFocusedControl()->OnTopLevelMouseDown();
    } else if (parent->SetTabCursor(tabIndex)) {
        // A control that is no tab stop passes its tab index all the same,
        // which then names whatever entry has that place: kept as scripts
        // have always seen it.
        parent->ApplyTabFocus();
    }
    ActivateTopLevel();
    if (parent == nullptr)
        RestoreSelection();
    else
        Select();
    mouseEventArgs = args;
    RaiseEvent(MouseDownEvent);
}

void Control::ActivateTopLevel() {
    HUD* hud = HUD::GetInstance();
    if (hud == nullptr)
        return;
    Control* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    if (hud->GetActiveForm() == root)
        return;
    if (hud->GetTopForm() != nullptr)
        hud->SetFormToFront(root);
    if (Control* active = hud->GetActiveForm())
        active->LostFocus();
    hud->SetActiveForm(root);
    root->GotFocus();
}

void Control::Select() {
    if (!IsEffectivelyEnabled() || !IsEffectivelyVisible())
        return;
    if (HUD* hud = HUD::GetInstance())
        hud->SetSelectedControl(this);
    if (parent != nullptr)
        parent->lastSelectedChild = this;
}

void Control::RestoreSelection() {
    if (lastSelectedChild == nullptr)
        return;
    // The remembered pointer is only compared here. It is followed once it is known to be a
    // current child, since a removed child may no longer exist.
    const bool isChild =
        std::any_of(children.begin(), children.end(), [this](const Core::Ref<Control>& child) {
            return child.Get() == lastSelectedChild;
        });
    if (!isChild) {
        lastSelectedChild = nullptr;
        return;
    }
    Control* child = lastSelectedChild;
    if (!child->IsEffectivelyEnabled() || !child->IsEffectivelyVisible())
        return;
    if (HUD* hud = HUD::GetInstance())
        hud->SetSelectedControl(child);
    if (child->parent != nullptr)
        child->parent->lastSelectedChild = child;
}

void Control::GotFocus() {
    if (!IsEffectivelyEnabled())
        return;
    focused = 1;
    if (HUD* hud = HUD::GetInstance())
        hud->SetFocusedControl(this);
}

void Control::LostFocus() {
    if (!IsEffectivelyEnabled())
        return;
    focused = 0;
    HUD* hud = HUD::GetInstance();
    // The HUD's entry is cleared only if it still names this control, so a late loss does not wipe
    // out another control's focus.
    if (hud != nullptr && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

bool Control::IsEligibleTabEntry(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tabList.size())
        return false;
    const Control& entry = *tabList[static_cast<std::size_t>(index)];
    return entry.IsEffectivelyEnabled() && entry.IsEffectivelyVisible();
}

void Control::TabNext() {
    if (AdvanceTabCursor())
        ApplyTabFocus();
}

bool Control::AdvanceTabCursor() {
    const auto count = static_cast<std::int32_t>(tabList.size());
    bool anyEligible = false;
    // Makes sure that the loop below can end: without an eligible entry it would circle forever,
    // and an empty list would make count a zero divisor.
    for (std::int32_t i = 0; i < count && !anyEligible; ++i)
        anyEligible = IsEligibleTabEntry(i);
    if (!anyEligible)
        return false;
    previousTabCursor = tabCursor;
    // A stale cursor (the list shrank, or a loaded value) comes back into
    // range through the modulo; from -1 the first step gives 0.
    std::int64_t cursorAt = tabCursor < -1 ? -1 : tabCursor;
    do {
        // With three entries, a cursor of 2 steps to 3 % 3 = 0, and on to 1 if entry 0 is
        // disabled; a stale 7 gives 8 % 3 = 2. The 64-bit value keeps the + 1 from overflowing.
        cursorAt = (cursorAt + 1) % count;
    } while (!IsEligibleTabEntry(static_cast<std::int32_t>(cursorAt)));
    tabCursor = static_cast<std::int32_t>(cursorAt);
    return tabCursor != previousTabCursor;
}

// Returns true only when the cursor moved. previousTabCursor then holds the old place, from which
// ApplyTabFocus takes the focus away.
bool Control::SetTabCursor(std::int32_t index) {
    if (index == tabCursor || tabList.empty())
        return false;
    // Compared unsigned: a negative index is out of range.
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(tabList.size()))
        return false;
    if (!IsEligibleTabEntry(index))
        return false;
    previousTabCursor = tabCursor;
    tabCursor = index;
    return true;
}

void Control::ApplyTabFocus() {
    if (tabList.empty() || !IsEligibleTabEntry(tabCursor))
        return;
    // With a previous cursor of -1 there is no entry to take the focus from, and only the GotFocus
    // below runs.
    if (previousTabCursor != tabCursor && previousTabCursor != -1 && previousTabCursor >= 0 &&
        static_cast<std::size_t>(previousTabCursor) < tabList.size()) {
        const Core::Ref<Control> previous = tabList[static_cast<std::size_t>(previousTabCursor)];
        previous->LostFocus();
    }
    // The list may have changed under a handler.
    if (!IsEligibleTabEntry(tabCursor))
        return;
    const Core::Ref<Control> current = tabList[static_cast<std::size_t>(tabCursor)];
    current->GotFocus();
}

void Control::FocusFirstTabStop() {
    for (std::size_t i = 0; i < tabList.size(); ++i) {
        if (IsEligibleTabEntry(static_cast<std::int32_t>(i))) {
            tabCursor = previousTabCursor = static_cast<std::int32_t>(i);
            const Core::Ref<Control> entry = tabList[i];
            entry->GotFocus();
            return;
        }
    }
}

// The radio buttons among the direct children form one group. A checked one ends the search and
// leaves the group as it is; otherwise the first effectively enabled one is checked, even if it is
// hidden, and with none enabled nothing is checked.
void Control::InitRadioGroups() {
    bool anyRadio = false;
    for (const Core::Ref<Control>& child : children) {
        if (const auto* radio = dynamic_cast<const RadioButton*>(child.Get())) {
            anyRadio = true;
            if (radio->GetChecked())
                return;
        }
    }
    if (!anyRadio)
        return;
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* radio = dynamic_cast<RadioButton*>(children[i].Get());
        if (radio != nullptr && radio->IsEffectivelyEnabled()) {
            const Core::Ref<Control> keep(radio);
            radio->SetChecked(true);
            return;
        }
    }
}

} // namespace GUI
