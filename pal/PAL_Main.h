#pragma once

// The main routine, the message pump and the quit message.
//
// The program's main hands its arguments to ApplicationMain, which starts
// Core, asks the game for its application object (CreateGame) and runs the
// frame loop until the quit message arrives:
//
//     while (PumpMessages()) { BeginFrame(); Update(); EndFrame(); }
//     OnExit(); release of the application; Core shut-down.
//
// The quit message is SDL_QUIT: PAL::Quit posts it, and so do SIGINT and
// SIGTERM. Programs link orvane_pal_main for the main function itself.

#include "core/Core_Ref.h"
#include "pal/Engine_Application.h"

// The game's creation function: the game supplies it. The arguments are
// handed over unread.
Core::Ref<Engine::Application> CreateGame(int argc, char** argv);

using GameFactory = Core::Ref<Engine::Application> (*)(int argc, char** argv);

// The main routine with the game's factory; returns 0. The factory runs once
// Core and SDL's event pump are up; a null application ends the routine
// without a frame.
int ApplicationMain(int argc, char** argv, GameFactory createGame);

// The main routine of the game: ApplicationMain with CreateGame.
inline int ApplicationMain(int argc, char** argv) {
    return ApplicationMain(argc, argv, &CreateGame);
}

// Takes out and handles every pending event (window events go to their
// window's callback table); false as soon as the quit message is taken out,
// true once the queue is empty. Events behind the quit message stay queued.
bool PumpMessages();

namespace PAL {

// Posts the quit message: the frame loop ends before its next frame.
void Quit();

} // namespace PAL
