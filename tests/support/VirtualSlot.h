#pragma once

// OrvaneTest::SlotOf: where a virtual operation sits in its class's virtual
// table, for the tests that check the engine's fixed order of operations.

#include <cstddef>
#include <cstring>

namespace OrvaneTest {

// The virtual-table slot of a virtual member function (Itanium C++ ABI: the
// pointer holds one plus the slot's byte offset).
template <typename F>
std::ptrdiff_t SlotOf(F member) {
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

} // namespace OrvaneTest
