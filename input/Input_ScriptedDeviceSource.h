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
    bool IsPointerOverWindow(WindowHandle) override { return pointerOverWindow; }
    void SetCursorPosition(WindowHandle window, int x, int y) override {
        cursorX = x;
        cursorY = y;
        warpedWindow = window;
        ++warps;
    }
    bool ReadDesktopPointer(int& x, int& y) override {
        if (!placesDesktopPointer)
            return false;
        x = cursorX;
        y = cursorY;
        return true;
    }
    void WarpDesktopPointer(int x, int y) override {
        if (!placesDesktopPointer)
            return;
        cursorX = x;
        cursorY = y;
        ++desktopWarps;
    }
    void ShowCursor(bool show) override { cursorVisible = show; }
    bool IsCursorVisible() override { return cursorVisible; }

    void Hold(std::uint8_t virtualKey) { keys[virtualKey] = 1; }
    void Release(std::uint8_t virtualKey) { keys[virtualKey] = 0; }
    // As the platform reports a key: a side key of Shift, Control or Alt
    // holds (releases) the generic key beside it.
    void HoldAsPlatform(std::uint8_t virtualKey) {
        Hold(virtualKey);
        if (const std::uint8_t generic = GenericKeyOf(virtualKey))
            Hold(generic);
    }
    void ReleaseAsPlatform(std::uint8_t virtualKey) {
        Release(virtualKey);
        if (const std::uint8_t generic = GenericKeyOf(virtualKey))
            Release(generic);
    }
    // The generic key of a side key of Shift, Control or Alt; 0 for every
    // other key.
    static std::uint8_t GenericKeyOf(std::uint8_t virtualKey) {
        switch (virtualKey) {
        case VirtualKey::LeftShift:
        case VirtualKey::RightShift:
            return VirtualKey::Shift;
        case VirtualKey::LeftControl:
        case VirtualKey::RightControl:
            return VirtualKey::Control;
        case VirtualKey::LeftAlt:
        case VirtualKey::RightAlt:
            return VirtualKey::Alt;
        default:
            return 0;
        }
    }
    void ReleaseAll() { std::memset(keys, 0, sizeof(keys)); }

    std::uint8_t keys[VirtualKey::Count] = {};
    bool capsLock = false;
    bool numLock = false;
    int keyReads = 0;

    int cursorX = 0;
    int cursorY = 0;
    std::uint32_t buttons = 0;
    ClientArea clientArea;
    // False: the platform saw the pointer leave the window.
    bool pointerOverWindow = true;
    bool cursorVisible = true;
    WindowHandle warpedWindow = nullptr;
    int warps = 0;
    // Whether the pointer is told and put on the desktop (ReadDesktopPointer
    // and WarpDesktopPointer), as the cursor, and how often it was put.
    bool placesDesktopPointer = false;
    int desktopWarps = 0;
};

} // namespace Input
