#pragma once

// Collision2D::TMAP_C: the contact with one tile map and the cells touched.
// newEntries are contacts (a side of the object, or a hot spot, entered a
// used cell: TMAP_DATA with the touching position and normal); staticEntries
// are cells merely touched (TMAP_DATA_BASE). The names are the system's own.
//
// Its counters are unsigned; the buffers follow the same commit rule as the
// other records (grow by deltaBuffer when the count reaches the size).

#include "collision/Collision_COLLISION_C.h"
#include "core/Core_Allocator.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class LoadBudget;

struct TMAP_DATA_BASE {
    static constexpr std::uint32_t RecordBytes = 17;

    std::uint8_t id = 0; // the cell's tile id; 255 for a cell without tile
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t collisionSide = 0; // side code of the tile-map tests
    std::int32_t hotSpotIndex = 0;

    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

struct TMAP_DATA : TMAP_DATA_BASE {
    static constexpr std::uint32_t RecordBytes = 37;

    Math::Point2D position; // the object position that just touches the cell
    Math::Vector2D normal;  // not normalised
    float zAngle = 0.0f;

    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

struct TMAP_C : COLLISION_C {
    static constexpr std::uint32_t EmptyRecordBytes = 40;
    static constexpr std::uint32_t DefaultDelta = 5;
    static constexpr std::uint32_t DefaultBuffer = 20;

    TMAP_C();

    void CommitNewEntry();
    void CommitStaticEntry();
    // Commit first, then copy into the slot just committed.
    void AddNewEntry(const TMAP_DATA& entry) {
        CommitNewEntry();
        newEntries[currentNewIdsNumber - 1] = entry;
    }
    void AddStaticEntry(const TMAP_DATA_BASE& entry) {
        CommitStaticEntry();
        staticEntries[currentStaticIdsNumber - 1] = entry;
    }

    void Reset() {
        currentNewIdsNumber = 0;
        currentStaticIdsNumber = 0;
    }

    // 40 + 37 x new + 17 x static entries, bytes.
    void Save(Core::File& file) const;
    // All or nothing, with the checks of DGEO_C::Load.
    bool Load(Core::File& file, LoadBudget& budget);
    bool Load(Core::File& file);

    void* collidedOwner = nullptr;
    // The serial of the tile map touched (MainCollisionObject), 0 for none.
    std::uint32_t collidedSerial = 0;
    std::uint32_t deltaBuffer = DefaultDelta;
    std::uint32_t currentNewIdsNumber = 0;
    std::uint32_t currentStaticIdsNumber = 0;
    std::uint32_t buffer_NewIds = DefaultBuffer;
    std::uint32_t buffer_StaticIds = DefaultBuffer;
    Core::Vector<TMAP_DATA> newEntries;
    Core::Vector<TMAP_DATA_BASE> staticEntries;
};

} // namespace Collision2D
