#pragma once

// Renderer::DrawSurfaceParameters: a copy of part of a surface straight to the
// window, queued by IRenderer::DrawSurface and carried out when the frame is
// presented.

#include "core/Core_Ref.h"
#include "renderer/Renderer_Surface.h"

#include <cstdint>

namespace Renderer {

struct DrawSurfaceParameters {
    Core::Ref<Surface> surface;
    std::int32_t x = 0; // destination lower-left corner, window pixels
    std::int32_t y = 0;
    std::int32_t sourceX = 0; // first column read from the surface
    std::int32_t sourceY = 0; // first row read (rows count from the bottom)
    std::int32_t width = 0;   // pixels to copy
    std::int32_t height = 0;
    bool flipX = false; // mirrored left to right
    bool flipY = false; // mirrored top to bottom
};

} // namespace Renderer
