// The pair dispatch of dynamic objects: which shape tests a selected pair
// runs, how the frame's motion is cut into sub-steps for them, and how the
// two objects' records are completed and committed after a contact.
//
// A pair is tested once per pass, on its runner (this object). Each contact
// adds one record to each of the two objects, seen from its own side: the
// other's packed id and owner, and its own pose at the contact time.

#include "collision/Collision_DynamicObject.h"

#include <algorithm>
#include <cmath>

namespace Collision2D {

namespace DispatchDetail {

// The object's position at fraction t: InterpolatePoint (t, (0, 0)) without
// building the rotation, which the origin does not feel (the same value for
// every finite orientation).
inline Math::Point2D PositionAt(const DynamicObject& object, float t) {
    const float turn = object.rotationDelta * t + object.oldOrientation;
    if (!std::isfinite(turn))
        return object.InterpolatePoint(t, Math::Point2D(0.0f, 0.0f));
    return {object.oldPosition.x + object.displacement.x * t,
            object.oldPosition.y + object.displacement.y * t};
}

// For two objects that do not turn, the sub-steps [first, last] of n at
// which their rectangles may share the whole unit a contact needs; false
// when none may. Each side of a rectangle moves linearly from its old to its
// current place, so each overlap (x and y, each bounded by four side
// differences) is at least a threshold on one interval of the frame. The
// threshold is half a unit below the rule's one unit and the window is
// widened by a sub-step each way: far more than the rounding of the placed
// rectangles, so no sub-step with a contact is left out.
inline bool SubStepWindow(const DynamicObject& a, const DynamicObject& b, std::int32_t n,
                          std::int32_t& first, std::int32_t& last) {
    const ZelRect& a0 = a.oldBoundingRectangle;
    const ZelRect& a1 = a.currentBoundingRectangle;
    const ZelRect& b0 = b.oldBoundingRectangle;
    const ZelRect& b1 = b.currentBoundingRectangle;
    constexpr double threshold = 0.5;
    double low = 0.0, high = 1.0;
    // f(t) = f0 + (f1 - f0) t >= threshold on [low, high].
    auto require = [&](double f0, double f1) {
        if (f0 >= threshold && f1 >= threshold)
            return;
        if (f0 < threshold && f1 < threshold) {
            low = 2.0; // empty
            return;
        }
        const double crossing = (threshold - f0) / (f1 - f0);
        if (f1 > f0)
            low = std::max(low, crossing);
        else
            high = std::min(high, crossing);
    };
    const double values[] = {a0.left,   a0.right, a0.bottom, a0.top,   a1.left,   a1.right,
                             a1.bottom, a1.top,   b0.left,   b0.right, b0.bottom, b0.top,
                             b1.left,   b1.right, b1.bottom, b1.top};
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1e7)
            return first = 1, last = n, true; // no model: test every sub-step
    require(a0.right - a0.left, a1.right - a1.left);
    require(b0.right - b0.left, b1.right - b1.left);
    require(a0.right - b0.left, a1.right - b1.left);
    require(b0.right - a0.left, b1.right - a1.left);
    require(a0.top - a0.bottom, a1.top - a1.bottom);
    require(b0.top - b0.bottom, b1.top - b1.bottom);
    require(a0.top - b0.bottom, a1.top - b1.bottom);
    require(b0.top - a0.bottom, b1.top - a1.bottom);
    if (!(low <= high))
        return false;
    first = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::floor(low * n)) - 1);
    last = std::min<std::int32_t>(n, static_cast<std::int32_t>(std::ceil(high * n)) + 1);
    return first <= last;
}

inline CollisionObjectId PackedIdOf(const DynamicObject& object, std::uint8_t layerIndex) {
    return PackCollisionObjectId(object.objectIndex + DynamicObjectBase, layerIndex,
                                 object.zCollision);
}

// The object's pose at fraction t of its motion into a record.
template <typename Record>
void SetPoseAt(Record& record, const DynamicObject& object, float t) {
    record.contactPosition = PositionAt(object, t);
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
    mine.collidedSerial = b.GetSerial();
    DGEO_C& theirs = b.collisionResults.NextDynamicGeometry();
    theirs.id = static_cast<std::int32_t>(PackedIdOf(a, layerIndex));
    theirs.collidedOwner = a.owner;
    theirs.collidedSerial = a.GetSerial();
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
            a.SweepBothLineSegmentsAgainstLineSegments(b, layerIndex, s, subStep, fractionA,
                                                       fractionB, steps, hitA, hitB);
            note();
            a.SweepBothLineSegmentsAgainstCircles(b, layerIndex, s, subStep, fractionA, fractionB,
                                                  steps, hitA, hitB);
            note();
            // B's segments against A's circles: fractions and flags follow
            // their objects.
            b.SweepBothLineSegmentsAgainstCircles(a, layerIndex, s, subStep, fractionB, fractionA,
                                                  steps, hitB, hitA);
            note();
            a.SweepBothCirclesAgainstCircles(b, layerIndex, s, subStep, fractionA, fractionB, hitA,
                                             hitB);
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
                SetPoseAt(a.collisionResults.NextDynamicGeometry(), a,
                          s * (static_cast<float>(i - 1) + fraction));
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
    auto placeAt = [&](std::int32_t i, ZelRect& ra, ZelRect& rb) {
        const float t = static_cast<float>(i) * s;
        a.interpolatedPosition = PositionAt(a, t);
        b.interpolatedPosition = PositionAt(b, t);
        TransformBoundingRectangle(a.boundingRectangle, ra, a.interpolatedPosition.x,
                                   a.interpolatedPosition.y,
                                   a.oldOrientation + a.rotationDelta * t);
        TransformBoundingRectangle(b.boundingRectangle, rb, b.interpolatedPosition.x,
                                   b.interpolatedPosition.y,
                                   b.oldOrientation + b.rotationDelta * t);
    };
    // The sub-steps worth testing; the others are skipped with the state
    // they would have left.
    std::int32_t first = 1;
    std::int32_t last = n;
    if (a.rotationDelta == 0.0f && b.rotationDelta == 0.0f &&
        !SubStepWindow(a, b, n, first, last)) {
        placeAt(n, a.interpolatedBoundingRectangle, b.interpolatedBoundingRectangle);
        return;
    }
    if (first > 1)
        placeAt(first - 1, a.interpolatedBoundingRectangle, b.interpolatedBoundingRectangle);
    for (std::int32_t i = first; i <= last; ++i) {
        const float t = static_cast<float>(i) * s;
        ZelRect ra, rb, inter;
        placeAt(i, ra, rb);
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
            mine.collidedSerial = b.GetSerial();
            theirs.collidedOwner = a.owner;
            theirs.collidedSerial = a.GetSerial();
            a.collisionResults.CommitBoundingRectangleResult();
            b.collisionResults.CommitBoundingRectangleResult();
            return;
        }
        a.interpolatedBoundingRectangle = ra;
        b.interpolatedBoundingRectangle = rb;
    }
    if (last < n)
        placeAt(n, a.interpolatedBoundingRectangle, b.interpolatedBoundingRectangle);
}

} // namespace Collision2D
