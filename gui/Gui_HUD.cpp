/*
 * Keeps the GUI's forms and controls, runs them once per Update, and saves or restores them
 * through an object stream. Forms are held by references, while the registered controls and the
 * seven links (active, focused, modal and so on) are plain pointers, so a control must be
 * unregistered before it dies. Update is the hub: requests left by RemoveForm, SetModalForm and
 * DestroyControl wait in members until it reaches the matching step, and the control under the
 * mouse is then picked by stamp. Load reads lists and links into locals and commits them only
 * after the record has been checked.
 */
#include "gui/Gui_HUD.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "core/Lua_ScriptUserdata.h"
#include "engine/Engine_RenderQueue.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_MousePosition.h"
#include "gui/Gui_ResourcePaths.h"
#include "input/Input_Mouse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GUI {

namespace HUDDetail {

float stampCounter = 0.0f;

// Without a mouse device this does nothing; callers keep isSystemCursorShown in step themselves.
void ShowSystemCursor(bool show) {
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->ShowCursor(show);
}

// A template because it serves both the reference lists and the plain pointer list. It removes
// every occurrence and keeps the order of the rest. On a reference list an erased entry may be the
// last one holding the control, so Update keeps its own reference during the call.
template <typename Container>
void EraseAll(Container& list, const Control* control) {
    std::erase_if(list, [control](const auto& entry) { return entry == control; });
}

// Every control of the trees of forms, parents before children.
void CollectTree(Control* control, Core::Vector<Control*>& out) {
    // The collected pointers hold nothing: they are good only while the caller keeps the root
    // form.
    out.push_back(control);
    for (const Core::Ref<Control>& child : control->GetChildren())
        CollectTree(child.Get(), out);
}

// Whole pixels, clamped into the int range.
int ToPixel(float value) {
    // Only NaN differs from itself; it becomes 0, since converting it to int is undefined.
    if (!(value == value))
        return 0;
    // Clamped as double because the largest 32-bit int, 2147483647, has no exact float: it would
    // round up to 2147483648, which no longer fits. So 3e9 gives 2147483647, and 12.9 is cut to
    // 12.
    const double clamped =
        std::clamp(static_cast<double>(value), static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(clamped);
}

} // namespace HUDDetail

// One counter for all HUD instances, handed out by reference so that callers can change it. Update
// sets it back to 0 before the forms run, and Load restores the saved value.
float& HUD::StampCounter() {
    return HUDDetail::stampCounter;
}

// The new HUD takes over the shared record at once, replacing any HUD that was current.
HUD::HUD()
    : graphics(std::make_unique<Graphics>()),
      cursorManager(new (__FILE__, __LINE__) CursorManager()) {
    GetRecord().hud = this;
    GetRecord().graphics = graphics.get();
    isCursorVisible = 1;
    // The flag and the real cursor must start out in agreement, because Update calls the mouse
    // only when the flag has to change.
    isSystemCursorShown = 0;
    HUDDetail::ShowSystemCursor(false);
    defaultCursor = new (__FILE__, __LINE__) Cursor(GetCursorPath("Arrow.png"));
    defaultCursor->SetHotSpot({0.0f, DefaultCursorHotSpotY});
    isLoading = 0;
}

HUD::~HUD() {
    // User data goes first, while the lists are still filled, since it may refer back to the forms
    // themselves. The loop goes by index and rereads the size, so a release that changes a list
    // does not invalidate an iterator.
    for (const auto* list : {&forms, &formsToRemove, &controlsToDestroy})
        for (std::size_t i = 0; i < list->size(); ++i)
            (*list)[i]->ReleaseUserData();
    // The controls go while the HUD is still the current one: their
    // destructors and the lists' releases may ask it.
    controlsToDestroy.clear();
    formsToRemove.clear();
    controls.clear();
    activeForm = selectedControl = focusedControl = pressedControl = controlUnderMouse =
        formToFront = modalForm = nullptr;
    const Core::Vector<Core::Ref<Control>> released = std::move(forms);
    forms.clear();
    defaultCursor.Reset();
    cursorManager.Reset();
    // Another HUD may have become current since, by construction or MakeCurrent; its entries in
    // the record must then survive this one's end.
    if (GetRecord().hud == this) {
        GetRecord().hud = nullptr;
        if (GetRecord().graphics == graphics.get())
            GetRecord().graphics = nullptr;
    }
    graphics.reset();
}

HUD* HUD::GetInstance() {
    return GetRecord().hud;
}

// Besides the record, the system cursor is set again from this HUD's own flag, as the HUD that was
// current before may have left it in the other state.
void HUD::MakeCurrent() {
    GetRecord().hud = this;
    GetRecord().graphics = graphics.get();
    HUDDetail::ShowSystemCursor(isSystemCursorShown != 0);
}

int HUD::PushToScript(lua_State* state) {
    return ScriptUserdata::Push(state, this, scriptBindings.scriptName);
}

void HUD::Update(float dt) {
    // 1. The system cursor shows only outside the window.
    if (const Input::Mouse* mouse = Input::Mouse::GetInstance()) {
        const bool inside = mouse->IsInWindow();
        // The mouse is called only when the pointer crosses the window's edge, not on each Update.
        if (inside && isSystemCursorShown) {
            isSystemCursorShown = 0;
            HUDDetail::ShowSystemCursor(false);
        } else if (!inside && !isSystemCursorShown) {
            isSystemCursorShown = 1;
            HUDDetail::ShowSystemCursor(true);
        }
    }
    // 2. Pending removals, every occurrence.
    if (!formsToRemove.empty()) {
        // The queue is moved out first, so a RemoveForm made while these forms are released lands
        // in the emptied member and waits for the next Update. The local references also keep a
        // form from being destroyed in the middle of the erase.
        const Core::Vector<Core::Ref<Control>> removed = std::move(formsToRemove);
        formsToRemove.clear();
        for (const Core::Ref<Control>& form : removed)
            HUDDetail::EraseAll(forms, form.Get());
    }
    // 3.
    StampCounter() = 0.0f;
    // 4. Bring to front.
    if (formToFront != nullptr) {
        // Holds the form between erase and push_back, when the list may have had the last
        // reference. With forms A, B, C and A requested, the order becomes B, C, A. A form no
        // longer listed is ignored and the request dropped.
        const Core::Ref<Control> front(formToFront);
        const auto found = std::find(forms.begin(), forms.end(), front);
        if (found != forms.end()) {
            forms.erase(found);
            forms.push_back(front);
        }
        formToFront = nullptr;
    }
    // 5.
    for (std::size_t i = 0; i < forms.size(); ++i)
        forms[i]->ResetStamps();
    // 6. By index, each form held while it runs: handlers add and remove
    // forms.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // A copy, not a reference to the element: a handler that calls AddForm can make the vector
        // reallocate. A form added this way is reached in the same pass, because the size is read
        // again each time. RemoveForm only queues, so it shifts no index here.
        const Core::Ref<Control> form = forms[i];
        form->ProcessFrame(dt);
        form->Update(dt);
    }
    // 7.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // A separate pass, so that rectangles are computed after the handlers of all forms have
        // run, and before the search for the control under the mouse.
        const Core::Ref<Control> form = forms[i];
        form->UpdateRectangles();
    }
    // 8.
    cursorManager->Update(dt);
    // 9, 10.
    controlUnderMouse = FindControlUnderMouse();
    // With a control under the mouse the cursor is left as it is. Otherwise it is the default one,
    // or none when the GUI cursor is switched off.
    if (controlUnderMouse == nullptr)
        cursorManager->SetCursor(isCursorVisible ? defaultCursor : nullptr);
    // 11.
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    const bool anyHeld =
        mouse != nullptr && (mouse->IsPressed(0) || mouse->IsPressed(1) || mouse->IsPressed(2));
    if (anyHeld) {
        // The first control found during a press is kept until all three buttons are up, even when
        // the pointer moves on to another. A press begun over empty space takes the first control
        // the pointer reaches.
        if (pressedControl == nullptr)
            pressedControl = controlUnderMouse;
    } else {
        pressedControl = nullptr;
    }
    // 12. The queue holds its controls: one destroyed with its parent is
    // still alive here, and skipped, since the parent unregistered it.
    if (!controlsToDestroy.empty()) {
        // Moved out before the loop, so a DestroyControl call made by a dying control does not
        // alter the list being walked; it is served in the next Update.
        const Core::Vector<Core::Ref<Control>> queued = std::move(controlsToDestroy);
        controlsToDestroy.clear();
        for (const Core::Ref<Control>& control : queued)
            if (IsRegistered(control.Get()))
                control->DestroyNow();
    }
}

void HUD::Render() {
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->RenderScreenObjects();
}

// Empties the HUD but keeps the default cursor, the cursor manager and the drawing context. The
// moved lists live until the function returns, so controls released there find no registered
// control, no link and no queued screen object.
void HUD::Clear() {
    controls.clear();
    // User data goes with the level's GUI (a control whose user data is its
    // own form would otherwise keep both alive).
    for (const auto* list : {&forms, &formsToRemove, &controlsToDestroy})
        for (std::size_t i = 0; i < list->size(); ++i)
            (*list)[i]->ReleaseUserData();
    // Released after the links are cleared: a control's destructor may ask
    // the HUD.
    const Core::Vector<Core::Ref<Control>> released[] = {std::move(formsToRemove), std::move(forms),
                                                         std::move(controlsToDestroy)};
    formsToRemove.clear();
    forms.clear();
    controlsToDestroy.clear();
    activeForm = selectedControl = focusedControl = pressedControl = controlUnderMouse =
        formToFront = modalForm = nullptr;
    isSystemCursorShown = 0;
    HUDDetail::ShowSystemCursor(false);
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->ClearScreenObjects();
    isLoading = 0;
}

// The form is in both lists before OnAdded runs, so its handler can already find it by name or as
// registered.
void HUD::AddForm(const Core::Ref<Form>& form) {
    if (!form)
        return;
    forms.emplace_back(form.Get());
    controls.push_back(form.Get());
    form->OnAdded();
    form->ActivateTopLevel();
}

// Takes effect in two stages: the form stops being registered and linked at once, so mouse and top
// form searches pass it over, but it stays in the form list, and FindForm still returns it, until
// the next Update.
void HUD::RemoveForm(Control* control) {
    if (control == nullptr)
        return;
    formsToRemove.emplace_back(control);
    HUDDetail::EraseAll(controls, control);
    ClearReferences(control);
}

void HUD::RegisterControl(Control* control) {
    if (control != nullptr)
        controls.push_back(control);
}

void HUD::UnregisterControl(Control* control) {
    HUDDetail::EraseAll(controls, control);
    ClearReferences(control);
}

// Only queues, so a control may ask for its own destruction from inside a handler; the queue's
// reference keeps it alive until the last step of Update.
void HUD::DestroyControl(Control* control) {
    if (control != nullptr)
        controlsToDestroy.emplace_back(control);
}

// Compares addresses and never reads through the pointer.
bool HUD::IsRegistered(const Control* control) const {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void HUD::ClearReferences(Control* control) {
    // A new link must be added here, in Save and Load in the same position, and where the
    // destructor and Clear reset the links.
    for (Control** link : {&activeForm, &selectedControl, &focusedControl, &pressedControl,
                           &controlUnderMouse, &formToFront, &modalForm})
        if (*link == control)
            *link = nullptr;
}

// The form is moved to the front in the next Update. Null ends the modal state, and also leaves no
// active form and cancels a pending move to the front.
void HUD::SetModalForm(Control* form) {
    formToFront = form;
    activeForm = form;
    modalForm = form;
}

void HUD::NotifyModalFormClickedOutside() {
    auto* form = dynamic_cast<Form*>(modalForm);
    // A modal form that is no longer the active one is not told.
    if (form != nullptr && modalForm == activeForm)
        form->NotifyClickedOutside();
}

namespace HUDDetail {
// The highest stamp among the candidates; the first of equal stamps.
template <typename Accept>
Control* HighestStamp(const Core::Vector<Control*>& controls, Accept accept) {
    // Null stands for nothing accepted yet, so the first accepted control wins whatever its stamp.
    // Accepted stamps 2, 5, 5 give the second control.
    Control* best = nullptr;
    for (Control* control : controls)
        if (accept(*control) && (best == nullptr || control->GetStamp() > best->GetStamp()))
            best = control;
    return best;
}
} // namespace HUDDetail

Control* HUD::FindControlUnderMouse() const {
    return HUDDetail::HighestStamp(controls, [](const Control& control) {
        return control.IsEffectivelyEnabled() && control.IsMouseInside();
    });
}

Control* HUD::GetTopForm() const {
    // Searches the registered controls, not the form list, so a form waiting for removal is not
    // returned.
    return HUDDetail::HighestStamp(controls, [](const Control& control) {
        return control.IsTopLevel() && control.IsEffectivelyEnabled() &&
               control.IsEffectivelyVisible();
    });
}

Control* HUD::FindForm(std::string_view name) const {
    for (const Core::Ref<Control>& form : forms)
        if (std::string_view(form->GetNameRef()) == name)
            return form.Get();
    return nullptr;
}

// --- Saved form

void HUD::Save(Core::File& file) {
    Core::WriteObjectRefVector(file, forms);
    Core::WriteObjectRefVector(file, formsToRemove);
    // Registered controls are plain pointers, so count and objects are written by hand, in the
    // form Load reads with the same reader as the other three lists.
    file << static_cast<std::uint32_t>(controls.size());
    for (Control* control : controls)
        file.WriteObject(control);
    Core::WriteObjectRefVector(file, controlsToDestroy);
    file.WriteObject(defaultCursor.Get());
    for (Control* link : {activeForm, selectedControl, focusedControl, pressedControl,
                          controlUnderMouse, formToFront, modalForm})
        file.WriteObject(link);
    file << isCursorVisible << isSystemCursorShown << StampCounter();
    graphics->Save(file);
    cursorManager->Save(file);
    const Math::Point2D mouse = GetGuiMousePosition();
    file << mouse.x << mouse.y;
}

// Lists are appended to what the HUD already holds, while links are overwritten, so a caller that
// wants only the saved GUI calls Clear first.
void HUD::Load(Core::File& file) {
    isLoading = 1;
    Core::Vector<Core::Ref<Control>> lists[4];
    Core::Ref<Cursor> readCursor;
    Core::Ref<Control> links[7];
    std::uint8_t cursorVisible = isCursorVisible, systemShown = isSystemCursorShown;
    float counter = StampCounter();
    Math::Point2D mouse;
    {
        // Everything the stream names stays alive until it is all read; the
        // loops the records may describe are broken when the session closes.
        const Control::LoadSession session;
        const auto readList = [&file](Core::Vector<Core::Ref<Control>>& list) {
            // At least one byte per entry is assumed, so a count larger than the bytes left is
            // refused before the loop starts.
            const std::uint32_t count = Core::ReadCount(file, 1);
            for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
                Control* control = file.ReadObjectAs<Control>();
                if (control != nullptr) {
                    Control::KeepUntilLoaded(control);
                    list.emplace_back(control);
                }
            }
        };
        for (auto& list : lists)
            readList(list);
        if (Cursor* cursor = file.ReadObjectAs<Cursor>())
            readCursor = cursor;
        for (Core::Ref<Control>& link : links) {
            if (Control* control = file.ReadObjectAs<Control>()) {
                Control::KeepUntilLoaded(control);
                link = control;
            }
        }
        file >> cursorVisible >> systemShown >> counter;
        // Controls are ordered by their stamps, taken from the counter.
        if (!file.Failed() && Core::RequireUsable(file, Core::IsFinite(counter))) {
            // Their readers change their objects as they go; a stream that
            // fails past this point leaves the HUD's own lists untouched.
            graphics->Load(file);
            cursorManager->Load(file);
            file >> mouse.x >> mouse.y;
            Core::RequireUsable(file, Core::AllFinite({mouse.x, mouse.y}));
        }
    }

    // Every form must be top-level; every registered control and plain link
    // must name a control of a form's tree, or it is dropped.
    bool valid = !file.Failed();
    // One form that is not top-level refuses the whole record, before any list or link is touched.
    for (const Core::Ref<Control>& form : lists[0])
        valid = valid && form->IsTopLevel();
    if (!valid) {
        file.MarkFailed();
        isLoading = 0;
        return;
    }
    Core::Vector<Control*> tree;
    for (const Core::Ref<Control>& form : lists[0])
        HUDDetail::CollectTree(form.Get(), tree);
    // Controls and links are stored as plain pointers, so a control held only by the locals here
    // would dangle once Load returns. Being in a loaded form's tree is what keeps it alive. Null
    // passes, as an unset link is valid.
    const auto inTree = [&tree](const Control* control) {
        return control == nullptr || std::find(tree.begin(), tree.end(), control) != tree.end();
    };
    std::erase_if(lists[2], [&inTree](const Core::Ref<Control>& c) { return !inTree(c.Get()); });
    for (Core::Ref<Control>& link : links)
        if (!inTree(link.Get()))
            link = nullptr;

    for (const Core::Ref<Control>& form : lists[0])
        forms.push_back(form);
    for (const Core::Ref<Control>& form : lists[1])
        formsToRemove.push_back(form);
    for (const Core::Ref<Control>& control : lists[2])
        controls.push_back(control.Get());
    for (const Core::Ref<Control>& control : lists[3])
        controlsToDestroy.push_back(control);
    defaultCursor = readCursor;
    // Same order as the links in Save, since entries are matched by position alone.
    Control** targets[] = {&activeForm,        &selectedControl, &focusedControl, &pressedControl,
                           &controlUnderMouse, &formToFront,     &modalForm};
    for (std::size_t i = 0; i < 7; ++i)
        *targets[i] = links[i].Get();
    isCursorVisible = cursorVisible;
    isSystemCursorShown = systemShown;
    StampCounter() = counter;
    if (Input::Mouse* device = Input::Mouse::GetInstance())
        device->SetPosition(HUDDetail::ToPixel(mouse.x), HUDDetail::ToPixel(mouse.y));
    isLoading = 0;
}

} // namespace GUI
