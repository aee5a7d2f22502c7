#pragma once

// Fixed groups of floats in a file: written as 4-byte floats in field order
// and read all or nothing, so that a truncated stream never leaves a value
// half loaded. The file forms of the math values and of the gui's records
// are built from these.
//
// Every one of those values is a coordinate, a size, a colour or a matrix
// entry that the reader computes with, and no writer gives one that is not
// finite: a NaN or an infinity in a group fails the read as a missing byte
// does (the stream marked failed, the values unchanged).

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

#include <cstddef>

namespace Core {

template <std::size_t N>
void WriteFloats(File& file, const float (&values)[N]) {
    for (const float value : values)
        file << value;
}

// Reads N finite floats into values, or changes nothing when the stream
// fails or a value is not finite (which fails it).
template <std::size_t N>
bool ReadFloats(File& file, float (&values)[N]) {
    float read[N];
    for (std::size_t i = 0; i < N; ++i) {
        read[i] = values[i];
        file >> read[i];
    }
    if (file.Failed())
        return false;
    if (!RequireUsable(file, AllFiniteIn(read)))
        return false;
    for (std::size_t i = 0; i < N; ++i)
        values[i] = read[i];
    return true;
}

} // namespace Core
