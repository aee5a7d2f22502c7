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
// LevelSwitch/<index>: the same switch on the engine's OpenGL renderer with
// the game's content, from the request to the first frame of the new level
// finished (glFinish), each from the splash (the splash's from the menu);
// floor_ms decodes the pictures
// that switch loaded with SDL2_image and uploads each once with
// glTexImage2D (finished): the least loading them can cost; ratio is the
// switch's time over the floor's, loaded the pictures it loaded. A file
// copied under several names is one picture (distinct counts them;
// pictures counts the names).
//
// Startup/Game and Startup/BareWindow: the game's start (its window,
// context, engines, the splash built in the first frame, which presents
// nothing) to its first presented frame finished, beside a bare SDL2 +
// OpenGL window of the same size to its first cleared frame swapped and
// finished. Both start from the same state: the display adapter, and with
// it the OpenGL driver, loaded before the first iteration, so neither counts
// SDL's video start or the driver's loading. tools/startup_probe measures
// the same as whole processes, which is what a player waits for.
//
// PeakMemory/Game and PeakMemory/BareWindow: the process's peak resident
// size (ru_maxrss) after running through all ten levels, 30 frames each, on
// OpenGL, and after a bare window's 30 frames. The peak is the process's:
// run each alone (--benchmark_filter=PeakMemory/Game/, then .../BareWindow).
// peak_level says where the game's peak was reached: n after level n's
// switch, n + 0.5 after its frames; menu_peak_rss_mb is the peak once the
// menu (level 1) has run its frames, where its 1920 x 1080 background made
// its mip chain. Measure it under an X server
// (xvfb-run), where players are: with SDL's offscreen driver a swap does
// not hand the frame to Mesa the way a window system's does, and llvmpipe's
// held work raises the game's peak by about 100 MB (the bare window's by
// nothing).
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
#include "core/Core_Path.h"
#include "pal/PAL_Main.h"
#include "tools/Cadrith_PlaySession.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

// --- Level switches on OpenGL, beside the floor of loading their pictures.

double SecondsSince(BenchClock::time_point begun) {
    return std::chrono::duration<double>(BenchClock::now() - begun).count();
}

std::set<std::string> LivingTextureNames() {
    std::set<std::string> names;
    for (const Core::Ref<Renderer::ITexture>& texture :
         Renderer::TextureRegistry::HoldLivingTextures())
        names.insert(std::string(texture->GetFileName().c_str()));
    return names;
}

// The names whose files differ in their bytes, one name for each picture:
// the renderer stores a file copied under several names once, so loading
// the copies again is no part of the least a switch must do.
std::vector<std::string> DistinctPictures(const std::vector<std::string>& names) {
    std::set<std::string> contents;
    std::vector<std::string> distinct;
    for (const std::string& name : names) {
        std::ifstream file(Core::ToNativePath(name).c_str(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (contents.insert(std::move(bytes)).second)
            distinct.push_back(name);
    }
    return distinct;
}

// The pictures decoded with SDL2_image, each turned to RGBA bytes when it is
// not already, and uploaded once with glTexImage2D; every upload finished.
// The textures go again afterwards, and the renderer's binding comes back.
double LoadFloorSeconds(const std::vector<std::string>& names) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<GLuint> handles;
    const auto begun = BenchClock::now();
    for (const std::string& name : names) {
        SDL_Surface* decoded = IMG_Load(Core::ToNativePath(name).c_str());
        if (decoded == nullptr)
            continue;
        SDL_Surface* rgba = decoded;
        if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
            rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(decoded);
            if (rgba == nullptr)
                continue;
        }
        GLuint handle = 0;
        glGenTextures(1, &handle);
        glBindTexture(GL_TEXTURE_2D, handle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        SDL_FreeSurface(rgba);
        handles.push_back(handle);
    }
    glFinish();
    const double seconds = SecondsSince(begun);
    glDeleteTextures(static_cast<GLsizei>(handles.size()), handles.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return seconds;
}

void LevelSwitch(benchmark::State& state) {
    const auto index = static_cast<std::int32_t>(state.range(0));
    CadrithPlay::Session session;
    SwitchWatch watch;
    // The splash's own switch comes from the menu.
    const std::int32_t from =
        index == LevelIndex::Splash ? LevelIndex::LevelMenu : LevelIndex::Splash;
    if (!StartGame(state, session, &Orvane::Game::CreateOpenGLRenderer, watch) ||
        !SwitchTo(state, session, watch, from))
        return;
    double switchSeconds = 0.0;
    double floorSeconds = 0.0;
    std::size_t pictures = 0;
    std::size_t distinctPictures = 0;
    for (auto _ : state) {
        const std::set<std::string> before = LivingTextureNames();
        glFinish();
        const auto begun = BenchClock::now();
        if (!SwitchTo(state, session, watch, index))
            return;
        glFinish();
        const double seconds = SecondsSince(begun);
        state.SetIterationTime(seconds);
        switchSeconds += seconds;
        std::vector<std::string> loaded;
        for (const std::string& name : LivingTextureNames())
            if (before.count(name) == 0)
                loaded.push_back(name);
        pictures = loaded.size();
        const std::vector<std::string> distinct = DistinctPictures(loaded);
        distinctPictures = distinct.size();
        floorSeconds += LoadFloorSeconds(distinct);
        if (!SwitchTo(state, session, watch, from))
            return;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000.0 * floorSeconds / iterations;
    state.counters["ratio"] = floorSeconds > 0.0 ? switchSeconds / floorSeconds : 0.0;
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["distinct"] = static_cast<double>(distinctPictures);
}

BENCHMARK(LevelSwitch)
    ->Name("LevelSwitch")
    ->DenseRange(0, 9)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// --- Start-up, and the game's peak memory, beside a bare window.

// A bare SDL2 + OpenGL window the size of the game's, with its context.
struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open() {
        window = SDL_CreateWindow("bare", 0, 0, CadrithPlay::Session::ScreenWidth,
                                  CadrithPlay::Session::ScreenHeight, SDL_WINDOW_OPENGL);
        context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        return context != nullptr;
    }
    void Frame() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    ~BareWindow() {
        if (context != nullptr)
            SDL_GL_DeleteContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }
};

void StartupGame(benchmark::State& state) {
    OrvaneTest::KeepDisplayAdapter();
    for (auto _ : state) {
        const auto begun = BenchClock::now();
        CadrithPlay::Session session;
        SwitchWatch watch;
        if (!StartGame(state, session, &Orvane::Game::CreateOpenGLRenderer, watch))
            return;
        // The first frame built the splash; the second draws and presents it.
        if (!session.Frame()) {
            state.SkipWithError("the frame loop ended");
            return;
        }
        glFinish();
        state.SetIterationTime(SecondsSince(begun));
    }
}

void StartupBareWindow(benchmark::State& state) {
    OrvaneTest::KeepDisplayAdapter();
    for (auto _ : state) {
        const auto begun = BenchClock::now();
        BareWindow bare;
        if (!bare.Open()) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        bare.Frame();
        glFinish();
        state.SetIterationTime(SecondsSince(begun));
    }
}

BENCHMARK(StartupGame)->Name("Startup/Game")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupBareWindow)
    ->Name("Startup/BareWindow")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

constexpr int PeakMemoryFrames = 30;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Where the peak was reached: the level index after whose switch (n) or
// frames (n + 0.5) the peak last grew by more than a megabyte.
struct PeakPlace {
    double megabytes = 0.0;
    double where = -1.0;
};

void NotePeak(PeakPlace& place, double where) {
    const double now = PeakResidentMegabytes();
    if (now > place.megabytes + 1.0)
        place.where = where;
    if (now > place.megabytes)
        place.megabytes = now;
}

void PeakMemoryGame(benchmark::State& state) {
    PeakPlace peakLevel;
    double menuPeak = 0.0;
    for (auto _ : state) {
        CadrithPlay::Session session;
        SwitchWatch watch;
        if (!StartGame(state, session, &Orvane::Game::CreateOpenGLRenderer, watch))
            return;
        for (std::int32_t index = 0; index < 10; ++index) {
            if (!SwitchTo(state, session, watch, index))
                return;
            NotePeak(peakLevel, index);
            for (int i = 0; i < PeakMemoryFrames; ++i)
                session.Frame();
            NotePeak(peakLevel, index + 0.5);
            if (index == LevelIndex::LevelMenu)
                menuPeak = PeakResidentMegabytes();
        }
    }
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    state.counters["peak_level"] = peakLevel.where;
    state.counters["menu_peak_rss_mb"] = menuPeak;
}

void PeakMemoryBareWindow(benchmark::State& state) {
    OrvaneTest::KeepDisplayAdapter();
    for (auto _ : state) {
        BareWindow bare;
        if (!bare.Open()) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        for (int i = 0; i < PeakMemoryFrames; ++i)
            bare.Frame();
        glFinish();
    }
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

BENCHMARK(PeakMemoryGame)->Name("PeakMemory/Game")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemoryBareWindow)
    ->Name("PeakMemory/BareWindow")
    ->Iterations(1)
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

// The game's own process shares the heap's arenas from its start
// (ApplicationMain): so does this one, before any benchmark makes a thread.
int main(int argc, char** argv) {
    PAL::ShareHeapArenas();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
