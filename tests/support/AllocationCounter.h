#pragma once

// OrvaneTest::GlobalAllocationCount: the global operator new requests of the
// calling thread, every form (plain, array, aligned, nothrow).
//
// A test binary that wants it links the object library
// orvane_test_allocation_counter, which replaces the program's global
// operator new and delete with counting forms over malloc and free. Tests of
// steady frames read it together with the pool's own per-thread count,
// Core::Allocator::GetThreadAllocationCount(): a frame that allocates
// nothing moves neither.

#include <cstdint>

namespace OrvaneTest {

std::uint64_t GlobalAllocationCount();

} // namespace OrvaneTest
