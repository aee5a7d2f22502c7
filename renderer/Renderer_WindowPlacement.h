#pragma once

// Renderer::WindowPlacement: where the renderer's window stands on the
// desktop, and its switch between the window and full screen.
//
// Entering full screen asks the display adapter (Renderer_AdapterInformation.h)
// for the mode the picture wants: a display that takes the picture's own
// size switches to it, out of sight; otherwise the window covers the desktop
// as it is, and the renderer shows the picture scaled. The window loses its
// border and stays on top while full screen lasts. Leaving puts the window
// back, bordered and at the picture's size, where it stood before.
//
// A switch goes in two steps: the window system's full-screen change, then
// the window's placement. Whoever keeps something of the desktop through
// a switch runs the steps with its own work between them (a StepRunner):
// the rendering application keeps the desktop pointer where the player's
// hand left it (Engine_RenderingApplication.h). The placement knows nothing
// of what is kept.
//
// The OpenGL renderer owns one and calls it from its full-screen switch; the
// placement keeps the window's place from before full screen and the
// runner. The window and the adapter are the renderer's. Main thread only.

#include "renderer/Renderer_RendererSettings.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace PAL {
class Window;
}

namespace Renderer {

class Adapter;

class WindowPlacement {
public:
    // Runs a switch of window in order: changeDisplay(), the window
    // system's full-screen change, then placeWindow(), the window's border,
    // size and place. changeDisplay returns false where the display
    // switched its mode, so that a window pixel shows what it showed before
    // (SDL keeps a pointer over the window on its window pixel); true where
    // the window only grew over the desktop as it is, or shrank back from
    // it, so that a screen pixel shows what it showed. Called only for a
    // window.
    using StepRunner =
        std::function<void(PAL::Window& window, const std::function<bool()>& changeDisplay,
                           const std::function<void()>& placeWindow)>;

    // The runner of every switch from now on; an empty one (the start)
    // runs the steps one after the other.
    void SetStepRunner(StepRunner runner) { runSteps = std::move(runner); }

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
    StepRunner runSteps;
};

} // namespace Renderer
