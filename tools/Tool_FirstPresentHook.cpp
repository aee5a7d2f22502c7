// A preloaded library for startup_probe: it stands in front of SDL's buffer
// swap, lets the first swap through, writes the monotonic clock's reading
// (nanoseconds, 8 bytes) to the descriptor named by STARTUP_PROBE_FD, and
// ends the process at once. The program under measurement is not changed
// and reads nothing of its own: the game's command line and settings stay
// what they are for the player.

#include <SDL2/SDL_video.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

using SwapFunction = void (*)(SDL_Window*);

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto next = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next != nullptr)
        next(window);
    const std::int64_t presented = MonotonicNanoseconds();
    const char* descriptor = std::getenv("STARTUP_PROBE_FD");
    if (descriptor == nullptr)
        return;
    const int fd = std::atoi(descriptor);
    const char* bytes = reinterpret_cast<const char*>(&presented);
    std::size_t written = 0;
    while (written < sizeof presented) {
        const ssize_t step = ::write(fd, bytes + written, sizeof presented - written);
        if (step <= 0)
            break;
        written += static_cast<std::size_t>(step);
    }
    // No teardown: what the process does after its first frame is not
    // start-up.
    ::_exit(0);
}
