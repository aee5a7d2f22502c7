#include "renderer/Renderer_WindowPlacement.h"

#include "input/Input_PointerOnTheScreen.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_AdapterInformation.h"

namespace Renderer {

bool WindowPlacement::Switch(PAL::Window* window, Adapter& adapter, RendererSettings& settings,
                             bool pictureScalable, void (*finishDrawing)()) {
    // SDL keeps the pointer on the same window pixel as the window enters
    // or leaves full screen. That suits a display switching to the window's
    // own size; where the window only grows over the desktop as it is, or
    // shrinks back from it, the pointer would jump away from where the
    // player's hand left it (onto another button, or out of the window), so
    // it goes back to its screen pixel.
    const bool leavingASwitchedMode = settings.fullScreen && !adapter.IsFullScreenOnDesktop();
    const Input::PointerOnTheScreen pointer;
    const bool changed = SwitchWindow(window, adapter, settings, pictureScalable, finishDrawing);
    const bool enteredASwitchedMode = settings.fullScreen && !adapter.IsFullScreenOnDesktop();
    if (!leavingASwitchedMode && !enteredASwitchedMode)
        pointer.PutBack();
    return changed;
}

bool WindowPlacement::SwitchWindow(PAL::Window* window, Adapter& adapter,
                                   RendererSettings& settings, bool pictureScalable,
                                   void (*finishDrawing)()) {
    if (!settings.fullScreen) {
        adapter.SetWantedMode(
            {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        if (window == nullptr || !adapter.TestWantedMode() ||
            (!pictureScalable && !adapter.HasWantedSize()))
            return false;
        finishDrawing();
        int x = 0, y = 0;
        window->GetPosition(x, y);
        // A display switching its mode does so out of sight; the desktop
        // kind of full screen needs the window shown (Adapter::SetFullScreen).
        if (adapter.HasWantedSize())
            window->SetVisible(false);
        // A driver that cannot scale the picture takes no full screen of
        // another size than the picture's.
        adapter.SetFullScreen(true, window, pictureScalable);
        if (!adapter.IsFullScreenActive()) {
            // Nothing switched: the window stays as it stood, and so does
            // the full-screen flag.
            Restore(*window, settings.width, settings.height, x, y);
            return false;
        }
        savedWindowX = x;
        savedWindowY = y;
        window->SetBorder(false);
        if (!adapter.IsFullScreenOnDesktop()) {
            window->SetPosition(0, 0);
            window->SetClientSize(settings.width, settings.height);
        }
        window->SetVisible(true);
        window->SetTopMost(true);
        settings.fullScreen = true;
    } else {
        finishDrawing();
        adapter.SetFullScreen(false, window);
        if (window != nullptr)
            Restore(*window, settings.width, settings.height, savedWindowX, savedWindowY);
        settings.fullScreen = false;
    }
    return true;
}

void WindowPlacement::Restore(PAL::Window& window, std::int32_t width, std::int32_t height,
                              std::int32_t x, std::int32_t y) {
    window.SetBorder(true);
    window.SetClientSize(width, height);
    window.SetPosition(x, y);
    window.SetVisible(true);
    window.SetTopMost(false);
}

} // namespace Renderer
