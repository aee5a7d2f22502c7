#pragma once

// GUI::CursorManager: which cursor the GUI shows.
//
// The HUD owns the one manager in use; the last one constructed is the
// process-wide manager (GetInstance). The current cursor changes while the
// HUD processes the controls (a control under the mouse makes its own cursor
// current) and is drawn once a frame by Update, after the controls.
//
// Record in an object graph (registered as "GUI::CursorManager"): the current
// cursor as an object reference.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "gui/Gui_Cursor.h"

#include <cstdint>

namespace GUI {

class CursorManager : public Core::Object {
public:
    // No current cursor; becomes the process-wide manager.
    CursorManager();
    // Stops being the process-wide manager, when it is.
    ~CursorManager() override;

    // The last manager constructed that still exists, or null.
    static CursorManager* GetInstance();

    // May be empty: then no cursor is drawn.
    void SetCursor(const Core::Ref<Cursor>& cursor) { currentCursor = cursor; }
    const Core::Ref<Cursor>& GetCursor() const { return currentCursor; }

    // Draws the current cursor at the GUI mouse position.
    void Update(float dt);

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

private:
    Core::Ref<Cursor> currentCursor;
};

} // namespace GUI
