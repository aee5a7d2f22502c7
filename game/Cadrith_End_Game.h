#pragma once

// End_Game: the level class of level 9, "end", the end screen. A plain
// sprite "character" walks right while "thanks" slides down and fades in,
// then the character stands, the HUD overlay "fade" fades out and the game
// returns to level 0 (the splash screen). Enter, Space, Escape or a left or
// right click starts the fade-out early, and the game leaves in the first
// update that finds the overlay fully opaque. The middle button does
// nothing here.
//
// The machine "end" (built in Cadrith_End_Game_end_StateMachine): START for
// 5.5 s (the curves restarted on entry; every update advances them, moves
// "character" 1.5 units right and sets the y and opacity of "thanks"),
// STAND for 3.0 s ("character" back to animation 0), FADE for 1.0 s (the
// overlay's fade-out), then EXIT (level 0): 9.5 s without input. The curves
// advance only in START, so "thanks" keeps its last place and opacity.
// Missing sprites are skipped; without "fade" no key can leave early.
//
// Key files: "<exe>\Resources\Interpolators\End_Game_slideDown" (the y of
// "thanks" over time) and "End_Game_fadeIn" (its opacity).
//
// Record, after the level's: slideDown, fadeIn (the interpolator's save
// form), then the machine's record. isExiting is not saved.
//
// Registered as "End_Game". Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_StateMachine.h"
#include "game/Cadrith_FloatCurve.h"

#include <cstdint>

class End_Game : public Orvane::Level {
public:
    using Machine = Orvane::StateMachine<End_Game>;

    // The states of "end", by index.
    enum EndState : std::int32_t {
        StandState = 0, // "STAND"
        ExitState = 1,  // "EXIT"
        FadeState = 2,  // "FADE"
        StartState = 3, // "START"
    };
    // Units "character" walks right in each update of START (per update,
    // not per second: the frame rate is locked at 60).
    static constexpr float WalkStep = 1.5f;
    // The leave keys in engine key codes (Enter, Space, Escape), then the
    // mouse buttons left and right, tested in this order.
    static constexpr int LeaveKeys[] = {9, 27, 22};
    static constexpr int LeaveButtons[] = {0, 2};

    // The level, the machine and both curves' keys (for the level builder
    // and the class registry alike).
    End_Game();

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "End_Game"; }
    std::uint32_t GetSize() const override { return sizeof(End_Game); }

    // Not exiting; the overlay "fade" fades in; both curves stop at their
    // ends. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // The machine steps; then, unless leaving already, each leave key or
    // button that went down starts the overlay's fade-out; once leaving and
    // the overlay's opacity is exactly 1, level 0 is requested.
    void Update(float dt) override;

    FloatCurve slideDown;
    FloatCurve fadeIn;
    std::uint8_t isExiting = 0;
    Core::Ref<Machine> end;

private:
    // Builds "end" (Cadrith_End_Game_end_StateMachine.cpp).
    static Machine* MakeEndMachine(End_Game* owner);

    // The machine's callbacks.
    bool Always(float dt);
    void Stand(float dt);
    void Exit(float dt);
    void FadeOut(float dt);
    void RestartCurves(float dt);
    void WalkAndShowThanks(float dt);
};
