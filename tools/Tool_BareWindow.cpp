// The anchors of startup_probe: a bare SDL2 + OpenGL window of the game's
// size with its context, cleared and swapped every frame until it is
// closed. Under the probe it ends at its first swap.
//
//   bare_window                 stays in its window
//   bare_window --full-screen   goes full screen before its first frame the
//                               way the game does: the same SDL calls in the
//                               same order, for the same display mode
//
// The game starts in a window and switches to full screen before its first
// frame; the second form pays for that switch what the game pays (under X11
// without a window manager, SDL waits for one to answer).

#include "game/Cadrith_StartupSettings.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The display's bits per pixel as the renderer counts them: bytes, so a
// 24-bit format padded to 4 bytes counts as 32.
int ColorBitsOf(Uint32 format) {
    return 8 * static_cast<int>(SDL_BYTESPERPIXEL(format));
}

// The least value not below wanted, else the largest (values not empty).
template <typename Value>
Value AtLeastOrLargest(const std::vector<Value>& values, const Value& wanted) {
    const Value* least = nullptr;
    for (const Value& value : values)
        if (!(value < wanted) && (least == nullptr || value < *least))
            least = &value;
    return least != nullptr ? *least : *std::max_element(values.begin(), values.end());
}

// The renderer's choice among the display's modes for a wanted one: the
// colour depth first, then the size (width, then height) in that depth,
// then the frequency at that size, each the least not below the wanted one,
// else the largest. Format 0 lets SDL take the display's own format for
// that size.
bool ChooseMode(int width, int height, int colorBits, int frequency, SDL_DisplayMode& chosen) {
    std::vector<SDL_DisplayMode> modes;
    for (int index = 0; index < SDL_GetNumDisplayModes(0); ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, index, &mode) != 0)
            break;
        modes.push_back(mode);
    }
    if (modes.empty())
        return false;
    std::vector<int> depths;
    for (const SDL_DisplayMode& mode : modes)
        depths.push_back(ColorBitsOf(mode.format));
    const int depth = AtLeastOrLargest(depths, colorBits);
    std::vector<std::pair<int, int>> sizes;
    for (const SDL_DisplayMode& mode : modes)
        if (ColorBitsOf(mode.format) == depth)
            sizes.emplace_back(mode.w, mode.h);
    const std::pair<int, int> size = AtLeastOrLargest(sizes, {width, height});
    std::vector<int> frequencies;
    for (const SDL_DisplayMode& mode : modes)
        if (ColorBitsOf(mode.format) == depth && std::pair(mode.w, mode.h) == size)
            frequencies.push_back(mode.refresh_rate);
    chosen = SDL_DisplayMode{0, size.first, size.second, AtLeastOrLargest(frequencies, frequency),
                             nullptr};
    return true;
}

// What the game's renderer does when it switches a shown window to full
// screen, call for call: finish drawing, note the window's place, hide it,
// set the display mode and full screen, drop the border and resizing, place
// it at the origin, set its client size, show it and keep it on top.
bool GoFullScreen(SDL_Window* window, int width, int height, int frequency) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return false;
    SDL_DisplayMode mode{};
    if (!ChooseMode(width, height, ColorBitsOf(desktop.format), frequency, mode))
        return false;
    glFinish();
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0)
        top = left = 0;
    SDL_HideWindow(window);
    if (SDL_SetWindowDisplayMode(window, &mode) != 0 ||
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowResizable(window, SDL_FALSE);
    int borderlessWidth = 0, borderlessHeight = 0;
    SDL_GetWindowSize(window, &borderlessWidth, &borderlessHeight);
    if (borderlessWidth != shownWidth || borderlessHeight != shownHeight)
        SDL_SetWindowSize(window, shownWidth, shownHeight);
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0)
        top = left = 0;
    SDL_SetWindowPosition(window, left, top);
    SDL_SetWindowSize(window, width, height);
    SDL_ShowWindow(window);
    SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool fullScreen = argc > 1 && std::strcmp(argv[1], "--full-screen") == 0;
    // Anything else would run the windowed form under another name.
    if (argc > 2 || (argc == 2 && !fullScreen)) {
        std::fprintf(stderr, "usage: bare_window [--full-screen]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    const Engine::ApplicationSettings settings = MakeStartupSettings();
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          static_cast<int>(settings.width),
                                          static_cast<int>(settings.height), SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    bool running = true;
    bool firstFrame = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            if (event.type == SDL_QUIT)
                running = false;
        // The game switches in its first frame, after that frame's events.
        if (firstFrame && fullScreen &&
            !GoFullScreen(window, settings.width, settings.height, settings.refreshRate)) {
            std::fprintf(stderr, "bare_window: no full screen: %s\n", SDL_GetError());
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
        firstFrame = false;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
