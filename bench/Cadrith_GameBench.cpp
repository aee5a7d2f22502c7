// The real game (MyGame on MyLevelFactory, the generated tree beside the
// executable), driven headless by the playthrough's session: the frame
// loop of the main routine on a clock of exactly 1/60 s a frame, the frame
// lock off, nothing held on the scripted keyboard.
//
// LevelBuild/<index>: the game's level switch step into that level (the
// splash torn down, the level made by the factory, its OnStart), timed
// alone from the game's step observer; each build starts from the splash,
// and the switch back is not timed. frame_ms is the whole frame the switch
// ran in (messages, BeginFrame, the update, the render, EndFrame);
// first_ms the first build of that level in the process.
//
// Level3/...: frames of "level3" (index 8) with the character standing
// still, after 120 frames of settling, one frame per iteration:
// - Counting: the processor's cost of the game's frame on a renderer that
//   draws nothing (update, scene graph, render queue, HUD); draws,
//   vertices and quads (vertices / 6: every quad is two triangles) per
//   frame; share_pct the game thread's processor time per frame as a share
//   of a 16.67 ms frame.
// - OpenGL: the engine's OpenGL renderer on Mesa's llvmpipe through SDL's
//   offscreen driver, each frame finished (glFinish) so the rasteriser's
//   work counts.
// - SDLRenderer/0: SDL2's own 2D renderer drawing as many 32 x 32 quads as
//   level3 sends per frame (counted on the counting renderer);
//   SDLRenderer/1: as many as have an area (quads_with_area: a tile map
//   sends whole 16 x 16 chunks, empty cells as six vertices on one point).
// fps and work_ms (the processor time of the whole process per frame,
// rasteriser threads included) as the drawable benchmark reports them.
// switches counts level switches while measuring: 0 for a steady frame.
//
// Run (three repetitions, medians):
//   cd build/bench/benchgame
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ./bench_cadrith
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "support/TestDisplay.h"

#include "Bench_SDLRendererFrames.h"

#include "framework/Orvane_Game.h"
#include "game/Cadrith_MyGame.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_RendererBase.h"
#include "renderer/Renderer_Surface.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "tools/Cadrith_PlaySession.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace CadrithGameBench {

using BenchClock = std::chrono::steady_clock;

constexpr int SettleFrames = 120;
constexpr double FrameBudgetMs = 1000.0 / 60.0;

// A renderer that draws nothing and counts its draws and the vertices they
// would send, as the tests' counting renderer does, with a texture registry
// of fake textures the size of their image files (as the recording
// renderer's), so the game's sprites and tile maps load and draw. It records
// nothing, so the game's own work is what a frame costs.
class CountingRenderer : public Renderer::RendererBase {
public:
    static Core::Ref<CountingRenderer> Create(const Renderer::RendererSettings& settings) {
        Core::Ref<CountingRenderer> renderer(new CountingRenderer(settings));
        Renderer::SetCurrentRenderer(renderer.Get());
        return renderer;
    }
    ~CountingRenderer() override {
        StopBeingCurrent();
        textures.reset();
    }
    CountingRenderer(const CountingRenderer&) = delete;
    CountingRenderer& operator=(const CountingRenderer&) = delete;

    std::uint64_t draws = 0;
    std::uint64_t vertices = 0;
    // With countAreas set: the triangles of non-zero area (an empty tile
    // map cell is sent as six vertices on one point). Off while timing.
    bool countAreas = false;
    std::uint64_t trianglesWithArea = 0;

    void ResetCounts() { draws = vertices = trianglesWithArea = 0; }

protected:
    void SendDraw(Renderer::Operation, Renderer::PrimitiveKind kind, std::int32_t first,
                  std::int32_t count, const void* indices, bool indices16) override {
        ++draws;
        vertices += static_cast<std::uint64_t>(count);
        if (countAreas)
            CountAreas(kind, first, count, indices, indices16);
    }

private:
    void CountAreas(Renderer::PrimitiveKind kind, std::int32_t first, std::int32_t count,
                    const void* indices, bool indices16) {
        const float* positions = GetVertexArray();
        if (kind != Renderer::PrimitiveTriangles || positions == nullptr) {
            trianglesWithArea += static_cast<std::uint64_t>(count / 3);
            return;
        }
        const auto vertexAt = [&](std::int32_t i) -> const float* {
            std::size_t index = static_cast<std::size_t>(first + i);
            if (indices != nullptr)
                index = indices16 ? static_cast<const std::uint16_t*>(indices)[index]
                                  : static_cast<const std::uint32_t*>(indices)[index];
            return positions + 3 * index;
        };
        for (std::int32_t t = 0; t + 2 < count; t += 3) {
            const float* a = vertexAt(t);
            const float* b = vertexAt(t + 1);
            const float* c = vertexAt(t + 2);
            if ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) != 0.0f)
                ++trianglesWithArea;
        }
    }

    explicit CountingRenderer(const Renderer::RendererSettings& settings) : RendererBase(settings) {
        KeepTextureUnitCount(8);
        textures = std::make_unique<Renderer::TextureRegistry>(
            [](const Core::String& fileName, bool mipmaps) -> Core::Ref<Renderer::ITexture> {
                std::int32_t width = 0;
                std::int32_t height = 0;
                Renderer::PeekSurfaceSize(fileName, width, height);
                return Renderer::FakeTexture::Create(width, height, fileName, mipmaps);
            });
    }

    std::unique_ptr<Renderer::TextureRegistry> textures;
};

// The counting renderer the game made last (the game holds it).
CountingRenderer* counting = nullptr;

Core::Ref<Renderer::IRenderer> MakeCountingRenderer(const Renderer::RendererSettings& settings) {
    Core::Ref<CountingRenderer> renderer = CountingRenderer::Create(settings);
    counting = renderer.Get();
    return renderer;
}

// The processor time of the calling thread (the game's), in seconds.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// What the step observer saw: the level switch step's start and its
// duration, and how many switches ran.
struct SwitchWatch {
    Orvane::Game* game = nullptr;
    BenchClock::time_point begun{};
    bool inSwitch = false;
    double seconds = 0.0;
    int switches = 0;
};

void ObserveStep(Orvane::Game::UpdateStep step, void* data) {
    auto* watch = static_cast<SwitchWatch*>(data);
    if (watch->inSwitch) {
        watch->seconds = std::chrono::duration<double>(BenchClock::now() - watch->begun).count();
        watch->inSwitch = false;
    }
    if (step == Orvane::Game::UpdateStep::LevelSwitch && watch->game->IsLevelSwitchPending()) {
        ++watch->switches;
        watch->inSwitch = true;
        watch->begun = BenchClock::now();
    }
}

// The session started and its first frame run (the splash built); false
// with the benchmark's error set otherwise.
bool StartGame(benchmark::State& state, CadrithPlay::Session& session,
               MyGame::RendererFactory renderer, SwitchWatch& watch) {
    OrvaneTest::KeepDisplayAdapter();
    const std::string failure = session.Start(renderer);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return false;
    }
    watch.game = session.GetGame();
    session.GetGame()->SetStepObserver(&ObserveStep, &watch);
    if (!session.Frame() || session.GetGame()->GetCurrentLevel() == nullptr) {
        state.SkipWithError("the splash was not built");
        return false;
    }
    return true;
}

bool Healthy(benchmark::State& state, CadrithPlay::Session& session) {
    if (!CadrithPlay::Session::GetMessageBoxes().empty()) {
        state.SkipWithError(CadrithPlay::Session::GetMessageBoxes().front().c_str());
        return false;
    }
    if (session.GetGame()->GetCurrentLevel() == nullptr) {
        state.SkipWithError("no level");
        return false;
    }
    return true;
}

// Asks for the level and runs frames until the one that switches to it (a
// frame right after a switch runs no update: its step is 0). frameSeconds:
// the wall-clock time of that frame.
bool SwitchTo(benchmark::State& state, CadrithPlay::Session& session, SwitchWatch& watch,
              std::int32_t index, double* frameSeconds = nullptr) {
    session.GetGame()->GoToLevel(index);
    const int switches = watch.switches;
    for (int i = 0; i < 3 && watch.switches == switches; ++i) {
        const auto begun = BenchClock::now();
        if (!session.Frame()) {
            state.SkipWithError("the frame loop ended");
            return false;
        }
        if (frameSeconds != nullptr)
            *frameSeconds = std::chrono::duration<double>(BenchClock::now() - begun).count();
    }
    if (session.GetGame()->GetCurrentLevelIndex() != index || watch.switches == switches) {
        state.SkipWithError(("level " + std::to_string(index) + " did not arrive").c_str());
        return false;
    }
    return Healthy(state, session);
}

// --- The build of each level.

void LevelBuild(benchmark::State& state) {
    const auto index = static_cast<std::int32_t>(state.range(0));
    CadrithPlay::Session session;
    SwitchWatch watch;
    if (!StartGame(state, session, &MakeCountingRenderer, watch))
        return;
    double firstMs = -1.0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        double frame = 0.0;
        if (!SwitchTo(state, session, watch, index, &frame))
            return;
        state.SetIterationTime(watch.seconds);
        frameSeconds += frame;
        if (firstMs < 0.0)
            firstMs = 1000.0 * watch.seconds;
        if (!SwitchTo(state, session, watch, LevelIndex::Splash))
            return;
    }
    state.counters["frame_ms"] = 1000.0 * frameSeconds / static_cast<double>(state.iterations());
    state.counters["first_ms"] = firstMs;
}

BENCHMARK(LevelBuild)
    ->Name("LevelBuild")
    ->DenseRange(0, 9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Steady frames of level3.

constexpr std::int32_t MeasuredLevel = LevelIndex::Level3;

// The session in level3, settled; false with the error set otherwise.
bool StartLevel3(benchmark::State& state, CadrithPlay::Session& session,
                 MyGame::RendererFactory renderer, SwitchWatch& watch) {
    if (!StartGame(state, session, renderer, watch) ||
        !SwitchTo(state, session, watch, MeasuredLevel))
        return false;
    for (int i = 0; i < SettleFrames; ++i)
        if (!session.Frame()) {
            state.SkipWithError("the frame loop ended");
            return false;
        }
    watch.switches = 0;
    return Healthy(state, session);
}

// The quads level3 sends per frame, and those of them with an area,
// counted once per process on the counting renderer after the same
// settling; zeros when the level did not run.
struct QuadCounts {
    int sent = 0;
    int withArea = 0;
};

QuadCounts Level3Quads() {
    static QuadCounts counts;
    static bool counted = false;
    if (counted)
        return counts;
    counted = true;
    CadrithPlay::Session session;
    OrvaneTest::KeepDisplayAdapter();
    if (!session.Start(&MakeCountingRenderer).empty())
        return counts;
    session.Frame();
    session.GetGame()->GoToLevel(MeasuredLevel);
    for (int i = 0; i < 2 + SettleFrames; ++i)
        session.Frame();
    if (session.GetGame()->GetCurrentLevelIndex() != MeasuredLevel)
        return counts;
    counting->ResetCounts();
    counting->countAreas = true;
    constexpr int Frames = 60;
    for (int i = 0; i < Frames; ++i)
        session.Frame();
    counts.sent = static_cast<int>(counting->vertices / 6 / Frames);
    counts.withArea = static_cast<int>(counting->trianglesWithArea / 2 / Frames);
    return counts;
}

void Level3OpenGL(benchmark::State& state) {
    CadrithPlay::Session session;
    SwitchWatch watch;
    if (!StartLevel3(state, session, &Orvane::Game::CreateOpenGLRenderer, watch))
        return;
    glFinish();
    const double start = OrvaneBench::ProcessSeconds();
    for (auto _ : state) {
        session.Frame();
        glFinish();
    }
    OrvaneBench::CountFrames(state, start);
    if (!Healthy(state, session))
        return;
    state.counters["switches"] = watch.switches;
}

void Level3Counting(benchmark::State& state) {
    // Counted first: one session at a time.
    const QuadCounts counts = Level3Quads();
    CadrithPlay::Session session;
    SwitchWatch watch;
    if (!StartLevel3(state, session, &MakeCountingRenderer, watch))
        return;
    CountingRenderer* renderer = counting;
    renderer->ResetCounts();
    const double start = ThreadSeconds();
    for (auto _ : state)
        session.Frame();
    const double frameMs =
        1000.0 * (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    if (!Healthy(state, session))
        return;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(renderer->draws) / iterations;
    state.counters["vertices"] = static_cast<double>(renderer->vertices) / iterations;
    state.counters["quads"] = static_cast<double>(renderer->vertices) / 6.0 / iterations;
    state.counters["quads_with_area"] = counts.withArea;
    state.counters["switches"] = watch.switches;
    state.counters["share_pct"] = 100.0 * frameMs / FrameBudgetMs;
}

// Argument 0: as many quads as level3 sends; 1: as many as have an area.
void Level3SDLRenderer(benchmark::State& state) {
    const QuadCounts counts = Level3Quads();
    const int quads = state.range(0) == 0 ? counts.sent : counts.withArea;
    if (quads == 0) {
        state.SkipWithError("level3 did not run on the counting renderer");
        return;
    }
    state.counters["quads"] = quads;
    OrvaneBench::SDLRendererFrames(state, quads, false, 32, true);
}

BENCHMARK(Level3Counting)->Name("Level3/Counting")->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(Level3OpenGL)
    ->Name("Level3/OpenGL")
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Level3SDLRenderer)
    ->Name("Level3/SDLRenderer")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace CadrithGameBench

BENCHMARK_MAIN();
