#pragma once

// SDL start-up with the platform layer's hints, for every part of the
// engine that starts an SDL subsystem: the layer's own windows and events,
// the renderer's adapter query, and tools that pump events without a
// window. One counted entry keeps the hints set before any start and the
// starts and stops balanced across those users.

#include <SDL_stdinc.h>

namespace PAL::Platform {

// Starts the SDL subsystems (SDL_INIT_EVENTS, SDL_INIT_VIDEO, ...), counted,
// after setting the hints every part of the layer relies on: closing the
// last window does not post the quit message by itself (the close callback
// decides). SIGINT and SIGTERM arrive as the quit message once the events
// subsystem runs. False when SDL cannot start them.
bool Start(Uint32 subsystems);
// Balances one successful Start.
void Stop(Uint32 subsystems);

// Whether the running video driver places the pointer on the desktop:
// SDL_GetGlobalMouseState then answers with the pointer's screen pixel and
// SDL_WarpMouseGlobal puts it on one. The other drivers answer with a place
// in the window the pointer was last over.
bool HasDesktopPointer();

// What is to be shown: the program's windows, or SDL's message boxes.
enum class Shown { Windows, MessageBoxes };

// Whether there is a display for what is shown: the one place the layer
// decides it.
// - Windows: whether the running video subsystem shows windows to a person.
//   Where no display answers (no DISPLAY or WAYLAND_DISPLAY, no DRM device),
//   SDL falls back to its offscreen driver, whose windows nobody sees; that
//   driver and the dummy one count only when SDL_VIDEODRIVER names them, as
//   headless runs and tests do. False when video does not run.
// - MessageBoxes: whether a box could reach a person at all, with video
//   running or not. SDL's boxes here need an X or a Wayland display (DISPLAY
//   or WAYLAND_DISPLAY); without one SDL still forks a helper program for its
//   Wayland box and waits for it, and the child of a program whose other
//   threads hold locks (the allocator's among them) at the fork may never
//   reach its exec: the program would wait on it for good. The offscreen and
//   dummy drivers show nothing, named or not.
bool HasDisplay(Shown what = Shown::Windows);

// The OpenGL drivers keep allocations they never free and unload their code
// before the leak checker runs, so their leaks cannot even be told apart by
// module. Under the address sanitizer, what the calling thread allocates
// inside this scope (SDL loading the driver, making a context) is not
// reported as a leak; elsewhere the scope does nothing.
class DriverAllocationScope {
public:
    DriverAllocationScope();
    ~DriverAllocationScope();
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

} // namespace PAL::Platform
