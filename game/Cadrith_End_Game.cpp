/*
 * Runs the end screen from two sides: a state machine plays the scene on a timetable, and Update
 * watches for input that cuts it short. Both ways finish in GoToLevel(0), the first through the
 * machine's EXIT state, the second once the overlay is opaque. Scene objects are looked up by name
 * at each use and checked for null, so no pointer to them is held between updates.
 */
#include "game/Cadrith_End_Game.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_Sprite.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MyGame.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

namespace EndGameDetail {
Core::ClassRegistration registration("End_Game", &Core::CreateInstance<End_Game>);
} // namespace EndGameDetail

// The machine receives this before the curves have their keys, so building it must not run
// callbacks that read them.
End_Game::End_Game() : end(MakeEndMachine(this)) {
    ReadCurveKeys(slideDown, "End_Game_slideDown");
    ReadCurveKeys(fadeIn, "End_Game_fadeIn");
}

Core::File& End_Game::Save(Core::File& file) {
    Orvane::Level::Save(file);
    FloatCurve::Save(file, slideDown);
    FloatCurve::Save(file, fadeIn);
    end->Save(file);
    return file;
}

// Reads in the order Save writes. A failure returns at once, leaving the later members as they
// were.
Core::File& End_Game::Load(Core::File& file) {
    Orvane::Level::Load(file);
    if (file.Failed())
        return file;
    FloatCurve::Load(file, slideDown);
    if (file.Failed())
        return file;
    FloatCurve::Load(file, fadeIn);
    if (file.Failed())
        return file;
    end->Load(file);
    return file;
}

void End_Game::OnStart() {
    isExiting = 0;
    if (FadeClass* fade = FindFadeByName("fade"))
        fade->StartFadeIn();
    slideDown.isLooping = false;
    fadeIn.isLooping = false;
}

void End_Game::Update(float dt) {
    end->Update(dt);

    // Once set, isExiting shuts out further input, so a key hit in a later update cannot restart
    // the fade-out.
    if (isExiting == 0) {
        const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
        const Input::Mouse* mouse = Input::Mouse::GetInstance();
        // Every hit counts, so two in one update start the fade-out twice
        // (the second restarts it, to the same effect).
        auto leave = [this] {
            isExiting = 1;
            if (FadeClass* fade = FindFadeByName("fade"))
                fade->StartFadeOut();
        };
        if (keyboard != nullptr)
            for (int key : LeaveKeys)
                if (keyboard->IsTriggered(key))
                    leave();
        if (mouse != nullptr)
            for (int button : LeaveButtons)
                if (mouse->IsTriggered(button))
                    leave();
    }

    // Only an early leave by input sets isExiting; the machine's own FADE state does not, and gets
    // to level 0 through Exit instead.
    if (isExiting != 0)
        if (FadeClass* fade = FindFadeByName("fade"))
            if (fade->GetOpacity() == 1.0f)
                if (Orvane::Game* game = GetGame())
                    game->GoToLevel(0);
}

bool End_Game::Always(float) {
    return true;
}

void End_Game::Stand(float) {
    if (Orvane::Sprite* character = FindSpriteByName("character"))
        character->SetCurrentAnimationIndex(0, false);
}

void End_Game::Exit(float) {
    if (Orvane::Game* game = GetGame())
        game->GoToLevel(0);
}

void End_Game::FadeOut(float) {
    if (FadeClass* fade = FindFadeByName("fade"))
        fade->StartFadeOut();
}

void End_Game::RestartCurves(float) {
    slideDown.currentTime = 0.0f;
    fadeIn.currentTime = 0.0f;
}

// The curves advance before they are read, so "thanks" shows this update's values. The walk
// ignores dt: at 60 updates a second, 5.5 s is about 330 steps of 1.5, or 495 units.
void End_Game::WalkAndShowThanks(float dt) {
    slideDown.Advance(dt);
    fadeIn.Advance(dt);
    if (Orvane::Sprite* character = FindSpriteByName("character"))
        character->SetPositionX(character->GetPosition().x + WalkStep);
    if (Orvane::Sprite* thanks = FindSpriteByName("thanks")) {
        thanks->SetPositionY(slideDown.GetValue());
        thanks->SetOpacity(fadeIn.GetValue());
    }
}
