#include "pal/PAL_Platform.h"

#include <SDL.h>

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

DriverAllocationScope::DriverAllocationScope() {
    ORVANE_LSAN_DISABLE();
}

DriverAllocationScope::~DriverAllocationScope() {
    ORVANE_LSAN_ENABLE();
}

} // namespace PAL::Platform
