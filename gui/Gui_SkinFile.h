#pragma once

// The ".gui" skin file: the frame table of a skin image.
//
// Little-endian, no header, no version:
//   u32 N, the number of frames;
//   N frames of 32 bytes, each eight floats in texture pixels (SkinFrame).
//
// The file is outside input. The reader never trusts N: it reads at most as
// many frames as the bytes after the count hold whole ((size - 4) / 32), so a
// damaged count can neither ask for a huge table nor invent zero-filled
// frames. A file that cannot be opened, or is shorter than its count, gives
// no frames.

#include "core/Core_Allocator.h"

#include <cstdint>
#include <span>

namespace Core {
class File;
}

namespace GUI {

// One frame of a skin image: a rectangle of the texture and the four lines
// that cut it into nine slices.
struct SkinFrame {
    float x = 0.0f;      // left edge, pixels from the image's left edge
    float y = 0.0f;      // lower edge, pixels up from the image's bottom row
    float width = 0.0f;  // frame width
    float height = 0.0f; // frame height
    // Lines between the borders and the middle, from the frame's left edge
    // (innerLeft, innerRight) and from its lower edge, upwards (innerBottom,
    // innerTop).
    float innerLeft = 0.0f;
    float innerRight = 0.0f;
    float innerBottom = 0.0f;
    float innerTop = 0.0f;

    static constexpr std::uint32_t FileSize = 32;

    bool operator==(const SkinFrame&) const = default;
};

using SkinFrames = Core::Vector<SkinFrame>;

// Reads a frame table (count and frames) from file into frames (emptied
// first). Whole frames past the count are ignored; frames the count names
// but the bytes do not hold are dropped. Returns the number read.
std::uint32_t ReadSkinFrames(Core::File& file, SkinFrames& frames);
// Reads the frame table of the ".gui" file at path (an engine path); no
// frames when it cannot be opened.
std::uint32_t ReadSkinFile(const char* path, SkinFrames& frames);

// Writes the count and the frames: the skin file's form, and the frame table
// inside a skin image's saved record.
void WriteSkinFrames(Core::File& file, std::span<const SkinFrame> frames);
void WriteSkinFrame(Core::File& file, const SkinFrame& frame);
// One frame of eight floats; a read that cannot complete leaves frame as it
// was and marks the stream failed.
void ReadSkinFrame(Core::File& file, SkinFrame& frame);

} // namespace GUI
