/*
 * Manages the line segment and circle records nested in one shape contact. Commits keep each count
 * below its buffer size and hold a touched mark at least one past the count, which Reset uses to
 * limit its work. Load reads in the order Save writes and replaces the record only after every
 * check has passed.
 */
#include "collision/Collision_DGEO_C.h"

#include "collision/Collision_LoadBudget.h"
#include "collision/Collision_RecordLoading.h"
#include "core/Core_File.h"

#include <algorithm>
#include <utility>

namespace Collision2D {

DGEO_C::DGEO_C() : lineSegments(DefaultBuffer), circles(DefaultBuffer) {}

void DGEO_C::CommitLineSegmentResult() {
    if (++currentLineSegmentsNumber >= buffer_LineSegments) {
        buffer_LineSegments += deltaBuffer;
        lineSegments.resize(static_cast<std::size_t>(buffer_LineSegments));
    }
    // The + 1 covers the new free record, because NextLineSegment does not mark what it hands out.
    // After two commits touched is 3, so Reset visits records 0 to 2, even if the last was written
    // and never committed.
    touchedLineSegments = std::max(touchedLineSegments, currentLineSegmentsNumber + 1);
}

void DGEO_C::CommitCircleResult() {
    if (++currentCirclesNumber >= buffer_Circles) {
        buffer_Circles += deltaBuffer;
        circles.resize(static_cast<std::size_t>(buffer_Circles));
    }
    touchedCircles = std::max(touchedCircles, currentCirclesNumber + 1);
}

void DGEO_C::Reset() {
    // Only slot 0: the shape-pair tests fill slot 0 and set the counts
    // themselves, so the other slots of nested records are never read unset.
    const std::int32_t circlesToReset = std::min(touchedCircles, buffer_Circles);
    for (std::int32_t i = 0; i < circlesToReset; ++i) {
        circles[i].myCircleUserId[0] = NoShapeMarker;
        circles[i].myLineSegmentUserId[0] = NoShapeMarker;
    }
    const std::int32_t linesToReset = std::min(touchedLineSegments, buffer_LineSegments);
    for (std::int32_t i = 0; i < linesToReset; ++i) {
        lineSegments[i].myCircleUserId[0] = NoShapeMarker;
        lineSegments[i].myLineSegmentUserId[0] = NoShapeMarker;
    }
    currentCirclesNumber = 0;
    currentLineSegmentsNumber = 0;
    // Back to 1 and not 0: a test may write record 0 without committing it, and no other step
    // would note that.
    touchedCircles = 1;
    touchedLineSegments = 1;
}

// The owner pointer and serial of the touched object are not written, so a loaded record has them
// as null and 0.
void DGEO_C::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    file << buffer_LineSegments << currentLineSegmentsNumber;
    for (std::int32_t i = 0; i < currentLineSegmentsNumber; ++i)
        lineSegments[i].Save(file);
    file << buffer_Circles << currentCirclesNumber;
    for (std::int32_t i = 0; i < currentCirclesNumber; ++i)
        circles[i].Save(file);
    file << deltaBuffer;
}

bool DGEO_C::Load(Core::File& file) {
    LoadBudget budget;
    return Load(file, budget);
}

namespace DgeoDetail {

template <typename Record>
bool LoadArray(Core::File& file, LoadBudget& budget, Core::Vector<Record>& records, std::int32_t& size,
               std::int32_t& count) {
    file >> size >> count;
    // Runs before the assign because size comes from the file. The weight is 1, as opposed to the
    // 11 that a whole spare DGEO_C costs in its parent array.
    if (!RecordDetail::CheckBuffer(file, budget, size, count, Record::RecordBytes, 1))
        return false;
    records.assign(static_cast<std::size_t>(size), Record());
    for (std::int32_t i = 0; i < count; ++i)
        if (!records[i].Load(file))
            return false;
    return true;
}

} // namespace DgeoDetail

bool DGEO_C::Load(Core::File& file, LoadBudget& budget) {
    DGEO_C loaded;
    // The qualifier is needed: DGEO_C declares its own Load, and a plain loaded.Load(file) would
    // lead back into this function without end.
    loaded.COLLISION_C::Load(file);
    if (!DgeoDetail::LoadArray(file, budget, loaded.lineSegments, loaded.buffer_LineSegments,
                               loaded.currentLineSegmentsNumber) ||
        !DgeoDetail::LoadArray(file, budget, loaded.circles, loaded.buffer_Circles, loaded.currentCirclesNumber))
        return false;
    file >> loaded.deltaBuffer;
    if (!RecordDetail::CheckDelta(file, loaded.deltaBuffer))
        return false;
    // Count is below size here, so the mark, which includes the free record, stays within the
    // array.
    loaded.touchedLineSegments = loaded.currentLineSegmentsNumber + 1;
    loaded.touchedCircles = loaded.currentCirclesNumber + 1;
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
