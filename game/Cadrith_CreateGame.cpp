// The game's creation function, which the main routine calls once Core
// runs.

#include "game/Cadrith_CreateGame.h"

#include "pal/PAL_Main.h"

Core::Ref<Engine::Application> CreateGame(int, char**) {
    return NewCadrithGame();
}
