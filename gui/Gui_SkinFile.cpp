/*
 * Reads and writes tables of skin frames, from a file on disk or from inside a larger stream.
 * WriteSkinFrame and ReadSkinFrame must keep the same field order.
 */
#include "gui/Gui_SkinFile.h"

#include "core/Core_File.h"
#include "core/Core_FileFloats.h"

#include <algorithm>

namespace GUI {

void WriteSkinFrame(Core::File& file, const SkinFrame& frame) {
    Core::WriteFloats(file, {frame.x, frame.y, frame.width, frame.height, frame.innerLeft,
                                     frame.innerRight, frame.innerBottom, frame.innerTop});
}

void ReadSkinFrame(Core::File& file, SkinFrame& frame) {
    float values[8] = {frame.x,         frame.y,          frame.width,       frame.height,
                       frame.innerLeft, frame.innerRight, frame.innerBottom, frame.innerTop};
    // Assigns only after all eight floats arrived, so frame is never half updated.
    if (Core::ReadFloats(file, values))
        frame = {values[0], values[1], values[2], values[3],
                 values[4], values[5], values[6], values[7]};
}

void WriteSkinFrames(Core::File& file, std::span<const SkinFrame> frames) {
    file << static_cast<std::uint32_t>(frames.size());
    for (const SkinFrame& frame : frames)
        WriteSkinFrame(file, frame);
}

std::uint32_t ReadSkinFrames(Core::File& file, SkinFrames& frames) {
    frames.clear();
    std::uint32_t count = 0;
    file >> count;
    if (file.Failed())
        return 0;
    // Never more frames than the bytes left hold whole.
    const std::uint64_t fit = file.GetRemaining() / SkinFrame::FileSize;
    // With a count of 1000 and 100 bytes left, 100 / 32 = 3 frames are read. Comparing in 64 bits
    // keeps a large remainder from being cut off first.
    count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, fit));
    frames.resize(count);
    for (SkinFrame& frame : frames)
        ReadSkinFrame(file, frame);
    // One failed read discards the whole table, so callers never get a partly filled one.
    if (file.Failed())
        frames.clear();
    return static_cast<std::uint32_t>(frames.size());
}

std::uint32_t ReadSkinFile(const char* path, SkinFrames& frames) {
    frames.clear();
    Core::DiskFile file(path, Core::DiskFile::ReadMode);
    if (!file.IsOpen())
        return 0;
    return ReadSkinFrames(file, frames);
}

} // namespace GUI
