#pragma once

// CadrithPlay::Session: the real game, made and driven headless, as the
// playthrough and the game's benchmarks run it. Start makes MyGame over a
// new MyLevelFactory (the generated tree beside the executable) on the
// caller's renderer; Frame is one pass of the main routine's own loop
// (messages, BeginFrame, Update, EndFrame) on the game session's frame
// clock (Orvane::GameSession: exactly 1/60 s a frame), with the frame lock
// off.
//
// For the session, Core, the math layer and SDL's event subsystem are
// started (counted, so a caller's own scopes are fine), the device source
// is a scripted one (nothing held unless the caller holds it), and the
// message-box hook records every box the game shows and answers it at once;
// Stop (or the destructor) tears the game down as the main routine does
// (OnExit, then the release) and puts back what was replaced.
//
// Main thread only; one session at a time (the game is the process's
// single application). The caller keeps the display adapter.

#include "framework/Orvane_GameSession.h"
#include "game/Cadrith_MyGame.h"
#include "input/Input_ScriptedDeviceSource.h"
#include "pal/PAL_MessageBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Core {
class Scope;
}
namespace Math {
class Scope;
}

namespace CadrithPlay {

class Session {
public:
    // The client area the scripted mouse reports: the start-up record's
    // size, which the offscreen display keeps.
    static constexpr int ScreenWidth = 800;
    static constexpr int ScreenHeight = 600;
    static constexpr double FrameMilliseconds = Orvane::GameSession<MyGame>::FrameMilliseconds;

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Everything above, then the game made. Empty when the game is ready
    // (its first frame builds the starting level), otherwise what failed;
    // a failed start leaves nothing to stop but Stop is still safe.
    std::string Start(MyGame::RendererFactory renderer);
    // The loop's messages; false once the quit message ended the loop.
    bool PumpMessages();
    // The clock one frame on, then BeginFrame, Update and EndFrame.
    void Step();
    // PumpMessages, then Step when the loop goes on.
    bool Frame();
    // The game torn down and released, what the session replaced put back.
    void Stop();

    MyGame* GetGame() const { return game.Get(); }
    Input::ScriptedDeviceSource& GetDevices() { return devices; }
    // The message boxes the game showed ("title: message"), oldest first.
    static const std::vector<std::string>& GetMessageBoxes();

private:
    Input::ScriptedDeviceSource devices;
    Orvane::GameSession<MyGame> game;
    std::unique_ptr<Core::Scope> core;
    std::unique_ptr<Math::Scope> math;
    bool eventsStarted = false;
    bool hookInstalled = false;
    PAL::MessageBoxHook previousHook = nullptr;
    bool sourceInstalled = false;
    Input::DeviceSource* previousSource = nullptr;
};

} // namespace CadrithPlay
