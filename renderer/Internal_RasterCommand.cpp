/*
 * Copies a rectangle of a surface to the window as raw pixels, in two stages. The planning
 * function touches no OpenGL state: it turns the request into a clipped source offset, size, start
 * corner and zoom, or refuses it. The command then saves the unpack and zoom state, draws from
 * that plan and puts the state back.
 */
#include "renderer/Internal_RasterCommand.h"

#include "renderer/Internal_OGLRenderer.h"

#include <GL/gl.h>

#include <algorithm>

namespace Renderer {

bool PlanSurfaceCopy(const DrawSurfaceParameters& parameters, std::int32_t viewportWidth,
                     std::int32_t viewportHeight, SurfaceCopy& copy) {
    const Surface* surface = parameters.surface.Get();
    // The sides are tested first, so the cast cannot turn a negative one into a huge size. The
    // byte count matters because glDrawPixels gets a bare pointer and checks no length.
    if (surface == nullptr || surface->width <= 0 || surface->height <= 0 ||
        surface->pixels.size() < static_cast<std::size_t>(surface->width) * surface->height * 4)
        return false;
    if (parameters.sourceX < 0 || parameters.sourceY < 0)
        return false;
    // The source rectangle stays inside the surface.
    const std::int64_t width = std::min<std::int64_t>(
        parameters.width, static_cast<std::int64_t>(surface->width) - parameters.sourceX);
    const std::int64_t height = std::min<std::int64_t>(
        parameters.height, static_cast<std::int64_t>(surface->height) - parameters.sourceY);
    if (width <= 0 || height <= 0)
        return false;

    // The destination clipped to the viewport.
    const std::int64_t x = parameters.x;
    const std::int64_t y = parameters.y;
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t bottom = std::max<std::int64_t>(y, 0);
    // Summed in 64 bits, so a large x plus width cannot wrap. With x = -10, width 64 and a
    // viewport 640 wide, left is 0 and right is 54.
    const std::int64_t right = std::min<std::int64_t>(x + width, viewportWidth);
    const std::int64_t top = std::min<std::int64_t>(y + height, viewportHeight);
    if (right <= left || top <= bottom)
        return false;

    copy.left = static_cast<std::int32_t>(left);
    copy.bottom = static_cast<std::int32_t>(bottom);
    copy.width = static_cast<std::int32_t>(right - left);
    copy.height = static_cast<std::int32_t>(top - bottom);
    // What was cut off at the left and at the bottom is not read.
    copy.sourceX = static_cast<std::int32_t>(parameters.sourceX + (left - x));
    // In that example a sourceX of 5 becomes 5 + (0 - -10) = 15, and 54 columns are copied.
    copy.sourceY = static_cast<std::int32_t>(parameters.sourceY + (bottom - y));
    copy.zoomX = parameters.flipX ? -1.0f : 1.0f;
    copy.zoomY = parameters.flipY ? -1.0f : 1.0f;
    // Mirrored, those 54 columns start at raster x 54 and run leftwards to 0.
    copy.rasterX = parameters.flipX ? copy.left + copy.width : copy.left;
    copy.rasterY = parameters.flipY ? copy.bottom + copy.height : copy.bottom;
    return true;
}

void DrawSurfaceCommand::Execute(OGLRenderer& renderer) {
    const ViewportRect viewport = renderer.GetKeptViewport();
    SurfaceCopy copy;
    if (!PlanSurfaceCopy(parameters, viewport.width, viewport.height, copy))
        return;

    GLint alignment = 4, rowLength = 0, skipPixels = 0, skipRows = 0;
    GLfloat zoomX = 1.0f, zoomY = 1.0f;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetFloatv(GL_ZOOM_X, &zoomX);
    glGetFloatv(GL_ZOOM_Y, &zoomY);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stepped by the whole surface's width, though only copy.width pixels of each are
    // drawn.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, parameters.surface->width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, copy.sourceX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, copy.sourceY);
    glPixelZoom(copy.zoomX, copy.zoomY);
    // The raster position is set at the viewport's corner, always inside the
    // view, and moved from there: a position on the right or top edge (where
    // a mirrored copy starts) could be rounded out of the view and dropped.
    glRasterPos2i(0, 0);
    // An empty bitmap draws nothing but still adds its move, in window pixels, to the raster
    // position without a new clip test.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(copy.rasterX),
             static_cast<GLfloat>(copy.rasterY), nullptr);
    glDrawPixels(copy.width, copy.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 parameters.surface->GetPixels());

    // The texture uploads set only the alignment themselves, so a row length or skip left here
    // would shift what they read.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelZoom(zoomX, zoomY);
    glRasterPos2i(0, 0);
}

} // namespace Renderer
