#include "framework/Orvane_ReplayFrame.h"

#include "core/Core_File.h"
#include "input/Input_VirtualKey.h"

#include <cstring>
#include <utility>

namespace Orvane {

namespace ReplayFrameDetail {

// A change set names each key or button once: at most a keyboard's keys.
constexpr std::uint32_t MaxChanges = Input::VirtualKey::Count;

void Put(Core::Vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
}

template <typename T>
void PutValue(Core::Vector<std::uint8_t>& bytes, T value) {
    Put(bytes, &value, sizeof(value));
}

void PutChanges(Core::Vector<std::uint8_t>& bytes, const Input::InputChanges& changes) {
    PutValue(bytes, static_cast<std::uint32_t>(changes.indices.size()));
    Put(bytes, changes.indices.data(), changes.indices.size());
    PutValue(bytes, static_cast<std::uint32_t>(changes.states.size()));
    Put(bytes, changes.states.data(), changes.states.size() * sizeof(Input::KeyState));
}

// Reads frame records from bytes held in memory, checking each value as a
// replay file's reader must.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size, std::size_t offset)
        : data(data), size(size), offset(offset) {}

    std::size_t GetOffset() const { return offset; }

    // One frame into frame (when not null); false for a malformed record.
    bool Frame(ReplayFrame* frame) {
        std::uint8_t keyboardChanged = 0;
        std::uint8_t mouseChanged = 0;
        if (!Flag(keyboardChanged) ||
            (keyboardChanged != 0 && !Changes(frame ? &frame->keyboardChanges : nullptr)) ||
            !Flag(mouseChanged) ||
            (mouseChanged != 0 && !Changes(frame ? &frame->mouseChanges : nullptr)))
            return false;
        std::uint32_t cursorX = 0;
        std::uint32_t cursorY = 0;
        float dt = 0.0f;
        // Everything after playback runs on dt: only a length the update
        // clock gives (a NaN fails the comparison).
        if (!Value(cursorX) || !Value(cursorY) || !Value(dt) ||
            !(dt >= 0.0f && dt <= MaxReplayFrameSeconds))
            return false;
        if (frame == nullptr)
            return true;
        frame->keyboardChanged = keyboardChanged;
        frame->mouseChanged = mouseChanged;
        if (keyboardChanged == 0)
            frame->keyboardChanges.Clear();
        if (mouseChanged == 0)
            frame->mouseChanges.Clear();
        frame->mouse = {};
        frame->mouse.cursorX = static_cast<std::int32_t>(cursorX);
        frame->mouse.cursorY = static_cast<std::int32_t>(cursorY);
        frame->dt = dt;
        return true;
    }

private:
    template <typename T>
    bool Value(T& value) {
        if (size - offset < sizeof(T))
            return false;
        std::memcpy(&value, data + offset, sizeof(T));
        offset += sizeof(T);
        return true;
    }

    // A flag byte of the file: 0 or 1, anything else is a damaged file.
    bool Flag(std::uint8_t& flag) { return Value(flag) && flag <= 1; }

    // A change set: its two lists of one length, each at most MaxChanges.
    bool Changes(Input::InputChanges* changes) {
        std::uint32_t indexCount = 0;
        if (!Value(indexCount) || indexCount > MaxChanges || size - offset < indexCount)
            return false;
        const std::uint8_t* indices = data + offset;
        offset += indexCount;
        std::uint32_t stateCount = 0;
        if (!Value(stateCount) || stateCount != indexCount ||
            size - offset < std::size_t{stateCount} * sizeof(Input::KeyState))
            return false;
        const std::uint8_t* states = data + offset;
        offset += std::size_t{stateCount} * sizeof(Input::KeyState);
        if (changes != nullptr) {
            changes->indices.assign(indices, indices + indexCount);
            changes->states.resize(stateCount);
            // An empty change set has no storage to copy into.
            if (stateCount > 0)
                std::memcpy(changes->states.data(), states, stateCount * sizeof(Input::KeyState));
        }
        return true;
    }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

} // namespace ReplayFrameDetail

void ReplayFrames::clear() {
    Core::Vector<std::uint8_t>().swap(bytes);
    count = 0;
    lastFrameOffset = 0;
}

void ReplayFrames::shrink_to_fit() {
    bytes.shrink_to_fit();
}

void ReplayFrames::push_back(const ReplayFrame& frame) {
    using namespace ReplayFrameDetail;
    const std::size_t at = bytes.size();
    PutValue(bytes, static_cast<std::uint8_t>(frame.keyboardChanged != 0 ? 1 : 0));
    if (frame.keyboardChanged != 0)
        PutChanges(bytes, frame.keyboardChanges);
    PutValue(bytes, static_cast<std::uint8_t>(frame.mouseChanged != 0 ? 1 : 0));
    if (frame.mouseChanged != 0)
        PutChanges(bytes, frame.mouseChanges);
    PutValue(bytes, static_cast<std::uint32_t>(frame.mouse.cursorX));
    PutValue(bytes, static_cast<std::uint32_t>(frame.mouse.cursorY));
    PutValue(bytes, frame.dt);
    // The file's count and every frame but the last fit a replay file.
    if (sizeof(std::uint32_t) + at > MaxReplayFileBytes) {
        bytes.resize(at);
        return;
    }
    lastFrameOffset = at;
    ++count;
}

bool ReplayFrames::Next(std::size_t& offset, ReplayFrame& frame) const {
    if (offset >= bytes.size())
        return false;
    ReplayFrameDetail::Cursor cursor(bytes.data(), bytes.size(), offset);
    if (!cursor.Frame(&frame))
        return false;
    offset = cursor.GetOffset();
    return true;
}

ReplayFrames::const_iterator::const_iterator(const ReplayFrames* owner, std::size_t at)
    : frames(owner), index(at) {
    if (index < frames->count && !frames->Next(offset, frame))
        index = frames->count;
}

void ReplayFrames::const_iterator::Advance() {
    ++index;
    if (index < frames->count && !frames->Next(offset, frame))
        index = frames->count;
}

void WriteReplayFile(Core::File& file, const ReplayFrames& frames) {
    // The last recorded update is left out of the file.
    const std::uint32_t count =
        frames.empty() ? 0 : static_cast<std::uint32_t>(frames.count - 1);
    file << count;
    const std::size_t written = frames.empty() ? 0 : frames.lastFrameOffset;
    if (written > 0)
        file.Write(frames.bytes.data(), static_cast<std::uint32_t>(written));
}

bool ReadReplayFile(Core::File& file, ReplayFrames& frames) {
    const std::uint32_t count = Core::ReadCount(file, MinimumReplayFrameBytes);
    const std::uint64_t remaining = file.GetRemaining();
    if (file.Failed() || remaining + sizeof(std::uint32_t) > MaxReplayFileBytes) {
        file.MarkFailed();
        return false;
    }
    // The frames in one read, then checked where they lie: a long replay
    // reads in one step, and a frame takes no more memory than its bytes.
    Core::Vector<std::uint8_t> read(static_cast<std::size_t>(remaining));
    if (remaining > 0)
        file.Read(read.data(), static_cast<std::uint32_t>(remaining));
    if (file.Failed())
        return false;
    ReplayFrameDetail::Cursor cursor(read.data(), read.size(), 0);
    std::size_t last = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        last = cursor.GetOffset();
        if (!cursor.Frame(nullptr)) {
            file.MarkFailed();
            return false;
        }
    }
    // Bytes after the last frame are not the recording's, nor is the
    // memory they took.
    if (cursor.GetOffset() < read.size()) {
        read.resize(cursor.GetOffset());
        read.shrink_to_fit();
    }
    if (count == 0)
        return true;
    const std::size_t base = frames.bytes.size();
    if (frames.bytes.empty())
        frames.bytes = std::move(read);
    else
        frames.bytes.insert(frames.bytes.end(), read.begin(), read.end());
    frames.lastFrameOffset = base + last;
    frames.count += count;
    return true;
}

} // namespace Orvane
