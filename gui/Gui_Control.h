#pragma once

// GUI::Control: the base of every GUI element (forms, buttons, radio
// buttons, plain containers).
//
// Controls form a tree. A control owns its children (counted references);
// the parent link is plain. Top-level controls are the HUD's forms. Each
// frame the HUD hands every form to ProcessFrame, which handles the mouse and
// the keyboard, raises the events, stamps the control and recurses into the
// children in order, then draws; later controls get higher stamps, so they
// are drawn above earlier ones and win the search for the control under the
// mouse.
//
// Geometry, in display pixels with the origin at the bottom-left corner and
// y upwards: `position` is relative to the parent's client origin (for a
// form, the inner corner of its bottom and left borders); `rectangle` is
// absolute; `clientRectangle` is where children go; the clipped rectangles
// are both cut by the parent's clip area (clip mode 2: its clipped client
// rectangle, 1: its clipped rectangle, 0: none).
//
// Thirteen event lists hold handler objects (Gui_MemberFunction.h), raised
// in the order they were added. Events are raised from inside the HUD's
// update and may add or destroy controls: every walk over children or forms
// goes by index and holds a counted reference to the control it works on.
//
// Record in an object graph (registered as "GUI::Control"): see Save. The
// handler lists are not saved.
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_StringRenderContext.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_MemberFunction.h"
#include "gui/Gui_NRectangle.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"

#include <cstdint>
#include <memory>

struct BindingTable;
struct lua_State;

namespace Engine {
class FontCache;
}

namespace GUI {

class HUD;

// The arguments of the mouse events.
struct MouseEventArgs {
    // 0 left, 1 middle, 2 right, 3 none.
    std::int32_t button = 3;
    std::int32_t reserved0 = 0;
    std::int32_t reserved1 = 0;
    // The GUI mouse position of the frame.
    float x = 0.0f;
    float y = 0.0f;
};

class Control : public Core::Object {
public:
    // The event lists, in list order.
    enum Event : int {
        ClickEvent,
        DoubleClickEvent,
        Event2, // raised by nothing here
        MouseClickEvent,
        MouseDoubleClickEvent,
        MouseEnterEvent,
        MouseHoverEvent,
        MouseLeaveEvent,
        MouseMoveEvent,
        MouseUpEvent,
        MouseDownEvent,
        Event11, // raised by nothing here
        ResizeEvent,
        EventCount
    };

    // How the parent clips a control.
    enum ClipMode : std::int32_t { ClipNone = 0, ClipByRectangle = 1, ClipByClientRectangle = 2 };

    // Times between two clicks that make a double click, seconds, bounds
    // included.
    static constexpr float DefaultDoubleClickMin = 0.1f;
    static constexpr float DefaultDoubleClickMax = 0.5f;

    // What the class registry makes: at (0, 0), 64 x 64.
    Control();
    Control(const Math::Point2D& position, float width, float height);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // --- Core::Object.
    // The userdata of the script table "Control".
    int PushToScript(lua_State* state) override;
    // Controls are not cloned: null.
    Core::Object* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // --- Virtual operations of every control.
    virtual void SetPosition(const Math::Point2D& point);
    virtual void SetText(const Core::String& value) { text = value; }
    virtual const Core::String& GetText() const { return text; }
    virtual void SetVisible(bool value);
    virtual void SetFont(const Core::String& name);
    virtual void SetModulationColor(const Math::Color& value) { modulationColor = value; }
    // Clamped to [0, 1].
    virtual void SetOpacity(float value);
    virtual void SetEnabled(bool value);
    // Raising the events: every handler of the list, in order.
    virtual void OnClick();
    virtual void OnDoubleClick();
    virtual void OnEvent2();
    virtual void OnMouseClick();
    virtual void OnMouseDoubleClick();
    virtual void OnMouseEnter();
    virtual void OnMouseHover();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(const MouseEventArgs& args);
    virtual void OnMouseUp(const MouseEventArgs& args);
    // Moves the tab focus to this control, activates its form, selects it,
    // then raises the event.
    virtual void OnMouseDown(const MouseEventArgs& args);
    virtual void OnEvent11(const MouseEventArgs& args);
    virtual void OnResize();
    virtual void ApplySkin() {}
    virtual void OnFontChanged() {}
    virtual void OnTopLevelMouseDown() {}
    virtual void UpdateBeforeChildren(float) {}
    virtual void Draw(float) {}
    virtual bool IsMouseOver() const { return mouseOver != 0; }
    // Offset of the client origin from the bottom-left corner.
    virtual Math::Point2D GetClientOffset() const { return {}; }
    // Places whatever the control draws at its absolute position; recursive.
    virtual void UpdatePosition();
    virtual void Stamp();
    virtual void OnEnabledChanged() {}
    virtual void OnOpacityChanged() {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void TabNext();
    virtual bool AdvanceTabCursor();
    virtual bool SetTabCursor(std::int32_t index);
    virtual void ApplyTabFocus();
    virtual void FocusFirstTabStop();
    // Called by the HUD for each form after its frame.
    virtual void Update(float) {}
    virtual void UpdateClientRectangle() { clientRectangle = rectangle; }

    // --- Tree.
    // Null, the control itself or one of its ancestors: nothing. A child that
    // has another parent is not taken out of it.
    void AddControl(const Core::Ref<Control>& child);
    std::int32_t GetChildCount() const { return static_cast<std::int32_t>(children.size()); }
    // Null for an index outside the children.
    Control* GetChild(std::int32_t index) const;
    Control* FindChild(std::string_view wanted) const;
    Control* GetParent() const { return parent; }
    bool IsTopLevel() const { return parent == nullptr; }
    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetNameRef() const { return name; }
    // Queued with the HUD, done at the end of its update.
    void Destroy();
    // Unregisters the whole subtree and takes the control out of its parent
    // (at the parent's next frame) or out of the HUD's forms.
    void DestroyNow();
    void SetChildToFront(Control* child) { childToFront = child; }

    // --- Geometry.
    Math::Point2D GetAbsolutePosition() const;
    const Math::Point2D& GetPosition() const { return position; }
    void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    void SetWidth(float value);
    void SetHeight(float value);
    void SetControlSize(float newWidth, float newHeight);
    Math::Point2D GetControlSize() const { return {width, height}; }
    void SetClipMode(std::int32_t mode) { clipMode = mode; }
    std::int32_t GetClipMode() const { return clipMode; }
    void UpdateRectangles();
    const NRectangle& GetRectangle() const { return rectangle; }
    const NRectangle& GetClientRectangle() const { return clientRectangle; }
    const NRectangle& GetClippedRectangle() const { return clippedRectangle; }
    const NRectangle& GetClippedClientRectangle() const { return clippedClientRectangle; }
    // What the control's own images are cut to.
    NRectangle GetDrawClipRectangle() const;
    // Effectively visible and the GUI mouse inside the (clipped) rectangle,
    // edges included.
    bool IsMouseInside() const;

    // --- State.
    bool IsEffectivelyVisible() const;
    bool IsEffectivelyEnabled() const;
    float GetEffectiveOpacity() const;
    bool GetVisible() const { return visible != 0; }
    bool GetEnabled() const { return enabled != 0; }
    float GetOpacity() const { return opacity; }
    const Math::Color& GetModulationColor() const { return modulationColor; }
    void SetTextModulationColor(const Math::Color& value) { textModulationColor = value; }
    const Math::Color& GetTextModulationColor() const { return textModulationColor; }
    const Core::String& GetFontName() const { return fontName; }
    const Core::Ref<Engine::BitmapFont>& GetFont() const { return font; }
    // The cache SetFont takes fonts from (by name, from the fonts folder):
    // the rendering application's unless one is set here (tests, tools). Not
    // owned.
    static void SetFontCache(Engine::FontCache* cache);
    // A changed name only: stores it and applies the skin.
    void SetSkin(const Core::String& value);
    const Core::String& GetSkin() const { return skinName; }
    void SetEnterClicks(bool on) { enterClicks = on ? 1 : 0; }
    void SetTabStop(bool on);
    bool GetTabStop() const { return tabStop != 0; }
    // Takes effect at the next renumbering.
    void SetTabIndex(std::int32_t value) { tabIndex = value; }
    std::int32_t GetTabIndex() const { return tabIndex; }
    bool GetFocused() const { return focused != 0; }
    float GetStamp() const { return stamp; }
    void ResetStamps();
    const Core::Ref<Cursor>& GetCursor() const { return cursor; }
    void SetUserData(Core::Object* object) { userData = object; }
    Core::Object* GetUserData() const { return userData.Get(); }
    const Core::Ref<Engine::StringRenderContext>& GetTextContext() const { return textContext; }

    // --- Events.
    // Appends a handler, unless the list holds one with the same target and
    // member function already.
    template <typename T>
    void AddHandler(int event, T* target, void (T::*function)(Control*));
    // Removes every handler of every list whose target is target.
    void RemoveHandlersOf(const void* target);
    std::size_t GetHandlerCount(int event) const;

    // --- Per-frame processing and focus.
    void ProcessFrame(float dt);
    // Makes the form this control belongs to the HUD's active form.
    void ActivateTopLevel();
    void Select();
    void RestoreSelection();
    void InitRadioGroups();
    void RenumberTabList();
    void ProcessPendingRemovals();

    // --- Inspection (tests, bindings).
    const Core::Vector<Core::Ref<Control>>& GetChildren() const { return children; }
    const Core::Vector<Core::Ref<Control>>& GetTabList() const { return tabList; }
    const Core::Vector<Core::Ref<Control>>& GetPendingRemovals() const { return pendingRemovals; }
    std::int32_t GetTabCursor() const { return tabCursor; }
    std::int32_t GetPreviousTabCursor() const { return previousTabCursor; }
    Control* GetLastSelectedChild() const { return lastSelectedChild; }
    Control* GetLastAddedChild() const { return lastAddedChild; }
    bool IsPressed() const { return pressed != 0; }
    bool HasMouseEntered() const { return mouseEntered != 0; }
    bool IsClickPending() const { return clickPending != 0; }
    float GetClickTimer() const { return clickTimer; }
    const Math::Point2D& GetMousePosition() const { return mousePosition; }
    // The arguments of the mouse event raised last.
    const MouseEventArgs& GetMouseEventArgs() const { return mouseEventArgs; }

    // The script table "Control" (Gui_ControlBindings.cpp).
    static const BindingTable scriptBindings;

    // Open while a stream of control records is read: every object the
    // records name stays alive until the outermost session closes (the stream
    // hands out repeated objects by address). Each Load opens one; a reader of
    // several records (the HUD) opens one around them all.
    class LoadSession {
    public:
        LoadSession();
        ~LoadSession();
        LoadSession(const LoadSession&) = delete;
        LoadSession& operator=(const LoadSession&) = delete;
    };
    // Counted until the outermost load session closes. When it closes, a
    // counted link between controls that closes a loop (a record that lists
    // its own ancestor as a child, user data naming a control that holds it)
    // is dropped before the stream's objects are released.
    static void KeepUntilLoaded(Core::Object* object);
    // The controls this one holds counted references to, and dropping one of
    // those links (every list and field that names it).
    virtual void CollectCountedControls(Core::Vector<Control*>& out) const;
    virtual void DropCountedControl(const Control* target);
    // Releases the user data of the control and its whole subtree (the HUD
    // does it when a level's GUI is cleared).
    void ReleaseUserData();

protected:
    void RaiseEvent(int event);
    // Steps 1 to 3 of UpdateRectangles for this control only.
    void UpdateOwnRectangles();
    void UpdateClipping();
    // The HUD's input rule: no modal form, or the modal form is this control
    // or its parent.
    bool IsInputAllowed() const;
    // Appends a tab stop at the end of the tab order (renumbering follows).
    void AppendToTabList(const Core::Ref<Control>& entry);
    // Takes the subtree out of the HUD's registry and empties children.
    void UnregisterSubtree();
    // Reads a counted link: null, or the object kept until the load session
    // closes.
    template <typename T>
    void ReadCounted(Core::File& file, Core::Ref<T>& into) {
        T* object = file.ReadObjectAs<T>();
        into = AcceptRead(file, object) ? object : nullptr;
    }
    static bool AcceptRead(Core::File& file, Core::Object* object);

    Core::Vector<std::unique_ptr<ControlHandler>> events[EventCount];
    Math::Point2D position;
    NRectangle rectangle;
    NRectangle clientRectangle;
    NRectangle clippedRectangle;
    NRectangle clippedClientRectangle;
    Core::Vector<Core::Ref<Control>> children;
    Core::Vector<Core::Ref<Control>> pendingRemovals;
    Control* parent = nullptr;
    Control* lastAddedChild = nullptr;
    Control* lastSelectedChild = nullptr;
    Core::String name;
    Core::Ref<Cursor> cursor;
    Math::Color modulationColor = Math::Color::White;
    Math::Color textModulationColor = Math::Color::White;
    float opacity = 1.0f;
    std::uint8_t visible = 1;
    std::uint8_t enabled = 1;
    std::uint8_t tabStop = 1;
    std::uint8_t focused = 0;
    std::uint8_t needsInitialFocus = 1;
    std::int32_t tabIndex = 0;
    Core::String text;
    Core::String fontName;
    Core::Ref<Engine::BitmapFont> font;
    Core::Ref<Engine::StringRenderContext> textContext;
    Core::String skinName;
    float stamp = 0.0f;
    std::int32_t clipMode = ClipByClientRectangle;
    std::int32_t tabCursor = -1;
    std::int32_t previousTabCursor = -1;
    // Counted: an object a script attached stays alive while the control
    // holds it, so handing it back to a script never gives a freed object.
    Core::Ref<Core::Object> userData;
    Core::Vector<Core::Ref<Control>> tabList;
    float width = 0.0f;
    float height = 0.0f;
    Math::Point2D previousMousePosition;
    std::uint8_t mouseEntered = 0;
    std::uint8_t pressed = 0;
    std::uint8_t comboArrow = 0; // no behaviour; keeps its place in the record
    std::uint8_t clickPending = 0;
    float doubleClickMin = DefaultDoubleClickMin;
    float doubleClickMax = DefaultDoubleClickMax;
    float clickTimer = 0.0f;
    std::uint8_t enterClicks = 1;
    std::uint8_t mouseOver = 0;
    Math::Point2D mousePosition;
    Core::Ref<Control> childToFront;
    MouseEventArgs mouseEventArgs;
    // Set while the control's own record is read: a plain link to it from
    // inside that record is not counted (it is never a child).
    bool loadingRecord = false;

private:
    void HandleHover();
    void HandleMouseMove();
    void HandleMouseDown();
    void HandleMouseUp();
    void UpdateCursor();
    bool IsEligibleTabEntry(std::int32_t index) const;
    void ForEachInSubtree(void (Control::*operation)());
};

template <typename T>
void Control::AddHandler(int event, T* target, void (T::*function)(Control*)) {
    if (event < 0 || event >= EventCount)
        return;
    auto handler = std::make_unique<MemberFunction1Param<T, Control*>>(target, function);
    for (const auto& existing : events[event])
        if (existing->IsSameAs(*handler))
            return;
    events[event].push_back(std::move(handler));
}

// Adds a handler to a list of its own (a radio button's checked-changed
// event), with the same rule as the control's lists.
template <typename T>
void AddHandlerTo(Core::Vector<std::unique_ptr<ControlHandler>>& list, T* target,
                  void (T::*function)(Control*)) {
    auto handler = std::make_unique<MemberFunction1Param<T, Control*>>(target, function);
    for (const auto& existing : list)
        if (existing->IsSameAs(*handler))
            return;
    list.push_back(std::move(handler));
}

// Calls every handler of list with control, by index: a handler may add
// handlers to the list it is called from.
void InvokeHandlers(Core::Vector<std::unique_ptr<ControlHandler>>& list, Control* control);

} // namespace GUI
