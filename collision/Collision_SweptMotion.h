#pragma once

// Internal to the collision library (and its tests): what the swept shape
// tests take and give, and the pieces both sets of them share. A test (a
// kernel) is a pure function: it takes the object's motion (SweptPose), one
// sub-step of it (SweepStep), one moving shape placed at that sub-step
// (SweptSegment, SweptCircle) and one shape held still, and hands the
// contacts it finds, in the order it finds them, to a sink; it reads and
// writes nothing else. The sink decides what to
// keep (the earliest-fraction rules live with the records, not here). A
// sink has
//   Crossing(float fraction, const ContactPoint* points, int count)
//   Overlap(float depth, bool inclusive, const ContactPoint& point)
//   Grazing(const ContactPoint& point, bool inclusive)
//   Approach()             some facing condition held: the shapes approached
//   float OverlapLimit()   an overlap deeper than this is refused (for now:
//                          the limit may fall during a sub-step, never rise)
// with the meanings of SweepEventKind below; SweepEvents collects them.
// Penetrations are handed over as measured, negative ones too: the sinks
// keep the recorded depths non-negative (the static record before it checks
// a contact, the pair records after).
//
// The kernels, by what they sweep against:
//   Collision_StaticSweepKernels.h  the layer's static circles and segments
//                                   (its two circle tests also meet the
//                                   circles of a pair's other object)
//   Collision_PairSweepKernels.h    the segments of another dynamic object,
//                                   held still for the sub-step
// The member functions of DynamicObject place the shapes and pass their
// records (through a small adaptor) as the sink: templates, so that the
// sweeps pay for no copy of the contacts.
//
// Conventions as in Collision_ContactGeometry.h: y up, a segment collides on
// its left normal's side only, angles in degrees.

#include "collision/Collision_ContactGeometry.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Collision2D::SweepKernels {

// An object's motion over a pass: its start pose and how far it moves and
// turns by the end. t is the fraction of the motion.
struct SweptPose {
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Vector2D displacement;
    float rotationDelta = 0.0f;

    // A point given in object coordinates, placed at t.
    Math::Point2D At(float t, const Math::Point2D& local) const;
    // A point at rel from the object's position, turned and moved by the
    // motion's first t (about that position).
    Math::Point2D Moved(float t, const Math::Point2D& rel) const;
    // The same form with the motion negated (not its inverse).
    Math::Point2D MovedBack(float t, const Math::Point2D& rel) const;
};

// Translation(x, y) x Rotation(degrees) applied to p: the same products as
// the matrices, without building them. Most objects never turn, and the
// sweeps place several points per sub-step: no turn is two additions here
// (the rotation would be the identity, cos 0 = 1 and sin 0 = 0 exactly); a
// turn goes through Turned, beside the dynamic object, which keeps the
// cosines and sines of the last angles seen.
Math::Point2D Turned(float degrees, float x, float y, const Math::Point2D& p);

inline Math::Point2D TurnThenMove(float degrees, float x, float y, const Math::Point2D& p) {
    if (degrees == 0.0f)
        return {p.x + x, p.y + y};
    return Turned(degrees, x, y, p);
}

inline Math::Point2D SweptPose::At(float t, const Math::Point2D& local) const {
    return TurnThenMove(rotationDelta * t + orientation, position.x + displacement.x * t,
                        position.y + displacement.y * t, local);
}

inline Math::Point2D SweptPose::Moved(float t, const Math::Point2D& rel) const {
    return TurnThenMove(rotationDelta * t, displacement.x * t, displacement.y * t, rel);
}

inline Math::Point2D SweptPose::MovedBack(float t, const Math::Point2D& rel) const {
    return TurnThenMove(-rotationDelta * t, -displacement.x * t, -displacement.y * t, rel);
}

// A segment given in object coordinates, placed at t.
inline Math::LineSegment2D Placed(const SweptPose& pose, const Math::LineSegment2D& local,
                                  float t) {
    return {pose.At(t, local.pointA), pose.At(t, local.pointB)};
}

// Sub-step i of n of a motion.
struct SweepStep {
    float step = 1.0f;       // 1 / n
    float t0 = 0.0f;         // the sub-step's start, as a fraction of the motion
    float t1 = 1.0f;         // its end
    float toEnd = 0.0f;      // (n - i) step: from the sub-step's end to the motion's end
    float throughEnd = 1.0f; // (n - i + 1) step: from the sub-step's start
    Math::Point2D P0, P1;    // the object's position at t0 and t1
};

inline SweepStep MakeSweepStep(const SweptPose& pose, std::int32_t n, std::int32_t i) {
    const float m = 1.0f / static_cast<float>(n);
    const float t0 = static_cast<float>(i - 1) * m;
    const float t1 = static_cast<float>(i) * m;
    return {m,
            t0,
            t1,
            static_cast<float>(n - i) * m,
            static_cast<float>(n - i + 1) * m,
            pose.At(t0, Math::Point2D()),
            pose.At(t1, Math::Point2D())};
}

// One contact a kernel found.
enum class SweepEventKind {
    Crossing, // a shape met the other at fraction value of the sub-step
    Overlap,  // the shapes overlapped at the sub-step's start by depth value
    Grazing,  // a contact the sweep cannot time (tangency, sliding along): fraction 1
};

struct SweepEvent {
    SweepEventKind kind = SweepEventKind::Crossing;
    float value = 0.0f;
    // Overlap: a depth equal to the limit counts too. Grazing: the contact
    // joins a record whose earliest fraction is below 1.
    bool inclusive = false;
    int count = 1;
    ContactDetail::ContactPoint points[2];
};

// A sink that keeps every contact, in order.
struct SweepEvents {
    // The most one kernel call gives: two contacts for each of the four
    // end points of two segments.
    static constexpr int Capacity = 8;
    SweepEvent events[Capacity];
    int count = 0;
    // Some facing condition held: the shapes approached each other.
    bool approach = false;
    // Overlaps are kept at any depth unless a caller sets a limit; a test
    // may then skip work that could only find deeper ones.
    float overlapLimit = std::numeric_limits<float>::infinity();

    void Crossing(float fraction, const ContactDetail::ContactPoint* points, int n);
    void Overlap(float depth, bool inclusive, const ContactDetail::ContactPoint& point);
    void Grazing(const ContactDetail::ContactPoint& point, bool inclusive);
    void Approach() { approach = true; }
    float OverlapLimit() const { return overlapLimit; }

private:
    // The next free event, or none when full.
    SweepEvent* Next(SweepEventKind kind, float value, bool inclusive, int n);
};

// A circle of the moving object, placed.
struct SweptCircle {
    Math::Point2D local; // its centre in object coordinates
    float radius = 0.0f;
    Math::Point2D startPlaced; // its centre at the start of the motion
    Math::Point2D c0, c1;      // its centre at the sub-step's start and end
};

// A segment of the moving object, placed.
struct SweptSegment {
    Math::LineSegment2D local; // in object coordinates
    Math::LineSegment2D start; // at the sub-step's start
    Math::LineSegment2D end;   // at its end
};

// Where a point of the object, at rel from the object's position at the end
// of a sub-step of fraction step, was at the sub-step's start.
inline ContactDetail::PointMotion BackwardMotion(const SweptPose& pose, const Math::Vector2D& rel,
                                                 float step) {
    const Math::Point2D back = pose.MovedBack(step, Math::Point2D(rel));
    return {Math::Vector2D(back), ContactDetail::MotionOf(Math::Vector2D(back) - rel)};
}

// --- Reach: the early out of a test whose every contact lies near a point
// of the moving shape.

// The box around a segment (or around the points of a placed shape).
struct Bounds {
    Math::Point2D low, high;
};

inline Bounds BoundsOf(const Math::LineSegment2D& segment) {
    return {{std::min(segment.pointA.x, segment.pointB.x),
             std::min(segment.pointA.y, segment.pointB.y)},
            {std::max(segment.pointA.x, segment.pointB.x),
             std::max(segment.pointA.y, segment.pointB.y)}};
}

// How far rounding may carry a test's contacts beyond the exact geometry,
// as a part of the sizes involved (the reach and the coordinates). Most of
// the tests' float steps err by millionths of those sizes; the worst, a ray
// that only just meets a circle, can put its point some 7e-4 of its length
// off the circle (the square root of the rounding of a discriminant near
// 0). A sixty-fourth leaves a wide margin and costs the early out little.
inline constexpr float ReachSlop = 1.0f / 64.0f;

// True when every point of bounds lies farther than reach (grown by the
// slop) from every point of near along x or along y, so that nothing within
// reach of near can touch it. A reach or a point of near that is not a
// number gives false: the test then runs and decides. (The tests take the
// bounds of finite segments only: a segment that is not finite has no side
// and is refused first.)
inline bool OutOfReach(const Bounds& bounds, const Bounds& near, float reach) {
    // A sum, not a maximum: a coordinate that is not a number must carry
    // through to the comparisons.
    const float size = std::fabs(near.low.x) + std::fabs(near.low.y) + std::fabs(near.high.x) +
                       std::fabs(near.high.y);
    const float grown = reach + ReachSlop * (1.0f + reach + size);
    return bounds.low.x > near.high.x + grown || bounds.high.x < near.low.x - grown ||
           bounds.low.y > near.high.y + grown || bounds.high.y < near.low.y - grown;
}

// --- Pieces both sets of kernels share, with the names the kernels use
// (both kernel headers define their tests in this namespace).
namespace KernelDetail {

using namespace ContactDetail;
using Math::Classification;
using Math::Point2D;
using Math::Vector2D;
using SweepKernels::BackwardMotion;

// A point moving along a motion, cast at a segment: how the ray from it
// meets the segment (no intersection for a point that does not move) and,
// where it crosses, the point and the travel to it.
struct SegmentCast {
    Classification code = Classification::NoIntersection;
    Point2D point;
    float travel = 0.0f;
};

[[gnu::always_inline]] inline SegmentCast CastAt(const Point2D& from, const Motion& motion,
                                                 const Math::LineSegment2D& segment) {
    SegmentCast cast;
    Math::LineSegment2D overlap;
    if (motion.Moves())
        cast.code = RayToSegment(from, motion.unit, segment, cast.point, overlap);
    if (cast.code == Classification::Intersect)
        cast.travel = Distance(cast.point, from);
    return cast;
}

// --- An end point of a moving segment meeting a segment held still: the
// part of the segment-against-segment tests that the static and the pair
// rules share.

// How the end point crosses the held segment: marked when it does within
// the sub-step, at distance of its travel (length), at point. end: the end
// point at the end of the whole motion.
struct OwnEndEvent {
    bool marked = false;
    float distance = NoDistance;
    float length = 0.0f;
    Point2D point;
    Point2D end;
};

// The end point moves from X0 to X1 over the sub-step (motion v) on a
// segment whose left normal is nD; the held segment's left normal is nS.
// It is tested when it moves towards the held segment's front and its own
// side's, and reported as approaching then. It crosses (the event, left to
// the caller); or it slides along the held segment's line from a point
// strictly inside it: a grazing contact at X1, its depth along nS measured
// from slideFrom (the static test takes X1, the pair's the held segment's
// point A); or it starts behind the held segment: an overlap as deep as its
// way out along nS.
template <typename Sink>
[[gnu::always_inline]] inline OwnEndEvent
EndPointToSegment(const Point2D& X0, const Point2D& X1, const Motion& v, const Point2D& end,
                  const Math::LineSegment2D& held, const Vector2D& nS, const Vector2D& nD,
                  const Point2D& slideFrom, Sink& out) {
    OwnEndEvent ev;
    ev.end = end;
    ev.length = v.length;
    if (v.Moves()) {
        if (!(Math::Dot(nS, v.unit) <= 0.0f && Math::Dot(nD, v.unit) >= 0.0f))
            return ev;
        out.Approach();
    }
    const SegmentCast cast = CastAt(X0, v, held);
    if (cast.code == Classification::Intersect) {
        ev.marked = cast.travel <= v.length;
        ev.distance = ev.marked ? cast.travel : NoDistance;
        ev.point = cast.point;
    } else if (cast.code == Classification::Coincident) {
        if (Math::Dot(held.pointB - X0, held.pointA - X0) < 0.0f)
            out.Grazing({X1, nS, Math::Dot(slideFrom - end, nS)}, true);
    } else {
        Point2D y;
        Math::LineSegment2D overlap;
        if (RayToSegment(X0, nS, held, y, overlap) == Classification::Intersect)
            out.Overlap(Distance(y, X0), true, {y, nS, Math::Dot(y - end, nS)});
    }
    return ev;
}

// --- A segment's end point meeting a moving circle: the part of the
// circle-against-segment tests that the static and the pair rules share.

// The depth along normal of the contact point q, with the circle at the end
// of the motion.
inline float DepthAtMotionEnd(const SweptPose& pose, const SweptCircle& circle, const Point2D& q,
                              const Vector2D& normal) {
    const Point2D E = pose.At(1.0f, circle.local) - normal * circle.radius;
    return Math::Dot(q - E, normal);
}

// An end point S of a segment held still, seen from the circle's object
// over the sub-step: S's motion relative to it (w; a still S is measured as
// coming from the front), whether that motion comes from the segment's
// front (reported as approaching when S moves), whether S starts inside
// the circle, and how far S travels into it (NoDistance: it does not meet
// it from the front).
struct EndPointEvent {
    Motion w;
    bool facing = false;
    bool inside = false;
    float distance = NoDistance;
};

template <typename Sink>
EndPointEvent EndPointToCircle(const Point2D& S, const Motion& w, const Vector2D& front,
                               const Math::Circle2D& atStart, Sink& out) {
    EndPointEvent ev;
    ev.w = w;
    if (!ev.w.Moves())
        ev.w.unit = front;
    ev.facing = Math::Dot(front, ev.w.unit) >= 0.0f;
    ev.inside = IsInside(S, atStart);
    if (!ev.facing)
        return ev;
    if (ev.w.Moves())
        out.Approach();
    Point2D q;
    if (RayToCircle(S, ev.w.unit, atStart, q) != Classification::NoIntersection)
        ev.distance = Distance(q, S);
    return ev;
}

// The circle meets the end point S at fraction of the sub-step: the normal
// from S to the circle's centre there.
template <typename Sink>
void EndPointCrossing(const SweptPose& pose, const SweptCircle& circle, const Point2D& S,
                      float fraction, Sink& out) {
    const Point2D centre = circle.c0 + (circle.c1 - circle.c0) * fraction;
    const Vector2D normal = Unit(centre - S);
    const ContactPoint p{S, normal, DepthAtMotionEnd(pose, circle, S, normal)};
    out.Crossing(fraction, &p, 1);
}

// The end point S starts inside the circle: an overlap as deep as its way
// out against its motion.
template <typename Sink>
void EndPointOverlap(const SweptPose& pose, const SweptCircle& circle, const Point2D& S,
                     const EndPointEvent& ev, const Math::Circle2D& atStart, Sink& out) {
    Point2D q;
    if (RayToCircle(S, -ev.w.unit, atStart, q) != Classification::OnePoint)
        return;
    const Vector2D normal = Unit(circle.c0 - S);
    out.Overlap(Distance(q, S), false, {S, normal, DepthAtMotionEnd(pose, circle, S, normal)});
}

} // namespace KernelDetail

} // namespace Collision2D::SweepKernels
