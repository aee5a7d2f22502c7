#pragma once

// Internal to pal: the JPEG part of the image decoder (PAL_ImageDecoder.cpp).
//
// JPEG decodes with libjpeg-turbo itself, straight into the RGBA surface
// handed on: the texels SDL2_image gives, converted to RGBA, without its
// 24-bit copy. Before a byte of the picture is taken, the file's markers are
// walked to see that it can hold the picture its frame declares: memory and
// time follow what the file holds, never what it claims.

#include "pal/PAL_ImageDecoder.h"

#include <SDL_rwops.h>
#include <SDL_surface.h>

namespace PAL::JpegDecoding {

// The most scans a JPEG may have. Every scan of a progressive picture walks
// each block of its components again, and a scan of nothing but end-of-band
// runs holds 32,767 blocks in 15 bits: the scans, not the bytes, set the
// time. libjpeg's own guidance for untrusted files is to bound them (its
// progress monitor, as djpeg -maxscans and TurboJPEG's scan limit do); the
// encoders' own progressions use 3 to about 20 (libjpeg's default script
// 10 for colour, 6 for grey), and 100 keeps the largest picture a surface
// may take (8192 x 8192) within about a second here.
inline constexpr int MaxScans = 100;

// Whether the JPEG at the current position of source (left where it was)
// can hold the picture its frame declares, as libjpeg would read it: a
// frame libjpeg decodes (Huffman-coded, sequential or progressive), at most
// MaxScans scans, each with at least the entropy-coded bytes its blocks
// need by the format's own minimum, and every component's DC coefficients
// coded. Arithmetic coding is refused: its adaptive coder may spend far
// less than a bit on a block, so no size follows from its bytes.
bool HoldsItsPicture(SDL_RWops* source);

// Decodes the JPEG at the current position of source into an
// SDL_PIXELFORMAT_RGBA32 surface of header's size (null when libjpeg
// refuses it, when it has more than MaxScans scans, or when decoding is
// stopped for a quit), its pixels in memory's when it gives some. libjpeg's own memory is bounded by the picture's
// size: a progressive picture's coefficients, held whole while its scans
// are read, may take what three full-resolution components take (6 bytes a
// texel, the most any grey or colour JPEG needs) and 32 MiB for libjpeg's
// rows and tables; a file that declares more (four full-resolution
// components) is refused before the picture is taken, which happens only
// once every scan is read.
SDL_Surface* Decode(SDL_RWops* source, const ImageHeader& header, const PictureMemory* memory);

} // namespace PAL::JpegDecoding
