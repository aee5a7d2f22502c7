#pragma once

// SignClass: a tutorial sign. While the character ("character") touches
// it, the prompt sprite "eButton" is shown; E then opens the sign's pop-up,
// the FadeClass carrying the sign's own object name (its fade-out brings it
// in), and hides the prompt. Once the character no longer touches the sign
// the prompt is hidden and an open pop-up goes away (its fade-in). The sign
// reads E itself, for a dead character's body as for the living one.
//
// Record, after the sprite's: isOpen and isNear (u8 each), so that a sign
// open when a game is saved (a replay's start) is open when it is loaded.
// Registered as "SignClass". Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_MyGame.h"

#include <cstdint>

class SignClass : public Orvane::Sprite {
public:
    static constexpr int OpenKey = 57; // E
    static constexpr const char* PromptName = "eButton";

    SignClass() = default;
    explicit SignClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
        : Orvane::Sprite(animations) {}

    // A copy of the sprite part; both flags cleared.
    SignClass* Clone() override;
    const char* GetClassName() const override { return "SignClass"; }
    std::uint32_t GetSize() const override { return sizeof(SignClass); }
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

    // Clears both flags. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // The prompt and pop-up logic, on what the last collision pass touched.
    void Update(float dt) override;

    std::uint8_t isOpen = 0;
    std::uint8_t isNear = 0;

protected:
    SignClass(const SignClass& source) : Orvane::Sprite(source) {}
};

// The first SignClass of that name in the current level, or null.
inline SignClass* FindSignByName(const Core::String& name) {
    return FindObjectByName<SignClass>(name);
}
