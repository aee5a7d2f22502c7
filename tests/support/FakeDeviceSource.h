#pragma once

// OrvaneTest::FakeDeviceSource: the scripted device source
// (input/Input_ScriptedDeviceSource.h) under the tests' name, with the
// helpers around it: a fake window handle and a US layout for SDL keys.
// Input's own tests use it, and so does every test that plays input into a
// game or a GUI.

#include "input/Input_ScriptedDeviceSource.h"
#include "input/Input_SDLKeyMap.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace OrvaneTest {

using FakeDeviceSource = Input::ScriptedDeviceSource;

// A window handle for the fake: never dereferenced.
inline Input::WindowHandle FakeWindow() {
    static char window;
    return reinterpret_cast<Input::WindowHandle>(&window);
}

// A US layout's keycodes for the character keys.
inline SDL_Keycode UsLayout(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return SDLK_a + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return SDLK_1 + (scancode - SDL_SCANCODE_1);
    switch (scancode) {
    case SDL_SCANCODE_0:
        return SDLK_0;
    case SDL_SCANCODE_MINUS:
        return SDLK_MINUS;
    case SDL_SCANCODE_EQUALS:
        return SDLK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET:
        return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
        return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_BACKSLASH:
        return SDLK_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON:
        return SDLK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
        return SDLK_QUOTE;
    case SDL_SCANCODE_GRAVE:
        return SDLK_BACKQUOTE;
    case SDL_SCANCODE_COMMA:
        return SDLK_COMMA;
    case SDL_SCANCODE_PERIOD:
        return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH:
        return SDLK_SLASH;
    default:
        return SDLK_UNKNOWN;
    }
}

// Holds exactly the given SDL keys (and mouse buttons) in the fake, through
// the same translation the SDL source uses.
inline void HoldScancodes(FakeDeviceSource& source, std::initializer_list<SDL_Scancode> scancodes,
                          SDL_Keymod modifiers = KMOD_NONE, std::uint32_t mouseButtons = 0,
                          Input::KeycodeLookup layout = &UsLayout) {
    std::uint8_t state[SDL_NUM_SCANCODES] = {};
    for (SDL_Scancode scancode : scancodes)
        state[scancode] = 1;
    Input::TranslateKeyboardState(state, SDL_NUM_SCANCODES, modifiers, mouseButtons, layout,
                                  source.keys);
    source.numLock = (modifiers & KMOD_NUM) != 0;
    source.capsLock = (modifiers & KMOD_CAPS) != 0;
}

} // namespace OrvaneTest
