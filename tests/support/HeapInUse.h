#pragma once

// OrvaneTest::HeapBytesInUse: the bytes the program's heap holds at this
// moment, as its allocator counts them (glibc's arenas and mapped blocks,
// or the sanitizer's allocator under AddressSanitizer or ThreadSanitizer),
// on every thread. A test samples it during a piece of work, from a hook the
// work calls, to bound what the work holds at its peak; sampled before and
// after, it tells what the work kept. Work without such a hook is watched
// by HeapPeakWatch, which samples from a thread of its own.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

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

// The most the heap held above where it stood at construction, sampled
// every 50 microseconds on a thread of its own until Stop (or the
// destructor): for work that calls no hook. A peak shorter than that can
// pass unseen, so a test bounds peaks that last at least a pass over a
// picture (milliseconds).
class HeapPeakWatch {
public:
    HeapPeakWatch() : sampler([this] {
        while (!stopped.load(std::memory_order_relaxed)) {
            peak.Sample();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }) {}
    ~HeapPeakWatch() { Stop(); }
    HeapPeakWatch(const HeapPeakWatch&) = delete;
    HeapPeakWatch& operator=(const HeapPeakWatch&) = delete;

    // Ends the sampling, with a last sample; the peak in bytes.
    std::uint64_t Stop() {
        if (sampler.joinable()) {
            stopped = true;
            sampler.join();
            peak.Sample();
        }
        return peak.Bytes();
    }

private:
    HeapPeak peak; // made before the sampler starts, read by it
    std::atomic<bool> stopped{false};
    std::thread sampler;
};

} // namespace OrvaneTest
