#pragma once

// CadrithShots sprite checks: whether a captured frame shows a sprite's
// current frame where the sprite stands. The expected picture is cut from
// the sheet file as the engine reads it (decoded bottom row first, cell
// (c, r) at (c x width, r x height) from the bottom-left corner), so a sheet
// laid out any other way shows the wrong cell and fails.

#include "tools/Cadrith_Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CadrithShots {

// One cell of a sheet: RGBA, top row first.
struct SheetCell {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// Cuts cell (column, row) of a sheet of width x height cells, the row
// counted from the image's bottom strip. False for an unreadable file or a
// cell beyond the image.
bool ReadSheetCell(const std::string& enginePath, std::int32_t width, std::int32_t height,
                   std::int32_t column, std::int32_t row, SheetCell& cell);

// How much of a cell a picture shows with the cell's top-left corner at
// (left, top) (picture pixels from its top-left corner).
struct ShownCell {
    int opaque = 0;   // fully opaque cell pixels inside the picture
    int matching = 0; // of those, the pixels the picture shows within tolerance
    int outside = 0;  // opaque pixels off the picture
    // The share of opaque pixels shown, 0 when none lies inside.
    double Share() const { return opaque > 0 ? static_cast<double>(matching) / opaque : 0.0; }
};
ShownCell CompareCell(const Picture& picture, const SheetCell& cell, int left, int top,
                      bool flipHorizontal, int tolerance);

// The same over the opaque pixels of cell that differ from other (the
// pixels that tell the two frames apart); opaque counts those pixels.
ShownCell CompareCellApart(const Picture& picture, const SheetCell& cell, const SheetCell& other,
                           int left, int top, bool flipHorizontal, int tolerance);

// A sprite counts as shown when this share of its opaque pixels is there.
inline constexpr double MinShownShare = 0.6;
// Per channel: the renderer filters and blends a little.
inline constexpr int ShownTolerance = 24;

} // namespace CadrithShots
