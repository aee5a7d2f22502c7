#pragma once

// Orvane::GameSession: a game driven headless on a clock that moves exactly
// 1/60 s a frame, as the tests, the tools and the fuzz targets run a game.
//
// The session holds the game (counted) and is its frame clock: frame n of
// the session reads n x 1000/60 ms, so the difference of two successive
// readings, in seconds and single precision, is 1/60 exactly, and every
// update after the first level's start runs with dt = 1/60 s. The count
// goes on across the games one session makes (a test that drops its game
// and makes another keeps one clock); Exit starts it again from 0.
//
//     Orvane::GameSession<MyGame> session;
//     session.Make(new MyLevelFactory(), settings, 0, &MakeRecordingRenderer);
//     session.Frame();  // the first level built and started
//     session.Frame();  // the zero-length step after it
//     session.Frame();  // the first update, dt = 1/60 s
//
// Frame is one game update; LoopFrame is one pass of the main routine's
// loop (BeginFrame, Update, EndFrame), for which the caller turns the frame
// lock off: the session's clock stands still inside a frame.
//
// Main thread only. The session neither moves nor copies: the game's clock
// reads it.

#include "core/Core_Ref.h"
#include "engine/Engine_ApplicationSettings.h"
#include "framework/Orvane_Game.h"

#include <cstdint>

namespace Orvane {

class LevelFactory;

template <typename G = Game>
class GameSession {
public:
    static constexpr double FrameMilliseconds = 1000.0 / 60.0;
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    GameSession() = default;
    ~GameSession() { Reset(); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // A new G over factory (counted by the game), then Attach.
    G& Make(LevelFactory* factory, const Engine::ApplicationSettings& settings,
            std::uint32_t startingLevel, Engine::RenderingApplication::RendererFactory renderer) {
        return Attach(new G(factory, settings, startingLevel, renderer));
    }

    // Holds made (counted) and puts it on the session's clock; no frame
    // runs. A game held before is released once made is held, as a
    // reassigned reference does.
    G& Attach(G* made) {
        game = made;
        game->SetFrameClock([this] { return Now(); });
        return *game;
    }

    // The clock one frame on, then one game update.
    void Frame() {
        ++frames;
        game->Update();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // The clock one frame on, then the main loop's pass.
    void LoopFrame() {
        ++frames;
        game->BeginFrame();
        game->Update();
        game->EndFrame();
    }

    // The game torn down as the main routine ends it (OnExit, then the
    // release); the clock from 0 again.
    void Exit() {
        if (game)
            game->OnExit();
        game.Reset();
        frames = 0;
    }

    // The game released without OnExit (its destructor tears down the rest).
    void Reset() { game.Reset(); }

    // The session's reading, in milliseconds.
    double Now() const { return static_cast<double>(frames) * FrameMilliseconds; }
    std::int64_t GetFrameCount() const { return frames; }

    G* Get() const { return game.Get(); }
    G* operator->() const { return game.Get(); }
    G& operator*() const { return *game; }
    explicit operator bool() const { return static_cast<bool>(game); }

private:
    Core::Ref<G> game;
    std::int64_t frames = 0;
};

} // namespace Orvane
