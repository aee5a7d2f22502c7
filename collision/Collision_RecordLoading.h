#pragma once

// Internal to the collision library: the checks every record load applies to
// a saved buffer size and count before it allocates anything.
//
// A saved array is a buffer size (records allocated) and a count (records in
// use, written after it). The commit rule keeps a free record at index count,
// so a valid pair has 1 <= size, count < size. The count's records must fit
// in the bytes left; the spare records (size - count, each costing `weight`
// elements with what it nests) come out of the load's budget.

#include "collision/Collision_LoadBudget.h"
#include "core/Core_File.h"

#include <cstdint>

namespace Collision2D::RecordDetail {

// Largest buffer size a load accepts for one array, and the largest growth
// step: far above what a pass fills, low enough that a damaged value cannot
// ask for gigabytes.
inline constexpr std::int64_t MaxBufferSize = 1 << 16;
inline constexpr std::int64_t MaxDeltaBuffer = 1 << 12;

inline bool CheckBuffer(Core::File& file, LoadBudget& budget, std::int64_t size, std::int64_t count,
                        std::uint32_t minimumRecordBytes, std::uint64_t weight) {
    const bool valid = !file.Failed() && size >= 1 && size <= MaxBufferSize && count >= 0 && count < size &&
                       static_cast<std::uint64_t>(count) * minimumRecordBytes <= file.GetRemaining() &&
                       budget.Take(static_cast<std::uint64_t>(size - count) * weight);
    if (!valid)
        file.MarkFailed();
    return valid;
}

inline bool CheckDelta(Core::File& file, std::int64_t delta) {
    const bool valid = !file.Failed() && delta >= 1 && delta <= MaxDeltaBuffer;
    if (!valid)
        file.MarkFailed();
    return valid;
}

} // namespace Collision2D::RecordDetail
