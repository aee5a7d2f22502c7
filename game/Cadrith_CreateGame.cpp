// The game's creation function, which the main routine calls once Core runs.
// Until the game's own classes exist, it opens the game's window and clears
// it every frame.

#include "game/Cadrith_StandInGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "pal/PAL_Main.h"

Core::Ref<Engine::Application> CreateGame(int, char**) {
    return Core::Ref<Engine::Application>(new (__FILE__, __LINE__)
                                              StandInGame(MakeStartupSettings()));
}
