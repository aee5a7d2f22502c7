#pragma once

// Internal to pal: the surface a decoder writes a picture into, in memory of
// the caller's when DecodeImage was given some (PAL_ImageDecoder.h), and
// the move of a picture decoded elsewhere into that memory.

#include "pal/PAL_ImageDecoder.h"

#include <SDL_surface.h>

#include <cstdint>
#include <cstring>

namespace PAL {

// An SDL_PIXELFORMAT_RGBA32 surface of width x height, rows packed: over
// the memory the caller's PictureMemory gives (the surface only points at
// it), or of its own, zeroed, where there is none or it gives none. Null
// without memory for it.
inline SDL_Surface* NewPictureSurface(std::int32_t width, std::int32_t height,
                                      const PictureMemory* memory) {
    if (memory != nullptr && *memory)
        if (void* pixels = (*memory)(width, height))
            return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

// rgba (SDL_PIXELFORMAT_RGBA32) with its pixels in the caller's memory:
// itself when they are there already or there is no such memory, else a
// copy there, rgba freed. Null, rgba freed, without memory for the copy's
// surface.
inline SDL_Surface* InPictureMemory(SDL_Surface* rgba, const PictureMemory* memory) {
    // Only a surface over memory of someone else's is marked preallocated.
    if (rgba == nullptr || memory == nullptr || !*memory || (rgba->flags & SDL_PREALLOC) != 0)
        return rgba;
    void* pixels = (*memory)(rgba->w, rgba->h);
    if (pixels == nullptr)
        return rgba;
    SDL_Surface* moved = SDL_CreateRGBSurfaceWithFormatFrom(pixels, rgba->w, rgba->h, 32,
                                                            rgba->w * 4, SDL_PIXELFORMAT_RGBA32);
    if (moved != nullptr)
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(moved->pixels) +
                            static_cast<std::ptrdiff_t>(y) * moved->pitch,
                        static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return moved;
}

} // namespace PAL
