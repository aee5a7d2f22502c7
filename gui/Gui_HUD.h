#pragma once

// GUI::HUD: the root of the GUI.
//
// The one HUD holds the forms (top-level controls, in update order: the last
// is processed last and so lies on top), the registry of every control in a
// form's tree (the candidates of the hit test), and which control is active,
// selected, focused, pressed, under the mouse and modal. Once a frame Update
// routes the mouse and keyboard through the forms, draws the mouse cursor and
// performs the destructions queued during the frame; Render draws the frame's
// GUI screen objects over the scene.
//
// The seven control links are plain pointers: whatever removes, unregisters
// or destroys a control clears each of them that names it. The destroy queue
// holds counted references, so a control queued together with its parent
// stays alive until the queue is done with it, and one already unregistered
// (by its parent's destruction) is skipped.
//
// The HUD publishes itself and its drawing context in the GUI record
// (Gui_Display.h) while it exists. It is not counted and not registered; it
// reaches scripts as the script table "HUD".
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"

#include <memory>
#include <string_view>

struct BindingTable;
struct lua_State;

class LuaScript;

namespace Core {
class File;
}

namespace GUI {

class Form;
class Graphics;

class HUD {
public:
    // Hot spot of the default arrow: the image's top-left corner.
    static constexpr float DefaultCursorHotSpotY = 32.0f;

    HUD();
    virtual ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // The HUD has no script of its own.
    virtual LuaScript* GetScript() { return nullptr; }
    // The userdata of the script table "HUD".
    virtual int PushToScript(lua_State* state);

    // The current HUD, or null.
    static HUD* GetInstance();
    // Makes this HUD the process-wide one again (GetInstance and its drawing
    // context), the system cursor shown or hidden as this HUD has it: after
    // another stood in for it (a game reading a saved game into a HUD of its
    // own puts its HUD back so when it refuses the record).
    void MakeCurrent();

    // The per-frame pass, dt in seconds.
    void Update(float dt);
    // Draws the frame's GUI screen objects and empties the list.
    void Render();
    // A level switch: every form and control dropped, the links cleared.
    void Clear();

    // Appends the form, registers it, tells it and activates it.
    void AddForm(const Core::Ref<Form>& form);
    // Taken out of the forms at the next Update.
    void RemoveForm(Control* control);
    void RegisterControl(Control* control);
    void UnregisterControl(Control* control);
    void DestroyControl(Control* control);
    // Each of the seven links that names control becomes null.
    void ClearReferences(Control* control);
    void SetModalForm(Control* form);
    void NotifyModalFormClickedOutside();

    Control* FindControlUnderMouse() const;
    Control* GetTopForm() const;
    Control* FindForm(std::string_view name) const;
    bool IsRegistered(const Control* control) const;

    Control* GetActiveForm() const { return activeForm; }
    void SetActiveForm(Control* control) { activeForm = control; }
    Control* GetSelectedControl() const { return selectedControl; }
    void SetSelectedControl(Control* control) { selectedControl = control; }
    Control* GetFocusedControl() const { return focusedControl; }
    void SetFocusedControl(Control* control) { focusedControl = control; }
    Control* GetPressedControl() const { return pressedControl; }
    Control* GetControlUnderMouse() const { return controlUnderMouse; }
    Control* GetModalForm() const { return modalForm; }
    Control* GetFormToFront() const { return formToFront; }
    void SetFormToFront(Control* control) { formToFront = control; }
    bool IsLoading() const { return isLoading != 0; }
    void ShowCursor(bool on) { isCursorVisible = on ? 1 : 0; }
    bool IsCursorVisible() const { return isCursorVisible != 0; }
    bool IsSystemCursorShown() const { return isSystemCursorShown != 0; }

    const Core::Vector<Core::Ref<Control>>& GetForms() const { return forms; }
    const Core::Vector<Core::Ref<Control>>& GetFormsToRemove() const { return formsToRemove; }
    const Core::Vector<Control*>& GetControls() const { return controls; }
    const Core::Vector<Core::Ref<Control>>& GetControlsToDestroy() const {
        return controlsToDestroy;
    }
    Graphics* GetGraphics() const { return graphics.get(); }
    const Core::Ref<CursorManager>& GetCursorManager() const { return cursorManager; }
    const Core::Ref<Cursor>& GetDefaultCursor() const { return defaultCursor; }

    // Record inside the saved game: the four lists (u32 count, object
    // references), the default cursor, the seven links (object references),
    // cursor visible and system cursor shown (bytes), the stamp counter
    // (float), the drawing context's record, the cursor manager's record,
    // the mouse position (two floats). Load appends to the lists and moves
    // the mouse; a stream that fails on the way, or links that name no
    // control of a loaded form's tree, change nothing.
    void Save(Core::File& file);
    void Load(Core::File& file);

    // The script table "HUD" (Gui_HUDBindings.cpp).
    static const BindingTable scriptBindings;

    // The GUI stamp counter: reset at each Update, one more for every
    // control processed.
    static float& StampCounter();

private:
    Core::Vector<Core::Ref<Control>> forms;
    Core::Vector<Core::Ref<Control>> formsToRemove;
    Core::Vector<Control*> controls;
    Core::Vector<Core::Ref<Control>> controlsToDestroy;
    std::unique_ptr<Graphics> graphics;
    Core::Ref<CursorManager> cursorManager;
    Core::Ref<Cursor> defaultCursor;
    Control* activeForm = nullptr;
    Control* selectedControl = nullptr;
    Control* focusedControl = nullptr;
    Control* pressedControl = nullptr;
    Control* controlUnderMouse = nullptr;
    Control* formToFront = nullptr;
    Control* modalForm = nullptr;
    std::uint8_t isCursorVisible = 1;
    std::uint8_t isSystemCursorShown = 0;
    std::uint8_t isLoading = 0;
};

} // namespace GUI
