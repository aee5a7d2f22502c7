#pragma once

// Renderer::ViewportRect: the rectangle of the window that drawing maps to,
// and the depth range.

#include <cstdint>

namespace Renderer {

struct ViewportRect {
    std::int32_t x = 0;      // left edge, window pixels
    std::int32_t y = 0;      // bottom edge, window pixels from the bottom row
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0; // pixels
    float nearDepth = 0.0f;  // depth-buffer value of the near plane, 0 to 1
    float farDepth = 1.0f;   // depth-buffer value of the far plane, 0 to 1

    constexpr bool operator==(const ViewportRect&) const = default;
};

} // namespace Renderer
