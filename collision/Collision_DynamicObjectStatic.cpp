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

#include <algorithm>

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
    const Vector2D normal = frame.normal;
    StaticRecord out(collisionResults.NextLineSegment(), 0.0f);

    for (std::size_t k = 0, count = LineSegmentCount(*this); k < count; ++k) {
        Point2D point;
        Math::LineSegment2D overlap;
        const Classification code =
            oldLineSegments[k].ClassifyToLineSegment(target, point, overlap);
        ContactPoint points[2] = {{point, normal, 0.0f}, {overlap.pointB, normal, 0.0f}};
        if (code == Classification::Intersect) {
            if (IsFinite(points[0]))
                out.Append(points, 1, OwnShape::LineSegment, SegmentUserId(*this, k));
        } else if (code == Classification::Coincident) {
            points[0].point = overlap.pointA;
            if (IsFinite(points[0]) && IsFinite(points[1]))
                out.Append(points, 2, OwnShape::LineSegment, SegmentUserId(*this, k));
        }
    }
    for (std::size_t k = 0, count = CircleCount(*this); k < count; ++k) {
        Point2D found[2];
        const Classification code = oldCircles[k].ClassifyToLineSegment(target, found);
        const ContactPoint points[2] = {{found[0], normal, 0.0f}, {found[1], normal, 0.0f}};
        const int n = code == Classification::Tangent || code == Classification::OnePoint ? 1
                      : code == Classification::TwoPoints                                 ? 2
                                                                                          : 0;
        if (n > 0 && IsFinite(points[0]) && (n == 1 || IsFinite(points[1])))
            out.Append(points, n, OwnShape::Circle, CircleUserId(*this, k));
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
        const Vector2D normal = -own.normal;
        Point2D found[2];
        const Classification code = oldLineSegments[k].ClassifyToCircle(target, found);
        const ContactPoint points[2] = {{found[0], normal, 0.0f}, {found[1], normal, 0.0f}};
        const int n = code == Classification::Tangent || code == Classification::OnePoint ? 1
                      : code == Classification::TwoPoints                                 ? 2
                                                                                          : 0;
        if (n > 0 && IsFinite(points[0]) && (n == 1 || IsFinite(points[1])))
            out.Append(points, n, OwnShape::LineSegment, SegmentUserId(*this, k));
    }
    for (std::size_t k = 0, count = CircleCount(*this); k < count; ++k) {
        const Vector2D r = Unit(oldCircles[k].center - target.center);
        Point2D found[2];
        const Classification code = oldCircles[k].ClassifyToCircle(target, found);
        const ContactPoint points[2] = {{found[0], r, 0.0f}, {found[1], r, 0.0f}};
        const int n =
            code == Classification::TwoPoints ? 2
            : code == Classification::InternallyTangent || code == Classification::ExternallyTangent
                ? 1
                : 0;
        if (n > 0 && IsFinite(points[0]) && (n == 1 || IsFinite(points[1])))
            out.Append(points, n, OwnShape::Circle, CircleUserId(*this, k));
    }
    if (!out.written)
        return;
    CompleteRecord(out.record, shape, StaticCircleBase, layerIndex, oldPosition, oldOrientation);
    collisionResults.CommitCircleResult();
}

// --- Sweeps

namespace StaticDetail {

// Where the object's shapes stand in sub-step i of n.
struct SubStep {
    std::int32_t n;
    std::int32_t i;
    float m;  // 1 / n
    float t0; // the sub-step's start, as a fraction of the motion
    float t1; // its end
};

// The segment at the sub-step's start: the start placement in sub-step 1,
// the flip-variant segment moved to t0 after it.
inline Math::LineSegment2D SegmentAtStart(const DynamicObject& object, std::size_t k,
                                          const SubStep& s) {
    return s.i == 1 ? object.oldLineSegments[k]
                    : PlaceSegment(object, *object.frameLineSegments[k], s.t0);
}

inline Point2D CircleCentreAtStart(const DynamicObject& object, std::size_t k, const SubStep& s) {
    return s.i == 1 ? object.oldCircles[k].center
                    : object.InterpolatePoint(s.t0, object.frameCircles[k]->center);
}

} // namespace StaticDetail

void DynamicObject::SweepAgainstStaticCircle(StaticCollisionCircle& shape,
                                             std::uint8_t layerIndex) {
    using namespace StaticDetail;
    const std::int32_t n = interpolationSteps;
    if (n < 1 || shape.circle == nullptr)
        return;
    const Math::Circle2D target = *shape.circle;
    const Point2D c = target.center;
    const float R = target.radius;
    const float m = 1.0f / static_cast<float>(n);
    StaticRecord out(collisionResults.NextCircle(), collisionThickness);
    const std::size_t segments = LineSegmentCount(*this);
    const std::size_t circles = CircleCount(*this);

    for (std::int32_t i = 1; i <= n; ++i) {
        const SubStep s{n, i, m, static_cast<float>(i - 1) * m, static_cast<float>(i) * m};
        interpolatedPosition = InterpolatePoint(s.t1, Point2D());
        const Point2D P = interpolatedPosition;
        const float toEnd =
            static_cast<float>(n - i) * m; // from the sub-step's end to the motion's end

        for (std::size_t k = 0; k < segments; ++k) {
            const Math::LineSegment2D placed = PlaceSegment(*this, *frameLineSegments[k], s.t1);
            interpolatedLineSegments[k] = placed;
            const SegmentFrame frame = FrameOf(placed);
            if (!frame.faces)
                continue; // a point has no side to collide with
            const Point2D& A = placed.pointA;
            const Point2D& B = placed.pointB;
            const std::int32_t id = SegmentUserId(*this, k);
            Point2D e;
            const float dist = c.DistanceToLine(A, frame.direction, e);
            const float along = Math::Dot(A - e, B - e);

            if (R > dist && along < 0.0f) {
                // The foot of the centre lies inside the segment: where the
                // foot came from during the sub-step.
                const Vector2D rel = e - P;
                const PointMotion pm = BackwardMotion(*this, rel, m);
                if (!pm.backward.Moves() || Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
                    continue;
                Point2D q;
                if (RayToCircle(e, pm.backward.unit, target, q) != Classification::OnePoint)
                    continue;
                const float K = Distance(e, q);
                const float L = pm.backward.length;
                const Vector2D u = Unit(q - c);
                const Point2D E = InterpolateMotion(toEnd, Point2D(rel)) + Vector2D(P);
                const ContactPoint point{q, u, NotNegative(Math::Dot(q - E, u))};
                if (K <= L)
                    out.Crossing((L - K) / L, &point, 1, OwnShape::LineSegment, id);
                else
                    out.Overlap(NotNegative(Math::Dot(q - e, u)), false, point,
                                OwnShape::LineSegment, id);
            } else if (R > dist) {
                // The foot lies outside the open segment: an end point that
                // entered the circle.
                struct EndEvent {
                    float K = NoDistance;
                    float L = 0.0f;
                    Point2D q;
                    Point2D at;
                    bool startInside = false;
                };
                auto endEvent = [&](const Point2D& Q) {
                    EndEvent ev;
                    const Classification where = Q.ClassifyToCircle(target);
                    if (where == Classification::Outside)
                        return ev;
                    const Vector2D rel = Q - P;
                    const PointMotion pm = BackwardMotion(*this, rel, m);
                    if (!pm.backward.Moves())
                        return ev; // no swept event without a motion
                    ev.L = pm.backward.length;
                    ev.at = Q;
                    if (Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
                        return ev;
                    const Point2D start = Point2D(pm.back) + Vector2D(P);
                    if (where == Classification::Inside) {
                        Point2D q;
                        if (RayToCircle(Q, pm.backward.unit, target, q) ==
                            Classification::OnePoint) {
                            ev.q = q;
                            ev.K = Distance(start, q);
                            ev.startInside = IsInside(start, target);
                        }
                    } else {
                        ev.q = Q;
                        ev.K = ev.L;
                    }
                    return ev;
                };
                const EndEvent a = endEvent(A);
                const EndEvent b = endEvent(B);
                const EndEvent& taken = b.K > a.K ? a : b;
                if (taken.K == NoDistance)
                    continue;
                const Vector2D u = Unit(taken.q - c);
                const Point2D E = InterpolateMotion(toEnd, Point2D(taken.at - P)) + Vector2D(P);
                const ContactPoint point{taken.q, u, NotNegative(Math::Dot(taken.q - E, u))};
                // An end point that was inside already at the sub-step's
                // start overlaps; it never crosses.
                if (taken.K <= taken.L && !taken.startInside)
                    out.Crossing(taken.K / taken.L, &point, 1, OwnShape::LineSegment, id);
                else
                    out.Overlap(Math::Dot(taken.q - taken.at, u), false, point,
                                OwnShape::LineSegment, id);
            } else if (R == dist && along <= 0.0f) {
                // The segment's line touches the circle on the segment.
                const Vector2D rel = e - P;
                const PointMotion pm = BackwardMotion(*this, rel, m);
                if (!pm.backward.Moves() || Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
                    continue;
                const Vector2D u = Unit(e - c);
                const Point2D E = InterpolateMotion(toEnd, Point2D(rel)) + Vector2D(P);
                const ContactPoint point{e, u, NotNegative(Math::Dot(e - E, u))};
                out.Grazing(point, false, OwnShape::LineSegment, id);
            }
        }

        for (std::size_t k = 0; k < circles; ++k) {
            const float r = frameCircles[k]->radius;
            const Point2D C0 = CircleCentreAtStart(*this, k, s);
            const Point2D C1 = InterpolatePoint(s.t1, frameCircles[k]->center);
            interpolatedCircles[k].center = C1;
            const std::int32_t id = CircleUserId(*this, k);
            const Motion toStatic = MotionOf(c - C0);
            const Motion path = MotionOf(C1 - C0);
            const float Rs = R + r;
            if (!path.Moves()) {
                // A centre that stays put has no swept event; it can only
                // overlap already.
                if (!(toStatic.length < Rs))
                    continue;
                const Vector2D w = Unit(C0 - c);
                const Point2D E = oldCircles[k].center - w * r;
                const Point2D point = c + w * R;
                out.Overlap(Rs - toStatic.length, false,
                            {point, w, NotNegative(Math::Dot(point - E, w))}, OwnShape::Circle, id);
                continue;
            }
            if (Math::Dot(toStatic.unit, path.unit) < 0.0f)
                continue; // moving away
            Point2D f;
            // f: where the centre's path passes closest to c.
            const float along = C0.DistanceToLine(c, LeftNormal(path.unit), f);
            const float dperp = Distance(c, f);
            if (!(dperp <= Rs))
                continue;
            const float h =
                std::sqrt(static_cast<double>(Rs) * Rs - static_cast<double>(dperp) * dperp);
            const float travel = along - h;
            const Point2D Cc = f - path.unit * h;
            const Vector2D w = Unit(Cc - c);
            const Point2D point = c + w * R;
            if (travel >= 0.0f) {
                if (path.length < travel)
                    continue;
                const Point2D E = InterpolatePoint(1.0f, frameCircles[k]->center) - w * r;
                const ContactPoint p{point, w, NotNegative(Math::Dot(point - E, w))};
                out.Crossing(travel / path.length, &p, 1, OwnShape::Circle, id);
            } else {
                const Point2D E = oldCircles[k].center - w * r;
                out.Overlap(Rs - toStatic.length, false,
                            {point, w, NotNegative(Math::Dot(point - E, w))}, OwnShape::Circle, id);
            }
        }

        if (out.hit) {
            if (!out.written)
                return;
            const float T = m * (static_cast<float>(i - 1) + out.g);
            CompleteRecord(out.record, shape, StaticCircleBase, layerIndex,
                           InterpolatePoint(T, Point2D()), oldOrientation + rotationDelta * T);
            collisionResults.CommitCircleResult();
            return;
        }
    }
}

void DynamicObject::SweepAgainstStaticLineSegment(StaticCollisionLineSegment& shape,
                                                  std::uint8_t layerIndex) {
    using namespace StaticDetail;
    const std::int32_t n = interpolationSteps;
    if (n < 1 || shape.lineSegment == nullptr)
        return;
    const Math::LineSegment2D target = *shape.lineSegment;
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const SegmentFrame st = FrameOf(target);
    const Vector2D& sDir = st.direction;
    const Vector2D& nS = st.normal;
    const float m = 1.0f / static_cast<float>(n);
    StaticRecord out(collisionResults.NextLineSegment(), collisionThickness);
    if (rotationDelta != 0.0f) {
        // A turning object also keeps the end points that start a hair
        // behind the segment: the push out of a turning object leaves its
        // other end points where rounding puts them, and one left behind by
        // even that little would never be met again and sink on.
        out.keepLater = true;
        out.limit = std::max(out.limit, TurningOverlapSlop);
    }
    const std::size_t segments = LineSegmentCount(*this);
    const std::size_t circles = CircleCount(*this);

    for (std::int32_t i = 1; i <= n; ++i) {
        const SubStep s{n, i, m, static_cast<float>(i - 1) * m, static_cast<float>(i) * m};
        interpolatedPosition = InterpolatePoint(s.t1, Point2D());
        const Point2D P = interpolatedPosition;
        const Point2D Pprev = InterpolatePoint(s.t0, Point2D());
        const float throughEnd = static_cast<float>(n - i + 1) * m; // sub-step start to motion end

        for (std::size_t k = 0; k < segments; ++k) {
            const Math::LineSegment2D start = SegmentAtStart(*this, k, s);
            const Math::LineSegment2D placed = PlaceSegment(*this, *frameLineSegments[k], s.t1);
            interpolatedLineSegments[k] = placed;
            const SegmentFrame own = FrameOf(start);
            if (!st.faces || !own.faces)
                continue; // a degenerate segment never faces anything
            const Vector2D& nD = own.normal;
            const std::int32_t id = SegmentUserId(*this, k);
            const Math::LineSegment2D& local = *frameLineSegments[k];

            // An end point of the object crossing the static segment.
            struct OwnEvent {
                bool marked = false;
                float distance = NoDistance;
                float length = 0.0f;
                Point2D point;
                Point2D end; // the end point at the end of the motion
            };
            auto ownEvent = [&](const Point2D& X0, const Point2D& X1, const Point2D& localPoint) {
                OwnEvent ev;
                ev.end = InterpolatePoint(1.0f, localPoint);
                const Motion v = MotionOf(X1 - X0);
                ev.length = v.length;
                if (v.Moves() && !(Math::Dot(nS, v.unit) <= 0.0f && Math::Dot(nD, v.unit) >= 0.0f))
                    return ev;
                Point2D x;
                Math::LineSegment2D overlap;
                const Classification code = v.Moves() ? RayToSegment(X0, v.unit, target, x, overlap)
                                                      : Classification::NoIntersection;
                if (code == Classification::Intersect) {
                    const float d = Distance(x, X0);
                    if (d <= v.length) {
                        ev.marked = true;
                        ev.distance = d;
                        ev.point = x;
                    }
                } else if (code == Classification::Coincident) {
                    if (Math::Dot(SB - X0, SA - X0) < 0.0f)
                        out.Grazing({X1, nS, NotNegative(Math::Dot(X1 - ev.end, nS))}, true,
                                    OwnShape::LineSegment, id);
                } else {
                    // Behind the static segment already?
                    Point2D y;
                    if (RayToSegment(X0, nS, target, y, overlap) == Classification::Intersect)
                        out.Overlap(Distance(y, X0), true,
                                    {y, nS, NotNegative(Math::Dot(y - ev.end, nS))},
                                    OwnShape::LineSegment, id);
                }
                return ev;
            };
            // A static end point crossing the object's segment.
            struct StaticEvent {
                bool marked = false;
                float distance = NoDistance;
                float length = 0.0f;
                Point2D carried; // the crossing point carried to the motion's end
            };
            auto staticEvent = [&](const Point2D& S, bool outside) {
                StaticEvent ev;
                const PointMotion pm = BackwardMotion(*this, S - P, m);
                // S's motion relative to the object over the sub-step.
                const Motion& w = pm.backward;
                ev.length = w.length;
                if (w.Moves() && Math::Dot(nS, w.unit) < 0.0f)
                    return ev;
                bool crossed = false;
                if (w.Moves() && Math::Dot(nD, w.unit) <= 0.0f) {
                    Point2D x;
                    Math::LineSegment2D overlap;
                    if (RayToSegment(S, w.unit, start, x, overlap) == Classification::Intersect &&
                        Distance(x, S) <= w.length) {
                        crossed = true;
                        const float along = Math::Dot(w.unit, sDir);
                        if (along != 1.0f && along != -1.0f) {
                            ev.marked = true;
                            ev.distance = Distance(x, S);
                            ev.carried =
                                InterpolateMotion(throughEnd, Point2D(x - Pprev)) + Vector2D(Pprev);
                        } else {
                            const Point2D moved =
                                InterpolateMotion(m, Point2D(x - Pprev)) + Vector2D(Pprev);
                            const Point2D carried =
                                InterpolateMotion(throughEnd, Point2D(x - Pprev)) + Vector2D(Pprev);
                            out.Grazing({moved, -nD, NotNegative(Math::Dot(moved - carried, -nD))},
                                        true, OwnShape::LineSegment, id);
                        }
                    }
                }
                if (!crossed && outside) {
                    Point2D y;
                    Math::LineSegment2D overlap;
                    if (RayToSegment(S, nD, start, y, overlap) == Classification::Intersect) {
                        const Point2D carried =
                            InterpolateMotion(throughEnd, Point2D(y - Pprev)) + Vector2D(Pprev);
                        out.Overlap(Distance(y, S), true,
                                    {S, -nD, NotNegative(Math::Dot(S - carried, -nD))},
                                    OwnShape::LineSegment, id);
                    }
                }
                return ev;
            };

            const OwnEvent a = ownEvent(start.pointA, placed.pointA, local.pointA);
            const OwnEvent b = ownEvent(start.pointB, placed.pointB, local.pointB);
            StaticEvent sb, sa;
            if (!a.marked)
                sb = staticEvent(SB, Math::Dot(start.pointB - SB, sDir) < 0.0f);
            if (!b.marked)
                sa = staticEvent(SA, Math::Dot(start.pointA - SA, sDir) > 0.0f);

            auto ownPoint = [&](const OwnEvent& ev) {
                return ContactPoint{ev.point, nS, NotNegative(Math::Dot(ev.point - ev.end, nS))};
            };
            auto staticPoint = [&](const StaticEvent& ev, const Point2D& S) {
                return ContactPoint{S, -nD, NotNegative(Math::Dot(S - ev.carried, -nD))};
            };
            auto one = [&](float fraction, const ContactPoint& p) {
                out.Crossing(fraction, &p, 1, OwnShape::LineSegment, id);
            };
            auto two = [&](float fraction, const ContactPoint& p, const ContactPoint& q) {
                const ContactPoint points[2] = {p, q};
                out.Crossing(fraction, points, 2, OwnShape::LineSegment, id);
            };
            auto simultaneous = [](float d1, float d2) {
                return std::fabs(d1 - d2) <= SimultaneousBand;
            };
            // Two events of one segment: both at once, else the earlier (and
            // the later too for a turning object, see StaticRecord).
            auto pair = [&](float d1, float l1, const ContactPoint& p1, float d2, float l2,
                            const ContactPoint& p2) {
                if (simultaneous(d1, d2)) {
                    two(d1 / l1, p1, p2);
                } else if (d1 < d2) {
                    one(d1 / l1, p1);
                    if (out.keepLater)
                        one(d2 / l2, p2);
                } else {
                    one(d2 / l2, p2);
                    if (out.keepLater)
                        one(d1 / l1, p1);
                }
            };
            if (a.marked && b.marked) {
                pair(a.distance, a.length, ownPoint(a), b.distance, b.length, ownPoint(b));
            } else if (a.marked && sa.marked) {
                pair(a.distance, a.length, ownPoint(a), sa.distance, sa.length,
                     staticPoint(sa, SA));
            } else if (a.marked) {
                one(a.distance / a.length, ownPoint(a));
            } else if (b.marked && sb.marked) {
                pair(b.distance, b.length, ownPoint(b), sb.distance, sb.length,
                     staticPoint(sb, SB));
            } else if (b.marked) {
                one(b.distance / b.length, ownPoint(b));
            } else if (sa.marked && sb.marked) {
                pair(sa.distance, sa.length, staticPoint(sa, SA), sb.distance, sb.length,
                     staticPoint(sb, SB));
            } else if (sa.marked) {
                one(sa.distance / sa.length, staticPoint(sa, SA));
            } else if (sb.marked) {
                one(sb.distance / sb.length, staticPoint(sb, SB));
            }
        }

        for (std::size_t k = 0; k < circles; ++k) {
            const float r = frameCircles[k]->radius;
            const Point2D C0 = CircleCentreAtStart(*this, k, s);
            const Point2D C1 = InterpolatePoint(s.t1, frameCircles[k]->center);
            interpolatedCircles[k].center = C1;
            if (!st.faces)
                continue;
            const std::int32_t id = CircleUserId(*this, k);
            const Motion path = MotionOf(C1 - C0);
            const Point2D centreAtEnd = InterpolatePoint(1.0f, frameCircles[k]->center);
            const Math::Circle2D atStart(C0, r);

            // The circle's point nearest the static segment's front.
            const Point2D Q = C0 - nS * r;
            bool endPoints = true;
            if (!path.Moves() || Math::Dot(nS, path.unit) <= 0.0f) {
                Point2D x;
                Math::LineSegment2D overlap;
                const Classification code = path.Moves()
                                                ? RayToSegment(Q, path.unit, target, x, overlap)
                                                : Classification::NoIntersection;
                const Point2D E = centreAtEnd - nS * r;
                if (code == Classification::Intersect) {
                    const float d = Distance(x, Q);
                    if (d <= path.length) {
                        const ContactPoint p{x, nS, NotNegative(Math::Dot(x - E, nS))};
                        out.Crossing(d / path.length, &p, 1, OwnShape::Circle, id);
                    }
                    endPoints = false;
                } else if (code == Classification::Coincident) {
                    const float dq = std::min(Distance(SA, Q), Distance(SB, Q));
                    if (dq <= path.length) {
                        const ContactPoint p{Q, nS, NotNegative(Math::Dot(Q - E, nS))};
                        out.Crossing(dq / path.length, &p, 1, OwnShape::Circle, id);
                    }
                    endPoints = false;
                } else {
                    Point2D y;
                    if (RayToSegment(Q, nS, target, y, overlap) == Classification::Intersect)
                        out.Overlap(Distance(y, Q), false,
                                    {Q, nS, NotNegative(Math::Dot(Q - E, nS))}, OwnShape::Circle,
                                    id);
                    endPoints = code == Classification::NoIntersection;
                }
            }
            if (!endPoints)
                continue;

            // A static end point entering the circle.
            struct EndEvent {
                float distance = NoDistance;
                bool facing = false;
                bool inside = false;
                Motion w;
            };
            auto endEvent = [&](const Point2D& S) {
                EndEvent ev;
                const PointMotion pm = BackwardMotion(*this, S - P, m);
                ev.w = pm.backward;
                if (!ev.w.Moves())
                    ev.w.unit = nS; // a still end point is measured as coming from the front
                ev.facing = Math::Dot(nS, ev.w.unit) >= 0.0f;
                ev.inside = IsInside(S, atStart);
                Point2D q;
                if (ev.facing &&
                    RayToCircle(S, ev.w.unit, atStart, q) != Classification::NoIntersection)
                    ev.distance = Distance(q, S);
                return ev;
            };
            const EndEvent ea = endEvent(SA);
            const EndEvent eb = endEvent(SB);
            const bool useA = eb.distance > ea.distance;
            const EndEvent& ev = useA ? ea : eb;
            const Point2D& S = useA ? SA : SB;
            if (ev.distance == NoDistance)
                continue;
            if (!ev.inside && ev.w.Moves() && ev.distance <= path.length && path.Moves()) {
                const float P_ = ev.distance / path.length;
                const Point2D Cc = C0 + (C1 - C0) * P_;
                const Vector2D normal = Unit(Cc - S);
                const Point2D E = centreAtEnd - normal * r;
                const ContactPoint p{S, normal, NotNegative(Math::Dot(S - E, normal))};
                out.Crossing(P_, &p, 1, OwnShape::Circle, id);
            } else if (ev.inside) {
                Point2D q;
                if (RayToCircle(S, -ev.w.unit, atStart, q) == Classification::OnePoint) {
                    const Vector2D normal = Unit(C0 - S);
                    const Point2D E = centreAtEnd - normal * r;
                    out.Overlap(Distance(q, S), false,
                                {S, normal, NotNegative(Math::Dot(S - E, normal))},
                                OwnShape::Circle, id);
                }
            }
        }

        if (out.hit) {
            if (!out.written)
                return;
            out.AppendLater();
            const float T = m * (static_cast<float>(i - 1) + out.g);
            CompleteRecord(out.record, shape, StaticLineSegmentBase, layerIndex,
                           InterpolatePoint(T, Point2D()), oldOrientation + rotationDelta * T);
            collisionResults.CommitLineSegmentResult();
            return;
        }
    }
}

} // namespace Collision2D
