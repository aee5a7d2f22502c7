#include "renderer/Renderer_DisplayMode.h"

#include <SDL2/SDL.h>

namespace Renderer {

namespace {

DisplayMode QueryDesktopMode() {
    DisplayMode mode{0, 0, 32, 60};
    SDL_DisplayMode desktop;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode.width = desktop.w;
        mode.height = desktop.h;
        // Bytes, not bits: a 24-bit colour format padded to 4 bytes is the
        // 32-bit desktop mode that full-screen requests ask for.
        if (SDL_BYTESPERPIXEL(desktop.format) != 0)
            mode.colorBits = 8 * static_cast<std::int32_t>(SDL_BYTESPERPIXEL(desktop.format));
        if (desktop.refresh_rate > 0)
            mode.frequency = desktop.refresh_rate;
    }
    return mode;
}

CurrentDisplayModeQuery currentQuery = &QueryDesktopMode;

} // namespace

DisplayMode QueryCurrentDisplayMode() {
    return currentQuery();
}

CurrentDisplayModeQuery SetCurrentDisplayModeQuery(CurrentDisplayModeQuery query) {
    CurrentDisplayModeQuery previous = currentQuery;
    currentQuery = query != nullptr ? query : &QueryDesktopMode;
    return previous;
}

} // namespace Renderer
