#pragma once

// OrvaneBench: SDL2's own 2D renderer as the peer of the engine's OpenGL
// renderer, and the frame counters the OpenGL benchmarks report, shared by
// the drawable benchmark, the game's and the scaled present's.
//
// fps is the loop's frame rate (wall clock); work_ms the processor time of
// the whole process per frame, every rasteriser thread included: on a
// shared machine the work a frame costs moves less than its wall-clock
// time. Run with SDL_VIDEODRIVER=offscreen (Mesa's llvmpipe).

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace OrvaneBench {

// The window both sides draw into, in pixels.
inline constexpr int FrameWidth = 800;
inline constexpr int FrameHeight = 600;

// The processor time of the whole process, in seconds.
inline double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The frame rate and the processor milliseconds per frame of a loop that
// started at startSeconds.
inline void CountFrames(benchmark::State& state, double startSeconds) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["work_ms"] = 1000.0 * (ProcessSeconds() - startSeconds) / iterations;
}

// A window of width x height with SDL2's OpenGL renderer in it, for one
// benchmark: false, with the benchmark told to skip, where there is none.
// The renderer (with its textures), the window and the video subsystem go
// with the object.
class SDLRendererWindow {
public:
    SDLRendererWindow(benchmark::State& state, int width, int height, Uint32 windowFlags) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        videoStarted = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | windowFlags);
        renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)
                                     : nullptr;
        SDL_RendererInfo info{};
        if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
            std::string(info.name) != "opengl") {
            state.SkipWithError("no OpenGL SDL renderer: run under an X server or with "
                                "SDL_VIDEODRIVER=offscreen");
            if (renderer != nullptr)
                SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    ~SDLRendererWindow() {
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDLRendererWindow(const SDLRendererWindow&) = delete;
    SDLRendererWindow& operator=(const SDLRendererWindow&) = delete;

    explicit operator bool() const { return renderer != nullptr; }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

private:
    bool videoStarted = false;
};

// Draws warmUp frames, then one frame an iteration, and counts those
// (CountFrames).
template <typename DrawFrame>
void TimeFrames(benchmark::State& state, int warmUp, DrawFrame&& draw) {
    for (int frame = 0; frame < warmUp; ++frame)
        draw();
    const double start = ProcessSeconds();
    for (auto _ : state)
        draw();
    CountFrames(state, start);
}

// SDL2's renderer (its OpenGL backend) drawing count quads of size x size
// pixels, each a 32 x 32 cell of a sheet, in a grid over the window, turned
// when rotated (SDL_RenderCopyEx), each frame cleared, presented and
// finished (glFinish); the sheet filters linearly or nearest.
inline void SDLRendererFrames(benchmark::State& state, int count, bool rotated, int size,
                              bool linear) {
    const SDLRendererWindow shown(state, FrameWidth, FrameHeight, SDL_WINDOW_HIDDEN);
    if (!shown)
        return;
    SDL_Renderer* renderer = shown.renderer;

    // Read when a texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "linear" : "nearest");
    std::vector<std::uint32_t> pixels(128 * 128, 0xFF2840C8u);
    for (int i = 0; i < 128 * 128; ++i)
        if (i % 32 == 0 || (i / 128) % 32 == 0)
            pixels[static_cast<std::size_t>(i)] = 0xFFFFFFFFu;
    SDL_Texture* sheet =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
    SDL_UpdateTexture(sheet, nullptr, pixels.data(), 128 * 4);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);

    // A grid over the window (the layout of the drawable benchmark's
    // sprites).
    std::vector<SDL_Rect> targets;
    const int columns = count > 0 ? static_cast<int>(std::ceil(std::sqrt(count * 4.0 / 3.0))) : 1;
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i)
        targets.push_back({16 + (FrameWidth - 32) * (i % columns) / columns,
                           16 + (FrameHeight - 32) * (i / columns) / rows, size, size});

    int frame = 0;
    const auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 51, 51, 102, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < count; ++i) {
            const int cell = (i + frame / 6) % 16;
            const SDL_Rect source{32 * (cell % 4), 32 * (cell / 4), 32, 32};
            if (rotated)
                SDL_RenderCopyEx(renderer, sheet, &source, &targets[static_cast<std::size_t>(i)],
                                 static_cast<double>(i % 360), nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopy(renderer, sheet, &source, &targets[static_cast<std::size_t>(i)]);
        }
        SDL_RenderPresent(renderer);
        glFinish();
        ++frame;
    };
    TimeFrames(state, 1, draw);
    SDL_DestroyTexture(sheet);
}

// SDL2's renderer (its OpenGL backend) showing a picture scaled: each frame
// a pictureWidth x pictureHeight target texture is cleared, then the window
// of screenWidth x screenHeight is cleared black and the target drawn into
// placement (y down) with linear filtering, presented and finished
// (glFinish): what a game drawn at a fixed size does on SDL's renderer in a
// larger full screen. A window of the picture's own size is cleared
// straight, without the target, as the engine draws there. The window is
// shown, as a full screen is.
inline void SDLRendererScaledFrames(benchmark::State& state, int pictureWidth, int pictureHeight,
                                    int screenWidth, int screenHeight, SDL_Rect placement) {
    const SDLRendererWindow shown(state, screenWidth, screenHeight, 0);
    if (!shown)
        return;
    SDL_Renderer* renderer = shown.renderer;
    // Read when a texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, pictureWidth, pictureHeight);
    // Opaque: the copy replaces what it covers.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const bool straight = pictureWidth == screenWidth && pictureHeight == screenHeight;
    int frame = 0;
    const auto draw = [&] {
        if (!straight)
            SDL_SetRenderTarget(renderer, picture);
        SDL_SetRenderDrawColor(renderer, 51, 77, static_cast<Uint8>(16 * (frame++ % 16)), 255);
        SDL_RenderClear(renderer);
        if (!straight) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, picture, nullptr, &placement);
        }
        SDL_RenderPresent(renderer);
        glFinish();
    };
    TimeFrames(state, 2, draw);
    SDL_DestroyTexture(picture);
}

} // namespace OrvaneBench
