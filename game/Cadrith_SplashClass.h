#pragma once

// SplashClass: the level class of level 0, "splash". It shows the three
// logo sprites of its level content, "lorvast", "orvane" and "logo", one
// after the other, each faded by the same curve, then moves on to the next
// level (the main menu). Escape, Enter, Space or any mouse button going
// down skips straight to the next level.
//
// The machine "splash" (built in Cadrith_SplashClass_splash_StateMachine):
// START for 3.0 s with no logo driven, then "lorvast", "orvane" and "logo"
// for 3.1 s each (the curve restarted as each is entered and the logo's
// opacity following it while its state is current), then "level", which
// requests the next level: about 12.3 s in all. A logo keeps the last
// opacity set once its state is left; a missing logo is skipped and its
// state lasts as long.
//
// Key file: "<exe>\Resources\Interpolators\SplashClass_fade", driven from
// time 0 for 3.1 s per logo.
//
// Record, after the level's: fade (the interpolator's save form), then the
// machine's record.
//
// Registered as "SplashClass". Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_StateMachine.h"
#include "game/Cadrith_FloatCurve.h"

#include <cstdint>

class SplashClass : public Orvane::Level {
public:
    using Machine = Orvane::StateMachine<SplashClass>;

    // The states of "splash", by index.
    enum SplashState : std::int32_t {
        OrvaneLogoState = 0,  // "orvane"
        NextLevelState = 1,   // "level"
        LogoState = 2,        // "logo"
        LorvastLogoState = 3, // "lorvast"
        StartState = 4,       // "START"
    };
    // The skip keys in engine key codes, tested in this order after the
    // machine; then the mouse buttons left, right and middle.
    static constexpr int SkipKeys[] = {22, 9, 27}; // Escape, Enter, Space
    static constexpr int SkipButtons[] = {0, 2, 1};

    // The level, the machine and the curve's keys (for the level builder
    // and the class registry alike).
    SplashClass();

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "SplashClass"; }
    std::uint32_t GetSize() const override { return sizeof(SplashClass); }

    // The curve stops at its end; the HUD's cursor is hidden. No script
    // hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // The curve advances, the machine steps, then a skip key or button
    // that went down in this update requests the next level.
    void Update(float dt) override;

    FloatCurve fade;
    Core::Ref<Machine> splash;

private:
    // Builds "splash" (Cadrith_SplashClass_splash_StateMachine.cpp).
    static Machine* MakeSplashMachine(SplashClass* owner);

    // The machine's callbacks.
    bool Always(float dt);
    void RestartFade(float dt);
    void ShowOrvane(float dt);
    void ShowLogo(float dt);
    void ShowLorvast(float dt);
    void RequestNextLevel(float dt);
    void DriveLogo(const char* name);
};
