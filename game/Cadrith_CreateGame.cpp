// The game's creation function, which the main routine calls once Core
// runs.

#include "game/Cadrith_CreateGame.h"

#include "pal/PAL_Main.h"
#include "pal/PAL_MessageBox.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace CreateGameDetail {

// Why there is no window, and the two ways to one. Shown through the message
// box hook, which without a display writes it to standard error.
std::string NoDisplayText() {
    const char* display = std::getenv("DISPLAY");
    std::string text = "No display could be opened, so the game has nowhere to show its window (";
    text += display != nullptr && *display != '\0'
                ? "the X server DISPLAY=" + std::string(display) + " does not answer"
                : std::string("DISPLAY is not set");
    text += ").\n"
            "Start it from a desktop session, or without one on a virtual X server:\n"
            "    xvfb-run -a -s \"-screen 0 800x600x24\" scripts/play";
    return text;
}

} // namespace CreateGameDetail

Core::Ref<Engine::Application> CreateGame(int, char**) {
    // Video runs from the check until the game holds it, so SDL looks for a
    // display once.
    const bool video = PAL::Platform::Start(SDL_INIT_VIDEO);
    Core::Ref<Engine::Application> game;
    if (video && PAL::Platform::HasDisplay()) {
        game = NewCadrithGame();
    } else {
        // Without a display SDL would run the game on its offscreen driver,
        // where no one sees it and nothing ends it.
        PAL::ShowMessageBox("Cadrith", CreateGameDetail::NoDisplayText().c_str(),
                            PAL::IconError, PAL::ButtonsOK);
        PAL::SetExitCode(1);
    }
    if (video)
        PAL::Platform::Stop(SDL_INIT_VIDEO);
    return game;
}
