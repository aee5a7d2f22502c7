#pragma once

// Collision2D::DGEO_C: the contact with another dynamic object compared by
// shapes. It is itself a small buffer of CIR_C and LNS_C records, one per
// contact with a circle or a line segment of the other object. The name is
// the system's own.
//
// Arrays hold buffer_* records, of which current*Number are in use; a commit
// grows an array by deltaBuffer as soon as its count reaches its size, so a
// free record always waits at index count for the next test to write.

#include "collision/Collision_COLLISION_C.h"
#include "core/Core_Allocator.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class LoadBudget;

struct DGEO_C : COLLISION_C {
    // Bytes of a body without nested records.
    static constexpr std::uint32_t EmptyRecordBytes = 40;
    static constexpr std::int32_t DefaultBuffer = 5;

    DGEO_C();

    // The free records the next test writes before it commits.
    LNS_C& NextLineSegment() { return lineSegments[currentLineSegmentsNumber]; }
    CIR_C& NextCircle() { return circles[currentCirclesNumber]; }
    void CommitLineSegmentResult();
    void CommitCircleResult();

    // Slot 0 of every nested record's user ids to the marker, counts to 0.
    // Only the records a test can have written since the last reset are
    // visited (see touched*): the others hold the marker already.
    void Reset();

    // 40 + 124 x (used records) bytes.
    void Save(Core::File& file) const;
    // All or nothing: a size or count that breaks the buffer rules, a growth
    // step below 1, or a short body fails the load (false, stream marked
    // failed) and leaves the record as it was.
    bool Load(Core::File& file, LoadBudget& budget);
    bool Load(Core::File& file);

    void* collidedOwner = nullptr;
    // The serial of the object touched (MainCollisionObject), 0 for none.
    std::uint32_t collidedSerial = 0;
    Core::Vector<LNS_C> lineSegments;
    Core::Vector<CIR_C> circles;
    std::int32_t currentLineSegmentsNumber = 0;
    std::int32_t currentCirclesNumber = 0;
    std::int32_t deltaBuffer = DefaultBuffer;
    std::int32_t buffer_LineSegments = DefaultBuffer;
    std::int32_t buffer_Circles = DefaultBuffer;
    // Bookkeeping of Reset: records 0 to touched - 1 of each array may have
    // been written since the last reset. Tests write only the free record at
    // index count, so this is the highest count reached, plus one.
    std::int32_t touchedLineSegments = 1;
    std::int32_t touchedCircles = 1;
};

} // namespace Collision2D
