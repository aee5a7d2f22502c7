#pragma once

// Renderer::DisplayMode: one mode of the display, and the query for the mode
// the desktop runs in now.

#include <cstdint>

namespace Renderer {

struct DisplayMode {
    std::int32_t width = 0;     // pixels
    std::int32_t height = 0;    // pixels
    std::int32_t colorBits = 0; // bits per pixel, typically 32
    std::int32_t frequency = 0; // refresh rate in Hz, typically 60

    constexpr bool operator==(const DisplayMode&) const = default;
};

// The desktop's current mode. The default query is the display adapter's
// (DisplayModes::GetCurrentDisplayMode): SDL's desktop mode while its video
// subsystem runs, otherwise a 32-bit, 60 Hz mode of size 0 x 0, so that
// creation records can be made without a display.
DisplayMode QueryCurrentDisplayMode();

// Replaces the query behind QueryCurrentDisplayMode (tests install their
// own); null restores the default. Returns the query that was in place.
using CurrentDisplayModeQuery = DisplayMode (*)();
CurrentDisplayModeQuery SetCurrentDisplayModeQuery(CurrentDisplayModeQuery query);

} // namespace Renderer
