#pragma once

// Input::InputChanges: what one update of a device changed, the unit that
// replays record per frame and feed back. A list of index bytes (virtual keys
// for a keyboard, button indices for a mouse) and the parallel list of the
// new 5-byte states.
//
// The two lists are kept apart because that is how replay files store them;
// input read from a file may give them different lengths, so whoever walks
// them walks the shorter one (Pairs()).

#include "core/Core_Allocator.h"
#include "input/Input_KeyState.h"

#include <algorithm>
#include <cstdint>

namespace Core {
class File;
}

namespace Input {

class InputChanges {
public:
    Core::Vector<std::uint8_t> indices;
    Core::Vector<KeyState> states;

    // Empties both lists; their storage stays for the next update.
    void Clear() {
        indices.clear();
        states.clear();
    }
    bool IsEmpty() const { return indices.empty() && states.empty(); }
    void Append(std::uint8_t index, const KeyState& state) {
        indices.push_back(index);
        states.push_back(state);
    }
    // Entries that have both an index and a state.
    std::size_t Pairs() const { return std::min(indices.size(), states.size()); }
    // Copies both lists out; false when there were no changes.
    bool CopyTo(Core::Vector<std::uint8_t>& outIndices, Core::Vector<KeyState>& outStates) const {
        outIndices.assign(indices.begin(), indices.end());
        outStates.assign(states.begin(), states.end());
        return !IsEmpty();
    }

    // The replay form: u32 byte count of the index list and the index bytes,
    // then u32 number of states and each state's 5 bytes.
    void Write(Core::File& file) const;
    // Reads that form. A truncated or oversized list marks the file failed,
    // leaves this change set untouched and returns false.
    bool Read(Core::File& file);
};

} // namespace Input
