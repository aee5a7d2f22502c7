#pragma once

// Fixed groups of floats in a file: written as 4-byte floats in field order
// and read all or nothing, so that a truncated stream never leaves a value
// half loaded. The file forms of the math values and of the gui's records
// are built from these.

#include "core/Core_File.h"

#include <cstddef>

namespace Core {

template <std::size_t N>
void WriteFloats(File& file, const float (&values)[N]) {
    for (const float value : values)
        file << value;
}

// Reads N floats into values, or changes nothing when the stream fails.
template <std::size_t N>
bool ReadFloats(File& file, float (&values)[N]) {
    float read[N];
    for (std::size_t i = 0; i < N; ++i) {
        read[i] = values[i];
        file >> read[i];
    }
    if (file.Failed())
        return false;
    for (std::size_t i = 0; i < N; ++i)
        values[i] = read[i];
    return true;
}

} // namespace Core
