#include "input/Input_SDLDeviceSource.h"

#include "input/Input_SDLKeyMap.h"

#include <SDL.h>

#include <cstring>

namespace Input {

namespace {

// Whether the running video driver answers SDL_GetGlobalMouseState from the
// system. The others (dummy, offscreen, Wayland, ...) fall back to the
// position SDL tracks relative to the window that last had the pointer.
bool HasGlobalMouseQuery() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    return std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0 ||
           std::strcmp(driver, "cocoa") == 0;
}

} // namespace

SDLDeviceSource& SDLDeviceSource::GetInstance() {
    static SDLDeviceSource source;
    return source;
}

void SDLDeviceSource::ReadKeys(std::uint8_t (&held)[VirtualKey::Count]) {
    int scancodeCount = 0;
    const Uint8* scancodes = SDL_GetKeyboardState(&scancodeCount);
    TranslateKeyboardState(scancodes, scancodeCount, SDL_GetModState(), ReadMouseButtons(),
                           &SDL_GetKeyFromScancode, held);
}

bool SDLDeviceSource::IsCapsLockOn() {
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool SDLDeviceSource::IsNumLockOn() {
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

void SDLDeviceSource::GetCursorPosition(WindowHandle window, int& x, int& y) {
    x = 0;
    y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (HasGlobalMouseQuery())
        return;
    // The position is relative to the window the pointer is in; place that
    // window (or, when none has the pointer, the asking mouse's window) on
    // the screen.
    SDL_Window* reference = SDL_GetMouseFocus();
    if (reference == nullptr)
        reference = window;
    if (reference != nullptr) {
        int windowX = 0;
        int windowY = 0;
        SDL_GetWindowPosition(reference, &windowX, &windowY);
        x += windowX;
        y += windowY;
    }
}

std::uint32_t SDLDeviceSource::ReadMouseButtons() {
    const Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    // SDL's button masks have the same bit order as MouseButtonBits.
    static_assert(SDL_BUTTON_LMASK == LeftButtonBit && SDL_BUTTON_MMASK == MiddleButtonBit &&
                  SDL_BUTTON_RMASK == RightButtonBit && SDL_BUTTON_X1MASK == ExtraButton1Bit &&
                  SDL_BUTTON_X2MASK == ExtraButton2Bit);
    return buttons &
           (LeftButtonBit | MiddleButtonBit | RightButtonBit | ExtraButton1Bit | ExtraButton2Bit);
}

bool SDLDeviceSource::GetClientArea(WindowHandle window, ClientArea& area) {
    if (window == nullptr)
        return false;
    SDL_GetWindowPosition(window, &area.x, &area.y);
    SDL_GetWindowSize(window, &area.width, &area.height);
    return true;
}

void SDLDeviceSource::SetCursorPosition(WindowHandle window, int x, int y) {
    if (SDL_WarpMouseGlobal(x, y) == 0 || window == nullptr)
        return;
    // Drivers without a global warp still move the pointer inside a window.
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window, &windowX, &windowY);
    SDL_WarpMouseInWindow(window, x - windowX, y - windowY);
}

void SDLDeviceSource::ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SDLDeviceSource::IsCursorVisible() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

} // namespace Input
