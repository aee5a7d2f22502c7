#pragma once

// Input::PointerOnTheScreen: the desktop pointer's place, read when it is
// made, to be put back after the game's window switched between the window
// and full screen.
//
// The window system moves the pointer with the window as full screen comes
// or goes (SDL keeps it on the same window pixel); where the window only
// grows over the desktop or shrinks back, that takes the pointer away from
// where the player's hand left it. The renderer's window placement reads
// the pointer before a switch and puts it back after it.
//
// It owns nothing: a plain record of one reading. Where the video driver
// cannot place the pointer on the desktop (HasDesktopPointer), it does
// nothing. Main thread only, as SDL's video calls are.

namespace Input {

class PointerOnTheScreen {
public:
    // Reads the pointer's screen pixel, where the video driver knows it.
    PointerOnTheScreen();
    // Moves the pointer back to where it was then, by way of the pixel
    // beside it. A window that moves or changes size under a still pointer
    // is told nothing of the pointer: SDL keeps its old window pixel, so
    // the game would draw its cursor away from the pointer and SDL would
    // take the next button release (outside a window that shrank) for the
    // pointer leaving it, and show the system's cursor over the window. A
    // step aside and back is motion, which the window system reports
    // against the window as it now stands.
    void PutBack() const;

private:
    bool known = false;
    int x = 0;
    int y = 0;
};

} // namespace Input
