#pragma once

// Input::DeviceSource: where the keyboard and the mouse read the devices.
//
// The devices never call the platform themselves: they read one source,
// through the few questions below. The SDL source (Input_SDLDeviceSource.h)
// answers them from SDL's key, button and motion events; tests answer them
// from a scripted fake, so that every keyboard and mouse path runs without a
// display.
// Replays and the network do not need a source: they set the devices' states
// through change sets and records.
//
// All coordinates here are screen pixels with y counted down from the top of
// the desktop, as the platform gives them; the mouse turns them into client
// coordinates with y up.

#include "input/Input_VirtualKey.h"

#include <cstdint>

struct SDL_Window;

namespace Input {

// The window that mouse positions refer to: the SDL window that the platform
// layer's window wraps.
using WindowHandle = SDL_Window*;

// The screen rectangle of a window's client area.
struct ClientArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Bits of DeviceSource::ReadMouseButtons.
enum MouseButtonBits : std::uint32_t {
    LeftButtonBit = 1u << 0,
    MiddleButtonBit = 1u << 1,
    RightButtonBit = 1u << 2,
    ExtraButton1Bit = 1u << 3,
    ExtraButton2Bit = 1u << 4,
};

class DeviceSource {
public:
    virtual ~DeviceSource() = default;

    // A local device made on this source calls it first: the source follows
    // the devices from here on (the SDL source starts watching SDL's events).
    virtual void Connect() {}

    // The keyboard's view: for each of the 256 virtual keys, non-zero when the
    // key is held now, or went down since the previous call (a key pressed
    // and released between two samples reads held once, then released). The
    // mouse buttons count as keys (VirtualKey::LeftButton and the others), and
    // the generic Shift, Control and Alt keys are held whenever either of
    // their sides is.
    virtual void ReadKeys(std::uint8_t (&held)[VirtualKey::Count]) = 0;
    // The lock toggles as the system keeps them (not whether the key is held).
    virtual bool IsCapsLockOn() = 0;
    virtual bool IsNumLockOn() = 0;

    // The cursor position in screen coordinates. window is the window the
    // asking mouse belongs to (may be null); a platform that knows the cursor
    // only relative to a window uses it to place the cursor on the screen.
    virtual void GetCursorPosition(WindowHandle window, int& x, int& y) = 0;
    // The held mouse buttons as MouseButtonBits; like ReadKeys, a button
    // clicked and let go since the previous call reads held once.
    virtual std::uint32_t ReadMouseButtons() = 0;
    // The window's client area on the screen; false when there is no window.
    virtual bool GetClientArea(WindowHandle window, ClientArea& area) = 0;
    // Whether the pointer is over window as far as the platform tells it
    // apart from the position (it saw the pointer leave, say); true when it
    // cannot tell. The position decides the rest: a pointer outside the
    // client area is outside the window whatever this answers.
    virtual bool IsPointerOverWindow(WindowHandle /*window*/) { return true; }
    // Moves the cursor to a screen point; window is the asking mouse's window.
    virtual void SetCursorPosition(WindowHandle window, int x, int y) = 0;
    // The pointer's screen pixel as the window system has it now, asked
    // afresh rather than taken from the last event seen; false (x and y
    // untouched) where the platform cannot place the pointer on the desktop.
    virtual bool ReadDesktopPointer(int& /*x*/, int& /*y*/) { return false; }
    // Puts the pointer on a screen pixel of the desktop, where
    // ReadDesktopPointer can tell it; elsewhere does nothing.
    virtual void WarpDesktopPointer(int /*x*/, int /*y*/) {}
    // Shows or hides the system cursor; both are absolute, not counted.
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() = 0;
};

// The source that devices made by Keyboard::Create, Mouse::Create and their
// remote forms use: the SDL source unless replaced. A device keeps the source
// it was made with.
DeviceSource& GetDeviceSource();
// Replaces the process-wide source (null restores the SDL source). The source
// must outlive every device made while it is set.
void SetDeviceSource(DeviceSource* source);

} // namespace Input
