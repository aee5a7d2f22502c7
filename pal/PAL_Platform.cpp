/*
 * Wraps SDL's counted subsystem start and stop, and answers questions about the display from the
 * running video driver's name, the environment and SDL's driver hint. The leak-check scope
 * compiles to nothing without the address sanitizer.
 */
#include "pal/PAL_Platform.h"

#include <SDL.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ORVANE_LSAN_DISABLE() __lsan_disable()
#define ORVANE_LSAN_ENABLE() __lsan_enable()
#else
#define ORVANE_LSAN_DISABLE() ((void)0)
#define ORVANE_LSAN_ENABLE() ((void)0)
#endif

namespace PAL::Platform {

bool Start(Uint32 subsystems) {
    // Set before the subsystems start, so the hint already holds when the first window can close.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    return SDL_InitSubSystem(subsystems) == 0;
}

void Stop(Uint32 subsystems) {
    SDL_QuitSubSystem(subsystems);
}

bool HasDesktopPointer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    for (const char* name : {"x11", "windows", "cocoa"})
        if (std::strcmp(driver, name) == 0)
            return true;
    return false;
}

namespace {

// A variable set to an empty string counts as unset.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the comma-separated list names name.
bool ListNames(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* item = list; item != nullptr && *item != '\0';) {
        const char* end = std::strchr(item, ',');
        const std::size_t itemLength =
            end != nullptr ? static_cast<std::size_t>(end - item) : std::strlen(item);
        // Comparing lengths first keeps a prefix from matching: in "x11,offscreen", the item "x11"
        // has length 3 against 9 and is skipped, then "offscreen" matches, ignoring case.
        if (itemLength == length && SDL_strncasecmp(item, name, length) == 0)
            return true;
        item = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

} // namespace

bool HasDisplay(Shown what) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                std::strcmp(driver, "dummy") == 0);
    // Decided before the null check on driver, because a box can be shown while video is not
    // running.
    if (what == Shown::MessageBoxes)
        return !headless && (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"));
    if (driver == nullptr)
        return false;
    return !headless || ListNames(SDL_GetHint(SDL_HINT_VIDEODRIVER), driver);
}

DriverAllocationScope::DriverAllocationScope() {
    ORVANE_LSAN_DISABLE();
}

DriverAllocationScope::~DriverAllocationScope() {
    ORVANE_LSAN_ENABLE();
}

} // namespace PAL::Platform
