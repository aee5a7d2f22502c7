#pragma once

// The main routine, the message pump and the quit message.
//
// The program's main hands its arguments to ApplicationMain, which starts
// Core and the math layer, asks the game for its application object (CreateGame) and runs the
// frame loop until the quit message arrives:
//
//     while (PumpMessages()) { BeginFrame(); Update(); EndFrame(); }
//     OnExit(); release of the application; math and Core shut-down.
//
// The quit message is SDL_QUIT: PAL::Quit posts it, and so do SIGINT and
// SIGTERM. Programs link orvane_pal_main for the main function itself.

#include "core/Core_Ref.h"
#include "pal/Engine_Application.h"

// The game's creation function: the game supplies it. The arguments are
// handed over unread.
Core::Ref<Engine::Application> CreateGame(int argc, char** argv);

using GameFactory = Core::Ref<Engine::Application> (*)(int argc, char** argv);

// The main routine with the game's factory; returns the exit code (0 unless
// PAL::SetExitCode chose another). The factory runs once Core and SDL's
// event pump are up; a null application ends the routine without a frame.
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

// The code ApplicationMain returns to the system: a game that cannot start
// (its factory returns null) sets one other than 0, so that whatever started
// it sees the failure.
void SetExitCode(int code);

// Looks out for the quit message during a long wait of the thread that runs
// the frame loop inside a frame (pictures loading), from the watch's making
// on. A message queued before (the game asked to quit earlier in the frame)
// does not count: the frame ends as it would have.
class QuitWatch {
public:
    QuitWatch();
    // Pumps the platform's events into the queue (SIGINT and SIGTERM become
    // the quit message there) and tells whether a quit message arrived since
    // the watch began; it stays queued for PumpMessages, and QuitFound tells
    // of it meanwhile. False while SDL's events are not running.
    bool PumpAndLookForQuit();

private:
    int queuedBefore;
};

// Whether a watch found a quit message that is still queued: the frame loop
// ends at its next pump. Any thread.
bool QuitFound();

// Has every thread made from now on allocate from the C heap's arenas that
// exist rather than open one of its own (glibc opens one for each new thread
// by default). Texture loads decode pictures on worker threads and free
// them on the main thread: in arenas of the workers' own, up to twice the
// largest picture of freed memory per arena stayed resident for good, about
// 8 MB more at the peak of a run through the game. ApplicationMain calls it
// first; programs that run the game another way call it as they start.
void ShareHeapArenas();

} // namespace PAL
