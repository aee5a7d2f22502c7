/*
 * Starts a screen's fade-out together with the music's, and tests for Escape. Both functions look
 * up what they need at each call and do nothing for a part that is absent.
 */
#include "game/Cadrith_MenuActions.h"

#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MyGame.h"
#include "input/Input_Keyboard.h"
#include "sound/game/Orvane_JukeBox.h"

namespace MenuActionsDetail {
// Seconds the music takes to fade when a menu leaves its screen.
constexpr float MusicFadeTime = 1.0f;
constexpr int EscapeKey = 22;
} // namespace MenuActionsDetail

void StartFadeOut() {
    if (FadeClass* fade = FindFadeByName("fade"))
        fade->StartFadeOut();
    Orvane::Game* game = GetGame();
    Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr)
        return;
    if (auto* jukeBox = dynamic_cast<Orvane::JukeBox*>(level->GetJukeBox())) {
        // Set before StopMusic so that the stop already finds this time.
        jukeBox->SetFadeTime(MenuActionsDetail::MusicFadeTime);
        jukeBox->StopMusic();
    }
}

bool IsEscapeTriggered() {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard != nullptr && keyboard->IsTriggered(MenuActionsDetail::EscapeKey);
}
