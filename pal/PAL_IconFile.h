#pragma once

// Reading .ico files for the window icon. An icon file holds several images
// of one icon; the window takes the one nearest to the default icon size.
// Entries are either device-independent bitmaps (1, 4, 8, 24 or 32 bits per
// pixel, with the 1-bit transparency mask) or PNG streams. The file is
// outside input: every field is checked against the bytes that are there.

#include <SDL_surface.h>

#include <cstddef>
#include <cstdint>

namespace PAL {

// The default icon size of the window.
constexpr int DefaultIconSize = 32;

// The image nearest to preferredSize (then the deepest colour) that decodes,
// as an RGBA32 surface the caller frees with SDL_FreeSurface; null for a
// malformed file or one without a usable image.
SDL_Surface* DecodeIcon(const std::uint8_t* bytes, std::size_t size,
                        int preferredSize = DefaultIconSize);

// DecodeIcon of the file at an engine path; null when it cannot be read.
SDL_Surface* LoadIconFile(const char* path, int preferredSize = DefaultIconSize);

} // namespace PAL
