#pragma once

// FadeClass: a sprite whose opacity follows one of two key-framed curves.
// Every level's HUD carries one named "fade", the full-screen overlay that
// fades the level in at its start and out on death, at the level's end and
// when a screen is left; the tutorial pop-ups are fade sprites named after
// the sign that opens them.
//
// Both curves advance every update; the opacity follows the fade-in while
// fading in and the fade-out while fading out (0 when that curve has no
// keys), and a finished curve keeps giving its last value. Once the opacity
// is exactly 1 the sprite's animation plays, so a pop-up animates once it
// is fully shown. Who fades what: the character's death and respawn, the
// level's end, the signs, and the menu, play and end screens.
//
// Key files: "<exe>\Resources\Interpolators\FadeClass_fadeIn" and
// "FadeClass_fadeOut". The end screen waits for the overlay's opacity to be
// exactly 1, so the fade-out's last key must have the value 1; the fade-in
// should end at 0, taking the overlay away. Typical: fade-in (0 s, 1) to
// (1 s, 0), fade-out (0 s, 0) to (1 s, 1).
//
// Record, after the sprite's: fadeIn, then fadeOut, each in the
// interpolator's save form, then the two flags (a loaded fade goes on
// fading as the saved one did).
//
// Registered as "FadeClass". Main thread only.

#include "core/Core_String.h"
#include "framework/Orvane_Sprite.h"
#include "game/Cadrith_FloatCurve.h"
#include "game/Cadrith_MyGame.h"

#include <cstdint>

class FadeClass : public Orvane::Sprite {
public:
    // The registry's fade: no drawable, both curves without keys (a loaded
    // object gets its keys from the saved data); no file is read.
    FadeClass() = default;
    // The level content's fade: the sprite of animations, both curves read
    // from their key files.
    explicit FadeClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations);

    // A copy whose curves share this one's keys and copy their times and
    // flags; the copy is neither fading in nor out.
    FadeClass* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "FadeClass"; }
    std::uint32_t GetSize() const override { return sizeof(FadeClass); }

    // Fades in from the start exactly when the object is named "fade" (the
    // overlay); anything else (a pop-up) keeps its opacity. Both curves stop
    // at their ends. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // Advances both curves, sets the opacity from the active one, and plays
    // the animation at opacity 1. No script hook runs.
    void Update(float dt) override;

    // Restarts the fade-in (the opacity falls along it) and makes it the
    // active curve; an animation of several frames goes back to frame 0.
    void StartFadeIn();
    // The same with the fade-out (the opacity rises along it).
    void StartFadeOut();

    FloatCurve fadeIn;
    FloatCurve fadeOut;
    std::uint8_t isFadingIn = 0;
    std::uint8_t isFadingOut = 0;

protected:
    FadeClass(const FadeClass& source);

private:
    void RewindAnimation();
};

// The first FadeClass of that name in the current level, or null.
inline FadeClass* FindFadeByName(const Core::String& name) {
    return FindObjectByName<FadeClass>(name);
}
