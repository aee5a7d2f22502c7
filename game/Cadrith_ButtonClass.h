#pragma once

// ButtonClass: a menu button. The menu code marks it with isSelected (the
// keyboard highlight), which shows frame 1 of animation 0 when that
// animation has more than one frame; the mouse-over tests show frame 1
// while the mouse is over the button and frame 0 otherwise.
//
// The button's area is its position plus and minus half the frame size of
// animation 0 (each half truncated to an integer), borders included; the
// sprite's scale and angle are not taken into account.
//
// Nothing of its own is saved. Registered as "ButtonClass". Main thread
// only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_MyGame.h"
#include "math/Math_Point2D.h"

#include <cstdint>

class ButtonClass : public Orvane::Sprite {
public:
    ButtonClass() = default;
    explicit ButtonClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
        : Orvane::Sprite(animations) {}

    // A copy of the sprite part; isSelected starts cleared.
    ButtonClass* Clone() override;
    const char* GetClassName() const override { return "ButtonClass"; }
    std::uint32_t GetSize() const override { return sizeof(ButtonClass); }

    // Clears isSelected. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // While isSelected, frame 1 of a multi-frame animation 0 (not forced).
    void Update(float dt) override;

    // Whether the world mouse (MyGame::GetMouseWorldPosition) is over the
    // button; sets the hover frame as a side effect (the main menu's test).
    bool IsMouseOver();
    // The same with the mouse relative to the screen's centre
    // (MyGame::GetMouseScreenPosition; the pause menu's test).
    bool IsMouseOverOnScreen();
    // The test itself for a mouse point m, hover frame included.
    bool IsPointOver(const Math::Point2D& m);

    std::uint8_t isSelected = 0;

protected:
    ButtonClass(const ButtonClass& source) : Orvane::Sprite(source) {}
};

// The first ButtonClass of that name in the current level, or null.
inline ButtonClass* FindButtonByName(const Core::String& name) {
    return FindObjectByName<ButtonClass>(name);
}
