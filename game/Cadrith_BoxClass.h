#pragma once

// BoxClass: a box the character grabs with E and then pushes with the key
// away from the box or pulls with the key towards it (A and D).
//
// Every update compares the box's centre with the centre of the sprite
// "character" (a CharacterClass): within 60 units horizontally E toggles
// the grab; 60 units or more apart, 30 or more in height, or Space lets
// go. A free box keeps the character out: within 30 units of height and 60
// horizontally, the character is put back to exactly 60 units from the
// box's centre on its own side. A grabbed box holds the character still
// (velocity (0.02, 0)) and, with the character 40 to 65 units beside it
// and within 62 units of height, gets the velocity 5 away from the character
// (push, the character's PUSH animation) or 7 towards it (pull, PULL; the
// character's velocity is set to 1 towards the box, its own walk force
// then acts). The keys act whether the character is alive or dead.
//
// Record, after the sprite's: isGrabbed (u8), so that a box held when a
// game is saved (a replay's start) is held when it is loaded. Registered as
// "BoxClass". Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_MyGame.h"

#include <cstdint>

class BoxClass : public Orvane::Sprite {
public:
    // Engine key codes.
    static constexpr int GrabKey = 57;    // E
    static constexpr int ReleaseKey = 27; // Space
    static constexpr int RightKey = 56;   // D
    static constexpr int LeftKey = 53;    // A
    // Distances between the centres, in world units.
    static constexpr float GrabReach = 60.0f;
    static constexpr float GrabHeight = 30.0f;
    static constexpr float PushNear = 40.0f;
    static constexpr float PushFar = 65.0f;
    static constexpr float PushHeight = 62.0f;
    // Velocities.
    static constexpr float PushSpeed = 5.0f;
    static constexpr float PullSpeed = 7.0f;
    static constexpr float PullCharacterSpeed = 1.0f;
    static constexpr float HoldCharacterSpeed = 0.02f;

    BoxClass() = default;
    explicit BoxClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
        : Orvane::Sprite(animations) {}

    // A copy of the sprite part; the copy is not grabbed.
    BoxClass* Clone() override;
    const char* GetClassName() const override { return "BoxClass"; }
    std::uint32_t GetSize() const override { return sizeof(BoxClass); }
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

    // Clears isGrabbed. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // Grab, then PushPull.
    void Update(float dt) override;

    // The grab toggle and release, or, for a free box, keeping the
    // character out. Nothing without a "character".
    void Grab();
    // A grabbed box's push and pull. Nothing without a "character".
    void PushPull();

    std::uint8_t isGrabbed = 0;

protected:
    BoxClass(const BoxClass& source) : Orvane::Sprite(source) {}
};

// The first BoxClass of that name in the current level, or null.
inline BoxClass* FindBoxByName(const Core::String& name) {
    return FindObjectByName<BoxClass>(name);
}
