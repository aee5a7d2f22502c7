#pragma once

// The engine's one random generator, with the classic 15-bit behaviour that
// every formula dividing by RandomMax expects: state = state x 214013 +
// 2531011, result (state >> 16) & 0x7FFF. Every draw in the engine and the
// game goes through it; the C library's rand (maximum 2^31 - 1) is never used.

#include <cstdint>

namespace Core {

constexpr int RandomMax = 32767;

// Seeds the generator (the engine's srand); the state starts at 1.
void SeedRandom(std::uint32_t seed);
// A draw in [0, RandomMax].
int Random();
// The generator's state: SeedRandom(GetRandomState()) later draws the same
// numbers again. A saved game keeps it, so that a loaded game (a replay's
// start) draws what the saved one would have drawn.
std::uint32_t GetRandomState();

} // namespace Core
