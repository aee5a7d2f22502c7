/*
 * Computes texture upload sizes and mipmap chains by plain integer arithmetic, keeping no state
 * between calls.
 */
#include "renderer/Renderer_TextureSize.h"

#include <algorithm>
#include <bit>

namespace Renderer {

bool IsPowerOfTwo(std::uint32_t n) {
    return std::popcount(n) == 1;
}

std::uint32_t NearestPowerOfTwo(std::uint32_t n) {
    if (n == 0)
        return 1;
    if (IsPowerOfTwo(n))
        return n;
    const std::uint32_t below = std::bit_floor(n);
    // Doubling 2^31 would wrap to 0 in 32 bits, so the top power is returned before above is
    // computed.
    if (below == 0x80000000u)
        return below;
    const std::uint32_t above = below * 2;
    return n - below < above - n ? below : above;
}

TextureSize TargetTextureSize(std::int32_t width, std::int32_t height, bool npot,
                              std::int32_t maxSize) {
    const std::int64_t limit = std::max<std::int32_t>(maxSize, 1);
    auto side = [&](std::int32_t size) {
        // Sixty-four bits, because rounding a side just below 2^31 gives 2^31, which fits an
        // int32_t only once the limit is applied.
        std::int64_t target = size;
        if (!npot)
            target = NearestPowerOfTwo(static_cast<std::uint32_t>(std::max(size, 0)));
        return static_cast<std::int32_t>(std::min(target, limit));
    };
    return {side(width), side(height)};
}

Core::Vector<TextureSize> TextureLevelSizes(TextureSize levelZero, bool mipmaps) {
    Core::Vector<TextureSize> levels;
    levels.push_back(levelZero);
    if (!mipmaps)
        return levels;
    TextureSize level = levelZero;
    // A side that reaches 1 stays there while the other goes on halving: 5 x 2 gives 2 x 1, then 1
    // x 1.
    while (level.width > 1 || level.height > 1) {
        // Halving the previous level with truncation equals floor(size / 2^l).
        level.width = std::max(1, level.width / 2);
        level.height = std::max(1, level.height / 2);
        levels.push_back(level);
    }
    return levels;
}

} // namespace Renderer
