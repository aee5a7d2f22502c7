/*
 * Holds the cursor that controls choose during a frame and draws it when Update runs. One pointer
 * in this namespace gives access to the manager constructed last; the constructor sets it and the
 * destructor clears it.
 */
#include "gui/Gui_CursorManager.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_MousePosition.h"

namespace GUI {

namespace CursorManagerDetail {
const Core::ClassRegistration registration("GUI::CursorManager",
                                           &Core::CreateInstance<CursorManager>);
CursorManager* instance = nullptr;
} // namespace CursorManagerDetail

CursorManager::CursorManager() {
    CursorManagerDetail::instance = this;
}

CursorManager::~CursorManager() {
    // An older manager that goes after a newer one was made must not clear the newer one's entry.
    if (CursorManagerDetail::instance == this)
        CursorManagerDetail::instance = nullptr;
}

CursorManager* CursorManager::GetInstance() {
    return CursorManagerDetail::instance;
}

void CursorManager::Update(float dt) {
    if (currentCursor)
        currentCursor->Draw(GetGuiMousePosition(), dt);
}

Core::File& CursorManager::Save(Core::File& file) {
    return Core::WriteObject(file, currentCursor.Get());
}

Core::File& CursorManager::Load(Core::File& file) {
    return Core::ReadObjectRef(file, currentCursor);
}

const char* CursorManager::GetClassName() const {
    return "GUI::CursorManager";
}

std::uint32_t CursorManager::GetSize() const {
    return sizeof(CursorManager);
}

} // namespace GUI
