/*
 * Keeps two growing arrays of tile contact entries, new and static, and writes them to and reads
 * them from a file. The stream holds the base class's part, then the growth step, counts and
 * buffer sizes, then the used entries, new ones first. Loading fills a separate object and
 * replaces this one only after everything has been read.
 */
#include "collision/Collision_TMAP_C.h"

#include "collision/Collision_LoadBudget.h"
#include "collision/Collision_RecordLoading.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

#include <utility>

namespace Collision2D {

void TMAP_DATA_BASE::Save(Core::File& file) const {
    file << id << cellX << cellY << collisionSide << hotSpotIndex;
}

// Reads the fields in the order Save writes them; change both together.
void TMAP_DATA_BASE::Load(Core::File& file) {
    file >> id >> cellX >> cellY >> collisionSide >> hotSpotIndex;
}

void TMAP_DATA::Save(Core::File& file) const {
    TMAP_DATA_BASE::Save(file);
    file << position.x << position.y << normal.x << normal.y << zAngle;
}

void TMAP_DATA::Load(Core::File& file) {
    TMAP_DATA_BASE::Load(file);
    file >> position.x >> position.y >> normal.x >> normal.y >> zAngle;
    // Where the object touched the cell, as the game's tile contacts read it.
    if (!file.Failed())
        Core::RequireUsable(file, Core::AllFinite({position.x, position.y, normal.x, normal.y,
                                                   zAngle}));
}

TMAP_C::TMAP_C() : newEntries(DefaultBuffer), staticEntries(DefaultBuffer) {}

// Growing as soon as the count reaches the buffer size keeps a free slot at index
// currentNewIdsNumber: with a buffer of 8, the eighth commit enlarges it. The resize may move the
// entries, so references into the array don't survive it.
void TMAP_C::CommitNewEntry() {
    if (++currentNewIdsNumber < buffer_NewIds)
        return;
    buffer_NewIds += deltaBuffer;
    newEntries.resize(buffer_NewIds);
}

void TMAP_C::CommitStaticEntry() {
    if (++currentStaticIdsNumber < buffer_StaticIds)
        return;
    buffer_StaticIds += deltaBuffer;
    staticEntries.resize(buffer_StaticIds);
}

void TMAP_C::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    // The buffer sizes are saved beside the counts because Load allocates from them; spare slots
    // themselves are not written.
    file << deltaBuffer << currentNewIdsNumber << currentStaticIdsNumber << buffer_NewIds << buffer_StaticIds;
    for (std::uint32_t i = 0; i < currentNewIdsNumber; ++i)
        newEntries[i].Save(file);
    for (std::uint32_t i = 0; i < currentStaticIdsNumber; ++i)
        staticEntries[i].Save(file);
}

bool TMAP_C::Load(Core::File& file) {
    LoadBudget budget;
    return Load(file, budget);
}

bool TMAP_C::Load(Core::File& file, LoadBudget& budget) {
    TMAP_C loaded;
    loaded.COLLISION_C::Load(file);
    file >> loaded.deltaBuffer >> loaded.currentNewIdsNumber >> loaded.currentStaticIdsNumber >>
        loaded.buffer_NewIds >> loaded.buffer_StaticIds;
    // The entries of both arrays follow one another, so both counts are
    // checked against the bytes left together.
    const std::uint64_t entryBytes =
        static_cast<std::uint64_t>(loaded.currentNewIdsNumber) * TMAP_DATA::RecordBytes +
        static_cast<std::uint64_t>(loaded.currentStaticIdsNumber) * TMAP_DATA_BASE::RecordBytes;
    // These checks come before the allocations below, so sizes read from the file are tested
    // before memory is taken for them.
    if (!RecordDetail::CheckDelta(file, loaded.deltaBuffer) ||
        !RecordDetail::CheckBuffer(file, budget, loaded.buffer_NewIds, loaded.currentNewIdsNumber,
                                   TMAP_DATA::RecordBytes, 1) ||
        !RecordDetail::CheckBuffer(file, budget, loaded.buffer_StaticIds, loaded.currentStaticIdsNumber,
                                   TMAP_DATA_BASE::RecordBytes, 1) ||
        entryBytes > file.GetRemaining()) {
        file.MarkFailed();
        return false;
    }
    // Allocates the whole buffer, not just the used entries, so the commit methods find their
    // spare slots.
    loaded.newEntries.assign(loaded.buffer_NewIds, TMAP_DATA());
    loaded.staticEntries.assign(loaded.buffer_StaticIds, TMAP_DATA_BASE());
    for (std::uint32_t i = 0; i < loaded.currentNewIdsNumber; ++i)
        loaded.newEntries[i].Load(file);
    for (std::uint32_t i = 0; i < loaded.currentStaticIdsNumber; ++i)
        loaded.staticEntries[i].Load(file);
    // One check covers both loops; on failure this object keeps its former contents, though the
    // file position has moved on.
    if (file.Failed())
        return false;
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
