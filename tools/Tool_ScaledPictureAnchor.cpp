// The anchor of the full-screen picture's cost, to run beside
// game_frame_probe in the same sitting: the cheapest honest way SDL2's own
// renderer (its OpenGL backend) shows a picture of the game's size (800 x
// 600) full screen at the game's locked 60 frames a second, in a
// full-screen window of the screen's size.
//
//   LP_NUM_THREADS=2 DISPLAY=:N build/release/bin/scaled_picture_anchor [seconds]
//       [--through-target-at-own-size]
//
// Each frame draws the frame's picture (an opaque 800 x 600 picture copied
// whole, without blending: the least a frame can draw) and shows it the way
// SDL2 shows a picture of a fixed size: with SDL_RenderSetLogicalSize(800,
// 600). On a screen of the picture's size the picture is drawn straight into
// the window, as the game draws there. On a larger one it is drawn into an
// 800 x 600 target texture, and the target is copied into the window with
// linear filtering over SDL_RenderClear's black (SDL's letterbox, as the
// game's): what the game pays for its picture off the window. Then
// SDL_RenderPresent, and a sleep to the next 1/60 s on a fixed grid. After
// the same five seconds of warm-up as game_frame_probe it reports, over the
// measured stretch (10 s unless given), the frames a second and the
// processor time a frame of the whole process, the rasteriser's threads
// included: the game's cost of going from an 800 x 600 screen to a larger
// one is set against this program's on the same two screens.
//
// What it leaves out, because SDL2 does not need it: a clear of the target
// under a picture that covers it, and blending of an opaque picture.
//
// --through-target-at-own-size: the picture goes through the target and is
// copied to the window on a screen of its own size too, as a program does
// that always draws into a target. The copy shades every pixel of the
// picture once more, about what drawing the picture itself costs on
// llvmpipe: measured that way, the cost of going to a larger screen looks
// that much smaller than the game's, which draws straight there.

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int PictureWidth = 800;
constexpr int PictureHeight = 600;
constexpr double PeriodMilliseconds = 1000.0 / 60.0;
constexpr double WarmUpMilliseconds = 5000.0;

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

void SleepUntil(double deadline) {
    const double left = deadline - Milliseconds(CLOCK_MONOTONIC);
    if (left <= 0.0)
        return;
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(left / 1000.0);
    wait.tv_nsec = static_cast<long>((left - 1000.0 * static_cast<double>(wait.tv_sec)) * 1.0e6);
    nanosleep(&wait, nullptr);
}

int Fail(const char* what) {
    std::fprintf(stderr, "scaled_picture_anchor: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    double measured = 10000.0;
    bool throughTargetAtOwnSize = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--through-target-at-own-size")
            throughTargetAtOwnSize = true;
        else if (std::atof(argv[i]) > 0.0)
            measured = std::atof(argv[i]) * 1000.0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return Fail("no video");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Made at the screen's size: SDL's renderer keeps the viewport of a
    // window's first size when the window grows to full screen afterwards
    // with no window manager to report it (it then shows a part of the
    // picture in the middle of the screen, and cheaply).
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return Fail("no display mode");
    SDL_Window* window = SDL_CreateWindow("scaled_picture_anchor", 0, 0, desktop.w, desktop.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window == nullptr)
        return Fail("no window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name) != "opengl")
        return Fail("no OpenGL SDL renderer");
    if (SDL_RenderSetLogicalSize(renderer, PictureWidth, PictureHeight) != 0)
        return Fail("no logical size");

    // Read as each texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, PictureWidth, PictureHeight);
    // The frame's picture: bands of colour, opaque.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(PictureWidth) * PictureHeight);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            pixels[static_cast<std::size_t>(y) * PictureWidth + x] =
                0xFF000000u | static_cast<std::uint32_t>((x * 255 / PictureWidth) << 16) |
                static_cast<std::uint32_t>((y * 255 / PictureHeight) << 8) | 0x60u;
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, PictureWidth, PictureHeight);
    if (target == nullptr || picture == nullptr)
        return Fail("no textures");
    SDL_UpdateTexture(picture, nullptr, pixels.data(), PictureWidth * 4);
    // Both are opaque: a copy replaces what it covers.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);

    const double started = Milliseconds(CLOCK_MONOTONIC);
    double deadline = started;
    double measuring = 0.0, processorStart = 0.0;
    long frames = 0;
    int areaWidth = 0, areaHeight = 0;
    bool straight = false;
    for (bool running = true; running;) {
        for (SDL_Event event; SDL_PollEvent(&event);)
            if (event.type == SDL_QUIT)
                running = false;
        SDL_GetRendererOutputSize(renderer, &areaWidth, &areaHeight);
        straight = !throughTargetAtOwnSize && areaWidth == PictureWidth &&
                   areaHeight == PictureHeight;
        if (straight) {
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        } else {
            SDL_SetRenderTarget(renderer, target);
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);

        const double now = Milliseconds(CLOCK_MONOTONIC);
        if (measuring == 0.0 && now - started > WarmUpMilliseconds) {
            measuring = now;
            processorStart = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        } else if (measuring != 0.0) {
            ++frames;
            if (now - measuring > measured)
                running = false;
        }
        // The next deadline on a fixed grid; a frame more than a period
        // late starts a new one.
        deadline += PeriodMilliseconds;
        if (deadline < now - PeriodMilliseconds)
            deadline = now;
        SleepUntil(deadline);
    }
    if (frames > 0) {
        const double wall = Milliseconds(CLOCK_MONOTONIC) - measuring;
        const double processor = Milliseconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart;
        SDL_Rect shown{0, 0, 0, 0};
        SDL_RenderGetViewport(renderer, &shown);
        float scaleX = 1.0f, scaleY = 1.0f;
        SDL_RenderGetScale(renderer, &scaleX, &scaleY);
        std::printf("screen %d x %d, picture %s, shown %.0f x %.0f: %ld frames, %.1f frames a "
                    "second\n",
                    areaWidth, areaHeight, straight ? "drawn straight" : "through the target",
                    static_cast<double>(shown.w * scaleX), static_cast<double>(shown.h * scaleY),
                    frames, static_cast<double>(frames) * 1000.0 / wall);
        std::printf("processor time %.3f ms a frame\n", processor / static_cast<double>(frames));
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
