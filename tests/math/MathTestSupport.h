#pragma once

// Shared helpers of the math tests: byte capture of file forms, random draws
// from the engine's generator, and float comparisons.

#include "core/Core_File.h"
#include "core/Core_Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace MathTest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const Core::MemoryFile& file) {
    const auto& buffer = file.GetBuffer();
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The little-endian bytes of a sequence of floats, as the file forms write
// them.
inline Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes bytes;
    for (const float value : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

inline Core::MemoryFile FileOf(const Bytes& bytes) {
    return Core::MemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// A uniform draw in [low, high] with 30 bits of resolution, from the engine's
// generator (two 15-bit draws).
inline float RandomFloat(float low, float high) {
    const double unit =
        (static_cast<double>(Core::Random()) * 32768.0 + Core::Random()) / (32768.0 * 32768.0 - 1);
    return static_cast<float>(low + (high - low) * unit);
}

inline int RandomInt(int count) {
    return Core::Random() % count;
}

} // namespace MathTest
