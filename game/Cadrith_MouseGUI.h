#pragma once

// MouseGUI: the screen cursor of the pause menu. Each update puts it at the
// mouse relative to the screen's centre (MyGame::GetMouseScreenPosition),
// so it belongs in a layer drawn in screen space (the HUD), and shows it
// only while the level is paused and the mouse is inside the window.
//
// No fields of its own, nothing of its own saved. Registered as
// "MouseGUI". Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_MyGame.h"

#include <cstdint>

class MouseGUI : public Orvane::Sprite {
public:
    MouseGUI() = default;
    explicit MouseGUI(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
        : Orvane::Sprite(animations) {}

    // A copy of the sprite part.
    MouseGUI* Clone() override;
    const char* GetClassName() const override { return "MouseGUI"; }
    std::uint32_t GetSize() const override { return sizeof(MouseGUI); }

    // Nothing to start. No script hook runs.
    void OnStart() override {}
    void OnEnd() override {}
    // Follows the screen mouse; shown while the level's pause menu is open
    // and the pointer is on the picture, hidden otherwise.
    void Update(float dt) override;

protected:
    MouseGUI(const MouseGUI& source) : Orvane::Sprite(source) {}
};

// The first MouseGUI of that name in the current level, or null.
inline MouseGUI* FindMouseGUIByName(const Core::String& name) {
    return FindObjectByName<MouseGUI>(name);
}
