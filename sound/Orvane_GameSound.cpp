/*
 * Looks up the running game on each call and keeps no pointer, so the answers follow the game's
 * creation and end.
 */
#include "sound/Orvane_GameSound.h"

#include "framework/Orvane_Game.h"
#include "pal/PAL_FileSystem.h"

namespace Orvane::GameSound {

SoundEngine* Engine() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetSoundEngine() : nullptr;
}

Core::String Directory() {
    if (Game* game = Game::GetInstance())
        return game->GetDirectory();
    return Core::String(PAL::GetExecutableDirectory());
}

} // namespace Orvane::GameSound
