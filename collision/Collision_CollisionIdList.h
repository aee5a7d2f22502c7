#pragma once

// Collision2D::CollisionIdList: a growable list of layer slots, one per kind
// of object in a broad-phase grid cell.
//
// It grows by GrowthStep slots when full and never shrinks; emptying it only
// resets the count, so a steady scene refills its lists without allocating.
// The grid owns its lists; a list is move-only.

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class LoadBudget;

class CollisionIdList {
public:
    // Slots added per growth. Ten covers a cell's typical crowd in one step;
    // a larger step wastes memory in the many sparse cells of a big grid.
    static constexpr std::int32_t GrowthStep = 10;
    // Most slots a loaded list may claim: no layer names more objects of one
    // kind than its ids can (56000 dynamic objects), plus one growth step.
    static constexpr std::int32_t MaxLoadedCapacity = 56010;

    CollisionIdList() = default;
    CollisionIdList(const CollisionIdList&) = delete;
    CollisionIdList& operator=(const CollisionIdList&) = delete;
    CollisionIdList(CollisionIdList&& other) noexcept;
    CollisionIdList& operator=(CollisionIdList&& other) noexcept;
    ~CollisionIdList();

    // Appends id; no duplicate check.
    void Add(std::int32_t id) {
        if (count >= capacity)
            Grow();
        ids[count++] = id;
    }
    // Appends id unless the list holds it already.
    void AddUnique(std::int32_t id) {
        if (!Contains(id))
            Add(id);
    }
    bool Contains(std::int32_t id) const {
        for (std::int32_t i = 0; i < count; ++i)
            if (ids[i] == id)
                return true;
        return false;
    }
    void Empty() { count = 0; }
    // Frees the slots (capacity back to 0).
    void Release();

    std::int32_t GetCount() const { return count; }
    std::int32_t GetCapacity() const { return capacity; }
    const std::int32_t* GetIds() const { return ids; }
    std::int32_t operator[](std::int32_t index) const { return ids[index]; }

    // capacity, count, then count ids (4 bytes each).
    void Save(Core::File& file) const;
    // Replaces the list. Refuses (false, stream marked failed, list emptied)
    // a negative count or capacity, a count above the capacity, a capacity
    // above MaxLoadedCapacity or beyond the budget, and ids that are not
    // there.
    bool Load(Core::File& file, LoadBudget& budget);

    std::int32_t capacity = 0;
    std::int32_t* ids = nullptr;
    std::int32_t count = 0;

private:
    void Grow();
};

} // namespace Collision2D
