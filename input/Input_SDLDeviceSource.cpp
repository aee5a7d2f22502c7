#include "input/Input_SDLDeviceSource.h"

#include "input/Input_SDLKeyMap.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace Input {

namespace {

static_assert(SDL_NUM_SCANCODES == 512, "the source keeps 512 scancodes");

// SDL's button masks have the same bit order as MouseButtonBits.
static_assert(SDL_BUTTON_LMASK == LeftButtonBit && SDL_BUTTON_MMASK == MiddleButtonBit &&
              SDL_BUTTON_RMASK == RightButtonBit && SDL_BUTTON_X1MASK == ExtraButton1Bit &&
              SDL_BUTTON_X2MASK == ExtraButton2Bit);

// The index of an SDL button number (1 left to 5 extra 2) in
// MouseButtonBits order; -1 for any other number.
int ButtonIndex(Uint8 button) {
    return button >= SDL_BUTTON_LEFT && button <= SDL_BUTTON_X2 ? button - SDL_BUTTON_LEFT : -1;
}

// value + offset, kept inside int: event coordinates are outside input.
int Offset(int value, long long offset) {
    return static_cast<int>(std::clamp<long long>(value + offset, INT_MIN, INT_MAX));
}

int WatchEvent(void* source, SDL_Event* event) {
    static_cast<SDLDeviceSource*>(source)->TakeEvent(*event);
    return 0; // the return value of a watch is ignored
}

} // namespace

SDLDeviceSource& SDLDeviceSource::GetInstance() {
    static SDLDeviceSource source;
    return source;
}

bool SDLDeviceSource::Latch::Sample(bool held) {
    // Up at some moment since the last sample: let go since, or already up
    // then (a tap told as held).
    const bool wentUp = released || !heldAtSample;
    bool report = held || pressed || heldAtOtherPress;
    if (reported && pressed && wentUp) {
        // A new press after a press already told: the release first; the
        // press stays for the next sample.
        report = false;
    } else {
        pressed = false;
    }
    released = false;
    heldAtOtherPress = false;
    heldAtSample = held;
    reported = report;
    return report;
}

void SDLDeviceSource::Connect() {
    std::fill(std::begin(heldKeys), std::end(heldKeys), false);
    std::fill(std::begin(keyLatches), std::end(keyLatches), Latch{});
    std::fill(std::begin(heldButtons), std::end(heldButtons), false);
    std::fill(std::begin(buttonKeyLatches), std::end(buttonKeyLatches), Latch{});
    std::fill(std::begin(buttonLatches), std::end(buttonLatches), Latch{});
    pointerWindowId = 0;
    pointerX = 0;
    pointerY = 0;
    pointerWindowLeft = 0;
    pointerWindowTop = 0;
    pointerOver = false;
    pressPlace = PressPlace{};
    watching = false;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    // Never twice: a watch left from before would count every event twice.
    SDL_DelEventWatch(&WatchEvent, this);
    SDL_AddEventWatch(&WatchEvent, this);
    watching = true;

    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; keys != nullptr && scancode < std::min(count, ScancodeCount); ++scancode)
        heldKeys[scancode] = keys[scancode] != 0;
    const Uint32 buttons = SDL_GetMouseState(&pointerX, &pointerY);
    for (int button = 0; button < ButtonCount; ++button)
        heldButtons[button] = (buttons & SDL_BUTTON(button + SDL_BUTTON_LEFT)) != 0;
    if (SDL_Window* focus = SDL_GetMouseFocus())
        PlacePointer(SDL_GetWindowID(focus), pointerX, pointerY);
}

bool SDLDeviceSource::EnsureWatching() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        // SDL's events stopped: what was kept is gone with them.
        if (watching)
            Connect();
        return false;
    }
    if (!watching)
        Connect();
    return watching;
}

void SDLDeviceSource::TakeEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int scancode = event.key.keysym.scancode;
        if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= ScancodeCount)
            return;
        const bool down = event.type == SDL_KEYDOWN;
        // A new press (not the system's repeat of a held key) keeps every
        // key held with it held for the sample that tells it: the modifier
        // of a quick chord may be let go before that sample.
        if (down && event.key.repeat == 0)
            for (int key = 0; key < ScancodeCount; ++key)
                if (heldKeys[key] && key != scancode)
                    keyLatches[key].heldAtOtherPress = true;
        heldKeys[scancode] = down;
        if (down)
            keyLatches[scancode].pressed = true;
        else
            keyLatches[scancode].released = true;
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonIndex(event.button.button);
        if (button >= 0) {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            heldButtons[button] = down;
            for (Latch* latch : {&buttonKeyLatches[button], &buttonLatches[button]}) {
                if (down)
                    latch->pressed = true;
                else
                    latch->released = true;
            }
        }
        if (button >= 0 && event.type == SDL_MOUSEBUTTONDOWN && !pressPlace.pending)
            pressPlace = {true, event.button.windowID, event.button.x, event.button.y};
        // A click places the pointer too: a pointer that only clicks (no
        // motion reported) is still where it clicked.
        PlacePointer(event.button.windowID, event.button.x, event.button.y);
        return;
    }
    case SDL_MOUSEMOTION:
        // Motion comes only over a window, or, while a button is held,
        // from wherever a drag has taken the pointer: its position tells.
        PlacePointer(event.motion.windowID, event.motion.x, event.motion.y);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER) {
            pointerWindowId = event.window.windowID;
            pointerOver = true;
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE &&
                   event.window.windowID == pointerWindowId) {
            pointerOver = false;
        }
        return;
    default:
        return;
    }
}

void SDLDeviceSource::PlacePointer(std::uint32_t windowId, int x, int y) {
    pointerWindowId = windowId;
    pointerX = x;
    pointerY = y;
    pointerOver = true;
    pointerWindowLeft = 0;
    pointerWindowTop = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowPosition(window, &pointerWindowLeft, &pointerWindowTop);
}

void SDLDeviceSource::ReadKeys(std::uint8_t (&held)[VirtualKey::Count]) {
    if (!EnsureWatching()) {
        std::memset(held, 0, sizeof(held));
        return;
    }
    std::uint8_t keys[ScancodeCount];
    for (int scancode = 0; scancode < ScancodeCount; ++scancode)
        keys[scancode] = keyLatches[scancode].Sample(heldKeys[scancode]) ? 1 : 0;
    const std::uint32_t buttons = SampleButtons(buttonKeyLatches);
    TranslateKeyboardState(keys, ScancodeCount, SDL_GetModState(), buttons, &SDL_GetKeyFromScancode,
                           held);
}

std::uint32_t SDLDeviceSource::SampleButtons(Latch (&latches)[ButtonCount]) {
    std::uint32_t buttons = 0;
    for (int button = 0; button < ButtonCount; ++button)
        if (latches[button].Sample(heldButtons[button]))
            buttons |= 1u << button;
    return buttons;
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
    if (!EnsureWatching())
        return;
    // A press not told yet reads where it was made (see pressPlace).
    const std::uint32_t windowId = pressPlace.pending ? pressPlace.windowId : pointerWindowId;
    // The window the pointer moved in, or (none known) the asking mouse's.
    SDL_Window* reference = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    if (reference == nullptr)
        reference = window;
    int windowX = 0;
    int windowY = 0;
    if (reference != nullptr)
        SDL_GetWindowPosition(reference, &windowX, &windowY);
    const bool windowMoved = windowX != pointerWindowLeft || windowY != pointerWindowTop;
    if (!pressPlace.pending && (!pointerOver || windowMoved) &&
        PAL::Platform::HasDesktopPointer()) {
        SDL_GetGlobalMouseState(&x, &y);
        return;
    }
    x = Offset(pressPlace.pending ? pressPlace.x : pointerX, windowX);
    y = Offset(pressPlace.pending ? pressPlace.y : pointerY, windowY);
}

std::uint32_t SDLDeviceSource::ReadMouseButtons() {
    if (!EnsureWatching())
        return 0;
    // The mouse reads the cursor before its buttons: the sample that tells
    // the press has read its place, and the next reads the pointer's own.
    pressPlace.pending = false;
    return SampleButtons(buttonLatches);
}

bool SDLDeviceSource::IsPointerOverWindow(WindowHandle window) {
    if (!EnsureWatching() || !pointerOver)
        return false;
    // Over another of the program's windows is not over this one.
    return window == nullptr || pointerWindowId == 0 || SDL_GetWindowID(window) == pointerWindowId;
}

bool SDLDeviceSource::GetClientArea(WindowHandle window, ClientArea& area) {
    if (window == nullptr)
        return false;
    SDL_GetWindowPosition(window, &area.x, &area.y);
    SDL_GetWindowSize(window, &area.width, &area.height);
    return true;
}

void SDLDeviceSource::SetCursorPosition(WindowHandle window, int x, int y) {
    if (window == nullptr)
        return;
    // Through the window's own position, the one GetCursorPosition adds:
    // the pointer lands on the client pixel the mouse meant.
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window, &windowX, &windowY);
    const int clientX = Offset(x, -static_cast<long long>(windowX));
    const int clientY = Offset(y, -static_cast<long long>(windowY));
    SDL_WarpMouseInWindow(window, clientX, clientY);
    // The motion a warp reports may come later (or never, on some drivers):
    // the pointer is where it was put from now on.
    pointerWindowId = SDL_GetWindowID(window);
    pointerX = clientX;
    pointerY = clientY;
    pressPlace.pending = false;
    pointerOver = true;
}

bool SDLDeviceSource::ReadDesktopPointer(int& x, int& y) {
    if (!EnsureWatching() || !PAL::Platform::HasDesktopPointer())
        return false;
    SDL_PumpEvents();
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

void SDLDeviceSource::WarpDesktopPointer(int x, int y) {
    if (EnsureWatching() && PAL::Platform::HasDesktopPointer())
        SDL_WarpMouseGlobal(x, y);
}

void SDLDeviceSource::ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SDLDeviceSource::IsCursorVisible() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

} // namespace Input
