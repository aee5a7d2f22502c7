#pragma once

// CadrithShots::Picture: one frame of the game as RGB bytes, top row first,
// with what the screenshot tool does to it: made from the renderer's
// read-back, written as PNG, read again through the engine's own image
// decoder, and measured to tell a real frame from a blank one.

#include <cstdint>
#include <string>
#include <vector>

namespace CadrithShots {

struct Picture {
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0; // rows
    // R, G, B bytes; width x 3 bytes a row, no padding, top row first.
    std::vector<std::uint8_t> rgb;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// From the renderer's read-back layout (bottom row first, each row of
// width x 3 bytes padded to a multiple of 4) to a Picture. Width or height
// below 1 gives an empty picture.
Picture PictureFromBottomUp(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);

// Writes picture to path as an 8-bit RGB PNG. False (with nothing
// promised about the file) for an empty picture or a failed write.
bool WritePng(const std::string& path, const Picture& picture);

// Reads a PNG (or BMP or JPEG) through the engine's decoder, dropping alpha.
// False, picture left empty, for a missing or damaged file, or one larger
// than 64 megapixel bytes.
bool ReadImage(const std::string& path, Picture& picture);

// What a frame's colours spread over.
struct PictureSpread {
    std::uint32_t distinctColors = 0;
    // Rec. 601 luma, 0 to 255.
    double meanLuminance = 0.0;
    double luminanceDeviation = 0.0; // standard deviation
    // The share of pixels (0 to 1) holding the most common colour.
    double dominantShare = 0.0;
};
PictureSpread MeasureSpread(const Picture& picture);

// A frame of a level shows ground, sky, a character and scenery: tens of
// colours over a spread of brightness, even with the stand-in content's
// flat pictures (about 40 to 80 colours, deviations of 20 to 40, the sky
// under 90% of the screen). One flat colour, a near-black or near-white
// fade, or a screen all but filled by one colour fails these.
inline constexpr std::uint32_t MinDistinctColors = 16;
inline constexpr double MinLuminanceDeviation = 8.0;
inline constexpr double MaxDominantShare = 0.97;

// Empty when the spread is a level's frame; otherwise why it is blank.
std::string BlankReason(const PictureSpread& spread);

} // namespace CadrithShots
