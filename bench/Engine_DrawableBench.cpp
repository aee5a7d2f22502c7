// The drawables and the render queue, frame by frame.
//
// Frame/...: the processor's cost of one frame (the scene graph's update,
// then the view: culling, building the items, submitting, sorting and
// flushing) on a renderer that draws nothing, so only the engine's own work
// is timed. The scenes are the tests' (tests/support/DrawableScenes.h).
//
// OpenGL/... and SDLRenderer/...: frames per second on Mesa's software
// rasteriser (llvmpipe) through SDL's offscreen driver, side by side in the
// same run: the engine's OpenGL renderer drawing those scenes, and SDL2's
// own 2D renderer (SDL_RenderCopy, and SDL_RenderCopyEx for turned
// particles, on its OpenGL backend) drawing the same number of 32 x 32
// quads. Each frame ends with glFinish, so the rasteriser's work counts.
// SDL's textures filter as the engine's do: linearly (the sprite and
// particle effects) or nearest (tile maps); SDLRenderer/QuadsNearest is
// SDL's default filtering for sprites, for reference. Both sides run in one
// process, so they see the same environment (LP_NUM_THREADS included).
// work_ms is the processor time of the whole process per frame, every
// rasteriser thread included.
//
// Run: SDL_VIDEODRIVER=offscreen build/release/bin/bench_engine

#include "support/CountingRenderer.h"
#include "support/DrawableScenes.h"
#include "support/TestDisplay.h"

#include "Bench_SDLRendererFrames.h"

#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using OrvaneTest::DrawableScene;

using OrvaneBench::CountFrames;
using OrvaneBench::ProcessSeconds;

constexpr int Width = OrvaneBench::FrameWidth;
constexpr int Height = OrvaneBench::FrameHeight;
constexpr float FrameTime = 1.0f / 60.0f;

// The scenes, on any renderer. Textures come from a factory so that the
// processor's runs use fake textures and the OpenGL runs real ones.
struct Textures {
    Core::Ref<Renderer::ITexture> sheet;    // 128 x 128, 32 x 32 frames
    Core::Ref<Renderer::ITexture> tiles;    // 256 x 256, 16-texel tiles
    Core::Ref<Renderer::ITexture> particle; // 16 x 16
};

Textures FakeTextures() {
    return {Renderer::FakeTexture::Create(128, 128), Renderer::FakeTexture::Create(256, 256),
            Renderer::FakeTexture::Create(16, 16)};
}

void BuildSprites(DrawableScene& drawables, const Textures& textures, int count) {
    OrvaneTest::AddSprites(drawables, count,
                           OrvaneTest::LoopingAnimation(textures.sheet, 32, 16, 0.1f));
}

// 150 x 50 tiles of 16 texels from the view's bottom-left corner: 12 of its
// 40 chunks are in view. Two tiles animate.
void BuildTileMap(DrawableScene& drawables, const Textures& textures) {
    const Core::Ref<Engine::TileBank> bank(new Engine::TileBank(textures.tiles));
    bank->SetAnimation(0, {{1, 0.1f}, {2, 0.1f}});
    bank->SetAnimation(17, {{18, 0.2f}, {19, 0.2f}});
    OrvaneTest::AddTileMap(drawables, 150, 50, bank, -400.0f, -300.0f);
}

void BuildParticles(DrawableScene& drawables, const Textures& textures, int count) {
    OrvaneTest::AddParticles(drawables, static_cast<std::uint32_t>(count), textures.particle, 0.0f,
                             0.0f);
}

enum class SceneKind { Sprites, TileMap, Particles };

void Build(SceneKind kind, DrawableScene& drawables, const Textures& textures, int count) {
    drawables.AddView(drawables.camera, 0, 0, Width, Height, {0.2f, 0.2f, 0.4f, 1.0f});
    switch (kind) {
    case SceneKind::Sprites:
        BuildSprites(drawables, textures, count);
        break;
    case SceneKind::TileMap:
        BuildTileMap(drawables, textures);
        break;
    case SceneKind::Particles:
        BuildParticles(drawables, textures, count);
        break;
    }
}

// --- The processor's cost of a frame.

void Frame(benchmark::State& state, SceneKind kind) {
    const auto renderer = OrvaneTest::CountingRenderer::Create(Width, Height);
    {
        DrawableScene drawables(renderer.Get());
        Build(kind, drawables, FakeTextures(), static_cast<int>(state.range(0)));
        drawables.Frame(FrameTime); // lists grow to their size once
        renderer->ResetCounts();
        for (auto _ : state)
            drawables.Frame(FrameTime);
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["draws"] = static_cast<double>(renderer->draws) / iterations;
        state.counters["vertices"] = static_cast<double>(renderer->vertices) / iterations;
        state.counters["calls"] = static_cast<double>(renderer->calls) / iterations;
    }
}

void FrameSprites(benchmark::State& state) {
    Frame(state, SceneKind::Sprites);
}
void FrameTileMap(benchmark::State& state) {
    Frame(state, SceneKind::TileMap);
}
void FrameParticles(benchmark::State& state) {
    Frame(state, SceneKind::Particles);
}

BENCHMARK(FrameSprites)
    ->Name("Frame/Sprites")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameTileMap)->Name("Frame/TileMap150x50")->Arg(7500)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameParticles)
    ->Name("Frame/Particles")
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// --- Frames per second on llvmpipe.

std::filesystem::path FixtureFolder() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvane-bench-engine";
    std::filesystem::create_directories(folder);
    return folder;
}

// A PNG of one colour with a lighter border, RGBA.
std::string WriteImage(const char* name, int width, int height, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            const bool edge = x % 32 == 0 || y % 32 == 0;
            p[0] = edge ? 255 : r;
            p[1] = edge ? 255 : g;
            p[2] = edge ? 255 : b;
            p[3] = 255;
        }
    const std::string path = (FixtureFolder() / name).string();
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

// shortcuts: whether the renderer may leave off per-pixel work that cannot
// change a pixel (its default); off shows what that work costs.
void OpenGLFrames(benchmark::State& state, SceneKind kind, bool shortcuts = true) {
    OrvaneTest::KeepDisplayAdapter();
    PAL::Window window(Width, Height);
    if (window.GetHandle() == nullptr) {
        state.SkipWithError("no window: run with SDL_VIDEODRIVER=offscreen");
        return;
    }
    Renderer::RendererSettings settings(Width, Height);
    settings.window = &window;
    Core::Ref<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(settings);
    renderer->SetFragmentShortcuts(shortcuts);
    {
        const Textures textures{Renderer::TextureRegistry::GetTexture(
                                    WriteImage("sheet.png", 128, 128, 200, 60, 40), true),
                                Renderer::TextureRegistry::GetTexture(
                                    WriteImage("tiles.png", 256, 256, 40, 160, 60), false),
                                Renderer::TextureRegistry::GetTexture(
                                    WriteImage("particle.png", 16, 16, 250, 220, 90), true)};
        DrawableScene drawables(renderer.Get());
        Build(kind, drawables, textures, static_cast<int>(state.range(0)));
        drawables.Frame(FrameTime);
        renderer->Present();
        glFinish();
        const double start = ProcessSeconds();
        const Renderer::OGLRenderer::ShortcutCounts before = renderer->GetShortcutCounts();
        for (auto _ : state) {
            drawables.Frame(FrameTime);
            renderer->Present();
            glFinish();
        }
        CountFrames(state, start);
        // The share of draws that sampled level 0 alone.
        const Renderer::OGLRenderer::ShortcutCounts& after = renderer->GetShortcutCounts();
        const auto draws = static_cast<double>(after.draws - before.draws);
        state.counters["level0_pct"] =
            draws > 0.0 ? 100.0 * static_cast<double>(after.levelZeroSamples -
                                                      before.levelZeroSamples) / draws
                        : 0.0;
    }
    renderer.Reset();
}

void OpenGLSprites(benchmark::State& state) {
    OpenGLFrames(state, SceneKind::Sprites);
}
void OpenGLSpritesAllFragmentWork(benchmark::State& state) {
    OpenGLFrames(state, SceneKind::Sprites, false);
}
void OpenGLTileMap(benchmark::State& state) {
    OpenGLFrames(state, SceneKind::TileMap);
}
void OpenGLParticles(benchmark::State& state) {
    OpenGLFrames(state, SceneKind::Particles);
}

// As the engine's sprites (32 pixels, linear), tiles (16, nearest) and
// particles (8 to 24, turned, linear).
void SDLQuads(benchmark::State& state) {
    OrvaneBench::SDLRendererFrames(state, static_cast<int>(state.range(0)), false, 32, true);
}
void SDLQuadsNearest(benchmark::State& state) {
    OrvaneBench::SDLRendererFrames(state, static_cast<int>(state.range(0)), false, 32, false);
}
void SDLTileQuads(benchmark::State& state) {
    OrvaneBench::SDLRendererFrames(state, static_cast<int>(state.range(0)), false, 16, false);
}
void SDLTurnedQuads(benchmark::State& state) {
    OrvaneBench::SDLRendererFrames(state, static_cast<int>(state.range(0)), true, 16, true);
}

BENCHMARK(OpenGLSprites)
    ->Name("OpenGL/Sprites")
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SDLQuads)
    ->Name("SDLRenderer/Quads")
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGLSpritesAllFragmentWork)
    ->Name("OpenGL/SpritesAllFragmentWork")
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SDLQuadsNearest)
    ->Name("SDLRenderer/QuadsNearest")
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGLTileMap)
    ->Name("OpenGL/TileMap150x50")
    ->Arg(7500)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SDLTileQuads)
    ->Name("SDLRenderer/TileQuads")
    ->Arg(7500)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGLParticles)
    ->Name("OpenGL/Particles")
    ->Arg(500)
    ->Arg(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SDLTurnedQuads)
    ->Name("SDLRenderer/TurnedQuads")
    ->Arg(500)
    ->Arg(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
