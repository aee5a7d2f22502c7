#pragma once

// Orvane::ReplayFrame: the input of one recorded game update, and the replay
// file that holds a recording's frames.
//
// A frame keeps what the keyboard and the mouse changed in its update (each
// change set present only when its flag is set), the mouse block as the
// mouse reported it (client pixels, y up) and the update's dt in seconds.
//
// The replay file, little-endian:
//   u32 frame count, then each frame:
//     u8 keyboardChanged; when 1 the keyboard's change set
//       (u32 index byte count, the index bytes, u32 state count, 5 bytes each);
//     u8 mouseChanged; when 1 the mouse's change set in the same form;
//     u32 cursor x and u32 cursor y (signed values as bit patterns);
//     float dt.
// A recording of n updates writes n - 1 frames: the last recorded update is
// left out, and files made so read back one frame short. The first three values
// of the mouse block are not in the file and read back as 0.

#include "core/Core_Allocator.h"
#include "input/Input_InputChanges.h"
#include "input/Input_Mouse.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Orvane {

struct ReplayFrame {
    std::uint8_t keyboardChanged = 0;
    std::uint8_t mouseChanged = 0;
    Input::MouseBlock mouse;
    Input::InputChanges keyboardChanges;
    Input::InputChanges mouseChanges;
    float dt = 0.0f; // seconds
};

using ReplayFrames = Core::Vector<ReplayFrame>;

// The fewest bytes a frame takes in a replay file (both flags clear).
constexpr std::uint32_t MinimumReplayFrameBytes = 1 + 1 + 4 + 4 + 4;

// Writes the replay file of frames: all but the last (none for an empty
// recording).
void WriteReplayFile(Core::File& file, const ReplayFrames& frames);

// Reads a replay file, appending its frames to frames. A truncated or
// malformed file (a count the bytes cannot hold, a flag other than 0 or 1,
// a short change set, a dt that is negative or not finite) is refused:
// false, the stream marked failed, frames as they were.
bool ReadReplayFile(Core::File& file, ReplayFrames& frames);

} // namespace Orvane
