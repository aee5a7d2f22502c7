/*
 * Runs the logo sequence on two clocks stepped in Update: a fade curve, and a state machine whose
 * callbacks restart that curve and copy its value into the current logo's opacity. The machine's
 * last state and a skip key or button end in the same request for the next level. Save and Load
 * must keep one order of parts: level, curve, machine.
 */
#include "game/Cadrith_SplashClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "game/Cadrith_MyGame.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

namespace SplashClassDetail {
Core::ClassRegistration registration("SplashClass", &Core::CreateInstance<SplashClass>);
} // namespace SplashClassDetail

// The machine is built before the curve has its keys, so building it must not read the curve.
SplashClass::SplashClass() : splash(MakeSplashMachine(this)) {
    ReadCurveKeys(fade, "SplashClass_fade");
}

Core::File& SplashClass::Save(Core::File& file) {
    Orvane::Level::Save(file);
    FloatCurve::Save(file, fade);
    splash->Save(file);
    return file;
}

Core::File& SplashClass::Load(Core::File& file) {
    Orvane::Level::Load(file);
    if (file.Failed())
        return file;
    FloatCurve::Load(file, fade);
    if (file.Failed())
        return file;
    splash->Load(file);
    return file;
}

void SplashClass::OnStart() {
    fade.isLooping = false;
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->ShowCursor(false);
}

void SplashClass::Update(float dt) {
    // The curve moves first, so a logo driven in this step gets this update's value, not the
    // previous one.
    fade.Advance(dt);
    splash->Update(dt);

    bool skip = false;
    if (const Input::Keyboard* keyboard = Input::Keyboard::GetInstance())
        for (int key : SkipKeys)
            skip = skip || keyboard->IsTriggered(key);
    if (const Input::Mouse* mouse = Input::Mouse::GetInstance())
        for (int button : SkipButtons)
            skip = skip || mouse->IsTriggered(button);
    if (skip)
        if (Orvane::Game* game = GetGame())
            game->GoToNextLevel();
}

bool SplashClass::Always(float) {
    return true;
}

void SplashClass::RestartFade(float) {
    fade.currentTime = 0.0f;
}

void SplashClass::ShowOrvane(float) {
    DriveLogo("orvane");
}

void SplashClass::ShowLogo(float) {
    DriveLogo("logo");
}

void SplashClass::ShowLorvast(float) {
    DriveLogo("lorvast");
}

void SplashClass::DriveLogo(const char* name) {
    if (Orvane::GameObject* logo = FindGameObjectByName(name))
        logo->SetOpacity(fade.GetValue());
}

void SplashClass::RequestNextLevel(float) {
    if (Orvane::Game* game = GetGame())
        game->GoToNextLevel();
}
