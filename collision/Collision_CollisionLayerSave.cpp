// The layer record of a saved game: the four free-slot lists, then each
// table (capacity, count, the record of every slot that holds an object, in
// slot order), the layer counter and index, the reserved values and the
// grid. Records carry no slot numbers: a slot has a record exactly when its
// free list does not name it.
//
// A load checks what the writer guarantees before it allocates or indexes
// anything: 1 <= count < capacity <= count + growth step, the slots within
// the kind's id range, and each free slot inside 1 to count - 1 and listed
// once. Whatever a refused load read is deleted again.

#include "collision/Collision_CollisionLayer.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_LoadBudget.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"

#include <algorithm>

namespace Collision2D {

namespace LayerSaveDetail {

// A released static table (the layer is being unloaded) has no objects: it
// is written with every slot free.
template <typename T>
void SaveFreeSlots(Core::File& file, const Core::Vector<T*>& table, std::int32_t count,
                   const Core::Vector<std::int32_t>& freeSlots) {
    if (table.empty() && count > 1) {
        file << static_cast<std::uint32_t>(count - 1);
        for (std::int32_t slot = 1; slot < count; ++slot)
            file << slot;
        return;
    }
    file << static_cast<std::uint32_t>(freeSlots.size());
    for (std::int32_t slot : freeSlots)
        file << slot;
}

template <typename T>
void SaveTable(Core::File& file, const Core::Vector<T*>& table, std::int32_t capacity,
               std::int32_t count) {
    file << capacity << count;
    if (table.empty())
        return;
    for (std::int32_t slot = 1; slot < count; ++slot)
        if (const T* object = table[static_cast<std::size_t>(slot)])
            object->Save(file);
}

bool LoadFreeSlots(Core::File& file, Core::Vector<std::int32_t>& slots) {
    std::uint32_t count = 0;
    file >> count;
    if (file.Failed() || static_cast<std::uint64_t>(count) * 4 > file.GetRemaining()) {
        file.MarkFailed();
        return false;
    }
    slots.resize(count);
    for (std::int32_t& slot : slots)
        file >> slot;
    return !file.Failed();
}

// Every free slot inside 1 to count - 1, none listed twice.
bool FreeSlotsValid(const Core::Vector<std::int32_t>& slots, std::int32_t count) {
    Core::Vector<std::int32_t> sorted(slots);
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty() && (sorted.front() < 1 || sorted.back() >= count))
        return false;
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Reads capacity and count, checks them and the free slots, and allocates
// the table.
template <typename T>
bool LoadTableHead(Core::File& file, Core::Vector<T*>& table, std::int32_t& capacity,
                   std::int32_t& count, const Core::Vector<std::int32_t>& freeSlots,
                   std::int32_t step, std::uint32_t maxSlot) {
    std::int32_t savedCapacity = 0, savedCount = 0;
    file >> savedCapacity >> savedCount;
    const bool valid = !file.Failed() && savedCount >= 1 &&
                       static_cast<std::uint32_t>(savedCount - 1) <= maxSlot &&
                       savedCapacity > savedCount && savedCapacity - savedCount <= step &&
                       FreeSlotsValid(freeSlots, savedCount);
    if (!valid) {
        file.MarkFailed();
        return false;
    }
    capacity = savedCapacity;
    count = savedCount;
    table.assign(static_cast<std::size_t>(capacity), nullptr);
    return true;
}

template <typename T, typename LoadOne>
bool LoadObjects(Core::File& file, Core::Vector<T*>& table, std::int32_t count,
                 const Core::Vector<std::int32_t>& freeSlots, LoadOne load) {
    Core::Vector<std::uint8_t> free(static_cast<std::size_t>(count), 0);
    for (std::int32_t slot : freeSlots)
        free[static_cast<std::size_t>(slot)] = 1;
    for (std::int32_t slot = 1; slot < count; ++slot) {
        if (free[static_cast<std::size_t>(slot)] != 0)
            continue;
        T* object = new T();
        if (!load(*object) || file.Failed()) {
            delete object;
            file.MarkFailed();
            return false;
        }
        table[static_cast<std::size_t>(slot)] = object;
    }
    return true;
}

} // namespace LayerSaveDetail

using namespace LayerSaveDetail;

void CollisionLayer::KeepStepsWithinCap() {
    for (DynamicObject* object : dynamicObjectTable)
        if (object != nullptr)
            object->KeepStepsWithinCap();
}

void CollisionLayer::Save(Core::File& file) const {
    SaveFreeSlots(file, dynamicObjectTable, dynamicObjectCount, freeDynamicObjectSlots);
    SaveFreeSlots(file, staticCircleTable, staticCircleCount, freeStaticCircleSlots);
    SaveFreeSlots(file, staticLineSegmentTable, staticLineSegmentCount, freeStaticLineSegmentSlots);
    SaveFreeSlots(file, tileMapTable, tileMapCount, freeTileMapSlots);
    SaveTable(file, dynamicObjectTable, dynamicObjectCapacity, dynamicObjectCount);
    SaveTable(file, staticCircleTable, staticCircleCapacity, staticCircleCount);
    SaveTable(file, staticLineSegmentTable, staticLineSegmentCapacity, staticLineSegmentCount);
    SaveTable(file, tileMapTable, tileMapCapacity, tileMapCount);
    file << nextLayerIndex << layerIndex;
    reservedRectangle.Save(file);
    file << reservedPoint.x << reservedPoint.y;
    grid.Save(file);
}

bool CollisionLayer::Load(Core::File& file, LoadBudget& budget) {
    const bool loaded = [&] {
        if (!LoadFreeSlots(file, freeDynamicObjectSlots) ||
            !LoadFreeSlots(file, freeStaticCircleSlots) ||
            !LoadFreeSlots(file, freeStaticLineSegmentSlots) ||
            !LoadFreeSlots(file, freeTileMapSlots))
            return false;
        if (!LoadTableHead(file, dynamicObjectTable, dynamicObjectCapacity, dynamicObjectCount,
                           freeDynamicObjectSlots, DynamicObjectGrowthStep, MaxDynamicObjectSlot) ||
            !LoadObjects(file, dynamicObjectTable, dynamicObjectCount, freeDynamicObjectSlots,
                         [&](DynamicObject& object) { return object.Load(file, budget); }))
            return false;
        // The slot is the object's index, whatever the record says.
        for (std::int32_t slot = 1; slot < dynamicObjectCount; ++slot)
            if (DynamicObject* object = dynamicObjectTable[static_cast<std::size_t>(slot)])
                object->objectIndex = static_cast<std::uint32_t>(slot);
        if (!LoadTableHead(file, staticCircleTable, staticCircleCapacity, staticCircleCount,
                           freeStaticCircleSlots, StaticGrowthStep, MaxStaticCircleSlot) ||
            !LoadObjects(file, staticCircleTable, staticCircleCount, freeStaticCircleSlots,
                         [&](StaticCollisionCircle& shape) { return shape.Load(file); }))
            return false;
        if (!LoadTableHead(file, staticLineSegmentTable, staticLineSegmentCapacity,
                           staticLineSegmentCount, freeStaticLineSegmentSlots, StaticGrowthStep,
                           MaxStaticLineSegmentSlot) ||
            !LoadObjects(file, staticLineSegmentTable, staticLineSegmentCount,
                         freeStaticLineSegmentSlots,
                         [&](StaticCollisionLineSegment& shape) { return shape.Load(file); }))
            return false;
        if (!LoadTableHead(file, tileMapTable, tileMapCapacity, tileMapCount, freeTileMapSlots,
                           StaticGrowthStep, MaxTileMapSlot) ||
            !LoadObjects(file, tileMapTable, tileMapCount, freeTileMapSlots,
                         [&](TileMap& map) { return map.Load(file); }))
            return false;
        std::uint8_t counter = 0;
        file >> counter >> layerIndex;
        reservedRectangle.Load(file);
        file >> reservedPoint.x >> reservedPoint.y;
        if (file.Failed() || !grid.Load(file, budget))
            return false;
        nextLayerIndex = counter;
        return true;
    }();
    if (loaded) {
        KeepStepsWithinCap();
        return true;
    }
    file.MarkFailed();
    DeleteEverything();
    dynamicObjectCount = staticCircleCount = staticLineSegmentCount = tileMapCount = 1;
    freeDynamicObjectSlots.clear();
    freeStaticCircleSlots.clear();
    freeStaticLineSegmentSlots.clear();
    freeTileMapSlots.clear();
    return false;
}

} // namespace Collision2D
