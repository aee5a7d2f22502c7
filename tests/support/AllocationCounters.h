#pragma once

// OrvaneTest::PoolSpan and OrvaneTest::GlobalNewSpan: the allocations the
// calling thread makes over a span of work, on the engine's pool and through
// the global new forms, for tests that show that a span allocates nothing
// (or little).
//
// PoolSpan needs nothing else. GlobalNewSpan counts through replacements of
// the global new and delete forms over malloc and free in
// AllocationCounters.cpp (library orvane_test_allocation_counters); a test
// program that links it has them for all its code.

#include "core/Core_Allocator.h"

#include <cstdint>

namespace OrvaneTest {

// Requests the calling thread has made through the global new forms since
// it started.
std::uint64_t GlobalNewCount();

// Whether GlobalNewCount sees those requests. Under the thread sanitizer its
// runtime serves the global forms itself and the count stays 0: a test that
// needs the count to move skips there.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool GlobalNewIsCounted = false;
#else
inline constexpr bool GlobalNewIsCounted = true;
#endif

// Requests of the pool (pool and C-heap sizes alike) since construction.
class PoolSpan {
public:
    PoolSpan() : start(Core::Allocator::GetThreadAllocationCount()) {}
    std::uint64_t Requests() const { return Core::Allocator::GetThreadAllocationCount() - start; }

private:
    std::uint64_t start;
};

// Requests through the global new forms since construction.
class GlobalNewSpan {
public:
    GlobalNewSpan() : start(GlobalNewCount()) {}
    std::uint64_t Requests() const { return GlobalNewCount() - start; }

private:
    std::uint64_t start;
};

} // namespace OrvaneTest
