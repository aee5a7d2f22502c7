/*
 * Saves a change set as two separately counted lists and reads it back through local copies.
 */
#include "input/Input_InputChanges.h"

#include "core/Core_File.h"

#include <cstdint>
#include <utility>

namespace Input {

void InputChanges::Write(Core::File& file) const {
    file << static_cast<std::uint32_t>(indices.size());
    file.Write(indices.data(), static_cast<std::uint32_t>(indices.size()));
    file << static_cast<std::uint32_t>(states.size());
    file.Write(states.data(), static_cast<std::uint32_t>(states.size() * sizeof(KeyState)));
}

bool InputChanges::Read(Core::File& file) {
    Core::Vector<std::uint8_t> readIndices(Core::ReadCount(file, 1));
    file.Read(readIndices.data(), static_cast<std::uint32_t>(readIndices.size()));
    if (file.Failed())
        return false;
    const std::uint32_t stateCount = Core::ReadCount(file, sizeof(KeyState));
    // Keeps the byte size below from wrapping in 32 bits: with 5-byte states, counts above
    // 858993459 are refused.
    if (stateCount > UINT32_MAX / sizeof(KeyState))
        file.MarkFailed();
    if (file.Failed())
        return false;
    Core::Vector<KeyState> readStates(stateCount);
    file.Read(readStates.data(), static_cast<std::uint32_t>(readStates.size() * sizeof(KeyState)));
    if (file.Failed())
        return false;
    // Both members are replaced together, after the last read has succeeded, so old indices never
    // meet new states.
    indices = std::move(readIndices);
    states = std::move(readStates);
    return true;
}

} // namespace Input
