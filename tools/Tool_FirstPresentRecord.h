#pragma once

// What libfirst_present_hook.so writes to startup_probe at a program's first
// buffer swap: the monotonic clock's reading when the swap returned, then
// the state of the window swapped, read after the clock so that it costs
// the measurement nothing.

#include <climits>
#include <cstdint>

struct FirstPresentRecord {
    std::int64_t presentedNanoseconds = 0;
    std::uint32_t windowFlags = 0; // SDL_GetWindowFlags
    std::int32_t width = 0;        // SDL_GetWindowSize
    std::int32_t height = 0;
    std::int32_t x = 0; // SDL_GetWindowPosition
    std::int32_t y = 0;
    std::int32_t modeWidth = 0; // SDL_GetWindowDisplayMode: the full-screen mode
    std::int32_t modeHeight = 0;
    std::int32_t modeRefreshRate = 0;
};

// One write of it reaches the probe whole, or not at all: the probe reads it
// with a single read.
static_assert(sizeof(FirstPresentRecord) <= PIPE_BUF);
