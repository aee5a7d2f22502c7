/*
 * Grows, resets, saves and loads the contact arrays of CollisionResults. The templates hold the
 * logic once, and the methods hand them an array with its own size, count and, where it has one,
 * touched mark. A test fills the free record and commits it, Reset rewinds the counts for the next
 * pass, and Load reads fields in the order Save writes them. Throughout, count stays below size,
 * so the record at index count exists.
 */
#include "collision/Collision_CollisionResults.h"

#include "collision/Collision_LoadBudget.h"
#include "collision/Collision_RecordLoading.h"
#include "core/Core_File.h"

#include <type_traits>
#include <utility>

namespace Collision2D {

CollisionResults::CollisionResults()
    : boundingRectangles(DefaultBuffer), dynamicGeometries(DefaultBuffer), circles(DefaultBuffer),
      lineSegments(DefaultBuffer), tileMaps(DefaultTileMapBuffer) {}

namespace ResultsDetail {

// Leaves a free record at index count after every commit. With size 5 and delta 5, four commits
// only count; the fifth brings count to 5, so size becomes 10 and record 5 is ready. Growing can
// relocate the array, so a reference from Next* must not be kept across a commit.
template <typename Record>
void Commit(Core::Vector<Record>& records, std::int32_t& count, std::int32_t& size, std::int32_t delta) {
    if (++count < size)
        return;
    size += delta;
    records.resize(static_cast<std::size_t>(size));
}

// Next* has normally marked the record already: at count 2 it sets touched to 3, and the commit
// that raises count to 3 changes nothing. The check covers a record written without Next*, which
// Reset would otherwise skip.
template <typename Record>
void Commit(Core::Vector<Record>& records, std::int32_t& count, std::int32_t& size, std::int32_t delta,
            std::int32_t& touched) {
    Commit(records, count, size, delta);
    // The committed records; the new free one is marked when Next* hands it out.
    if (count > touched)
        touched = count;
}

// Records 0 to touched - 1 (at most the array's length), then touched := 0
// (Next* marks the free record again when a test asks for it).
template <typename Record, typename ResetRecord>
void ResetTouched(Core::Vector<Record>& records, std::int32_t size, std::int32_t& touched, ResetRecord reset) {
    const std::int32_t end = touched < size ? touched : size;
    for (std::int32_t i = 0; i < end; ++i)
        reset(records[i]);
    touched = 0;
}

// The size is written although only count records follow, so that a load rebuilds the same
// capacity and later commits grow at the same points.
template <typename Record>
void SaveArray(Core::File& file, const Core::Vector<Record>& records, std::int32_t size, std::int32_t count) {
    file << size << count;
    for (std::int32_t i = 0; i < count; ++i)
        records[i].Save(file);
}

// What one spare record costs the budget: itself and the default records
// it nests.
template <typename Record>
constexpr std::uint64_t Weight() {
    // A default DGEO_C nests five LNS_C and five CIR_C records, so a spare one costs 1 + 2 * 5 =
    // 11. Charging it as 1 would understate what the assign in LoadArray builds.
    if constexpr (std::is_same_v<Record, DGEO_C>)
        return 1 + 2 * DGEO_C::DefaultBuffer;
    else if constexpr (std::is_same_v<Record, TMAP_C>)
        return 1 + 2 * TMAP_C::DefaultBuffer;
    else
        return 1;
}

template <typename Record>
constexpr std::uint32_t MinimumBytes() {
    // Records with nested arrays vary in length, so their lower bound is the body with those
    // arrays empty, 40 bytes for a DGEO_C.
    if constexpr (std::is_same_v<Record, DGEO_C> || std::is_same_v<Record, TMAP_C>)
        return Record::EmptyRecordBytes;
    else
        return Record::RecordBytes;
}

template <typename Record>
bool LoadRecord(Record& record, Core::File& file, LoadBudget& budget) {
    // Nested arrays draw on the caller's budget, so one limit spans the whole load instead of
    // starting afresh for each record.
    if constexpr (std::is_same_v<Record, DGEO_C> || std::is_same_v<Record, TMAP_C>)
        return record.Load(file, budget);
    else
        return record.Load(file);
}

template <typename Record>
bool LoadArray(Core::File& file, LoadBudget& budget, Core::Vector<Record>& records, std::int32_t& size,
               std::int32_t& count) {
    file >> size >> count;
    // Must come before the assign: size is straight from the file and decides the allocation, and
    // a count above it would run the loop past the array.
    if (!RecordDetail::CheckBuffer(file, budget, size, count, MinimumBytes<Record>(), Weight<Record>()))
        return false;
    records.assign(static_cast<std::size_t>(size), Record());
    for (std::int32_t i = 0; i < count; ++i)
        if (!LoadRecord(records[i], file, budget))
            return false;
    return true;
}

} // namespace ResultsDetail

// Has no touched mark to pass: Reset only zeroes this count, so old rectangle records keep their
// contents until a test overwrites them.
void CollisionResults::CommitBoundingRectangleResult() {
    ResultsDetail::Commit(boundingRectangles, currentBoundingRectanglesNumber, buffer_BoundingRectangles,
                          deltaBuffer);
}

void CollisionResults::CommitDynamicGeometryResult() {
    ResultsDetail::Commit(dynamicGeometries, currentDynamicGeometriesNumber, buffer_DynamicGeometries,
                          deltaBuffer, touchedDynamicGeometries);
}

void CollisionResults::CommitCircleResult() {
    ResultsDetail::Commit(circles, currentCirclesNumber, buffer_Circles, deltaBuffer, touchedCircles);
}

void CollisionResults::CommitLineSegmentResult() {
    ResultsDetail::Commit(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer,
                          touchedLineSegments);
}

void CollisionResults::CommitTileMapResult() {
    ResultsDetail::Commit(tileMaps, currentTileMapsNumber, buffer_TileMaps, deltaBuffer, touchedTileMaps);
}

void CollisionResults::Reset() {
    using ResultsDetail::ResetTouched;
    currentBoundingRectanglesNumber = 0;
    // The visit goes by the touched mark and not the count, because a test may have taken the free
    // record without committing it. With count 2 and touched 3, record 2 is reset too.
    ResetTouched(dynamicGeometries, buffer_DynamicGeometries, touchedDynamicGeometries,
                 [](DGEO_C& record) { record.Reset(); });
    currentDynamicGeometriesNumber = 0;
    ResetTouched(circles, buffer_Circles, touchedCircles, [](CIR_C& record) { record.ResetSlots(); });
    currentCirclesNumber = 0;
    ResetTouched(lineSegments, buffer_LineSegments, touchedLineSegments,
                 [](LNS_C& record) { record.ResetSlots(); });
    currentLineSegmentsNumber = 0;
    ResetTouched(tileMaps, buffer_TileMaps, touchedTileMaps, [](TMAP_C& record) { record.Reset(); });
    currentTileMapsNumber = 0;
}

// With no record in use this writes five pairs of size and count plus two trailing integers, 12 *
// 4 = 48 bytes, which is EmptyRecordBytes. A change here needs the same change in Load and in that
// constant.
void CollisionResults::Save(Core::File& file) const {
    ResultsDetail::SaveArray(file, boundingRectangles, buffer_BoundingRectangles, currentBoundingRectanglesNumber);
    ResultsDetail::SaveArray(file, dynamicGeometries, buffer_DynamicGeometries, currentDynamicGeometriesNumber);
    ResultsDetail::SaveArray(file, circles, buffer_Circles, currentCirclesNumber);
    ResultsDetail::SaveArray(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber);
    ResultsDetail::SaveArray(file, tileMaps, buffer_TileMaps, currentTileMapsNumber);
    file << deltaBuffer << reservedBuffer;
}

bool CollisionResults::Load(Core::File& file) {
    LoadBudget budget;
    return Load(file, budget);
}

bool CollisionResults::Load(Core::File& file, LoadBudget& budget) {
    // Everything is read into a local object, so an early return drops the partial data and only
    // the final move replaces the current results.
    CollisionResults loaded;
    using ResultsDetail::LoadArray;
    if (!LoadArray(file, budget, loaded.boundingRectangles, loaded.buffer_BoundingRectangles,
                   loaded.currentBoundingRectanglesNumber) ||
        !LoadArray(file, budget, loaded.dynamicGeometries, loaded.buffer_DynamicGeometries,
                   loaded.currentDynamicGeometriesNumber) ||
        !LoadArray(file, budget, loaded.circles, loaded.buffer_Circles, loaded.currentCirclesNumber) ||
        !LoadArray(file, budget, loaded.lineSegments, loaded.buffer_LineSegments,
                   loaded.currentLineSegmentsNumber) ||
        !LoadArray(file, budget, loaded.tileMaps, loaded.buffer_TileMaps, loaded.currentTileMapsNumber))
        return false;
    file >> loaded.deltaBuffer >> loaded.reservedBuffer;
    // A step below 1 would let a commit reach size without growing, and Next* would then index
    // past the end.
    if (!RecordDetail::CheckDelta(file, loaded.deltaBuffer))
        return false;
    // The loaded records and the free one after them; the rest are defaults.
    loaded.touchedDynamicGeometries = loaded.currentDynamicGeometriesNumber + 1;
    loaded.touchedCircles = loaded.currentCirclesNumber + 1;
    loaded.touchedLineSegments = loaded.currentLineSegmentsNumber + 1;
    loaded.touchedTileMaps = loaded.currentTileMapsNumber + 1;
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
