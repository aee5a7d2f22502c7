#include "core/Core_Random.h"

#include <atomic>

namespace Core {

namespace {
// Relaxed atomic loads and stores: draws from another thread never race in
// the language's sense; such draws may repeat a value, which is harmless.
std::atomic<std::uint32_t> state{1};
} // namespace

void SeedRandom(std::uint32_t seed) {
    state.store(seed, std::memory_order_relaxed);
}

std::uint32_t GetRandomState() {
    return state.load(std::memory_order_relaxed);
}

int Random() {
    const std::uint32_t next = state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    state.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7FFF);
}

} // namespace Core
