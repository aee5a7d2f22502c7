/*
 * Cuts one frame out of a sprite sheet and counts how many of its opaque pixels a captured picture
 * shows at a given place. ReadSheetCell fills a SheetCell with its rows turned top first, the
 * order in which both public comparisons then walk it beside the picture. They share one loop and
 * differ only in whether a second cell narrows down the pixels that count.
 */
#include "tools/Cadrith_SpriteCheck.h"

#include "renderer/Renderer_Surface.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace CadrithShots {

bool ReadSheetCell(const std::string& enginePath, std::int32_t width, std::int32_t height,
                   std::int32_t column, std::int32_t row, SheetCell& cell) {
    cell = SheetCell{};
    if (width < 1 || height < 1 || column < 0 || row < 0)
        return false;
    // A run checks the same sheets many times: each is decoded once.
    static std::map<std::string, std::shared_ptr<Renderer::Surface>> decoded;
    // A failed load stays in the map as a 0 x 0 surface, so later calls for that path fail at the
    // bounds check without another read.
    std::shared_ptr<Renderer::Surface>& surface = decoded[enginePath];
    if (!surface) {
        surface = std::make_shared<Renderer::Surface>(0, 0, 0);
        if (!surface->LoadImage(enginePath))
            surface->width = surface->height = 0;
    }
    // The whole cell must fit: with 32-pixel cells on a 128-pixel-wide sheet, column 3 ends at 128
    // and passes, column 4 would end at 160.
    if (static_cast<std::int64_t>(column + 1) * width > surface->width ||
        static_cast<std::int64_t>(row + 1) * height > surface->height)
        return false;
    cell.width = width;
    cell.height = height;
    // The surface holds its bottom row first: cell row r starts r cells up.
    const int x0 = column * width;
    const int y0 = row * height;
    cell.rgba.resize(static_cast<std::size_t>(cell.width) * cell.height * 4);
    const std::uint8_t* pixels = surface->GetPixels();
    for (int line = 0; line < cell.height; ++line) {
        const int surfaceRow = y0 + cell.height - 1 - line;
        const std::uint8_t* from =
            pixels + static_cast<std::size_t>(surfaceRow) * surface->pitch + x0 * 4;
        std::copy(from, from + static_cast<std::size_t>(cell.width) * 4,
                  cell.rgba.begin() + static_cast<std::ptrdiff_t>(line) * cell.width * 4);
    }
    return true;
}

namespace SpriteCheckDetail {

// Alpha is not read, so an RGBA pixel can be held against an RGB one.
bool Near(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

// The comparison over the opaque cell pixels that differ from other's
// (every opaque pixel without other).
ShownCell Compare(const Picture& picture, const SheetCell& cell, const SheetCell* other, int left,
                  int top, bool flipHorizontal, int tolerance) {
    ShownCell shown;
    for (int row = 0; row < cell.height; ++row)
        for (int column = 0; column < cell.width; ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * cell.width + column) * 4;
            const std::uint8_t* p = &cell.rgba[at];
            if (p[3] != 255)
                continue;
            // A pixel that is not fully opaque in other counts as different; an other of another
            // size rules out nothing.
            if (other != nullptr && other->width == cell.width && other->height == cell.height &&
                other->rgba[at + 3] == 255 && Near(p, &other->rgba[at], tolerance))
                continue;
            // Mirrors within the cell's own box: at width 32, flipped column 0 lands at left + 31.
            const int x = left + (flipHorizontal ? cell.width - 1 - column : column);
            const int y = top + row;
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
                // Kept out of opaque, so a sprite half off the picture is judged by its visible
                // half.
                ++shown.outside;
                continue;
            }
            ++shown.opaque;
            const std::uint8_t* q =
                &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            if (Near(p, q, tolerance))
                ++shown.matching;
        }
    return shown;
}

} // namespace SpriteCheckDetail

ShownCell CompareCell(const Picture& picture, const SheetCell& cell, int left, int top,
                      bool flipHorizontal, int tolerance) {
    return SpriteCheckDetail::Compare(picture, cell, nullptr, left, top, flipHorizontal, tolerance);
}

// Two cells alike within tolerance leave opaque at 0, and so a Share of 0.
ShownCell CompareCellApart(const Picture& picture, const SheetCell& cell, const SheetCell& other,
                           int left, int top, bool flipHorizontal, int tolerance) {
    return SpriteCheckDetail::Compare(picture, cell, &other, left, top, flipHorizontal, tolerance);
}

} // namespace CadrithShots
