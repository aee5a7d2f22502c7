#include "renderer/Renderer_WindowPlacement.h"

#include "pal/PAL_Window.h"
#include "renderer/Renderer_AdapterInformation.h"

namespace Renderer {

bool WindowPlacement::Switch(PAL::Window* window, Adapter& adapter, RendererSettings& settings,
                             bool pictureScalable, void (*finishDrawing)()) {
    const bool entering = !settings.fullScreen;
    if (entering) {
        adapter.SetWantedMode(
            {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        // A driver that cannot scale the picture takes no full screen of
        // another size than the picture's.
        if (window == nullptr || !adapter.TestWantedMode() ||
            (!pictureScalable && !adapter.HasWantedSize()))
            return false;
    }
    const bool leavingASwitchedMode = !entering && !adapter.IsFullScreenOnDesktop();
    int x = 0, y = 0; // where the window stood before full screen
    bool changed = true;
    const std::function<bool()> changeDisplay = [&] {
        finishDrawing();
        if (!entering) {
            adapter.SetFullScreen(false, window);
            return !leavingASwitchedMode;
        }
        window->GetPosition(x, y);
        // A display switching its mode does so out of sight; the desktop
        // kind of full screen needs the window shown (Adapter::SetFullScreen).
        if (adapter.HasWantedSize())
            window->SetVisible(false);
        adapter.SetFullScreen(true, window, pictureScalable);
        return !adapter.IsFullScreenActive() || adapter.IsFullScreenOnDesktop();
    };
    const std::function<void()> placeWindow = [&] {
        if (!entering) {
            if (window != nullptr)
                Restore(*window, settings.width, settings.height, savedWindowX, savedWindowY);
            settings.fullScreen = false;
            return;
        }
        if (!adapter.IsFullScreenActive()) {
            // Nothing switched: the window stays as it stood, and so does
            // the full-screen flag.
            Restore(*window, settings.width, settings.height, x, y);
            changed = false;
            return;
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
    };
    if (window != nullptr && runSteps) {
        runSteps(*window, changeDisplay, placeWindow);
    } else {
        changeDisplay();
        placeWindow();
    }
    return changed;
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
