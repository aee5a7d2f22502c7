// The game's creation function, which the main routine calls once Core runs.
// Until the game's own classes exist, it opens the game's window and clears
// it every frame.

#include "game/Cadrith_StandInGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "pal/PAL_Main.h"

#include <cstdio>

Core::Ref<Engine::Application> CreateGame(int, char**) {
    // A player started from a terminal learns how to leave a window that has
    // no menu yet. Ctrl+C posts the quit message as closing the window does;
    // Alt+F4 closes it where a window manager runs.
    std::puts("Cadrith: close the window (Alt+F4) or press Ctrl+C here to quit");
    std::fflush(stdout);
    return Core::Ref<Engine::Application>(new (__FILE__, __LINE__)
                                              StandInGame(MakeStartupSettings()));
}
