#pragma once

// Collision2D::LoadBudget: how much a single load may allocate beyond what
// the bytes of the stream back.
//
// Saved records carry buffer sizes and list capacities that are not followed
// by data (a results buffer of 50 records of which 2 are in use writes only
// the 2). A damaged or hostile file could ask for billions of such spare
// records; each load draws its spare allocations from one budget and fails
// cleanly when it runs out. The default lets a load allocate a few megabytes
// of spare records, far beyond what any real save holds (a pass fills tens
// of records per object, not thousands).

#include <cstdint>

namespace Collision2D {

class LoadBudget {
public:
    // Spare elements (records, ids, entries) one load may create.
    static constexpr std::uint64_t DefaultElements = 1u << 18;

    explicit LoadBudget(std::uint64_t elements = DefaultElements) : left(elements) {}

    // Takes count elements; false when they are not left.
    bool Take(std::uint64_t count) {
        if (count > left)
            return false;
        left -= count;
        return true;
    }

    std::uint64_t Left() const { return left; }

private:
    std::uint64_t left;
};

} // namespace Collision2D
