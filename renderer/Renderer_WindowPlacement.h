#pragma once

// Renderer::WindowPlacement: where the renderer's window stands on the
// desktop, and its switch between the window and full screen.
//
// Entering full screen asks the display adapter (Renderer_AdapterInformation.h)
// for the mode the picture wants: a display that takes the picture's own
// size switches to it, out of sight; otherwise the window covers the desktop
// as it is, and the renderer shows the picture scaled. The window loses its
// border and stays on top while full screen lasts. Leaving puts the window
// back, bordered and at the picture's size, where it stood before. Through
// either way the desktop pointer stays where the player's hand left it, and
// one outside the window is never moved (Input_PointerOnTheScreen.h, through
// the process-wide device source), except across a real mode switch, where
// keeping it on the same window pixel is what keeps it on the same thing.
//
// The OpenGL renderer owns one and calls it from its full-screen switch; the
// placement keeps only the window's place from before full screen. The
// window and the adapter are the renderer's. Main thread only.

#include "renderer/Renderer_RendererSettings.h"

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

class Adapter;

class WindowPlacement {
public:
    // Enters full screen when settings.fullScreen is off, leaves it when
    // on, and sets the flag to what the display took. finishDrawing runs
    // before the window changes (the frame under way is finished first).
    // True when the window changed; false when nothing switched and the
    // window stands as it stood (no window, no mode for the picture, a
    // display that would not take it).
    bool Switch(PAL::Window* window, Adapter& adapter, RendererSettings& settings,
                bool pictureScalable, void (*finishDrawing)());

    // Bordered, not top-most, with a client area of width x height, at
    // (x, y).
    static void Restore(PAL::Window& window, std::int32_t width, std::int32_t height,
                        std::int32_t x, std::int32_t y);

private:
    // Where the window stood before full screen.
    std::int32_t savedWindowX = 0;
    std::int32_t savedWindowY = 0;
};

} // namespace Renderer
