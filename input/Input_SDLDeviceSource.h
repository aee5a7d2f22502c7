#pragma once

// Input::SDLDeviceSource: the devices as SDL sees them.
//
// Reads the state that SDL's event pump keeps (SDL_GetKeyboardState,
// SDL_GetModState) and the mouse as the system reports it
// (SDL_GetGlobalMouseState); the pump runs before the devices are sampled
// (the platform layer's message pump). Moving, showing and hiding the cursor
// go to SDL too. Nothing here needs a window or an initialised video
// subsystem to be safe to call; without them the devices read as idle.

#include "input/Input_DeviceSource.h"

namespace Input {

class SDLDeviceSource final : public DeviceSource {
public:
    // The process-wide SDL source.
    static SDLDeviceSource& GetInstance();

    void ReadKeys(std::uint8_t (&held)[VirtualKey::Count]) override;
    bool IsCapsLockOn() override;
    bool IsNumLockOn() override;

    void GetCursorPosition(WindowHandle window, int& x, int& y) override;
    std::uint32_t ReadMouseButtons() override;
    bool GetClientArea(WindowHandle window, ClientArea& area) override;
    void SetCursorPosition(WindowHandle window, int x, int y) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;
};

} // namespace Input
