/*
 * Manages the storage behind a grid cell's id list: growing, moving, freeing, and the binary
 * record. The list owns an array of capacity slots, of which the first count are in use. Release
 * brings back the empty state, and both move assignment and Load start from it. Load checks the
 * two sizes it reads before it allocates or reads an id.
 */
#include "collision/Collision_CollisionIdList.h"

#include "collision/Collision_LoadBudget.h"
#include "core/Core_Allocator.h"
#include "core/Core_File.h"

#include <algorithm>
#include <utility>

namespace Collision2D {

CollisionIdList::CollisionIdList(CollisionIdList&& other) noexcept
    : capacity(std::exchange(other.capacity, 0)),
      ids(std::exchange(other.ids, nullptr)),
      count(std::exchange(other.count, 0)) {}

CollisionIdList& CollisionIdList::operator=(CollisionIdList&& other) noexcept {
    // Without this test a self-move would release the very array it is about to take over.
    if (this != &other) {
        Release();
        capacity = std::exchange(other.capacity, 0);
        ids = std::exchange(other.ids, nullptr);
        count = std::exchange(other.count, 0);
    }
    return *this;
}

CollisionIdList::~CollisionIdList() {
    Release();
}

void CollisionIdList::Release() {
    delete[] ids;
    ids = nullptr;
    capacity = 0;
    count = 0;
}

void CollisionIdList::Grow() {
    auto* grown = new ("Collision_Utilities", __LINE__) std::int32_t[capacity + GrowthStep];
    // On the first growth ids is null and count is 0, so nothing is copied; capacity then goes
    // from 0 to 10, later to 20.
    std::copy(ids, ids + count, grown);
    delete[] ids;
    ids = grown;
    capacity += GrowthStep;
}

void CollisionIdList::Save(Core::File& file) const {
    // The sizes, then the ids, each in one write: the same bytes as value
    // by value, without a call per id.
    const std::int32_t sizes[2] = {capacity, count};
    file.Write(sizes, sizeof(sizes));
    if (count > 0)
        file.Write(ids, static_cast<std::uint32_t>(count) * sizeof(std::int32_t));
}

bool CollisionIdList::Load(Core::File& file, LoadBudget& budget) {
    Release();
    std::int32_t sizes[2] = {0, 0};
    file.Read(sizes, sizeof(sizes));
    const std::int32_t newCapacity = sizes[0];
    const std::int32_t newCount = sizes[1];
    const bool sizesValid = newCapacity >= 0 && newCount >= 0 && newCount <= newCapacity &&
                            newCapacity <= MaxLoadedCapacity;
    // The order matters: the subtraction runs only once the count is known not to exceed the
    // capacity. Stored ids are covered by bytes in the stream, so the budget pays for spare slots
    // only: capacity 20 with count 12 takes 8.
    if (file.Failed() || !sizesValid ||
        static_cast<std::uint64_t>(newCount) * 4 > file.GetRemaining() ||
        !budget.Take(static_cast<std::uint64_t>(newCapacity - newCount))) {
        file.MarkFailed();
        return false;
    }
    if (newCapacity != 0)
        ids = new ("Collision_Utilities", __LINE__) std::int32_t[newCapacity];
    capacity = newCapacity;
    // The count was checked against the bytes left: one read takes them.
    if (newCount > 0)
        file.Read(ids, static_cast<std::uint32_t>(newCount) * sizeof(std::int32_t));
    count = newCount;
    return !file.Failed();
}

} // namespace Collision2D
