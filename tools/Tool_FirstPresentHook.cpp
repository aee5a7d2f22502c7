// A preloaded library for startup_probe: it stands in front of SDL's buffer
// swap, lets the first swap through, writes the monotonic clock's reading
// and the window's state (a FirstPresentRecord) to the descriptor named by
// STARTUP_PROBE_FD, and ends the process at once. The program under
// measurement is not changed and reads nothing of its own: the game's
// command line and settings stay what they are for the player.

#include "tools/Tool_FirstPresentRecord.h"

#include <SDL2/SDL_video.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// SDL's own function of that name, as the program would have called it.
template <typename Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

void ReadWindow(SDL_Window* window, FirstPresentRecord& record) {
    if (auto* flags = Next<decltype(SDL_GetWindowFlags)>("SDL_GetWindowFlags"))
        record.windowFlags = flags(window);
    if (auto* size = Next<decltype(SDL_GetWindowSize)>("SDL_GetWindowSize"))
        size(window, &record.width, &record.height);
    if (auto* position = Next<decltype(SDL_GetWindowPosition)>("SDL_GetWindowPosition"))
        position(window, &record.x, &record.y);
    SDL_DisplayMode mode{};
    if (auto* displayMode = Next<decltype(SDL_GetWindowDisplayMode)>("SDL_GetWindowDisplayMode");
        displayMode != nullptr && displayMode(window, &mode) == 0) {
        record.modeWidth = mode.w;
        record.modeHeight = mode.h;
        record.modeRefreshRate = mode.refresh_rate;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto* const next = Next<void(SDL_Window*)>("SDL_GL_SwapWindow");
    if (next != nullptr)
        next(window);
    FirstPresentRecord record;
    record.presentedNanoseconds = MonotonicNanoseconds();
    const char* descriptor = std::getenv("STARTUP_PROBE_FD");
    if (descriptor == nullptr)
        return;
    ReadWindow(window, record);
    const int fd = std::atoi(descriptor);
    const char* bytes = reinterpret_cast<const char*>(&record);
    std::size_t written = 0;
    while (written < sizeof record) {
        const ssize_t step = ::write(fd, bytes + written, sizeof record - written);
        if (step <= 0)
            break;
        written += static_cast<std::size_t>(step);
    }
    // No teardown: what the process does after its first frame is not
    // start-up.
    ::_exit(0);
}
