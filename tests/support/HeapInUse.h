#pragma once

// OrvaneTest::HeapBytesInUse: the bytes the program's heap holds at this
// moment, as its allocator counts them (glibc's arenas and mapped blocks,
// or the sanitizer's allocator under AddressSanitizer or ThreadSanitizer),
// on every thread. A test samples it during a piece of work, from a hook the
// work calls, to bound what the work holds at its peak; sampled before and
// after, it tells what the work kept.

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_TEST_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVANE_TEST_SANITIZER_HEAP 1
#endif
#endif

#ifdef ORVANE_TEST_SANITIZER_HEAP
#include <cstddef>
// The sanitizers' runtimes all have it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace OrvaneTest {

inline std::uint64_t HeapBytesInUse() {
#ifdef ORVANE_TEST_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The most the heap held above where it stood at construction, over the
// samples taken.
class HeapPeak {
public:
    HeapPeak() : start(HeapBytesInUse()) {}
    void Sample() {
        const std::uint64_t now = HeapBytesInUse();
        if (now > start && now - start > peak)
            peak = now - start;
    }
    std::uint64_t Bytes() const { return peak; }

private:
    std::uint64_t start;
    std::uint64_t peak = 0;
};

} // namespace OrvaneTest
