#pragma once

// Collision2D::CollisionResults: what one dynamic object touched during the
// last collision pass, one array per kind of thing touched:
//   boundingRectangles  BRECT_C  another dynamic object, by rectangles
//   dynamicGeometries   DGEO_C   another dynamic object, by shapes
//   circles             CIR_C    a static circle
//   lineSegments        LNS_C    a static line segment
//   tileMaps            TMAP_C   a tile map and its touched cells
//
// Valid from the end of one layer pass to the start of the next: the pass
// resets the buffers of every object it prepares. Tests write the free record
// at index count (Next*) and then commit it; a commit grows the array by
// deltaBuffer records as soon as the count reaches the array's size, so a
// steady scene reuses its records and allocates nothing. Arrays never shrink
// during play.

#include "collision/Collision_BRECT_C.h"
#include "collision/Collision_COLLISION_C.h"
#include "collision/Collision_DGEO_C.h"
#include "collision/Collision_TMAP_C.h"
#include "core/Core_Allocator.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class LoadBudget;

class CollisionResults {
public:
    static constexpr std::int32_t DefaultBuffer = 5;
    static constexpr std::int32_t DefaultTileMapBuffer = 20;
    static constexpr std::int32_t DefaultDelta = 5;
    static constexpr std::int32_t DefaultReserved = 20;
    // Bytes of the saved block when no record is in use.
    static constexpr std::uint32_t EmptyRecordBytes = 48;

    CollisionResults();

    // The free record a test writes before it commits. Asking for it marks
    // it for the next Reset (see touched*).
    BRECT_C& NextBoundingRectangle() { return boundingRectangles[currentBoundingRectanglesNumber]; }
    DGEO_C& NextDynamicGeometry() {
        return dynamicGeometries[Touch(currentDynamicGeometriesNumber, touchedDynamicGeometries)];
    }
    CIR_C& NextCircle() { return circles[Touch(currentCirclesNumber, touchedCircles)]; }
    LNS_C& NextLineSegment() { return lineSegments[Touch(currentLineSegmentsNumber, touchedLineSegments)]; }
    TMAP_C& NextTileMap() { return tileMaps[Touch(currentTileMapsNumber, touchedTileMaps)]; }

    void CommitBoundingRectangleResult();
    void CommitDynamicGeometryResult();
    void CommitCircleResult();
    void CommitLineSegmentResult();
    void CommitTileMapResult();

    // Prepares the buffers for a pass: every count to 0, the user-id slots
    // of the shape records to the no-shape marker (all eight of top-level
    // CIR_C and LNS_C records, slot 0 of those nested in DGEO_C records) and
    // the points of top-level records unused. Nothing else is cleared.
    //
    // Only the records a test can have written since the last reset are
    // visited (touched*); every other record holds the reset values already.
    // A reset therefore costs what the last pass wrote, not the buffers'
    // length, which matters once thousands of objects reset every frame.
    void Reset();

    // Each array as (size, count, used records), then deltaBuffer and
    // reservedBuffer.
    void Save(Core::File& file) const;
    // All or nothing: a size of 0 or above the load limit, a count at or
    // above its size, a growth step below 1, spare records beyond the
    // budget, or a short record fails the load (false, stream marked failed)
    // and leaves the results as they were.
    bool Load(Core::File& file, LoadBudget& budget);
    bool Load(Core::File& file);

    // The rectangle records and what a rectangle contact updates come first
    // and together: in a crowd that is all a pair test touches.
    Core::Vector<BRECT_C> boundingRectangles;
    std::int32_t buffer_BoundingRectangles = DefaultBuffer;
    std::int32_t currentBoundingRectanglesNumber = 0;
    std::int32_t deltaBuffer = DefaultDelta;

    Core::Vector<DGEO_C> dynamicGeometries;
    Core::Vector<CIR_C> circles;
    Core::Vector<LNS_C> lineSegments;
    Core::Vector<TMAP_C> tileMaps;

    std::int32_t buffer_DynamicGeometries = DefaultBuffer;
    std::int32_t buffer_Circles = DefaultBuffer;
    std::int32_t buffer_LineSegments = DefaultBuffer;
    std::int32_t buffer_TileMaps = DefaultTileMapBuffer;

    std::int32_t currentDynamicGeometriesNumber = 0;
    std::int32_t currentCirclesNumber = 0;
    std::int32_t currentLineSegmentsNumber = 0;
    std::int32_t currentTileMapsNumber = 0;

    // Kept, copied and saved; nothing reads it.
    std::int32_t reservedBuffer = DefaultReserved;

    // Bookkeeping of Reset: records 0 to touched - 1 of an array may have
    // been written since the last reset. Tests write only the free record at
    // index count, which they reach through Next*, so this is the highest
    // index Next* handed out, plus one. A reset leaves 0: an object that
    // touched nothing of a kind costs its next reset no visit to that array,
    // which in a crowd of objects meeting only by rectangles saves four
    // scattered records per object and pass. A new or loaded buffer counts
    // its free record as touched, as it was never reset.
    std::int32_t touchedDynamicGeometries = 1;
    std::int32_t touchedCircles = 1;
    std::int32_t touchedLineSegments = 1;
    std::int32_t touchedTileMaps = 1;

private:
    static std::int32_t Touch(std::int32_t count, std::int32_t& touched) {
        if (count >= touched)
            touched = count + 1;
        return count;
    }
};

} // namespace Collision2D
