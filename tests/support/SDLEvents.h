#pragma once

// OrvaneTest: input played as SDL events, the way a video driver hands a
// player's keys, clicks and pointer motion to SDL. Each helper pushes one
// event into SDL's queue (SDL_PushEvent); the devices read what the queue
// carried at their next update, after the queue is drained as the platform
// layer's pump drains it (DrainEvents, or the pump itself).
//
// Positions are window pixels with y counted down from the top row, as SDL
// gives them.

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace OrvaneTest {

inline void PushKey(SDL_Window* window, SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Down and up, both before the next sample.
inline void PushTap(SDL_Window* window, SDL_Scancode scancode) {
    PushKey(window, scancode, true);
    PushKey(window, scancode, false);
}

inline void PushMotion(SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = x;
    event.motion.y = y;
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The pointer entering (or leaving) the window, as SDL reports the
// system's crossing.
inline void PushCrossing(SDL_Window* window, bool enter) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = enter ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE;
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// button: SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, ...
inline void PushButton(SDL_Window* window, std::uint8_t button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The pointer moved to (x, y), pressed and released there, all before the
// next sample.
inline void PushClick(SDL_Window* window, int x, int y, std::uint8_t button = SDL_BUTTON_LEFT) {
    PushMotion(window, x, y);
    PushButton(window, button, true, x, y);
    PushButton(window, button, false, x, y);
}

// Takes every queued event, as the pump does before a frame.
inline void DrainEvents() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
}

} // namespace OrvaneTest
