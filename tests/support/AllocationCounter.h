#pragma once

// OrvaneTest::GlobalAllocationCount: the global operator new requests of the
// calling thread, every form (plain, array, aligned, nothrow); PoolSpan and
// GlobalNewSpan: the requests of the calling thread over a span of work, on
// the engine's pool and through the global forms.
//
// PoolSpan needs nothing else.
// A test binary that wants it links the object library
// orvane_test_allocation_counter, which replaces the program's global
// operator new and delete with counting forms over malloc and free. Tests of
// steady frames read it together with the pool's own per-thread count,
// Core::Allocator::GetThreadAllocationCount(): a frame that allocates
// nothing moves neither.

#include "core/Core_Allocator.h"

#include <cstdint>

namespace OrvaneTest {

std::uint64_t GlobalAllocationCount();

// Makes the nth request from now (1: the next) through the global new forms
// of the calling thread fail as when memory runs out: the throwing forms
// throw std::bad_alloc, the nothrow forms return null. 0 fails none. A test
// of what a failed allocation leaves behind walks n over every request a
// piece of work makes (GlobalAllocationCount tells how many).
void FailGlobalAllocation(std::uint64_t nth);
// Whether the request FailGlobalAllocation named has failed since.
bool GlobalAllocationFailed();

// Whether GlobalAllocationCount sees the global forms. Under the thread
// sanitizer its runtime serves them itself and the count stays 0: a test
// that needs the count to move skips there.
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

// Requests through the global new forms since construction (the program
// links orvane_test_allocation_counter).
class GlobalNewSpan {
public:
    GlobalNewSpan() : start(GlobalAllocationCount()) {}
    std::uint64_t Requests() const { return GlobalAllocationCount() - start; }

private:
    std::uint64_t start;
};

} // namespace OrvaneTest
