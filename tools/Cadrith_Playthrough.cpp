// The scripted playthrough: the game's frame loop on a 1/60 s clock and
// the script steps that drive it.

#include "tools/Cadrith_Playthrough.h"

#include "core/Core_Initialize.h"
#include "game/Cadrith_CreateGame.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_KeyCode.h"
#include "input/Input_ScriptedDeviceSource.h"
#include "math/Math_Initialize.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

#include <sstream>
#include <utility>

namespace CadrithPlay {

namespace PlaythroughDetail {

// One run: the game, its scripted devices and the frame loop.
class Run {
public:
    explicit Run(const Options& options) : options(options) {}

    Result Main() {
        Fail("the main script is not written yet");
        return std::move(result);
    }

    Result Path(CadrithPlay::Path) {
        Fail("the path is not written yet");
        return std::move(result);
    }

private:
    void Fail(const std::string& what) {
        if (!result.failure.empty())
            return;
        std::ostringstream out;
        out << "level " << currentLevel << ", frame " << framesInLevel << ": " << what;
        result.failure = out.str();
        result.ok = false;
    }

    const Options& options;
    Result result;
    Input::ScriptedDeviceSource devices;
    std::int32_t currentLevel = -1;
    int framesInLevel = 0;
};

} // namespace PlaythroughDetail

const char* PathName(Path path) {
    switch (path) {
    case Path::MenuOne:
        return "menu one";
    case Path::MenuTwo:
        return "menu two";
    case Path::MenuThree:
        return "menu three";
    case Path::ExitToMain:
        return "exit to main";
    case Path::RestartLevel:
        return "restart level";
    case Path::QuitChord:
        return "Left Alt + F4";
    }
    return "unknown path";
}

Result RunMainScript(const Options& options) {
    return PlaythroughDetail::Run(options).Main();
}

Result RunPath(Path path, const Options& options) {
    return PlaythroughDetail::Run(options).Path(path);
}

} // namespace CadrithPlay
