#pragma once

// The GUI's view of the display: its size in pixels, and the one process-wide
// record through which every GUI class reaches the drawing context and the
// HUD.

#include <cstdint>

namespace GUI {

class Graphics;
class HUD;

// The display's width and height in pixels, read each time from the current
// renderer's settings; 0 when no renderer exists.
std::int32_t GetScreenWidth();
std::int32_t GetScreenHeight();

// The current drawing context and HUD (not owned, not counted). The HUD
// fills both when it is made and clears them when it goes; tests that draw
// without a HUD set the drawing context themselves.
struct Record {
    Graphics* graphics = nullptr;
    HUD* hud = nullptr;
};

Record& GetRecord();
// GetRecord().graphics: null while no drawing context exists.
inline Graphics* GetGraphics() {
    return GetRecord().graphics;
}

} // namespace GUI
