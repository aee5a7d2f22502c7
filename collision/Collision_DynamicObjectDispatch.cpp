// The pair dispatch of dynamic objects: which shape tests a selected pair
// runs, how the frame's motion is cut into sub-steps for them, and how the
// two objects' records are completed and committed after a contact.
//
// A pair is tested once per pass, on its runner (this object). Each contact
// adds one record to each of the two objects, seen from its own side: the
// other's packed id and owner, and its own pose at the contact time.

#include "collision/Collision_DynamicObject.h"

#include <algorithm>

namespace Collision2D {

namespace DispatchDetail {

inline CollisionObjectId PackedIdOf(const DynamicObject& object, std::uint8_t layerIndex) {
    return PackCollisionObjectId(object.objectIndex + DynamicObjectBase, layerIndex, object.zCollision);
}

// The object's pose at fraction t of its motion into a record.
template <typename Record>
void SetPoseAt(Record& record, const DynamicObject& object, float t) {
    record.contactPosition = object.InterpolatePoint(t, Math::Point2D(0.0f, 0.0f));
    record.contactOrientation = object.rotationDelta * t + object.oldOrientation;
}

template <typename Record>
void SetOldPose(Record& record, const DynamicObject& object) {
    record.contactPosition = object.oldPosition;
    record.contactOrientation = object.oldOrientation;
}

// Both current shape records name the other object, then both commit.
inline void FinishShapeContact(DynamicObject& a, DynamicObject& b, std::uint8_t layerIndex) {
    DGEO_C& mine = a.collisionResults.NextDynamicGeometry();
    mine.id = static_cast<std::int32_t>(PackedIdOf(b, layerIndex));
    mine.collidedOwner = b.owner;
    DGEO_C& theirs = b.collisionResults.NextDynamicGeometry();
    theirs.id = static_cast<std::int32_t>(PackedIdOf(a, layerIndex));
    theirs.collidedOwner = a.owner;
    a.collisionResults.CommitDynamicGeometryResult();
    b.collisionResults.CommitDynamicGeometryResult();
}

} // namespace DispatchDetail

using namespace DispatchDetail;

void DynamicObject::CollideWithDynamicObject(DynamicObject& other, std::uint8_t layerIndex) {
    DynamicObject& a = *this;
    DynamicObject& b = other;
    if (a.hasMoved && b.hasMoved) {
        // Two-sided sweep over the larger sub-step count.
        const std::int32_t n = std::max(a.interpolationSteps, b.interpolationSteps);
        if (n < 1)
            return;
        const float s = 1.0f / static_cast<float>(n);
        std::int32_t steps = n;
        for (std::int32_t i = 1; i <= n; ++i) {
            const float subStep = static_cast<float>(i);
            float fractionA = 2.0f;
            float fractionB = 2.0f;
            bool hitA = false, hitB = false, collidedA = false, collidedB = false;
            auto note = [&] {
                collidedA = collidedA || hitA;
                collidedB = collidedB || hitB;
                hitA = hitB = false;
            };
            a.SweepBothLineSegmentsAgainstLineSegments(b, layerIndex, s, subStep, fractionA, fractionB, steps, hitA,
                                                       hitB);
            note();
            a.SweepBothLineSegmentsAgainstCircles(b, layerIndex, s, subStep, fractionA, fractionB, steps, hitA,
                                                  hitB);
            note();
            // B's segments against A's circles: fractions and flags follow
            // their objects.
            b.SweepBothLineSegmentsAgainstCircles(a, layerIndex, s, subStep, fractionB, fractionA, steps, hitB,
                                                  hitA);
            note();
            a.SweepBothCirclesAgainstCircles(b, layerIndex, s, subStep, fractionA, fractionB, hitA, hitB);
            note();
            if (collidedA) {
                const float t = s * (static_cast<float>(i - 1) + fractionA);
                SetPoseAt(a.collisionResults.NextDynamicGeometry(), a, t);
                if (!collidedB)
                    SetPoseAt(b.collisionResults.NextDynamicGeometry(), b, t);
            }
            if (collidedB) {
                const float t = s * (static_cast<float>(i - 1) + fractionB);
                SetPoseAt(b.collisionResults.NextDynamicGeometry(), b, t);
                if (!collidedA)
                    SetPoseAt(a.collisionResults.NextDynamicGeometry(), a, t);
            }
            if (collidedA || collidedB) {
                FinishShapeContact(a, b, layerIndex);
                return;
            }
        }
        return;
    }
    if (a.hasMoved) {
        // One-sided sweep: B holds its old pose.
        const std::int32_t n = a.interpolationSteps;
        if (n < 1)
            return;
        const float s = 1.0f / static_cast<float>(n);
        for (std::int32_t i = 1; i <= n; ++i) {
            const float subStep = static_cast<float>(i);
            float fraction = 2.0f;
            bool hit = a.SweepLineSegmentsAgainstLineSegments(b, layerIndex, s, subStep, fraction);
            hit = a.SweepLineSegmentsAgainstCircles(b, layerIndex, s, subStep, fraction) || hit;
            hit = a.SweepCirclesAgainstLineSegments(b, layerIndex, s, subStep, fraction) || hit;
            hit = a.SweepCirclesAgainstCircles(b, layerIndex, s, subStep, fraction) || hit;
            if (hit) {
                SetPoseAt(a.collisionResults.NextDynamicGeometry(), a, s * (static_cast<float>(i - 1) + fraction));
                SetOldPose(b.collisionResults.NextDynamicGeometry(), b);
                FinishShapeContact(a, b, layerIndex);
                return;
            }
        }
        return;
    }
    // A still pair, tested only for an object that updates on idle.
    if (!a.updateOnIdle)
        return;
    bool hit = a.CollideLineSegmentsWithLineSegments(b, layerIndex);
    hit = a.CollideLineSegmentsWithCircles(b, layerIndex) || hit;
    hit = a.CollideCirclesWithLineSegments(b, layerIndex) || hit;
    hit = a.CollideCirclesWithCircles(b, layerIndex) || hit;
    if (!hit)
        return;
    SetOldPose(a.collisionResults.NextDynamicGeometry(), a);
    SetOldPose(b.collisionResults.NextDynamicGeometry(), b);
    FinishShapeContact(a, b, layerIndex);
}

// Each rectangle is placed afresh at t = i / n from its local rectangle and
// its own pose at t, so an object with fewer sub-steps than the pair's count
// ends at its end pose (not beyond it) and a turning rectangle turns about
// the object, not about the world origin.
void DynamicObject::CollideBoundingRectangles(DynamicObject& other, std::uint8_t layerIndex) {
    DynamicObject& a = *this;
    DynamicObject& b = other;
    a.interpolatedBoundingRectangle = a.oldBoundingRectangle;
    b.interpolatedBoundingRectangle = b.oldBoundingRectangle;
    const std::int32_t n = std::max(a.interpolationSteps, b.interpolationSteps);
    if (n < 1)
        return;
    const float s = 1.0f / static_cast<float>(n);
    const Math::Point2D origin(0.0f, 0.0f);
    for (std::int32_t i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) * s;
        a.interpolatedPosition = a.InterpolatePoint(t, origin);
        b.interpolatedPosition = b.InterpolatePoint(t, origin);
        ZelRect ra, rb, inter;
        TransformBoundingRectangle(a.boundingRectangle, ra, a.interpolatedPosition.x, a.interpolatedPosition.y,
                                   a.oldOrientation + a.rotationDelta * t);
        TransformBoundingRectangle(b.boundingRectangle, rb, b.interpolatedPosition.x, b.interpolatedPosition.y,
                                   b.oldOrientation + b.rotationDelta * t);
        if (GetRectangleIntersection(ra, rb, inter)) {
            BRECT_C& mine = a.collisionResults.NextBoundingRectangle();
            BRECT_C& theirs = b.collisionResults.NextBoundingRectangle();
            mine.rectangleIntersection = inter;
            mine.id = static_cast<std::int32_t>(PackedIdOf(b, layerIndex));
            theirs.rectangleIntersection = inter;
            theirs.id = static_cast<std::int32_t>(PackedIdOf(a, layerIndex));
            mine.contactPosition = a.interpolatedPosition;
            theirs.contactPosition = b.interpolatedPosition;
            mine.contactOrientation = a.rotationDelta * t + a.oldOrientation;
            theirs.contactOrientation = b.rotationDelta * t + b.oldOrientation;
            mine.collidedOwner = b.owner;
            theirs.collidedOwner = a.owner;
            a.collisionResults.CommitBoundingRectangleResult();
            b.collisionResults.CommitBoundingRectangleResult();
            return;
        }
        a.interpolatedBoundingRectangle = ra;
        b.interpolatedBoundingRectangle = rb;
    }
}

} // namespace Collision2D
