#pragma once

// Texture sizes: powers of two, the size a texture is uploaded at, and the
// sizes of its mipmap levels.

#include "core/Core_Allocator.h"

#include <cstdint>

namespace Renderer {

struct TextureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr bool operator==(const TextureSize&) const = default;
};

// Exactly one bit set.
bool IsPowerOfTwo(std::uint32_t n);

// The power of two nearest to n; a tie goes up (3 gives 4, 6 gives 8, 12
// gives 16, 5 gives 4), a power of two stays, 0 gives 1. Values above 2^31
// give 2^31.
std::uint32_t NearestPowerOfTwo(std::uint32_t n);

// The size level 0 of a texture is made at: the image's own size when the
// hardware takes any size (npot), otherwise the nearest power of two of each
// side; each side then limited to maxSize (the hardware's largest texture,
// at least 1).
TextureSize TargetTextureSize(std::int32_t width, std::int32_t height, bool npot,
                              std::int32_t maxSize);

// Level 0 alone without mipmaps; with them level l is max(1, floor(size / 2^l))
// per side, down to and including the first 1 x 1 level (256 x 64 gives nine
// levels, ending 4 x 1, 2 x 1, 1 x 1).
Core::Vector<TextureSize> TextureLevelSizes(TextureSize levelZero, bool mipmaps);

} // namespace Renderer
