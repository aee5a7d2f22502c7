// The replacements of the global operator new and delete that
// support/AllocationCounter.h describes: counting forms over malloc and free
// (every form, so that pairs always match, under the sanitizers too).

#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// The replacements below take their blocks from malloc and give them back
// to free on purpose; the compiler cannot tell that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace AllocationCounterDetail {

constinit thread_local std::uint64_t globalAllocations = 0;
// The count of the request to fail (0: none), and whether it has.
constinit thread_local std::uint64_t failingAllocation = 0;
constinit thread_local bool allocationFailed = false;

// Counts a request; false when it is the one to fail.
bool Counted() {
    if (++globalAllocations != failingAllocation)
        return true;
    failingAllocation = 0;
    allocationFailed = true;
    return false;
}

void* CountedAllocate(std::size_t size) {
    if (!Counted())
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (!Counted())
        return nullptr;
    const auto align = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

} // namespace AllocationCounterDetail

using AllocationCounterDetail::CountedAllocate;
using AllocationCounterDetail::CountedAllocateAligned;

void* operator new(std::size_t size) {
    if (void* block = CountedAllocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* block = CountedAllocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = CountedAllocateAligned(size, alignment))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* block = CountedAllocateAligned(size, alignment))
        return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}

std::uint64_t OrvaneTest::GlobalAllocationCount() {
    return AllocationCounterDetail::globalAllocations;
}

void OrvaneTest::FailGlobalAllocation(std::uint64_t nth) {
    using namespace AllocationCounterDetail;
    failingAllocation = nth == 0 ? 0 : globalAllocations + nth;
    allocationFailed = false;
}

bool OrvaneTest::GlobalAllocationFailed() {
    return AllocationCounterDetail::allocationFailed;
}
