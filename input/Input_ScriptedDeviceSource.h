#pragma once

// Input::ScriptedDeviceSource: a device source that answers from plain
// fields. Whoever drives it sets which virtual keys and buttons are held,
// where the cursor is and where the window lies, and the keyboard and the
// mouse read it as they would read SDL. Tests play input through it, and so
// does the scripted playthrough of the game.
//
// Cursor positions are screen pixels, y down, as the platform gives them;
// the mouse turns them into client coordinates with y up against
// clientArea.

#include "input/Input_DeviceSource.h"

#include <cstdint>
#include <cstring>

namespace Input {

class ScriptedDeviceSource : public DeviceSource {
public:
    void ReadKeys(std::uint8_t (&held)[VirtualKey::Count]) override {
        std::memcpy(held, keys, sizeof(keys));
        ++keyReads;
    }
    bool IsCapsLockOn() override { return capsLock; }
    bool IsNumLockOn() override { return numLock; }

    void GetCursorPosition(WindowHandle, int& x, int& y) override {
        x = cursorX;
        y = cursorY;
    }
    std::uint32_t ReadMouseButtons() override { return buttons; }
    bool GetClientArea(WindowHandle window, ClientArea& area) override {
        if (window == nullptr)
            return false;
        area = clientArea;
        return true;
    }
    void SetCursorPosition(WindowHandle window, int x, int y) override {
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

    std::uint8_t keys[VirtualKey::Count] = {};
    bool capsLock = false;
    bool numLock = false;
    int keyReads = 0;

    int cursorX = 0;
    int cursorY = 0;
    std::uint32_t buttons = 0;
    ClientArea clientArea;
    bool cursorVisible = true;
    WindowHandle warpedWindow = nullptr;
    int warps = 0;
};

} // namespace Input
