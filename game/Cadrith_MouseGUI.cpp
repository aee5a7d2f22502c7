#include "game/Cadrith_MouseGUI.h"

#include "core/Core_ClassRegistry.h"
#include "game/Cadrith_PausableLevel.h"
#include "input/Input_Mouse.h"

namespace MouseGUIDetail {
const Core::ClassRegistration registration("MouseGUI", &Core::CreateInstance<MouseGUI>);
} // namespace MouseGUIDetail

MouseGUI* MouseGUI::Clone() {
    return new (__FILE__, __LINE__) MouseGUI(*this);
}

void MouseGUI::Update(float) {
    if (const MyGame* game = MyGame::GetInstance())
        SetPosition(game->GetMouseScreenPosition());
    // The screen mouse of a pointer off the picture stands at the picture's
    // edge: no cursor is drawn there, as the world's cursor is not.
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    SetVisible(IsCurrentLevelPaused() && mouse != nullptr && mouse->IsInWindow());
}
