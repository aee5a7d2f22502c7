/*
 * Converts frames between the renderer's read-back, a packed RGB buffer and image files, then
 * judges whether a frame holds enough variety to be a real one. PictureFromBottomUp and ReadImage
 * both fill the same unpadded, top-row-first layout, which WritePng and MeasureSpread index
 * directly. MeasureSpread reduces a picture to four figures, and BlankReason compares three of
 * them with the limits in the header. The functions share no state, so a caller can chain them as
 * it needs.
 */
#include "tools/Cadrith_Picture.h"

#include "pal/PAL_ImageDecoder.h"

#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

// stb_image_write's functions stay private to this file: programs that also
// link the content writer's or the tests' copy must not see two definitions.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace CadrithShots {

namespace PictureDetail {

// Rounds a row of three-byte pixels up to a multiple of 4: width 5 gives 15 bytes, (15 + 3) / 4 *
// 4 = 16, while width 4 gives 12 and stays 12.
constexpr std::size_t PaddedRowBytes(std::int32_t width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

// Larger than any screen the game opens, small enough that a hostile header
// never reaches a huge allocation.
constexpr std::uint64_t MaxPixelBytes = 64ull * 1024 * 1024;

} // namespace PictureDetail

Picture PictureFromBottomUp(const std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
    Picture picture;
    if (pixels == nullptr || width <= 0 || height <= 0)
        return picture;
    picture.width = width;
    picture.height = height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const std::size_t stride = PictureDetail::PaddedRowBytes(width);
    picture.rgb.resize(rowBytes * static_cast<std::size_t>(height));
    for (std::int32_t row = 0; row < height; ++row) {
        // Flips the rows: with height 3, output row 0 comes from source row 2. The source advances
        // by the padded stride and the output by rowBytes, so the padding is never copied.
        const std::uint8_t* from = pixels + stride * static_cast<std::size_t>(height - 1 - row);
        std::memcpy(picture.rgb.data() + rowBytes * static_cast<std::size_t>(row), from, rowBytes);
    }
    return picture;
}

bool WritePng(const std::string& path, const Picture& picture) {
    // The encoder reads height rows of width * 3 bytes straight from the buffer, so its size must
    // match the dimensions exactly.
    if (picture.IsEmpty() ||
        picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
        return false;
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(),
                          picture.width * 3) != 0;
}

bool ReadImage(const std::string& path, Picture& picture) {
    picture = Picture{};
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    SDL_Surface* surface = PAL::DecodeImage(file, PictureDetail::MaxPixelBytes);
    SDL_RWclose(file);
    if (surface == nullptr)
        return false;
    // SDL guarantees the pixels of a surface that needs locking only between lock and unlock. If
    // the lock fails, the picture stays empty and the function returns false.
    const bool locked = SDL_MUSTLOCK(surface) ? SDL_LockSurface(surface) == 0 : true;
    if (locked) {
        picture.width = surface->w;
        picture.height = surface->h;
        picture.rgb.resize(static_cast<std::size_t>(surface->w) * surface->h * 3);
        std::uint8_t* out = picture.rgb.data();
        for (int y = 0; y < surface->h; ++y) {
            // Rows are found by pitch, which may be larger than 4 * w. Each pixel takes four
            // bytes, of which the first three are kept.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::size_t>(surface->pitch) * y;
            for (int x = 0; x < surface->w; ++x, out += 3)
                std::memcpy(out, row + 4 * x, 3);
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return locked;
}

PictureSpread MeasureSpread(const Picture& picture) {
    PictureSpread spread;
    const std::size_t count = static_cast<std::size_t>(std::max(picture.width, 0)) *
                              static_cast<std::size_t>(std::max(picture.height, 0));
    // A buffer shorter than its dimensions claim gives the all-zero spread, as an empty picture
    // does; BlankReason then reports too few colours.
    if (count == 0 || picture.rgb.size() < count * 3)
        return spread;
    std::unordered_map<std::uint32_t, std::uint32_t> colors;
    double sum = 0.0, sumOfSquares = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = picture.rgb.data() + 3 * i;
        // Packs the three channels into one key, so (1, 2, 3) counts under 0x010203.
        ++colors[static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                 p[2]];
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += luma;
        sumOfSquares += luma * luma;
    }
    std::uint32_t most = 0;
    for (const auto& [color, pixels] : colors)
        most = std::max(most, pixels);
    const double n = static_cast<double>(count);
    spread.distinctColors = static_cast<std::uint32_t>(colors.size());
    spread.meanLuminance = sum / n;
    // Square root of the mean square less the squared mean. One black and one white pixel give
    // 32512.5 - 16256.25, so 127.5. Rounding can push a flat picture's difference just below zero,
    // hence the clamp before the root.
    spread.luminanceDeviation =
        std::sqrt(std::max(0.0, sumOfSquares / n - spread.meanLuminance * spread.meanLuminance));
    spread.dominantShare = most / n;
    return spread;
}

// Reports the first limit missed, in the order colours, brightness, dominant share. A value
// exactly on a limit passes, and the buffer stays empty when all three do.
std::string BlankReason(const PictureSpread& spread) {
    char reason[160] = "";
    if (spread.distinctColors < MinDistinctColors)
        std::snprintf(reason, sizeof reason, "%u distinct colours, at least %u wanted",
                      spread.distinctColors, MinDistinctColors);
    else if (spread.luminanceDeviation < MinLuminanceDeviation)
        std::snprintf(reason, sizeof reason,
                      "brightness deviation %.2f, at least %.2f wanted (0 to 255)",
                      spread.luminanceDeviation, MinLuminanceDeviation);
    else if (spread.dominantShare > MaxDominantShare)
        std::snprintf(reason, sizeof reason,
                      "one colour covers %.1f%% of the picture, at most %.1f%% wanted",
                      spread.dominantShare * 100.0, MaxDominantShare * 100.0);
    return reason;
}

} // namespace CadrithShots
