#pragma once

// Input::SDLDeviceSource: the devices as SDL's events tell them.
//
// The source watches SDL's event stream (an event watch: it sees every
// event as it enters the queue, whoever drains the queue afterwards) and
// keeps, from the key, button and motion events:
// - the keys and buttons held now;
// - the keys and buttons that went down since a device last read them, so
//   that a press released before the next sample still shows as held for
//   that one sample (a quick tap, Left Alt + F4 typed as one chord) and as
//   released on the next; a key let go and pressed again between two
//   samples reads released, then held, so that every press goes down once;
// - the keys held at the moment another key went down, which read held at
//   the sample that tells that press even when let go before it: a chord
//   keeps its order however the samples cut it (Left Alt down, a sample,
//   then F4 down and both up before the next sample still reads Alt held
//   with F4 going down);
// - the pointer in the coordinates of the window it moves in, as the motion
//   and button events give it: motion from the X test extension or a remote
//   desktop is seen like any other, and the position is exact wherever the
//   window stands. The devices' screen coordinates are that position plus
//   the window's position, and the client area is the window at that same
//   position, so the window's place cancels out of every client position.
//   A window that moves under a still pointer (a window manager placing it
//   after a full-screen switch, a keyboard move) gets no motion event: once
//   the window stands elsewhere than when the pointer was last seen, the
//   position is the pointer's on the desktop where the video driver can
//   say, so the cursor stays on the pointer and not on the window pixel it
//   had before;
// - whether the pointer is over the window, from the window's enter and
//   leave events: no event tells where a pointer outside the window goes,
//   so without them a pointer that left would read as resting on the
//   window's edge. Outside, the position is the pointer's on the desktop
//   where the video driver can say (X11, Windows, macOS), and otherwise the
//   last one seen in the window.
// Events pushed by a program (SDL_PushEvent) count like the system's.
//
// The keyboard and the mouse read the source once per update, after the
// platform layer's pump. Modifier toggles (Caps Lock, Num Lock) come from
// SDL_GetModState. Moving, showing and hiding the cursor go to SDL. Nothing
// here needs a window or an initialised video subsystem to be safe to call;
// without SDL's events the devices read as idle.
//
// Threads: events are taken on the thread that queues them (SDL's pump, on
// the main thread) and read on the main thread.

#include "input/Input_DeviceSource.h"

#include <cstdint>

union SDL_Event;

namespace Input {

class SDLDeviceSource final : public DeviceSource {
public:
    // The process-wide SDL source.
    static SDLDeviceSource& GetInstance();

    // Watches SDL's events from now on (again after SDL was shut down and
    // started) and takes SDL's own keyboard, button and pointer state as
    // the starting point.
    void Connect() override;

    void ReadKeys(std::uint8_t (&held)[VirtualKey::Count]) override;
    bool IsCapsLockOn() override;
    bool IsNumLockOn() override;

    void GetCursorPosition(WindowHandle window, int& x, int& y) override;
    std::uint32_t ReadMouseButtons() override;
    bool GetClientArea(WindowHandle window, ClientArea& area) override;
    bool IsPointerOverWindow(WindowHandle window) override;
    void SetCursorPosition(WindowHandle window, int x, int y) override;
    // SDL's events are pumped first, so that motion since the last pump
    // counts (SDL answers from what it last heard of the pointer).
    bool ReadDesktopPointer(int& x, int& y) override;
    void WarpDesktopPointer(int x, int y) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;

    // One event into the kept state; events other than keys, mouse buttons,
    // pointer motion and the pointer entering or leaving a window are
    // ignored. The event watch calls it.
    void TakeEvent(const SDL_Event& event);

private:
    // The SDL_NUM_SCANCODES of SDL_scancode.h, kept here so that the header
    // does not pull SDL in.
    static constexpr int ScancodeCount = 512;

    // What one reader (the keyboard, or the mouse) is told of one key or
    // button from one sample to the next.
    struct Latch {
        bool pressed = false;      // went down since the reader's last sample
        bool released = false;     // came up since then
        bool reported = false;     // held, as the last sample told it
        bool heldAtSample = false; // held in fact at the last sample
        bool heldAtOtherPress = false; // held when another key went down since
        // What this sample tells, with the key held now or not: a press
        // seen since the last sample, or a hold another key's press saw,
        // reads held even when already released;
        // a new press of a key told as held that has been up since reads
        // released now and held at the next sample, so that each press goes
        // down once.
        bool Sample(bool held);
    };
    static constexpr int ButtonCount = 5; // left, middle, right, extra 1 and 2

    // Connects when SDL's events run and the source does not watch them
    // yet; marks the watch gone when they have stopped. True when watching.
    bool EnsureWatching();
    // Notes the pointer at window pixel (x, y) of the window of that id.
    void PlacePointer(std::uint32_t windowId, int x, int y);
    // One sample of the five buttons through one reader's latches, as
    // MouseButtonBits.
    std::uint32_t SampleButtons(Latch (&latches)[ButtonCount]);

    // Keys by scancode: held now, and their reader's latch.
    bool heldKeys[ScancodeCount] = {};
    Latch keyLatches[ScancodeCount];
    // Buttons in MouseButtonBits order: held now, and their latches for the
    // keyboard (which files the buttons as keys too) and for the mouse.
    bool heldButtons[ButtonCount] = {};
    Latch buttonKeyLatches[ButtonCount];
    Latch buttonLatches[ButtonCount];
    // The pointer as the last event placed it: window-relative pixels, y
    // down, in the window of that id (0: none known).
    std::uint32_t pointerWindowId = 0;
    int pointerX = 0;
    int pointerY = 0;
    // Where that window stood then.
    int pointerWindowLeft = 0;
    int pointerWindowTop = 0;
    // False from the pointer leaving that window until it is seen over a
    // window again.
    bool pointerOver = false;
    // Where the first press since the mouse's last sample was made. Until
    // that sample tells the press, the cursor reads there rather than where
    // later motion took the pointer: on a slow frame a click followed by a
    // quick move still lands on what was clicked.
    struct PressPlace {
        bool pending = false;
        std::uint32_t windowId = 0;
        int x = 0;
        int y = 0;
    } pressPlace;
    bool watching = false;
};

} // namespace Input
