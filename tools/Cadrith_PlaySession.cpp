// The headless game session: the scopes, the scripted devices, the
// recording message-box hook and the game on a 1/60 s frame clock.

#include "tools/Cadrith_PlaySession.h"

#include "core/Core_Initialize.h"
#include "game/Cadrith_CreateGame.h"
#include "input/Input_DeviceSource.h"
#include "math/Math_Initialize.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace CadrithPlay {

namespace PlaySessionDetail {

// One list for the whole process, because the hook is a plain function with no session to write
// to. Start clears it and Stop does not, so the boxes can still be read after a session ends.
std::vector<std::string>& MessageBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

// Stands in for the real box: it logs and stores the text, then returns at once so that a headless
// run never waits for a click. Button -1 is SDL's answer for a box closed without a choice, and 0
// reports success.
int RecordMessageBox(const SDL_MessageBoxData* data, int* buttonId) {
    std::string text = std::string(data->title != nullptr ? data->title : "") + ": " +
                       (data->message != nullptr ? data->message : "");
    std::fprintf(stderr, "[message box] %s\n", text.c_str());
    MessageBoxes().push_back(std::move(text));
    *buttonId = -1;
    return 0;
}

} // namespace PlaySessionDetail

// Defined here, like the destructor, because the header only forward-declares the scopes that the
// unique_ptr members must be able to delete.
Session::Session() = default;

Session::~Session() {
    Stop();
}

const std::vector<std::string>& Session::GetMessageBoxes() {
    return PlaySessionDetail::MessageBoxes();
}

std::string Session::Start(MyGame::RendererFactory renderer) {
    PAL::ShareHeapArenas();
    core = std::make_unique<Core::Scope>();
    math = std::make_unique<Math::Scope>();
    eventsStarted = PAL::Platform::Start(SDL_INIT_EVENTS);
    if (!eventsStarted)
        return "SDL's event pump did not start";
    PlaySessionDetail::MessageBoxes().clear();
    // The earlier hook and device source are saved as they are replaced, and each flag is set only
    // afterwards, so Stop restores just what a partly completed Start changed.
    previousHook = PAL::SetMessageBoxHook(&PlaySessionDetail::RecordMessageBox);
    hookInstalled = true;
    previousSource = &Input::GetDeviceSource();
    Input::SetDeviceSource(&devices);
    sourceInstalled = true;
    devices.clientArea = {0, 0, ScreenWidth, ScreenHeight};

    const Core::Ref<MyGame> made = NewCadrithGame(renderer);
    if (!made)
        return "the game was not made";
    game.Attach(made.Get()).LockFrameRate(false);
    return {};
}

bool Session::PumpMessages() {
    return ::PumpMessages();
}

void Session::Step() {
    game.LoopFrame();
}

bool Session::Frame() {
    // Once the quit message arrives, no further step runs. Callers with work to do between the
    // messages and the step call the two halves themselves.
    if (!PumpMessages())
        return false;
    Step();
    return true;
}

void Session::Stop() {
    // The game goes first, while the scripted devices, the recording hook and the scopes are still
    // in place; the rest is then undone. The cleared flags let the destructor call this again
    // after an explicit Stop without restoring anything twice.
    game.Exit();
    if (sourceInstalled) {
        Input::SetDeviceSource(previousSource);
        sourceInstalled = false;
    }
    if (hookInstalled) {
        PAL::SetMessageBoxHook(previousHook);
        hookInstalled = false;
    }
    if (eventsStarted) {
        // A quit message nobody took (the loop ended otherwise) would end
        // the next session's first frame.
        SDL_FlushEvent(SDL_QUIT);
        PAL::Platform::Stop(SDL_INIT_EVENTS);
        eventsStarted = false;
    }
    // Released in the reverse of the order in which Start made them.
    math.reset();
    core.reset();
}

} // namespace CadrithPlay
