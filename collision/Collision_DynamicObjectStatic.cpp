// DynamicObject's tests against the static shapes of its layer: the still
// tests (an object that did not move, classified where it stands) and the
// sweeps (an object that moved, followed sub-step by sub-step until the first
// sub-step with a contact). Each call writes at most one record: CIR_C for a
// static circle, LNS_C for a static line segment.

#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_ContactGeometry.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_StaticSweepKernels.h"

#include <algorithm>
#include <optional>

namespace Collision2D {

namespace StaticDetail {

using namespace ContactDetail;
using Math::Classification;
using Math::Point2D;
using Math::Vector2D;

// The record of one call against one static shape: points are appended with
// min(count + k, 4), so a full record overwrites its last entries; in a sweep
// the earliest fraction g decides whether a contact restarts the record,
// joins it or is dropped.
class StaticRecord {
public:
    StaticRecord(ShapeContactRecord& record, float overlapLimit)
        : record(record), limit(overlapLimit) {}

    void Append(const ContactPoint* points, int count, OwnShape own, std::int32_t ownUserId) {
        if (!written) {
            record.numberOfIntersectedPoints = 0; // the slot is fresh for this call
            written = true;
        }
        const int total =
            std::min(record.numberOfIntersectedPoints + count, ShapeContactRecord::MaxPoints);
        record.numberOfIntersectedPoints = total;
        for (int k = 0; k < count; ++k)
            PutPoint(record, total - count + k, points[k], own, ownUserId);
    }

    // A still contact: the count points a classification found, with the
    // normal and depth 0; none is taken when one of them is not finite.
    void AppendStill(const Point2D (&found)[2], int count, const Vector2D& normal, OwnShape own,
                     std::int32_t ownUserId) {
        if (count == 0)
            return;
        const ContactPoint points[2] = {{found[0], normal, 0.0f}, {found[1], normal, 0.0f}};
        if (IsFinite(points[0]) && (count == 1 || IsFinite(points[1])))
            Append(points, count, own, ownUserId);
    }

    void Restart(const ContactPoint* points, int count, OwnShape own, std::int32_t ownUserId) {
        record.numberOfIntersectedPoints = 0; // earlier entries' user ids stay
        written = true;
        Append(points, count, own, ownUserId);
    }

    // A crossing at fraction p of the sub-step.
    void Crossing(float p, const ContactPoint* points, int count, OwnShape own,
                  std::int32_t ownUserId) {
        if (!Valid(p, points, count))
            return;
        hit = true;
        if (keepLater)
            Remember(p, points, count, own, ownUserId);
        if (std::fabs(p - g) <= FractionTie) {
            g = std::min(g, p);
            Append(points, count, own, ownUserId);
            return;
        }
        if (p > g)
            return;
        if (p < g) {
            g = p;
            Restart(points, count, own, ownUserId);
        } else {
            Append(points, count, own, ownUserId);
        }
    }

    // Already overlapping at the sub-step's start by depth: taken while the
    // depth stays below the limit (or at it, when inclusive), as fraction 0.
    void Overlap(float depth, bool inclusive, const ContactPoint& point, OwnShape own,
                 std::int32_t ownUserId) {
        const bool below = inclusive ? depth <= limit : depth < limit;
        if (!below || !Valid(0.0f, &point, 1) || !IsFinite(depth))
            return;
        limit = depth;
        hit = true;
        if (g > 0.0f) {
            g = 0.0f;
            Restart(&point, 1, own, ownUserId);
        } else {
            Append(&point, 1, own, ownUserId);
        }
    }

    // A contact the sweep cannot time (tangency, sliding along): fraction 1.
    // Below 1 it joins the record only when appendBelowOne.
    void Grazing(const ContactPoint& point, bool appendBelowOne, OwnShape own,
                 std::int32_t ownUserId) {
        if (!Valid(1.0f, &point, 1))
            return;
        hit = true;
        if (g > 1.0f) {
            g = 1.0f;
            Restart(&point, 1, own, ownUserId);
        } else if (g == 1.0f || appendBelowOne) {
            Append(&point, 1, own, ownUserId);
        }
    }

    // The record as a swept test's sink, for one shape of the object. A
    // point's depth is kept non-negative before the record checks it.
    struct Sink {
        StaticRecord& record;
        OwnShape own;
        std::int32_t ownUserId;
        void Crossing(float p, const ContactPoint* points, int count) {
            ContactPoint kept[2];
            const int n = std::min(count, 2);
            for (int k = 0; k < n; ++k)
                kept[k] = NotDeeperThanZero(points[k]);
            record.Crossing(p, kept, n, own, ownUserId);
        }
        void Overlap(float depth, bool inclusive, const ContactPoint& point) {
            record.Overlap(depth, inclusive, NotDeeperThanZero(point), own, ownUserId);
        }
        void Grazing(const ContactPoint& point, bool inclusive) {
            record.Grazing(NotDeeperThanZero(point), inclusive, own, ownUserId);
        }
        void Approach() {}
        float OverlapLimit() const { return record.limit; }

        static ContactPoint NotDeeperThanZero(ContactPoint point) {
            point.penetration = NotNegative(point.penetration);
            return point;
        }
    };
    Sink For(OwnShape own, std::int32_t ownUserId) { return {*this, own, ownUserId}; }

    // Adds the crossings remembered later than the earliest, while the
    // record has room, each point once. The record's one penetration becomes
    // the deepest of its points: the push out of a shallow point must also
    // clear the deeper one.
    void AppendLater() {
        if (!written)
            return;
        for (int e = 0; e < laterCount; ++e) {
            const Later& entry = later[e];
            if (!(entry.p > g))
                continue;
            for (int k = 0; k < entry.count; ++k) {
                const ContactPoint& c = entry.points[k];
                const int n = record.numberOfIntersectedPoints;
                if (n >= ShapeContactRecord::MaxPoints || Recorded(c.point))
                    continue;
                const float deepest = std::max(record.penetrationDistance, c.penetration);
                record.numberOfIntersectedPoints = n + 1;
                PutPoint(record, n, c, entry.own, entry.ownUserId);
                record.penetrationDistance = deepest;
            }
        }
    }

    ShapeContactRecord& record;
    float limit;
    float g = NoFraction;
    bool hit = false;
    bool written = false;
    // The object turns during the motion: a contact at the earliest point
    // turns it about that point, so an end point that crosses later in the
    // same motion is not cleared by that point's push and needs its own.
    // Without a turn the earliest point's push clears every later one, and
    // only the earliest crossing is recorded.
    bool keepLater = false;

private:
    struct Later {
        float p;
        ContactPoint points[2];
        int count;
        OwnShape own;
        std::int32_t ownUserId;
    };

    void Remember(float p, const ContactPoint* points, int count, OwnShape own,
                  std::int32_t ownUserId) {
        if (laterCount >= MaxLater || count > 2)
            return;
        Later& entry = later[laterCount++];
        entry.p = p;
        entry.count = count;
        entry.own = own;
        entry.ownUserId = ownUserId;
        for (int k = 0; k < count; ++k)
            entry.points[k] = points[k];
    }

    bool Recorded(const Point2D& point) const {
        for (int k = 0; k < record.numberOfIntersectedPoints; ++k)
            if (record.contactPoint[k].x == point.x && record.contactPoint[k].y == point.y)
                return true;
        return false;
    }

    // Every own segment end meets the static segment at most once a pass;
    // a box's four sides give eight events at most.
    static constexpr int MaxLater = 8;
    Later later[MaxLater];
    int laterCount = 0;

    static bool Valid(float p, const ContactPoint* points, int count) {
        if (!IsFinite(p))
            return false;
        for (int k = 0; k < count; ++k)
            if (!IsFinite(points[k]))
                return false;
        return true;
    }
};

// The record header, then the add.
template <typename Shape>
void CompleteRecord(ShapeContactRecord& record, const Shape& shape, std::uint32_t base,
                    std::uint8_t layerIndex, const Point2D& position, float orientation) {
    record.id = static_cast<std::int32_t>(
        PackCollisionObjectId(shape.shapeNumber + base, layerIndex, shape.zCollision));
    record.contactPosition = position;
    record.contactOrientation = orientation;
    record.userId = shape.userId;
    record.collidedOwner = shape.owner;
    record.collidedSerial = shape.GetSerial();
}

} // namespace StaticDetail

// --- Still tests

void DynamicObject::CollideWithStaticLineSegment(StaticCollisionLineSegment& shape,
                                                 std::uint8_t layerIndex) {
    using namespace StaticDetail;
    if (shape.lineSegment == nullptr)
        return;
    const Math::LineSegment2D& target = *shape.lineSegment;
    const SegmentFrame frame = FrameOf(target);
    if (!frame.faces)
        return; // too short to have a side, and so a normal
    StaticRecord out(collisionResults.NextLineSegment(), 0.0f);

    for (std::size_t k = 0, count = LineSegmentCount(*this); k < count; ++k) {
        Point2D found[2];
        const int n = StillContact(oldLineSegments[k], target, found);
        out.AppendStill(found, n, frame.normal, OwnShape::LineSegment, SegmentUserId(*this, k));
    }
    for (std::size_t k = 0, count = CircleCount(*this); k < count; ++k) {
        Point2D found[2];
        const int n = StillContact(target, oldCircles[k], found);
        out.AppendStill(found, n, frame.normal, OwnShape::Circle, CircleUserId(*this, k));
    }
    if (!out.written)
        return;
    CompleteRecord(out.record, shape, StaticLineSegmentBase, layerIndex, oldPosition,
                   oldOrientation);
    collisionResults.CommitLineSegmentResult();
}

void DynamicObject::CollideWithStaticCircle(StaticCollisionCircle& shape, std::uint8_t layerIndex) {
    using namespace StaticDetail;
    if (shape.circle == nullptr)
        return;
    const Math::Circle2D& target = *shape.circle;
    StaticRecord out(collisionResults.NextCircle(), 0.0f);

    for (std::size_t k = 0, count = LineSegmentCount(*this); k < count; ++k) {
        // The normal is the opposite of the segment's left normal in object
        // coordinates: the object's orientation is not applied.
        const SegmentFrame own = FrameOf(*frameLineSegments[k]);
        if (!own.faces)
            continue;
        Point2D found[2];
        const int n = StillContact(oldLineSegments[k], target, found);
        out.AppendStill(found, n, -own.normal, OwnShape::LineSegment, SegmentUserId(*this, k));
    }
    for (std::size_t k = 0, count = CircleCount(*this); k < count; ++k) {
        // From the static circle's centre.
        const Vector2D normal = Unit(oldCircles[k].center - target.center);
        Point2D found[2];
        const int n = StillContact(oldCircles[k], target, found);
        out.AppendStill(found, n, normal, OwnShape::Circle, CircleUserId(*this, k));
    }
    if (!out.written)
        return;
    CompleteRecord(out.record, shape, StaticCircleBase, layerIndex, oldPosition, oldOrientation);
    collisionResults.CommitCircleResult();
}

// --- Sweeps

namespace StaticDetail {

// The segment at the sub-step's start: the start placement in sub-step 1,
// the flip-variant segment moved to t0 after it.
inline Math::LineSegment2D SegmentAtStart(const DynamicObject& object,
                                          const SweepKernels::SweptPose& pose, std::size_t k,
                                          std::int32_t i, const SweepKernels::SweepStep& s) {
    return i == 1 ? object.oldLineSegments[k]
                  : SweepKernels::Placed(pose, *object.frameLineSegments[k], s.t0);
}

// The circle at the sub-step, its end centre kept in the interpolated list.
inline SweepKernels::SweptCircle PlaceCircle(DynamicObject& object,
                                             const SweepKernels::SweptPose& pose, std::size_t k,
                                             std::int32_t i, const SweepKernels::SweepStep& s) {
    const Point2D local = object.frameCircles[k]->center;
    const Point2D c0 = i == 1 ? object.oldCircles[k].center : pose.At(s.t0, local);
    const Point2D c1 = pose.At(s.t1, local);
    object.interpolatedCircles[k].center = c1;
    return {local, object.frameCircles[k]->radius, object.oldCircles[k].center, c0, c1};
}

// The sweep against one static shape: sub-step after sub-step, every
// segment of the object placed at the sub-step (its end shape kept in the
// interpolated list, its start shape made only when the segment test takes
// it) through sweepSegment (pose, step, segment, sink), then every circle
// through sweepCircle (pose, step, circle, sink), until the first sub-step
// with a contact. The contact's fraction of the whole motion, when there
// is one to record.
template <bool segmentStarts, typename SweepSegment, typename SweepCircle>
std::optional<float> SweepSubSteps(DynamicObject& object, StaticRecord& out,
                                   SweepSegment&& sweepSegment, SweepCircle&& sweepCircle) {
    const std::int32_t n = object.interpolationSteps;
    const SweepKernels::SweptPose pose = object.Pose();
    const std::size_t segments = LineSegmentCount(object);
    const std::size_t circles = CircleCount(object);
    for (std::int32_t i = 1; i <= n; ++i) {
        const SweepKernels::SweepStep s = SweepKernels::MakeSweepStep(pose, n, i);
        object.interpolatedPosition = s.P1;
        for (std::size_t k = 0; k < segments; ++k) {
            SweepKernels::SweptSegment segment{*object.frameLineSegments[k], {}, {}};
            if constexpr (segmentStarts)
                segment.start = SegmentAtStart(object, pose, k, i, s);
            segment.end = SweepKernels::Placed(pose, segment.local, s.t1);
            object.interpolatedLineSegments[k] = segment.end;
            sweepSegment(pose, s, segment,
                         out.For(OwnShape::LineSegment, SegmentUserId(object, k)));
        }
        for (std::size_t k = 0; k < circles; ++k)
            sweepCircle(pose, s, PlaceCircle(object, pose, k, i, s),
                        out.For(OwnShape::Circle, CircleUserId(object, k)));
        if (out.hit) {
            if (!out.written)
                return std::nullopt;
            return s.step * (static_cast<float>(i - 1) + out.g);
        }
    }
    return std::nullopt;
}

} // namespace StaticDetail

void DynamicObject::SweepAgainstStaticCircle(StaticCollisionCircle& shape,
                                             std::uint8_t layerIndex) {
    using namespace StaticDetail;
    if (interpolationSteps < 1 || shape.circle == nullptr)
        return;
    const Math::Circle2D target = *shape.circle;
    StaticRecord out(collisionResults.NextCircle(), collisionThickness);
    const std::optional<float> T = SweepSubSteps<false>(
        *this, out,
        [&](const SweepKernels::SweptPose& pose, const SweepKernels::SweepStep& s,
            const SweepKernels::SweptSegment& segment, StaticRecord::Sink sink) {
            SweepKernels::SweepSegmentAgainstCircle(pose, s, segment.end, target, sink);
        },
        [&](const SweepKernels::SweptPose& pose, const SweepKernels::SweepStep&,
            const SweepKernels::SweptCircle& circle, StaticRecord::Sink sink) {
            SweepKernels::SweepCircleAgainstCircle(pose, circle, target,
                                                   SweepKernels::MeasuredAt::MotionEnd, sink);
        });
    if (!T)
        return;
    CompleteRecord(out.record, shape, StaticCircleBase, layerIndex, InterpolatePoint(*T, Point2D()),
                   oldOrientation + rotationDelta * *T);
    collisionResults.CommitCircleResult();
}

void DynamicObject::SweepAgainstStaticLineSegment(StaticCollisionLineSegment& shape,
                                                  std::uint8_t layerIndex) {
    using namespace StaticDetail;
    if (interpolationSteps < 1 || shape.lineSegment == nullptr)
        return;
    const SweepKernels::TargetSegment target = SweepKernels::Target(*shape.lineSegment);
    StaticRecord out(collisionResults.NextLineSegment(), collisionThickness);
    if (rotationDelta != 0.0f) {
        // A turning object also keeps the end points that start a hair
        // behind the segment: the push out of a turning object leaves its
        // other end points where rounding puts them, and one left behind by
        // even that little would never be met again and sink on.
        out.keepLater = true;
        out.limit = std::max(out.limit, TurningOverlapSlop);
    }
    const std::optional<float> T = SweepSubSteps<true>(
        *this, out,
        [&](const SweepKernels::SweptPose& pose, const SweepKernels::SweepStep& s,
            const SweepKernels::SweptSegment& segment, StaticRecord::Sink sink) {
            SweepKernels::SweepSegmentAgainstStaticSegment(pose, s, segment, target, out.keepLater,
                                                           sink);
        },
        [&](const SweepKernels::SweptPose& pose, const SweepKernels::SweepStep& s,
            const SweepKernels::SweptCircle& circle, StaticRecord::Sink sink) {
            SweepKernels::SweepCircleAgainstStaticSegment(pose, s, circle, target, sink);
        });
    if (!T)
        return;
    out.AppendLater();
    CompleteRecord(out.record, shape, StaticLineSegmentBase, layerIndex,
                   InterpolatePoint(*T, Point2D()), oldOrientation + rotationDelta * *T);
    collisionResults.CommitLineSegmentResult();
}

} // namespace Collision2D
