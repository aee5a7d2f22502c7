#pragma once

// Orvane::ReplayFrame: the input of one recorded game update, and
// Orvane::ReplayFrames, a recording's frames, kept in the form the replay
// file holds them.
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
#include "framework/Orvane_UpdateClock.h"
#include "input/Input_InputChanges.h"
#include "input/Input_Mouse.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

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

// The fewest bytes a frame takes in a replay file (both flags clear).
constexpr std::uint32_t MinimumReplayFrameBytes = 1 + 1 + 4 + 4 + 4;

// The largest dt a frame may hold, in seconds: the longest update the
// update clock gives (UpdateClock::MaxUpdateMilliseconds). Every recorded
// frame holds the dt of its update, which the clock gives; a longer one is
// damage (the game's timers and places would run on it).
constexpr float MaxReplayFrameSeconds =
    static_cast<float>(UpdateClock::MaxUpdateMilliseconds / 1000.0);

// The longest replay file a game reads, and the most a recording keeps:
// 64 MiB, as for a saved game. A frame of a recording takes 14 bytes and a
// few more when a key or a button changes, so this holds well over ten
// hours of play at 60 updates a second; its frames are read in one piece and
// checked in a few tens of milliseconds.
constexpr std::uint64_t MaxReplayFileBytes = 64u << 20;

// The frames of a recording, in order, each kept as its record in the
// replay file: a frame takes in memory about the bytes it takes in the file
// (a bare one 14), where frames kept as ReplayFrame values took some 120
// bytes each and as much again in the growth of their vectors. Frames are
// appended (recording) or read from a file, and handed out one at a time
// from the front (playback, Next, or a forward iteration).
class ReplayFrames {
public:
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // Drops every frame and gives their storage back (a recording or a
    // replay file holds up to MaxReplayFileBytes).
    void clear();
    // Gives the storage back.
    void shrink_to_fit();
    // Appends a frame (only the change sets its flags mark are kept);
    // nothing once the frames fill a replay file (MaxReplayFileBytes), so
    // that every recording reads back.
    void push_back(const ReplayFrame& frame);
    // The bytes the frames take.
    std::size_t GetByteCount() const { return bytes.size(); }

    // The frame starting at offset into frame, and offset moved past it;
    // false at the end. Offsets start at 0 and come only from this call:
    // playback keeps one beside its frame index. frame's change sets keep
    // their storage from one call to the next.
    bool Next(std::size_t& offset, ReplayFrame& frame) const;

    // The frames from the first, decoded one by one.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ReplayFrame;
        using difference_type = std::ptrdiff_t;
        using pointer = const ReplayFrame*;
        using reference = const ReplayFrame&;

        const_iterator() = default;
        const ReplayFrame& operator*() const { return frame; }
        const ReplayFrame* operator->() const { return &frame; }
        const_iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator==(const const_iterator& other) const {
            return index == other.index && frames == other.frames;
        }

    private:
        friend class ReplayFrames;
        const_iterator(const ReplayFrames* owner, std::size_t at);
        void Advance();

        const ReplayFrames* frames = nullptr;
        std::size_t index = 0;
        std::size_t offset = 0;
        ReplayFrame frame;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count); }

    // Writes all but the last frame (none for an empty recording), as a
    // replay file holds them.
    friend void WriteReplayFile(Core::File& file, const ReplayFrames& frames);
    friend bool ReadReplayFile(Core::File& file, ReplayFrames& frames);

private:
    // The frames' records back to back, and where the last one begins.
    Core::Vector<std::uint8_t> bytes;
    std::size_t count = 0;
    std::size_t lastFrameOffset = 0;
};

// Writes the replay file of frames: all but the last (none for an empty
// recording).
void WriteReplayFile(Core::File& file, const ReplayFrames& frames);

// Reads a replay file, appending its frames to frames. The frames are read
// in one piece and checked in memory, so that a long file reads in one short
// step. A truncated or malformed file (a count the bytes cannot hold, a flag
// other than 0 or 1, a change set of more than a keyboard's 256 keys or
// whose two lists differ in length, a short change set, a dt that is not 0
// to MaxReplayFrameSeconds) is refused: false, the stream marked failed,
// frames as they were.
bool ReadReplayFile(Core::File& file, ReplayFrames& frames);

} // namespace Orvane
