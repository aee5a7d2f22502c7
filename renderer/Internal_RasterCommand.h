#pragma once

// Renderer::RasterCommand: 2D work the OpenGL renderer queues during a frame
// and carries out when it presents, over a projection of window pixels.
// Renderer::DrawSurfaceCommand copies part of a surface straight to the
// window.

#include "core/Core_Object.h"
#include "renderer/Renderer_DrawSurfaceParameters.h"

#include <cstdint>

namespace Renderer {

class OGLRenderer;

class RasterCommand : public Core::Object {
public:
    // Runs inside the renderer's raster pass: modelview identity, projection
    // of the viewport's pixels, depth test off.
    virtual void Execute(OGLRenderer& renderer) = 0;
};

// Where a surface copy lands and what it reads, once it is clipped.
struct SurfaceCopy {
    std::int32_t left = 0; // destination lower-left corner, viewport pixels
    std::int32_t bottom = 0;
    std::int32_t width = 0; // pixels copied
    std::int32_t height = 0;
    std::int32_t sourceX = 0; // first column read from the surface
    std::int32_t sourceY = 0; // first row read (from the bottom)
    std::int32_t rasterX = 0; // where the copy starts: the right edge when
    std::int32_t rasterY = 0; // mirrored, the top edge when flipped
    float zoomX = 1.0f;       // -1 mirrors left to right
    float zoomY = 1.0f;       // -1 mirrors top to bottom

    bool operator==(const SurfaceCopy&) const = default;
};

// Plans the copy of parameters onto a viewport of the given size: the
// source rectangle is kept inside the surface (a copy never reads past its
// right or top edge, nor before its first row or column), the destination is
// clipped to the viewport, and the columns and rows cut off at the left and
// bottom are skipped in the source. A mirrored copy shows the kept part of
// the source mirrored within its clipped rectangle. False when nothing is
// left to copy.
bool PlanSurfaceCopy(const DrawSurfaceParameters& parameters, std::int32_t viewportWidth,
                     std::int32_t viewportHeight, SurfaceCopy& copy);

class DrawSurfaceCommand : public RasterCommand {
public:
    explicit DrawSurfaceCommand(const DrawSurfaceParameters& parameters) : parameters(parameters) {}

    // Draws the planned copy with glDrawPixels, leaving the unpack state,
    // the pixel zoom and the raster position as it found them.
    void Execute(OGLRenderer& renderer) override;

    const DrawSurfaceParameters& GetParameters() const { return parameters; }

private:
    DrawSurfaceParameters parameters;
};

} // namespace Renderer
