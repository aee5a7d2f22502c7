#pragma once

// Input::PointerOnTheScreen and KeepPointerThrough: the desktop pointer left
// where the player's hand left it while the game's window switches between
// the window and full screen.
//
// A switch goes in two steps: the window system's full-screen change, then
// the window's placement (its border, size and place; a window manager may
// still move it after). Through the first, SDL moves a pointer that is over
// the window with the window's corner: it keeps the pointer's window pixel,
// against wherever the window stands at that moment, which under a window
// manager is often neither its old place nor its new one. That suits a
// display that switches its mode to the window's size, where the same
// window pixel shows the same thing; where the window only grows over the
// desktop as it is or shrinks back, it takes the pointer away from the
// hand. So, unless the display switched its mode:
// - a pointer that was over the window and that the change moved goes back
//   to its screen pixel at once, before the window takes its new place: a
//   player (or a test) who looks once the window stands finds the pointer
//   where it was;
// - after the placement, a pointer still over the window and still where
//   it was read steps a pixel aside and back. A window that moved or shrank
//   under a still pointer is told nothing of it, and SDL would keep the old
//   window pixel (and take a button release outside a window that shrank
//   for the pointer leaving it); a step is motion, which the window system
//   reports against the window as it now stands. The step ends where it
//   began.
// A pointer outside the window (over another program, on another monitor)
// is never moved, and neither is one the player moved during the switch.
//
// Both read and move the pointer through a device source
// (Input_DeviceSource.h): where it cannot place the pointer on the desktop
// nothing is done. They own nothing. Main thread only, as SDL's video calls
// are.

#include "input/Input_DeviceSource.h"

namespace Input {

// One reading of the pointer before a switch, and what is done with it at
// each step.
class PointerOnTheScreen {
public:
    // Reads where the pointer stands on the desktop and whether it is over
    // window, through source (which must outlive this).
    PointerOnTheScreen(DeviceSource& source, WindowHandle window);

    // After the window system's full-screen change: a pointer that was over
    // the window and stands elsewhere now goes back where it was read.
    void AfterDisplayChange();
    // After the window's placement: a pointer that was over the window, is
    // over it as it now stands and has not moved since it was read steps
    // aside and back.
    void AfterPlacement();

private:
    DeviceSource* source = nullptr;
    WindowHandle window = nullptr;
    bool known = false; // the source places the pointer on the desktop
    bool overWindow = false;
    int x = 0;
    int y = 0;
};

// Runs a switch of window through its two steps, the pointer kept as above.
// changeDisplay() makes the window system's full-screen change and returns
// false where the display switched its mode (the pointer keeps its window
// pixel, as SDL leaves it); placeWindow() places the window after it.
template <typename ChangeDisplay, typename PlaceWindow>
void KeepPointerThrough(DeviceSource& source, WindowHandle window, ChangeDisplay&& changeDisplay,
                        PlaceWindow&& placeWindow) {
    PointerOnTheScreen pointer(source, window);
    const bool keepScreenPixel = changeDisplay();
    if (keepScreenPixel)
        pointer.AfterDisplayChange();
    placeWindow();
    if (keepScreenPixel)
        pointer.AfterPlacement();
}

} // namespace Input
