/*
 * Carries a moving collision object through a pass. Binding an actor sizes the world copies of its
 * shapes, SetCurrentCollisionFrame notes the frame and flips to use, and PrepareForCollision turns
 * these and the old and current poses into the motion, the sub-steps, the swept rectangle and the
 * placed shapes. The interpolation calls then work from that motion, and partners are gathered in
 * a list that each preparation with a frame empties. Save and Load carry the state without the
 * actor, so a loaded object must be bound again before it can be prepared.
 */
#include "collision/Collision_DynamicObject.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_LoadBudget.h"
#include "collision/Collision_SweptMotion.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace Collision2D {

// The partner list starts with PartnerGrowthStep entries because AppendCollidedObject stores first
// and grows afterwards.
DynamicObject::DynamicObject() : collidedObjects(PartnerGrowthStep) {
    kind = Dynamic;
}

// Copies the state and binds the copy to the same actor, which both then share. The frame shape
// lists are not taken over; the copy's own PrepareForCollision fills them.
DynamicObject::DynamicObject(const DynamicObject& source)
    : MainCollisionObject(source),
      zCollision(source.zCollision),
      collisionType(source.collisionType),
      hasMoved(source.hasMoved),
      updateOnIdle(source.updateOnIdle),
      oldPosition(source.oldPosition),
      interpolatedPosition(source.interpolatedPosition),
      displacement(source.displacement),
      oldOrientation(source.oldOrientation),
      rotationDelta(source.rotationDelta),
      interpolationSteps(source.interpolationSteps),
      collidedObjectsCapacity(source.collidedObjectsCapacity),
      collidedObjectsNumber(source.collidedObjectsNumber),
      collidedObjects(source.collidedObjects),
      position(source.position),
      offset(source.offset),
      orientation(source.orientation),
      reservedPosition(source.reservedPosition),
      reservedOrientation(source.reservedOrientation),
      stepDisplacement(source.stepDisplacement),
      stepRotation(source.stepRotation),
      boundingRectangleCheckingTileMap(source.boundingRectangleCheckingTileMap),
      collisionThickness(source.collisionThickness),
      firstCellColumn(source.firstCellColumn),
      lastCellColumn(source.lastCellColumn),
      firstCellRow(source.firstCellRow),
      lastCellRow(source.lastCellRow) {
    kind = Dynamic;
    objectIndex = 0;
    std::memcpy(canCollideTable, source.canCollideTable, sizeof canCollideTable);
    // An unbound source gives an unbound copy instead of following a null
    // actor.
    if (source.collisionActor != nullptr)
        AddCollisionData(source.collisionActor, 0, 0);
    // The binding above used frame 0 of animation 0 for its starting rectangles and does not touch
    // these indices. The next PrepareForCollision fetches the frame they name.
    currentAnimationIndex = source.currentAnimationIndex;
    currentFrameIndex = source.currentFrameIndex;
    horizontalFlip = source.horizontalFlip;
    verticalFlip = source.verticalFlip;
}

DynamicObject* DynamicObject::Clone() const {
    // The caller owns the new object.
    return new ("Collision_DynamicObject", __LINE__) DynamicObject(*this);
}

int DynamicObject::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "DynamicObject");
}

// --- Binding

void DynamicObject::AddCollisionData(CollisionActor* actor, std::uint32_t animationIndex,
                                     std::uint32_t frameIndex) {
    // Appends to the world copies without clearing them, so an object that is already bound must
    // go through SetCollisionActor, which drops the old ones first. A null actor just unbinds.
    collisionActor = actor;
    currentCollisionFrame = actor != nullptr ? actor->GetFrame(animationIndex, frameIndex) : nullptr;
    if (currentCollisionFrame != nullptr) {
        const ZelRect& rect = currentCollisionFrame->boundingRectangleNoFlip;
        // Until the first preparation these hold the frame's local, unflipped rectangle, not yet
        // placed at the object's position.
        oldBoundingRectangle = rect;
        currentBoundingRectangle = rect;
        sweptBoundingRectangle = rect;
        interpolatedBoundingRectangle = rect;
    }
    if (actor == nullptr)
        return;
    // The first frame with the most shapes of each kind sizes the copies.
    const CollisionFrame* mostLines = nullptr;
    const CollisionFrame* mostCircles = nullptr;
    const CollisionFrame* mostHotSpots = nullptr;
    for (const CollisionAnimation* animation : actor->collisionAnimations) {
        if (animation == nullptr)
            continue;
        for (const CollisionFrame* frame : animation->collisionFrames) {
            if (frame == nullptr)
                continue;
            // The comparison is strict and starts from 0: line counts of 2, 5, 5, 3 settle on the
            // first 5, and an actor without lines leaves the pointer null. The three kinds are
            // judged apart, so they may come from different frames.
            if (frame->lineSegments.size() > (mostLines ? mostLines->lineSegments.size() : 0))
                mostLines = frame;
            if (frame->circles.size() > (mostCircles ? mostCircles->circles.size() : 0))
                mostCircles = frame;
            if (frame->hotSpots.size() > (mostHotSpots ? mostHotSpots->hotSpots.size() : 0))
                mostHotSpots = frame;
        }
    }
    if (mostLines != nullptr) {
        for (const DynamicCollisionLineSegment* shape : mostLines->lineSegments) {
            // What counts here is the number of entries. The values are local coordinates, and
            // PrepareForCollision overwrites the old and current ones for as many shapes as its
            // frame has.
            oldLineSegments.push_back(shape->lineSegmentNoFlip);
            currentLineSegments.push_back(shape->lineSegmentNoFlip);
            interpolatedLineSegments.push_back(shape->lineSegmentNoFlip);
        }
    }
    if (mostCircles != nullptr) {
        for (const DynamicCollisionCircle* shape : mostCircles->circles) {
            oldCircles.push_back(shape->circleNoFlip);
            currentCircles.push_back(shape->circleNoFlip);
            interpolatedCircles.push_back(shape->circleNoFlip);
        }
    }
    if (mostHotSpots != nullptr) {
        for (const DynamicCollisionHotSpot* shape : mostHotSpots->hotSpots) {
            oldHotSpots.push_back(shape->hotSpotNoFlip);
            currentHotSpots.push_back(shape->hotSpotNoFlip);
            interpolatedHotSpots.push_back(shape->hotSpotNoFlip);
        }
    }
}

void DynamicObject::DropWorldCopies() {
    // The old, current and interpolated lists of a kind must keep equal lengths, because
    // EnsureWorldCopies looks at the old list's size alone and resizes all three by it.
    oldLineSegments.clear();
    currentLineSegments.clear();
    interpolatedLineSegments.clear();
    oldCircles.clear();
    currentCircles.clear();
    interpolatedCircles.clear();
    oldHotSpots.clear();
    currentHotSpots.clear();
    interpolatedHotSpots.clear();
}

void DynamicObject::SetCollisionActor(CollisionActor* actor, std::uint32_t animationIndex,
                                      std::uint32_t frameIndex) {
    // Everything of the former actor goes first: AddCollisionData only appends, and the frame
    // lists point into the former actor's shapes. The stored animation and frame indices stay, so
    // the arguments choose the frame bound now, while the next preparation goes by the stored
    // ones.
    DropWorldCopies();
    frameLineSegments.clear();
    frameCircles.clear();
    frameHotSpots.clear();
    AddCollisionData(actor, animationIndex, frameIndex);
}

void DynamicObject::SetCurrentCollisionFrame(std::uint32_t animationIndex, std::uint32_t frameIndex,
                                             bool horizontal, bool vertical) {
    // Only notes the choice. The frame pointer, the rectangles and the chosen shapes remain those
    // of the former frame until PrepareForCollision runs, so GetLineSegments and its siblings
    // still answer for that frame in between.
    currentAnimationIndex = animationIndex;
    currentFrameIndex = frameIndex;
    horizontalFlip = horizontal;
    verticalFlip = vertical;
}

void DynamicObject::EnsureWorldCopies(std::size_t lines, std::size_t circles, std::size_t hotSpots) {
    // Grows the copies but does not shrink them: after a frame of 5 lines, one of 2 uses the first
    // two entries and leaves three outdated ones behind. Loops must therefore take their count
    // from the frame lists, not from the size of the copies.
    if (oldLineSegments.size() < lines) {
        oldLineSegments.resize(lines);
        currentLineSegments.resize(lines);
        interpolatedLineSegments.resize(lines);
    }
    if (oldCircles.size() < circles) {
        oldCircles.resize(circles);
        currentCircles.resize(circles);
        interpolatedCircles.resize(circles);
    }
    if (oldHotSpots.size() < hotSpots) {
        oldHotSpots.resize(hotSpots);
        currentHotSpots.resize(hotSpots);
        interpolatedHotSpots.resize(hotSpots);
    }
}

// --- Pose

void DynamicObject::SetOffset(const Math::Point2D& newOffset) {
    // Keeps position + offset, the point the object turns about, where it is. With position (10,
    // 10) and offset (2, 3) that point is (12, 13); a new offset of (5, 5) moves position to (7,
    // 8).
    position = {position.x + offset.x, position.y + offset.y};
    offset = newOffset;
    position = {position.x - offset.x, position.y - offset.y};
}

void DynamicObject::ResetInterpolation() {
    // Without a frame nothing is reset, not even the old pose.
    if (currentCollisionFrame == nullptr)
        return;
    oldPosition = position;
    oldOrientation = orientation;
    TransformBoundingRectangle(currentCollisionFrame->boundingRectangleNoFlip, currentBoundingRectangle,
                               position.x, position.y, orientation);
    // The old pose was just set to the current one, so both come out as zero and the interpolation
    // calls see an object at rest. The sub-step count and the per-step values keep their last
    // content until the next preparation.
    displacement = position - oldPosition;
    rotationDelta = orientation - oldOrientation;
}

// --- Interpolation

namespace DynamicDetail {

// The cosine and sine of a turn, as Math::Matrix3::Rotation has them. A
// turning object's sweeps place every shape at the same few angles (each
// sub-step's turn, the turn back over a sub-step, the end pose), several
// times each and for each partner: a small table of the last angles seen
// answers most of those without a sine or cosine. An entry is found by the
// angle's exact bits, so the values are the ones a fresh rotation gives.
struct TurnEntry {
    // An empty entry has the bits of 0.0f, so the filled flag is what tells it from a stored turn
    // of 0 degrees.
    std::uint32_t bits = 0;
    bool filled = false;
    float cosine = 1.0f;
    float sine = 0.0f;
};

inline void TurnCosSin(float degrees, float& c, float& s) {
    constexpr std::uint32_t Entries = 64; // a power of two
    // One table per thread, so no lock is needed.
    thread_local TurnEntry table[Entries];
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    // The product wraps at 32 bits and the shift keeps its top 6, an index from 0 to 63: 90
    // degrees has the bits 0x42B40000 and lands in entry 12. The shift is tied to the 64 entries,
    // so a larger table needs a smaller shift.
    TurnEntry& entry = table[(bits * 2654435761u) >> 26 & (Entries - 1)];
    // Two angles that share an entry replace each other. That costs a fresh rotation but cannot
    // give a wrong value, because the full bits are compared.
    if (!entry.filled || entry.bits != bits) {
        const Math::Matrix3 rotation = Math::Matrix3::Rotation(degrees);
        entry.bits = bits;
        entry.filled = true;
        entry.cosine = rotation.m[0];
        entry.sine = rotation.m[3];
    }
    c = entry.cosine;
    s = entry.sine;
}

} // namespace DynamicDetail

// The turning case of SweepKernels::TurnThenMove: matrix times point,
// element by element as the matrix product has it.
Math::Point2D SweepKernels::Turned(float degrees, float x, float y, const Math::Point2D& p) {
    float c, s;
    DynamicDetail::TurnCosSin(degrees, c, s);
    // At 90 degrees with a move of (10, 0), the point (1, 0) turns to (0, 1) and ends at (10, 1),
    // up to rounding.
    return {c * p.x + -s * p.y + x, s * p.x + c * p.y + y};
}

SweepKernels::SweptPose DynamicObject::Pose() const {
    // Start pose and whole motion, not the per-step values. The three calls below differ only in
    // which member of the pose they ask.
    return {oldPosition, oldOrientation, displacement, rotationDelta};
}

Math::Point2D DynamicObject::InterpolatePoint(float t, const Math::Point2D& p) const {
    return Pose().At(t, p);
}

Math::Point2D DynamicObject::InterpolateMotion(float t, const Math::Point2D& p) const {
    return Pose().Moved(t, p);
}

Math::Point2D DynamicObject::InterpolateReverseMotion(float t, const Math::Point2D& p) const {
    return Pose().MovedBack(t, p);
}

Math::Matrix3 DynamicObject::PlacementAt(const Math::Point2D& p, float degrees) const {
    // Read from right to left: bring the offset point to the origin, turn, then move it to p +
    // offset, so that point is the pivot. With offset (2, 0), p (10, 10) and 90 degrees, the local
    // point (3, 0) becomes (1, 0), then (0, 1), then (12, 11).
    return Math::Matrix3::Translation(p.x + offset.x, p.y + offset.y) * Math::Matrix3::Rotation(degrees) *
           Math::Matrix3::Translation(-offset.x, -offset.y);
}

// --- The pass

namespace DynamicDetail {

// trunc(max(|turn| + 0.5, |move| + 0.5)), at least 1, at most the cap; NaN
// and huge values never reach the conversion.
inline std::int32_t SubSteps(float turn, float move, std::int32_t cap) {
    // The added half makes the final truncation round to the nearest count: a turn of -3.2 and a
    // move of 7.6 give 3.7 and 8.1, hence 8 steps.
    const float a = std::fabs(turn) + 0.5f;
    const float b = move + 0.5f;
    // With a NaN turn the comparison is false and the move decides; a NaN move is passed on and
    // ends as 1 step below.
    const float larger = a > b ? a : b;
    if (larger >= static_cast<float>(cap))
        return cap;
    if (!(larger >= 1.0f)) // below 1, or NaN
        return 1;
    return static_cast<std::int32_t>(larger);
}

} // namespace DynamicDetail

void DynamicObject::ChooseFrameShapes(const CollisionFrame& frame) {
    // The variant the flips choose.
    const int variant = horizontalFlip ? (verticalFlip ? 1 : 2) : (verticalFlip ? 3 : 0);
    // The lists take pointers into the frame's own shapes, so they are valid only while those
    // shapes live. Each variants array must keep the order NoFlip, HVFlip, HFlip, VFlip that the
    // index assumes: a horizontal flip alone gives 2, a vertical one alone 3, both together 1.
    frameLineSegments.clear();
    for (const DynamicCollisionLineSegment* shape : frame.lineSegments) {
        const Math::LineSegment2D* variants[4] = {&shape->lineSegmentNoFlip, &shape->lineSegmentHVFlip,
                                                  &shape->lineSegmentHFlip, &shape->lineSegmentVFlip};
        frameLineSegments.push_back(variants[variant]);
    }
    frameCircles.clear();
    for (const DynamicCollisionCircle* shape : frame.circles) {
        const Math::Circle2D* variants[4] = {&shape->circleNoFlip, &shape->circleHVFlip, &shape->circleHFlip,
                                             &shape->circleVFlip};
        frameCircles.push_back(variants[variant]);
    }
    frameHotSpots.clear();
    for (const DynamicCollisionHotSpot* shape : frame.hotSpots) {
        const Math::Point2D* variants[4] = {&shape->hotSpotNoFlip, &shape->hotSpotHVFlip, &shape->hotSpotHFlip,
                                            &shape->hotSpotVFlip};
        frameHotSpots.push_back(variants[variant]);
    }
}

void DynamicObject::RestoreLoadedFrameShapes() {
    if (!loadedWithFrameShapes)
        return;
    // Works once per load and needs the actor bound again beforehand: the flag is cleared even
    // when there is no actor, so calling too early uses up the restore.
    loadedWithFrameShapes = false;
    // The indices and flips the record holds are the ones the last
    // preparation read: the frame a sprite shows changes in its update,
    // before the pass, and the record is written between updates.
    currentCollisionFrame =
        collisionActor != nullptr ? collisionActor->GetFrame(currentAnimationIndex, currentFrameIndex) : nullptr;
    // Only the chosen shapes are rebuilt; the world copies are placed by the next preparation.
    // Without this step, saving again before that pass would write shape counts of 0.
    if (currentCollisionFrame != nullptr)
        ChooseFrameShapes(*currentCollisionFrame);
}

void DynamicObject::PrepareForCollision() {
    currentCollisionFrame =
        collisionActor != nullptr ? collisionActor->GetFrame(currentAnimationIndex, currentFrameIndex) : nullptr;
    // An object without a frame leaves here with the results, motion and partners of its last
    // preparation unchanged.
    if (currentCollisionFrame == nullptr)
        return;
    const CollisionFrame& frame = *currentCollisionFrame;
    collisionResults.Reset();

    // A turn in place counts as movement too.
    hasMoved = oldPosition != position || orientation != oldOrientation;
    displacement = position - oldPosition;
    rotationDelta = orientation - oldOrientation;
    // A cap setting of 1 or less is treated as 2.
    const std::int32_t cap = maximumInterpolationValue > 1 ? maximumInterpolationValue : 2;
    // A displacement of (6, 8) has length 10. With a turn of 4 degrees the larger of 4.5 and 10.5
    // gives 10 steps, if the cap allows that many, of (0.6, 0.8) and 0.4 degrees each. An object
    // at rest still gets 1 step, so the division below is never by zero.
    interpolationSteps = DynamicDetail::SubSteps(rotationDelta, displacement.Length(), cap);
    const float s = 1.0f / static_cast<float>(interpolationSteps);
    stepDisplacement = displacement * s;
    stepRotation = rotationDelta * s;

    ChooseFrameShapes(frame);
    // The same mapping as in ChooseFrameShapes. The two must agree, or the rectangle would be
    // mirrored differently from the shapes inside it.
    const int variant = horizontalFlip ? (verticalFlip ? 1 : 2) : (verticalFlip ? 3 : 0);
    const ZelRect* rectangles[4] = {&frame.boundingRectangleNoFlip, &frame.boundingRectangleHVFlip,
                                    &frame.boundingRectangleHFlip, &frame.boundingRectangleVFlip};
    boundingRectangle = *rectangles[variant];

    TransformBoundingRectangle(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y,
                               oldOrientation);
    TransformBoundingRectangle(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
    // Encloses the placed rectangles of both end poses, so both must be computed before it.
    GetRectangleUnion(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);

    // The loops below index the copies directly, so these have to be at least as long as the
    // frame's lists by then.
    EnsureWorldCopies(frameLineSegments.size(), frameCircles.size(), frameHotSpots.size());
    // The motion and the rectangles are already set at this point, so leaving early skips only the
    // placing of shapes.
    if (frameLineSegments.empty() && frameCircles.empty() && frameHotSpots.empty()) {
        // A frame of a rectangle only: nothing to place (the placements
        // cost two rotations per object and pass).
        collidedObjectsNumber = 0;
        return;
    }
    const Math::Matrix3 atOld = PlacementAt(oldPosition, oldOrientation);
    const Math::Matrix3 atCurrent = PlacementAt(position, orientation);
    for (std::size_t k = 0; k < frameLineSegments.size(); ++k) {
        const Math::LineSegment2D& local = *frameLineSegments[k];
        // The end points keep their order, so the segment's direction, and with it its colliding
        // side, turns with the object.
        oldLineSegments[k] = {atOld * local.pointA, atOld * local.pointB};
        currentLineSegments[k] = {atCurrent * local.pointA, atCurrent * local.pointB};
    }
    for (std::size_t k = 0; k < frameCircles.size(); ++k) {
        const Math::Circle2D& local = *frameCircles[k];
        // Turning and moving keep lengths, so the radius is taken over as it is.
        oldCircles[k] = {atOld * local.center, local.radius};
        currentCircles[k] = {atCurrent * local.center, local.radius};
    }
    if (!frameHotSpots.empty()) {
        // The hot spots' current pose is the old pose moved by the motion,
        // which can differ from the current pose in the last bit.
        const Math::Matrix3 atMoved = PlacementAt(oldPosition + displacement, oldOrientation + rotationDelta);
        for (std::size_t k = 0; k < frameHotSpots.size(); ++k) {
            oldHotSpots[k] = atOld * *frameHotSpots[k];
            currentHotSpots[k] = atMoved * *frameHotSpots[k];
        }
    }
    // Only the count is reset; the entries and the capacity stay, so the next partners reuse the
    // same storage.
    collidedObjectsNumber = 0;
}

void DynamicObject::AddCollidedObject(std::int32_t index) {
    // A linear search keeps each partner listed once: with 4 and 9 in the list, adding 9 again
    // changes nothing.
    for (std::int32_t i = 0; i < collidedObjectsNumber; ++i)
        if (collidedObjects[i] == index)
            return;
    AppendCollidedObject(index);
}

void DynamicObject::AppendCollidedObject(std::int32_t index) {
    // Makes no check for duplicates, so it suits callers that know the index is new. The store
    // relies on a free slot, and the growth below restores one as soon as the count reaches the
    // capacity. Load insists on count < capacity for the same reason.
    collidedObjects[collidedObjectsNumber++] = index;
    if (collidedObjectsNumber >= collidedObjectsCapacity) {
        collidedObjectsCapacity += PartnerGrowthStep;
        collidedObjects.resize(static_cast<std::size_t>(collidedObjectsCapacity));
    }
}

// --- Queries

void DynamicObject::SetBoundingRectangle(ZelRect rect, bool mirror) {
    // Changes the frame itself, so other objects showing it are affected as well. This object's
    // own rectangles follow at its next preparation, and without a frame the request is dropped.
    if (currentCollisionFrame != nullptr)
        currentCollisionFrame->SetBoundingRectangle(rect, mirror);
}

const Core::Vector<DynamicCollisionLineSegment*>* DynamicObject::GetLineSegments() const {
    // These three queries give the frame's own shapes with all their variants in local
    // coordinates, neither chosen by the flips nor placed in the world. The result is null while
    // no frame is set, so callers must test it.
    return currentCollisionFrame != nullptr ? &currentCollisionFrame->lineSegments : nullptr;
}

const Core::Vector<DynamicCollisionCircle*>* DynamicObject::GetCircles() const {
    return currentCollisionFrame != nullptr ? &currentCollisionFrame->circles : nullptr;
}

const Core::Vector<DynamicCollisionHotSpot*>* DynamicObject::GetHotSpots() const {
    return currentCollisionFrame != nullptr ? &currentCollisionFrame->hotSpots : nullptr;
}

// --- Save and load
//
// The record, little-endian, back to back (4 bytes unless noted):
//   kind, currentAnimationIndex, currentFrameIndex, the process-wide cap on
//   sub-steps, objectIndex, zCollision (1), oldPosition (8), position (8),
//   interpolatedPosition (8), oldOrientation, orientation, reservedPosition
//   (8), reservedOrientation, displacement (8), rotationDelta,
//   stepDisplacement (8), stepRotation, updateOnIdle (1), the three
//   frame-list counts, boundingRectangle (16), horizontalFlip (1),
//   verticalFlip (1), hasMoved (1), interpolationSteps, canCollideTable
//   (255), the four cell bounds, the partner capacity and count n, n
//   partners, collisionType (1), collisionThickness, the results, and
//   boundingRectangleCheckingTileMap (1).

namespace DynamicDetail {

// Bytes from the start of the record to the partner entries.
inline constexpr std::uint32_t HeadBytes = 404;

inline void SavePoint(Core::File& file, const Math::Point2D& p) {
    file << p.x << p.y;
}
inline void LoadPoint(Core::File& file, Math::Point2D& p) {
    file >> p.x >> p.y;
}
inline void SaveVector(Core::File& file, const Math::Vector2D& v) {
    file << v.x << v.y;
}
inline void LoadVector(Core::File& file, Math::Vector2D& v) {
    file >> v.x >> v.y;
}

} // namespace DynamicDetail

void DynamicObject::Save(Core::File& file) const {
    using namespace DynamicDetail;
    // The order of writing here must match the order of reading in Load, which takes the leading
    // kind itself instead of calling the base class.
    MainCollisionObject::Save(file);
    file << currentAnimationIndex << currentFrameIndex << maximumInterpolationValue << objectIndex << zCollision;
    SavePoint(file, oldPosition);
    SavePoint(file, position);
    SavePoint(file, interpolatedPosition);
    file << oldOrientation << orientation;
    SavePoint(file, reservedPosition);
    file << reservedOrientation;
    SaveVector(file, displacement);
    file << rotationDelta;
    SaveVector(file, stepDisplacement);
    file << stepRotation << updateOnIdle;
    // The lists hold pointers, which mean nothing in a file, so only their sizes are written. Load
    // merely asks whether any of them was not 0.
    file << static_cast<std::uint32_t>(frameLineSegments.size()) << static_cast<std::uint32_t>(frameCircles.size())
         << static_cast<std::uint32_t>(frameHotSpots.size());
    boundingRectangle.Save(file);
    file << horizontalFlip << verticalFlip << hasMoved << interpolationSteps;
    file.Write(canCollideTable, CanCollideEntries);
    file << firstCellColumn << lastCellColumn << firstCellRow << lastCellRow;
    file << collidedObjectsCapacity << collidedObjectsNumber;
    // Writes the entries in use; the free slots are implied by the saved capacity.
    for (std::int32_t i = 0; i < collidedObjectsNumber; ++i)
        file << collidedObjects[i];
    file << collisionType << collisionThickness;
    collisionResults.Save(file);
    file << boundingRectangleCheckingTileMap;
}

bool DynamicObject::Load(Core::File& file) {
    // A single load gets a budget of its own, while a caller of the overload below can share one
    // budget among several objects.
    LoadBudget budget;
    return Load(file, budget);
}

bool DynamicObject::Load(Core::File& file, LoadBudget& budget) {
    using namespace DynamicDetail;
    // The 404 bytes are 125 up to the sub-step count, 255 for the collide table, 16 for the cell
    // bounds and 8 for the partner capacity and count. With them present, the fixed fields can be
    // read without a test after each.
    if (file.GetRemaining() < HeadBytes) {
        file.MarkFailed();
        return false;
    }
    // Read into a fresh object and take it over only when all of it loaded.
    DynamicObject loaded;
    std::int32_t savedKind = 0;
    std::int32_t savedCap = 0;
    file >> savedKind >> loaded.currentAnimationIndex >> loaded.currentFrameIndex >> savedCap >>
        loaded.objectIndex >> loaded.zCollision;
    LoadPoint(file, loaded.oldPosition);
    LoadPoint(file, loaded.position);
    LoadPoint(file, loaded.interpolatedPosition);
    file >> loaded.oldOrientation >> loaded.orientation;
    LoadPoint(file, loaded.reservedPosition);
    file >> loaded.reservedOrientation;
    LoadVector(file, loaded.displacement);
    file >> loaded.rotationDelta;
    LoadVector(file, loaded.stepDisplacement);
    std::uint32_t frameCounts[3] = {};
    file >> loaded.stepRotation >> loaded.updateOnIdle >> frameCounts[0] >> frameCounts[1] >> frameCounts[2];
    loaded.boundingRectangle.Load(file);
    file >> loaded.horizontalFlip >> loaded.verticalFlip >> loaded.hasMoved >> loaded.interpolationSteps;
    file.Read(loaded.canCollideTable, CanCollideEntries);
    file >> loaded.firstCellColumn >> loaded.lastCellColumn >> loaded.firstCellRow >> loaded.lastCellRow;
    std::int32_t capacity = 0, count = 0;
    file >> capacity >> count;
    // The partner list keeps a free slot after every insertion, so a valid
    // record has 0 <= count < capacity.
    const bool partnersValid =
        savedKind == Dynamic && capacity >= 1 && count >= 0 && count < capacity &&
        static_cast<std::uint64_t>(count) * 4 <= file.GetRemaining() &&
        budget.Take(static_cast<std::uint64_t>(capacity - count));
    // Partners in use must be backed by bytes in the file, while free slots are charged to the
    // budget because the file's size does not limit them: capacity 100 with count 3 needs 12 more
    // bytes and takes 97. The budget is asked last, so a record that fails the other tests takes
    // nothing from it.
    if (file.Failed() || !partnersValid) {
        file.MarkFailed();
        return false;
    }
    loaded.collidedObjects.assign(static_cast<std::size_t>(capacity), 0);
    for (std::int32_t i = 0; i < count; ++i)
        file >> loaded.collidedObjects[i];
    loaded.collidedObjectsCapacity = capacity;
    loaded.collidedObjectsNumber = count;
    file >> loaded.collisionType >> loaded.collisionThickness;
    // The results draw on the same budget as the partner list.
    if (file.Failed() || !loaded.collisionResults.Load(file, budget))
        return false;
    file >> loaded.boundingRectangleCheckingTileMap;
    if (file.Failed())
        return false;
    // The poses and the motion the next pass sweeps, and the depth of its
    // static tests: the game's objects hold finite ones.
    const DynamicObject& d = loaded;
    // One NaN or infinity here would spread through the placements into the shapes and rectangles,
    // so such a record is refused before this object is touched.
    if (!Core::RequireUsable(
            file, Core::AllFinite({d.oldPosition.x, d.oldPosition.y, d.position.x, d.position.y,
                                   d.interpolatedPosition.x, d.interpolatedPosition.y,
                                   d.oldOrientation, d.orientation, d.reservedPosition.x,
                                   d.reservedPosition.y, d.reservedOrientation, d.displacement.x,
                                   d.displacement.y, d.rotationDelta, d.stepDisplacement.x,
                                   d.stepDisplacement.y, d.stepRotation,
                                   d.collisionThickness})))
        return false;

    // Values a damaged record could carry that would break the pass.
    loaded.SetZCollision(loaded.zCollision);
    // The cap is settled first because it bounds the steps: a saved cap of 0 becomes 2, and then
    // 500 steps become 2 and 0 steps become 1.
    const std::int32_t cap = std::clamp(savedCap, 2, MaxLoadedInterpolationValue);
    loaded.interpolationSteps = std::clamp(loaded.interpolationSteps, 1, cap);

    // Take the loaded state over. The owner, the offset and the binding are
    // not in the record: the object comes back unbound, at offset (0, 0)
    // (a whole game load gives the offset back where the owner shows it).
    kind = Dynamic;
    owner = nullptr;
    offset = {};
    collisionActor = nullptr;
    currentCollisionFrame = nullptr;
    // These pointers lead into the frame of the actor just let go, so they must go with it.
    frameLineSegments.clear();
    frameCircles.clear();
    frameHotSpots.clear();
    // Remembers that the saved object had shapes chosen, for RestoreLoadedFrameShapes to rebuild
    // once an actor is bound.
    loadedWithFrameShapes = frameCounts[0] != 0 || frameCounts[1] != 0 || frameCounts[2] != 0;
    DropWorldCopies();
    // The fields are taken over one by one, so a new field in the record needs a line here as well
    // as in Save and in the reading above. One placed before the partners also changes HeadBytes.
    currentAnimationIndex = loaded.currentAnimationIndex;
    currentFrameIndex = loaded.currentFrameIndex;
    objectIndex = loaded.objectIndex;
    zCollision = loaded.zCollision;
    oldPosition = loaded.oldPosition;
    position = loaded.position;
    interpolatedPosition = loaded.interpolatedPosition;
    oldOrientation = loaded.oldOrientation;
    orientation = loaded.orientation;
    reservedPosition = loaded.reservedPosition;
    reservedOrientation = loaded.reservedOrientation;
    displacement = loaded.displacement;
    rotationDelta = loaded.rotationDelta;
    stepDisplacement = loaded.stepDisplacement;
    stepRotation = loaded.stepRotation;
    updateOnIdle = loaded.updateOnIdle;
    // The local rectangle only; PrepareForCollision works out the placed and swept ones from it.
    boundingRectangle = loaded.boundingRectangle;
    horizontalFlip = loaded.horizontalFlip;
    verticalFlip = loaded.verticalFlip;
    hasMoved = loaded.hasMoved;
    interpolationSteps = loaded.interpolationSteps;
    std::memcpy(canCollideTable, loaded.canCollideTable, sizeof canCollideTable);
    firstCellColumn = loaded.firstCellColumn;
    lastCellColumn = loaded.lastCellColumn;
    firstCellRow = loaded.firstCellRow;
    lastCellRow = loaded.lastCellRow;
    // The list and its two counters belong together: the capacity must match the list's size for
    // AppendCollidedObject to find its free slot.
    collidedObjects = std::move(loaded.collidedObjects);
    collidedObjectsCapacity = loaded.collidedObjectsCapacity;
    collidedObjectsNumber = loaded.collidedObjectsNumber;
    collisionType = loaded.collisionType;
    collisionThickness = loaded.collisionThickness;
    collisionResults = std::move(loaded.collisionResults);
    boundingRectangleCheckingTileMap = loaded.boundingRectangleCheckingTileMap;
    // Every loaded object sets the process-wide cap.
    maximumInterpolationValue = cap;
    return true;
}

} // namespace Collision2D
