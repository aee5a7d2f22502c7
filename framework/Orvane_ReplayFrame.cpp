#include "framework/Orvane_ReplayFrame.h"

#include "core/Core_File.h"

#include <cmath>

namespace Orvane {

namespace ReplayFrameDetail {

// A flag byte of the file: 0 or 1, anything else is a damaged file.
bool ReadFlag(Core::File& file, std::uint8_t& flag) {
    std::uint8_t value = 0;
    file >> value;
    if (file.Failed() || value > 1) {
        file.MarkFailed();
        return false;
    }
    flag = value;
    return true;
}

bool ReadFrame(Core::File& file, ReplayFrame& frame) {
    if (!ReadFlag(file, frame.keyboardChanged))
        return false;
    if (frame.keyboardChanged != 0 && !frame.keyboardChanges.Read(file))
        return false;
    if (!ReadFlag(file, frame.mouseChanged))
        return false;
    if (frame.mouseChanged != 0 && !frame.mouseChanges.Read(file))
        return false;
    std::uint32_t cursorX = 0;
    std::uint32_t cursorY = 0;
    float dt = 0.0f;
    file >> cursorX >> cursorY >> dt;
    if (file.Failed())
        return false;
    // Everything after playback runs on this dt: a value no clock gives
    // would carry NaN into every position.
    if (!std::isfinite(dt) || dt < 0.0f) {
        file.MarkFailed();
        return false;
    }
    frame.mouse = {};
    frame.mouse.cursorX = static_cast<std::int32_t>(cursorX);
    frame.mouse.cursorY = static_cast<std::int32_t>(cursorY);
    frame.dt = dt;
    return true;
}

} // namespace ReplayFrameDetail

void WriteReplayFile(Core::File& file, const ReplayFrames& frames) {
    // The last recorded update is left out of the file.
    const std::uint32_t count =
        frames.empty() ? 0 : static_cast<std::uint32_t>(frames.size() - 1);
    file << count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const ReplayFrame& frame = frames[i];
        file << static_cast<std::uint8_t>(frame.keyboardChanged != 0 ? 1 : 0);
        if (frame.keyboardChanged != 0)
            frame.keyboardChanges.Write(file);
        file << static_cast<std::uint8_t>(frame.mouseChanged != 0 ? 1 : 0);
        if (frame.mouseChanged != 0)
            frame.mouseChanges.Write(file);
        file << static_cast<std::uint32_t>(frame.mouse.cursorX)
             << static_cast<std::uint32_t>(frame.mouse.cursorY) << frame.dt;
    }
}

bool ReadReplayFile(Core::File& file, ReplayFrames& frames) {
    const std::uint32_t count = Core::ReadCount(file, MinimumReplayFrameBytes);
    if (file.Failed())
        return false;
    ReplayFrames read;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReplayFrame frame;
        if (!ReplayFrameDetail::ReadFrame(file, frame))
            return false;
        read.push_back(std::move(frame));
    }
    for (ReplayFrame& frame : read)
        frames.push_back(std::move(frame));
    return true;
}

} // namespace Orvane
