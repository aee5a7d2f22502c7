/*
 * Looks up the sound engine and base folder from the current game instance on each call, with a
 * substitute for when there is none.
 */
#include "sound/game/Orvane_GameSound.h"

#include "framework/Orvane_Game.h"
#include "pal/PAL_FileSystem.h"

namespace Orvane::GameSound {

namespace Detail {
SoundEngine* fallbackEngine = nullptr;
} // namespace Detail

SoundEngine* Engine() {
    Game* game = Game::GetInstance();
    // A null engine from an existing game is returned as is.
    return game != nullptr ? game->GetSoundEngine() : Detail::fallbackEngine;
}

void SetFallbackEngine(SoundEngine* engine) {
    Detail::fallbackEngine = engine;
}

Core::String Directory() {
    if (Game* game = Game::GetInstance())
        return game->GetDirectory();
    return Core::String(PAL::GetExecutableDirectory());
}

} // namespace Orvane::GameSound
