// The picture shown scaled: an 800 x 600 picture cleared and presented into
// a window of a screen's size, as the game runs full screen on a display
// that keeps its own size (1280 x 1024: 1280 x 960 between bars; 1920 x
// 1080: 1440 x 1080 between bars), beside SDL2's own renderer doing the
// same with a target texture: cleared, then drawn into the same placement
// with linear filtering over a cleared window. 800 x 600 is the picture at
// its own size, cleared straight into the window on both sides, for
// reference.
//
// ScaledPresent/OpenGL/W/H: the engine's OpenGL renderer (the picture
// cleared with the depth and stencil buffers, as a frame starts, then
// Present). ScaledPresent/SDLRenderer/W/H: SDL_SetRenderTarget onto an
// 800 x 600 target, SDL_RenderClear, back to the window, SDL_RenderClear,
// SDL_RenderCopy into the letterbox without blending (the picture is
// opaque), SDL_RenderPresent. Each frame ends with
// glFinish, so the rasteriser's work counts; fps is the loop's frame rate,
// work_ms the processor time of the whole process per frame, every
// rasteriser thread included. Both sides run in one process.
//
// Run on Mesa's llvmpipe with the threads the game is measured with, under
// an X server of the screen's size (the window system's present counts) or
// with SDL's offscreen driver (add --benchmark_filter=ScaledPresent):
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bin/bench_renderer
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen build/release/bin/bench_renderer

#include "support/TestDisplay.h"

#include "Bench_SDLRendererFrames.h"

#include "math/Math_Letterbox.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

namespace ScaledPresentBench {

constexpr int PictureWidth = OrvaneBench::FrameWidth;
constexpr int PictureHeight = OrvaneBench::FrameHeight;

void OpenGLScaledPresent(benchmark::State& state) {
    const auto screenWidth = static_cast<int>(state.range(0));
    const auto screenHeight = static_cast<int>(state.range(1));
    OrvaneTest::KeepDisplayAdapter();
    // The window as full screen makes it: the screen's size (made so from
    // the start, as SDL's offscreen driver keeps a window's first size).
    PAL::Window window(screenWidth, screenHeight);
    if (window.GetHandle() == nullptr) {
        state.SkipWithError("no window: run under an X server or SDL's offscreen driver");
        return;
    }
    window.SetVisible(true);
    Renderer::RendererSettings settings(PictureWidth, PictureHeight);
    settings.window = &window;
    Core::Ref<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(settings);
    const Math::Letterbox placement = renderer->PlacePicture();
    if (placement.areaWidth != screenWidth || placement.areaHeight != screenHeight) {
        state.SkipWithError("the window did not take the screen's size");
        renderer.Reset();
        return;
    }
    int frame = 0;
    const auto draw = [&] {
        const float shade = static_cast<float>(frame++ % 16) / 16.0f;
        renderer->ClearBuffers({0.2f, 0.3f, shade, 1.0f}, 1.0f, 0);
        renderer->Present();
        glFinish();
    };
    OrvaneBench::TimeFrames(state, 2, draw);
    state.counters["scaled"] = renderer->IsDrawingOffWindow() ? 1.0 : 0.0;
    renderer.Reset();
}

void SDLScaledPresent(benchmark::State& state) {
    const auto screenWidth = static_cast<int>(state.range(0));
    const auto screenHeight = static_cast<int>(state.range(1));
    // The same placement as the engine's.
    const Math::Letterbox fit =
        Math::Letterbox::Fit(PictureWidth, PictureHeight, screenWidth, screenHeight);
    OrvaneBench::SDLRendererScaledFrames(state, PictureWidth, PictureHeight, screenWidth,
                                         screenHeight, {fit.x, fit.y, fit.width, fit.height});
}

void ScreenSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({800, 600})->Args({1280, 1024})->Args({1920, 1080});
}

BENCHMARK(OpenGLScaledPresent)
    ->Name("ScaledPresent/OpenGL")
    ->Apply(ScreenSizes)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SDLScaledPresent)
    ->Name("ScaledPresent/SDLRenderer")
    ->Apply(ScreenSizes)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace ScaledPresentBench
