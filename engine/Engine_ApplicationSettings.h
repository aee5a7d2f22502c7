#pragma once

// Engine::ApplicationSettings: the start-up record the game's creation
// function fills and hands to the rendering application: the display size,
// the refresh rate for full screen, multisampling, full screen and vertical
// sync.

#include <cstdint>

namespace Engine {

struct ApplicationSettings {
    std::int32_t width = 0;              // client width in pixels, typically 800
    std::int32_t height = 0;             // client height in pixels, typically 600
    std::int32_t refreshRate = 0;        // display frequency in Hz used for full screen
    std::int32_t multisampleSamples = 0; // samples per pixel; 0 = no multisampling
    bool fullScreen = false;             // start in full screen
    bool vsync = false;                  // vertical sync

    bool operator==(const ApplicationSettings&) const = default;
};

} // namespace Engine
