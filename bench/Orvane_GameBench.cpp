// One whole frame of one game update (every step from the file work to the
// scene graph's update, then the picture's clear, viewports and HUD) of a
// level of sprites, each playing an animation, with a collision box
// and a rigid body, on the recording renderer. The level is the tests' crowd
// scene (tests/support/GameScenes.h), drifting and piled up; the goal is at
// most 0.5 ms a frame for 100 objects.

#include "support/GameScenes.h"
#include "support/TestDisplay.h"
#include "support/TestLevelFactory.h"

#include "framework/Orvane_Game.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

class BenchGame : public Orvane::Game {
public:
    BenchGame(Orvane::LevelFactory* factory, const Engine::ApplicationSettings& settings)
        : Orvane::Game(factory, settings, 0, &MakeRecordingRenderer) {}
};

void GameUpdate(benchmark::State& state) {
    // A real window and context without a display; no sound card needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();

    auto* factory = new OrvaneTest::TestLevelFactory();
    OrvaneTest::AddCrowdLevel(*factory, "crowd", static_cast<int>(state.range(0)),
                              state.range(1) != 0);
    Engine::ApplicationSettings settings;
    settings.width = 800;
    settings.height = 600;
    settings.vsync = false;
    Core::Ref<BenchGame> game(new BenchGame(factory, settings));
    game->Update(); // builds the level
    auto* renderer = static_cast<Renderer::RecordingRenderer*>(game->GetRenderer().Get());
    // The first updates file the objects and let them settle into motion.
    for (int i = 0; i < 10; ++i)
        game->Update(1.0f / 60.0f);

    for (auto _ : state) {
        game->Update(1.0f / 60.0f);
        game->DrawFrame();
        // The recording would grow without bound; a real renderer keeps none.
        renderer->ClearRecording();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["gravity"] = static_cast<double>(state.range(1));
    game->OnExit();
}

} // namespace

// Arguments: the number of objects; 1 when they fall into a pile, 0 when
// they drift and meet now and then.
BENCHMARK(GameUpdate)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMicrosecond);
