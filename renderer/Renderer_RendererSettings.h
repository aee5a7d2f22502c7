#pragma once

// Renderer::RendererSettings: the renderer's creation record. It is passed by
// value and kept inside the renderer; GetSettings hands out copies.

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

struct RendererSettings {
    // Width and height from the arguments; refreshRate and colorBits from the
    // desktop's current mode (QueryCurrentDisplayMode); no multisampling,
    // 24 depth bits, 8 stencil bits, no window, windowed, no vertical sync.
    RendererSettings(std::int32_t width, std::int32_t height);

    std::int32_t width;              // back buffer and client area, pixels
    std::int32_t height;             // back buffer and client area, pixels
    std::int32_t refreshRate;        // Hz wanted in full screen
    std::int32_t multisampleSamples; // samples per pixel; 0 = no multisampling
    std::int32_t colorBits;          // colour depth of pixel format and full-screen mode
    std::int32_t depthBits;
    std::int32_t stencilBits;
    PAL::Window* window; // the window drawn into; not owned, not counted
    bool fullScreen;     // true while the display is in full-screen mode
    bool vsync;          // vertical sync wanted

    bool operator==(const RendererSettings&) const = default;
};

} // namespace Renderer
