// The game on a renderer of the caller's choice: the program's creation
// function, the playthrough and the tests all make it here.

#include "game/Cadrith_CreateGame.h"

#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "sound/Sound_Engine.h"

Core::Ref<MyGame> NewCadrithGame(MyGame::RendererFactory createRenderer) {
    // The sound device opens while the window and its OpenGL context are
    // made; the game's sound engine adopts it at the end of its making.
    const SoundEngine::EarlyOpen audio;
    const Engine::ApplicationSettings settings = MakeStartupSettings();
    // The factory's allocation is filed under the game's source, where the
    // game is made; the game holds the only reference.
    auto* factory = new ("Cadrith_MyGame", __LINE__) MyLevelFactory();
    return Core::Ref<MyGame>(new ("Cadrith_MyGame", __LINE__)
                                 MyGame(factory, settings, LevelIndex::Splash, createRenderer));
}
