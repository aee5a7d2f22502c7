#pragma once

// Orvane::GameSession: a game driven headless on a clock of its own, as the
// tests, the tools and the fuzz targets run a game.
//
// The session holds the game (counted) and is its frame clock. By default
// the clock moves exactly 1/60 s a frame: frame n of the session reads
// n x 1000/60 ms, and every frame after the first level's start and the
// zero-length step after it runs exactly one game update of 1/60 s. The
// count goes on across the games one session makes (a test that drops its
// game and makes another keeps one clock); Exit starts it again from 0.
//
//     Orvane::GameSession<MyGame> session;
//     session.Make(new MyLevelFactory(), settings, 0, &MakeRecordingRenderer);
//     session.Frame();  // the first level built and started
//     session.Frame();  // the zero-length step after it
//     session.Frame();  // the first update, dt = 1/60 s
//
// A machine that does not draw 60 frames a second is played by other frame
// lengths, faster than real time: every frame the same length
// (SetFrameLength: a 50 Hz screen is 20 ms), lengths drawn from a range by
// a seed (SetJitteredFrameLengths: a loaded machine), or one frame of a
// stall (Stall: a level's files loading, a window dragged). The game runs
// as many updates in a frame as its length holds.
//
// Frame is one frame of the game's frame step; LoopFrame is one pass of the
// main routine's loop (BeginFrame, Update, EndFrame), for which the caller
// turns the frame lock off: the session's clock stands still inside a
// frame.
//
// Main thread only. The session neither moves nor copies: the game's clock
// reads it.

#include "core/Core_Ref.h"
#include "engine/Engine_ApplicationSettings.h"
#include "framework/Orvane_Game.h"

#include <cstdint>
#include <random>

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

    // The clock one frame on, then the game's frame step.
    void Frame() {
        Advance();
        game->Update();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // The clock one frame on, then the main loop's pass.
    void LoopFrame() {
        Advance();
        game->BeginFrame();
        game->Update();
        game->EndFrame();
    }

    // --- Frame lengths, from the next frame on.
    // Every frame exactly 1/60 s (the default).
    void UseSixtiethFrames() {
        origin = Now();
        originFrame = frames;
        lengths = Lengths::Sixtieth;
    }
    // Every frame milliseconds long (more than 0).
    void SetFrameLength(double milliseconds) {
        if (!(milliseconds > 0.0))
            return;
        fixedLength = milliseconds;
        lengths = Lengths::Fixed;
    }
    // Each frame a length drawn evenly from [low, high] milliseconds, the
    // draws the same for the same seed.
    void SetJitteredFrameLengths(double low, double high, std::uint32_t seed) {
        if (!(low > 0.0) || !(high >= low))
            return;
        jitterLow = low;
        jitterHigh = high;
        jitter.seed(seed);
        lengths = Lengths::Jittered;
    }
    // The next frame alone lasts milliseconds; the lengths go on after it.
    void Stall(double milliseconds) { stall = milliseconds > 0.0 ? milliseconds : 0.0; }
    // The length the last frame moved the clock by, in milliseconds.
    double GetLastFrameLength() const { return lastLength; }

    // The game torn down as the main routine ends it (OnExit, then the
    // release); the clock from 0 again, at 1/60 s a frame.
    void Exit() {
        if (game)
            game->OnExit();
        game.Reset();
        frames = 0;
        now = 0.0;
        stall = 0.0;
        UseSixtiethFrames();
    }

    // The game released without OnExit (its destructor tears down the rest).
    void Reset() { game.Reset(); }

    // The session's reading, in milliseconds.
    double Now() const { return now; }
    std::int64_t GetFrameCount() const { return frames; }

    G* Get() const { return game.Get(); }
    G* operator->() const { return game.Get(); }
    G& operator*() const { return *game; }
    explicit operator bool() const { return static_cast<bool>(game); }

private:
    enum class Lengths { Sixtieth, Fixed, Jittered };

    // One frame on. At 1/60 s the reading is counted from the frames, not
    // summed, so that it stays n x 1000/60 exactly.
    void Advance() {
        const double before = now;
        ++frames;
        if (stall > 0.0) {
            now += stall;
            stall = 0.0;
            // The sixtieths go on from the stall's end.
            origin = now;
            originFrame = frames;
        } else if (lengths == Lengths::Fixed) {
            now += fixedLength;
        } else if (lengths == Lengths::Jittered) {
            // 32 bits of the engine, the same on every library.
            const double unit = static_cast<double>(jitter()) / 4294967296.0;
            now += jitterLow + (jitterHigh - jitterLow) * unit;
        } else {
            now = origin + static_cast<double>(frames - originFrame) * FrameMilliseconds;
        }
        lastLength = now - before;
    }

    Core::Ref<G> game;
    std::int64_t frames = 0;
    double now = 0.0;
    Lengths lengths = Lengths::Sixtieth;
    // The sixtieths count from here.
    double origin = 0.0;
    std::int64_t originFrame = 0;
    double fixedLength = FrameMilliseconds;
    double jitterLow = FrameMilliseconds;
    double jitterHigh = FrameMilliseconds;
    std::mt19937 jitter;
    double stall = 0.0;
    double lastLength = 0.0;
};

} // namespace Orvane
