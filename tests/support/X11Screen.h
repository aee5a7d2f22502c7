#pragma once

// OrvaneTest: what the tests that need a real window system share. They run
// in an entry of their own under an X server (orvane_xvfb_test), which sets
// a variable that forbids skipping them there; elsewhere (SDL's offscreen
// driver) they skip.

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace OrvaneTest {

// Whether SDL runs on X11.
inline bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Whether the entry forbids skipping: the variable is set to "1".
inline bool X11Required(const char* variable) {
    const char* required = std::getenv(variable);
    return required != nullptr && std::strcmp(required, "1") == 0;
}

// The screen of display 0, where the window system has one.
inline SDL_Rect ScreenBounds() {
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    return bounds;
}

// Lets the X server and SDL settle: map, move and resize notifications,
// then drops the events they left.
inline void SettleX11() {
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Where the desktop pointer stands, in screen pixels.
inline SDL_Point DesktopPointer() {
    SDL_Point at{0, 0};
    SDL_GetGlobalMouseState(&at.x, &at.y);
    return at;
}

} // namespace OrvaneTest
