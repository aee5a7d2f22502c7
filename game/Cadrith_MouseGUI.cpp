#include "game/Cadrith_MouseGUI.h"

#include "core/Core_ClassRegistry.h"

namespace MouseGUIDetail {
const Core::ClassRegistration registration("MouseGUI", &Core::CreateInstance<MouseGUI>);
} // namespace MouseGUIDetail

MouseGUI* MouseGUI::Clone() {
    return new (__FILE__, __LINE__) MouseGUI(*this);
}

void MouseGUI::Update(float) {
    if (const MyGame* game = MyGame::GetInstance())
        SetPosition(game->GetMouseScreenPosition());
}
