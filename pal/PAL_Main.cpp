#include "pal/PAL_Main.h"

#include "core/Core_Initialize.h"
#include "math/Math_Initialize.h"
#include "pal/PAL_Platform.h"
#include "pal/PAL_Window.h"

#include <SDL.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>

// Named rather than anonymous: safe beside the other pal sources in a unity
// build.
namespace MainLoopState {

// Set when a watch found a quit message (PAL::QuitWatch), cleared when
// PumpMessages takes it out; meanwhile, one flushed from the queue
// (SDL_FlushEvent) no longer counts.
std::atomic<bool> quitFound{false};

// The quit messages in SDL's queue (0 while its events are not running).
int QueuedQuits() {
    return std::max(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
}

} // namespace MainLoopState

namespace {

// SDL's event pump for the length of the main routine: the quit message can
// be posted and received, and the signal handlers are in place.
class EventPumpScope {
public:
    EventPumpScope() : started(PAL::Platform::Start(SDL_INIT_EVENTS)) {}
    ~EventPumpScope() {
        if (started)
            PAL::Platform::Stop(SDL_INIT_EVENTS);
    }
    EventPumpScope(const EventPumpScope&) = delete;
    EventPumpScope& operator=(const EventPumpScope&) = delete;

private:
    bool started;
};

// Written and read on the main thread only.
int applicationExitCode = 0;

} // namespace

int ApplicationMain(int argc, char** argv, GameFactory createGame) {
    PAL::ShareHeapArenas();
    Core::Scope core;
    // The math layer's shared two-box list lives as long as the application.
    Math::Scope math;
    EventPumpScope eventPump;
    Core::Ref<Engine::Application> application =
        createGame != nullptr ? createGame(argc, argv) : nullptr;
    if (!application)
        return applicationExitCode;
    // The pump runs before every frame, so no frame starts after the quit.
    while (PumpMessages()) {
        application->BeginFrame();
        application->Update();
        application->EndFrame();
    }
    application->OnExit();
    application.Reset();
    return applicationExitCode;
}

bool PumpMessages() {
    // SDL_PollEvent stops at the mark its own pump leaves in the queue, so a
    // quit message that a handler posts (the window's close) would wait for
    // the next frame. Pumping once and then taking events until the queue is
    // empty handles those too, before any frame starts.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_QUIT) {
            MainLoopState::quitFound = false;
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (PAL::Window* window = PAL::Window::FromEvent(event.window))
                window->HandleEvent(event.window);
        }
    }
    return true;
}

namespace PAL {

void Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void SetExitCode(int code) {
    applicationExitCode = code;
}

QuitWatch::QuitWatch() : queuedBefore(MainLoopState::QueuedQuits()) {}

bool QuitWatch::PumpAndLookForQuit() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    SDL_PumpEvents();
    if (MainLoopState::QueuedQuits() <= queuedBefore)
        return false;
    MainLoopState::quitFound = true;
    return true;
}

bool QuitFound() {
    return MainLoopState::quitFound.load(std::memory_order_relaxed) &&
           MainLoopState::QueuedQuits() > 0;
}

void ShareHeapArenas() {
    // Counted from the arenas the process has: one while no other thread
    // has allocated yet.
    ::mallopt(M_ARENA_MAX, 1);
}

} // namespace PAL
