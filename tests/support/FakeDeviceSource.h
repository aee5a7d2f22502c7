#pragma once

// OrvaneTest::FakeDeviceSource: a scripted device source. The tests set
// which virtual keys and buttons are held, where the cursor is and where the
// window lies, and the keyboard and mouse read it as they would read SDL.
// Input's own tests use it, and so does every test that plays input into a
// game or a GUI.

#include "input/Input_DeviceSource.h"
#include "input/Input_SDLKeyMap.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace OrvaneTest {

class FakeDeviceSource : public Input::DeviceSource {
public:
    void ReadKeys(std::uint8_t (&held)[Input::VirtualKey::Count]) override {
        std::memcpy(held, keys, sizeof(keys));
        ++keyReads;
    }
    bool IsCapsLockOn() override { return capsLock; }
    bool IsNumLockOn() override { return numLock; }

    void GetCursorPosition(Input::WindowHandle, int& x, int& y) override {
        x = cursorX;
        y = cursorY;
    }
    std::uint32_t ReadMouseButtons() override { return buttons; }
    bool GetClientArea(Input::WindowHandle window, Input::ClientArea& area) override {
        if (window == nullptr)
            return false;
        area = clientArea;
        return true;
    }
    void SetCursorPosition(Input::WindowHandle window, int x, int y) override {
        cursorX = x;
        cursorY = y;
        warpedWindow = window;
        ++warps;
    }
    void ShowCursor(bool show) override { cursorVisible = show; }
    bool IsCursorVisible() override { return cursorVisible; }

    void Hold(std::uint8_t virtualKey) { keys[virtualKey] = 1; }
    void Release(std::uint8_t virtualKey) { keys[virtualKey] = 0; }
    void ReleaseAll() { std::memset(keys, 0, sizeof(keys)); }

    std::uint8_t keys[Input::VirtualKey::Count] = {};
    bool capsLock = false;
    bool numLock = false;
    int keyReads = 0;

    int cursorX = 0;
    int cursorY = 0;
    std::uint32_t buttons = 0;
    Input::ClientArea clientArea;
    bool cursorVisible = true;
    Input::WindowHandle warpedWindow = nullptr;
    int warps = 0;
};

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
