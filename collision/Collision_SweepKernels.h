#pragma once

// Internal to the collision library (and its tests): the swept shape tests
// as pure functions. Each takes the object's motion, the sub-step and the
// shapes as plain values and hands the contacts it finds, in the order it
// finds them, to a sink; it reads and writes nothing else. The sink decides
// what to keep (the earliest-fraction rules live with the records, not
// here). A sink has
//   Crossing(float fraction, const ContactPoint* points, int count)
//   Overlap(float depth, bool inclusive, const ContactPoint& point)
//   Grazing(const ContactPoint& point, bool inclusive)
//   Approach()   some facing condition held: the shapes approached
// with the meanings of SweepEventKind below; SweepEvents collects them. The
// member functions of DynamicObject place the shapes and pass their records
// (through a small adaptor) as the sink: templates, so that the sweeps pay
// for no copy of the contacts.
//
// The static-shape kernels are inlined into their one caller, the sub-step
// loop of a sweep, as the loop bodies they were.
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

// A static segment with its frame, worked out once for all the sub-steps.
struct TargetSegment {
    Math::LineSegment2D segment;
    ContactDetail::SegmentFrame frame;
};

inline TargetSegment Target(const Math::LineSegment2D& segment) {
    return {segment, ContactDetail::FrameOf(segment)};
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

    void Crossing(float fraction, const ContactDetail::ContactPoint* points, int n);
    void Overlap(float depth, bool inclusive, const ContactDetail::ContactPoint& point);
    void Grazing(const ContactDetail::ContactPoint& point, bool inclusive);
    void Approach() { approach = true; }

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

namespace KernelDetail {

using namespace ContactDetail;
using Math::Classification;
using Math::Point2D;
using Math::Vector2D;
using SweepKernels::BackwardMotion;

// --- Against a static circle (penetrations never negative).

// The segment's end shape against the circle.
template <typename Sink>
[[gnu::always_inline]] inline void SweepSegmentAgainstStaticCircle(const SweptPose& pose, const SweepStep& step,
                                     const Math::LineSegment2D& end, const Math::Circle2D& target,
                                     Sink&& out) {
    const SegmentFrame frame = FrameOf(end);
    if (!frame.faces)
        return; // a point has no side to collide with
    const Point2D c = target.center;
    const float R = target.radius;
    const float m = step.step;
    const Point2D& P = step.P1;
    const Point2D& A = end.pointA;
    const Point2D& B = end.pointB;
    Point2D e;
    const float dist = c.DistanceToLine(A, frame.direction, e);
    const float along = Math::Dot(A - e, B - e);

    if (R > dist && along < 0.0f) {
        // The foot of the centre lies inside the segment: where the foot
        // came from during the sub-step.
        const Vector2D rel = e - P;
        const PointMotion pm = BackwardMotion(pose, rel, m);
        if (!pm.backward.Moves() || Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
            return;
        Point2D q;
        if (RayToCircle(e, pm.backward.unit, target, q) != Classification::OnePoint)
            return;
        const float K = Distance(e, q);
        const float L = pm.backward.length;
        const Vector2D u = Unit(q - c);
        const Point2D E = pose.Moved(step.toEnd, Point2D(rel)) + Vector2D(P);
        const ContactPoint point{q, u, NotNegative(Math::Dot(q - E, u))};
        if (K <= L)
            out.Crossing((L - K) / L, &point, 1);
        else
            out.Overlap(NotNegative(Math::Dot(q - e, u)), false, point);
    } else if (R > dist) {
        // The foot lies outside the open segment: an end point that entered
        // the circle.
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
            const PointMotion pm = BackwardMotion(pose, rel, m);
            if (!pm.backward.Moves())
                return ev; // no swept event without a motion
            ev.L = pm.backward.length;
            ev.at = Q;
            if (Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
                return ev;
            const Point2D start = Point2D(pm.back) + Vector2D(P);
            if (where == Classification::Inside) {
                Point2D q;
                if (RayToCircle(Q, pm.backward.unit, target, q) == Classification::OnePoint) {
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
            return;
        const Vector2D u = Unit(taken.q - c);
        const Point2D E = pose.Moved(step.toEnd, Point2D(taken.at - P)) + Vector2D(P);
        const ContactPoint point{taken.q, u, NotNegative(Math::Dot(taken.q - E, u))};
        // An end point that was inside already at the sub-step's start
        // overlaps; it never crosses.
        if (taken.K <= taken.L && !taken.startInside)
            out.Crossing(taken.K / taken.L, &point, 1);
        else
            out.Overlap(Math::Dot(taken.q - taken.at, u), false, point);
    } else if (R == dist && along <= 0.0f) {
        // The segment's line touches the circle on the segment.
        const Vector2D rel = e - P;
        const PointMotion pm = BackwardMotion(pose, rel, m);
        if (!pm.backward.Moves() || Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
            return;
        const Vector2D u = Unit(e - c);
        const Point2D E = pose.Moved(step.toEnd, Point2D(rel)) + Vector2D(P);
        out.Grazing({e, u, NotNegative(Math::Dot(e - E, u))}, false);
    }
}

template <typename Sink>
[[gnu::always_inline]] inline void SweepCircleAgainstStaticCircle(const SweptPose& pose, const SweptCircle& circle,
                                    const Math::Circle2D& target, Sink&& out) {
    const Point2D c = target.center;
    const float R = target.radius;
    const float r = circle.radius;
    const Point2D& C0 = circle.c0;
    const Motion toStatic = MotionOf(c - C0);
    const Motion path = MotionOf(circle.c1 - C0);
    const float Rs = R + r;
    if (!path.Moves()) {
        // A centre that stays put has no swept event; it can only overlap
        // already.
        if (!(toStatic.length < Rs))
            return;
        const Vector2D w = Unit(C0 - c);
        const Point2D E = circle.startPlaced - w * r;
        const Point2D point = c + w * R;
        out.Overlap(Rs - toStatic.length, false, {point, w, NotNegative(Math::Dot(point - E, w))});
        return;
    }
    if (Math::Dot(toStatic.unit, path.unit) < 0.0f)
        return; // moving away
    Point2D f;
    // f: where the centre's path passes closest to c.
    const float along = C0.DistanceToLine(c, LeftNormal(path.unit), f);
    const float dperp = Distance(c, f);
    if (!(dperp <= Rs))
        return;
    const float h = static_cast<float>(
        std::sqrt(static_cast<double>(Rs) * Rs - static_cast<double>(dperp) * dperp));
    const float travel = along - h;
    const Point2D Cc = f - path.unit * h;
    const Vector2D w = Unit(Cc - c);
    const Point2D point = c + w * R;
    if (travel >= 0.0f) {
        if (path.length < travel)
            return;
        const Point2D E = pose.At(1.0f, circle.local) - w * r;
        const ContactPoint p{point, w, NotNegative(Math::Dot(point - E, w))};
        out.Crossing(travel / path.length, &p, 1);
    } else {
        const Point2D E = circle.startPlaced - w * r;
        out.Overlap(Rs - toStatic.length, false, {point, w, NotNegative(Math::Dot(point - E, w))});
    }
}

// --- Against a static segment (penetrations never negative).

// keepLater: the object turns, so the later of two events is kept too.
template <typename Sink>
[[gnu::always_inline]] inline void SweepSegmentAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                      const SweptSegment& segment, const TargetSegment& facing,
                                      bool keepLater, Sink&& out) {
    const Math::LineSegment2D& target = facing.segment;
    const SegmentFrame& st = facing.frame;
    const Math::LineSegment2D& start = segment.start;
    const SegmentFrame own = FrameOf(start);
    if (!st.faces || !own.faces)
        return; // a degenerate segment never faces anything
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const Vector2D& sDir = st.direction;
    const Vector2D& nS = st.normal;
    const Vector2D& nD = own.normal;
    const float m = step.step;
    const Point2D& P = step.P1;
    const Point2D& Pprev = step.P0;
    const float throughEnd = step.throughEnd;
    const Math::LineSegment2D& local = segment.local;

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
        ev.end = pose.At(1.0f, localPoint);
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
                out.Grazing({X1, nS, NotNegative(Math::Dot(X1 - ev.end, nS))}, true);
        } else {
            // Behind the static segment already?
            Point2D y;
            if (RayToSegment(X0, nS, target, y, overlap) == Classification::Intersect)
                out.Overlap(Distance(y, X0), true, {y, nS, NotNegative(Math::Dot(y - ev.end, nS))});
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
        const PointMotion pm = BackwardMotion(pose, S - P, m);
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
                    ev.carried = pose.Moved(throughEnd, Point2D(x - Pprev)) + Vector2D(Pprev);
                } else {
                    const Point2D moved = pose.Moved(m, Point2D(x - Pprev)) + Vector2D(Pprev);
                    const Point2D carried =
                        pose.Moved(throughEnd, Point2D(x - Pprev)) + Vector2D(Pprev);
                    out.Grazing({moved, -nD, NotNegative(Math::Dot(moved - carried, -nD))}, true);
                }
            }
        }
        if (!crossed && outside) {
            Point2D y;
            Math::LineSegment2D overlap;
            if (RayToSegment(S, nD, start, y, overlap) == Classification::Intersect) {
                const Point2D carried =
                    pose.Moved(throughEnd, Point2D(y - Pprev)) + Vector2D(Pprev);
                out.Overlap(Distance(y, S), true,
                            {S, -nD, NotNegative(Math::Dot(S - carried, -nD))});
            }
        }
        return ev;
    };

    const OwnEvent a = ownEvent(start.pointA, segment.end.pointA, local.pointA);
    const OwnEvent b = ownEvent(start.pointB, segment.end.pointB, local.pointB);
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
    auto one = [&](float fraction, const ContactPoint& p) { out.Crossing(fraction, &p, 1); };
    auto two = [&](float fraction, const ContactPoint& p, const ContactPoint& q) {
        const ContactPoint points[2] = {p, q};
        out.Crossing(fraction, points, 2);
    };
    auto simultaneous = [](float d1, float d2) { return std::fabs(d1 - d2) <= SimultaneousBand; };
    // Two events of one segment: both at once, else the earlier (and the
    // later too for a turning object).
    auto pair = [&](float d1, float l1, const ContactPoint& p1, float d2, float l2,
                    const ContactPoint& p2) {
        if (simultaneous(d1, d2)) {
            two(d1 / l1, p1, p2);
        } else if (d1 < d2) {
            one(d1 / l1, p1);
            if (keepLater)
                one(d2 / l2, p2);
        } else {
            one(d2 / l2, p2);
            if (keepLater)
                one(d1 / l1, p1);
        }
    };
    if (a.marked && b.marked) {
        pair(a.distance, a.length, ownPoint(a), b.distance, b.length, ownPoint(b));
    } else if (a.marked && sa.marked) {
        pair(a.distance, a.length, ownPoint(a), sa.distance, sa.length, staticPoint(sa, SA));
    } else if (a.marked) {
        one(a.distance / a.length, ownPoint(a));
    } else if (b.marked && sb.marked) {
        pair(b.distance, b.length, ownPoint(b), sb.distance, sb.length, staticPoint(sb, SB));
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

template <typename Sink>
[[gnu::always_inline]] inline void SweepCircleAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                     const SweptCircle& circle, const TargetSegment& facing,
                                     Sink&& out) {
    const Math::LineSegment2D& target = facing.segment;
    const SegmentFrame& st = facing.frame;
    if (!st.faces)
        return;
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const Vector2D& nS = st.normal;
    const float r = circle.radius;
    const Point2D& C0 = circle.c0;
    const Point2D& C1 = circle.c1;
    const Point2D& P = step.P1;
    const Motion path = MotionOf(C1 - C0);
    const Point2D centreAtEnd = pose.At(1.0f, circle.local);
    const Math::Circle2D atStart(C0, r);

    // The circle's point nearest the static segment's front.
    const Point2D Q = C0 - nS * r;
    bool endPoints = true;
    if (!path.Moves() || Math::Dot(nS, path.unit) <= 0.0f) {
        Point2D x;
        Math::LineSegment2D overlap;
        const Classification code = path.Moves() ? RayToSegment(Q, path.unit, target, x, overlap)
                                                 : Classification::NoIntersection;
        const Point2D E = centreAtEnd - nS * r;
        if (code == Classification::Intersect) {
            const float d = Distance(x, Q);
            if (d <= path.length) {
                const ContactPoint p{x, nS, NotNegative(Math::Dot(x - E, nS))};
                out.Crossing(d / path.length, &p, 1);
            }
            endPoints = false;
        } else if (code == Classification::Coincident) {
            const float dq = std::min(Distance(SA, Q), Distance(SB, Q));
            if (dq <= path.length) {
                const ContactPoint p{Q, nS, NotNegative(Math::Dot(Q - E, nS))};
                out.Crossing(dq / path.length, &p, 1);
            }
            endPoints = false;
        } else {
            Point2D y;
            if (RayToSegment(Q, nS, target, y, overlap) == Classification::Intersect)
                out.Overlap(Distance(y, Q), false, {Q, nS, NotNegative(Math::Dot(Q - E, nS))});
            endPoints = code == Classification::NoIntersection;
        }
    }
    if (!endPoints)
        return;

    // A static end point entering the circle.
    struct EndEvent {
        float distance = NoDistance;
        bool facing = false;
        bool inside = false;
        Motion w;
    };
    auto endEvent = [&](const Point2D& S) {
        EndEvent ev;
        const PointMotion pm = BackwardMotion(pose, S - P, step.step);
        ev.w = pm.backward;
        if (!ev.w.Moves())
            ev.w.unit = nS; // a still end point is measured as coming from the front
        ev.facing = Math::Dot(nS, ev.w.unit) >= 0.0f;
        ev.inside = IsInside(S, atStart);
        Point2D q;
        if (ev.facing && RayToCircle(S, ev.w.unit, atStart, q) != Classification::NoIntersection)
            ev.distance = Distance(q, S);
        return ev;
    };
    const EndEvent ea = endEvent(SA);
    const EndEvent eb = endEvent(SB);
    const bool useA = eb.distance > ea.distance;
    const EndEvent& ev = useA ? ea : eb;
    const Point2D& S = useA ? SA : SB;
    if (ev.distance == NoDistance)
        return;
    if (!ev.inside && ev.w.Moves() && ev.distance <= path.length && path.Moves()) {
        const float fraction = ev.distance / path.length;
        const Point2D Cc = C0 + (C1 - C0) * fraction;
        const Vector2D normal = Unit(Cc - S);
        const Point2D E = centreAtEnd - normal * r;
        const ContactPoint p{S, normal, NotNegative(Math::Dot(S - E, normal))};
        out.Crossing(fraction, &p, 1);
    } else if (ev.inside) {
        Point2D q;
        if (RayToCircle(S, -ev.w.unit, atStart, q) == Classification::OnePoint) {
            const Vector2D normal = Unit(C0 - S);
            const Point2D E = centreAtEnd - normal * r;
            out.Overlap(Distance(q, S), false, {S, normal, NotNegative(Math::Dot(S - E, normal))});
        }
    }
}

// --- Against a segment of another dynamic object, held still for the
// sub-step. Penetrations as measured (the record keeps them non-negative);
// the points of a two-point event share the first one's normal and depth.
template <typename Sink>
void SweepSegmentAgainstSegment(const SweptPose& pose, const SweepStep& step,
                                const SweptSegment& segment, const Math::LineSegment2D& held,
                                bool keepLater, Sink&& out) {
    const Math::LineSegment2D& start = segment.start;
    const Math::LineSegment2D& end = segment.end;
    const SegmentFrame own = FrameOf(start);
    const SegmentFrame other = FrameOf(held);
    if (!own.faces || !other.faces)
        return; // a degenerate segment never faces anything
    const Vector2D& nD = own.normal;
    const Vector2D& nS = other.normal;
    const Vector2D& d = other.direction;
    const Point2D& SA = held.pointA;
    const Point2D& SB = held.pointB;
    const Point2D& P0 = step.P0;
    const Point2D& P1 = step.P1;
    const Math::LineSegment2D& local = segment.local;
    auto carried = [&](const Point2D& p, float t) {
        return pose.Moved(t, Point2D(p - P0)) + Vector2D(P0);
    };
    auto crossing = [&](float fraction, const Point2D& point, const Vector2D& normal,
                        float penetration) {
        const ContactPoint p{point, normal, penetration};
        out.Crossing(fraction, &p, 1);
    };

    // An end point of this segment crossing the held one.
    struct OwnEvent {
        bool marked = false;
        float distance = NoDistance;
        float length = 0.0f;
        Point2D point;
        Point2D end; // the end point at the end of the motion
    };
    auto ownEvent = [&](const Point2D& X0, const Point2D& X1, const Point2D& localPoint) {
        OwnEvent ev;
        ev.end = pose.At(1.0f, localPoint);
        const Motion I = MotionOf(X1 - X0);
        ev.length = I.length;
        if (I.Moves()) {
            if (!(Math::Dot(nS, I.unit) <= 0.0f && Math::Dot(nD, I.unit) >= 0.0f))
                return ev;
            out.Approach();
        }
        Point2D p;
        Math::LineSegment2D overlap;
        const Classification code =
            I.Moves() ? RayToSegment(X0, I.unit, held, p, overlap) : Classification::NoIntersection;
        if (code == Classification::Intersect) {
            const float distance = Distance(p, X0);
            if (I.length >= distance) {
                ev.marked = true;
                ev.distance = distance;
                ev.point = p;
            }
        } else if (code == Classification::Coincident) {
            if (Math::Dot(SA - X0, SB - X0) < 0.0f)
                crossing(1.0f, X1, nS, Math::Dot(ev.end - SA, -nS));
        } else {
            Point2D q;
            if (RayToSegment(X0, nS, held, q, overlap) == Classification::Intersect)
                out.Overlap(Distance(X0, q), true, {q, nS, Math::Dot(ev.end - q, -nS)});
        }
        return ev;
    };
    // An end point of the held segment crossing this one.
    struct HeldEvent {
        bool marked = false;
        float distance = NoDistance;
        float length = 0.0f;
        Point2D carried; // the crossing point carried to the motion's end
    };
    auto heldEvent = [&](const Point2D& S, bool sideCondition) {
        HeldEvent ev;
        const Motion I = BackwardMotion(pose, S - P1, step.step).backward;
        ev.length = I.length;
        if (I.Moves() && Math::Dot(nS, I.unit) < 0.0f)
            return ev;
        if (I.Moves() && Math::Dot(nD, I.unit) <= 0.0f) {
            out.Approach();
            Point2D p;
            Math::LineSegment2D overlap;
            if (RayToSegment(S, I.unit, start, p, overlap) == Classification::Intersect &&
                I.length >= Distance(p, S)) {
                const float alongNormal = Math::Dot(I.unit, nS);
                if (alongNormal != 1.0f && alongNormal != -1.0f) {
                    ev.marked = true;
                    ev.distance = Distance(p, S);
                    ev.carried = carried(p, step.throughEnd);
                } else {
                    // Moving exactly along the normal: timed at the end.
                    const Point2D pe = carried(p, step.throughEnd);
                    crossing(1.0f, carried(p, step.step), -nD, Math::Dot(pe - S, nD));
                }
            }
        }
        if (!ev.marked && sideCondition) {
            Point2D q;
            Math::LineSegment2D overlap;
            if (RayToSegment(S, nD, start, q, overlap) == Classification::Intersect) {
                const Point2D qe = carried(q, step.throughEnd);
                out.Overlap(Distance(q, S), true, {S, -nD, Math::Dot(qe - S, nD)});
            }
        }
        return ev;
    };

    const OwnEvent a = ownEvent(start.pointA, end.pointA, local.pointA);
    const OwnEvent b = ownEvent(start.pointB, end.pointB, local.pointB);
    HeldEvent ob, oa;
    if (!a.marked)
        ob = heldEvent(SB, Math::Dot(SB - start.pointB, d) > 0.0f);
    if (!b.marked)
        oa = heldEvent(SA, Math::Dot(SA - start.pointA, d) < 0.0f);

    auto ownOne = [&](const OwnEvent& ev) {
        crossing(ev.distance / ev.length, ev.point, nS, Math::Dot(ev.end - ev.point, -nS));
    };
    auto heldOne = [&](const HeldEvent& ev, const Point2D& S) {
        crossing(ev.distance / ev.length, S, -nD, Math::Dot(ev.carried - S, nD));
    };
    // Two simultaneous events: both normals nS, the penetration of the first.
    auto two = [&](float fraction, const Point2D& first, const Point2D& second,
                   const Point2D& firstAtEnd) {
        const float penetration = Math::Dot(firstAtEnd - first, -nS);
        const ContactPoint points[2] = {{first, nS, penetration}, {second, nS, penetration}};
        out.Crossing(fraction, points, 2);
    };
    auto together = [](float d1, float d2) { return std::fabs(d1 - d2) <= SimultaneousBand; };

    // The later event of a pair as well, for a turning object.
    auto later = [&](auto&& offer) {
        if (keepLater)
            offer();
    };
    if (a.marked && b.marked) {
        if (together(a.distance, b.distance)) {
            two(a.distance / a.length, a.point, b.point, a.end);
        } else if (a.distance < b.distance) {
            ownOne(a);
            later([&] { ownOne(b); });
        } else {
            ownOne(b);
            later([&] { ownOne(a); });
        }
    } else if (a.marked && oa.marked) {
        if (together(a.distance, oa.distance)) {
            two(a.distance / a.length, a.point, SA, a.end);
        } else if (oa.distance > a.distance) {
            ownOne(a);
            later([&] { heldOne(oa, SA); });
        } else {
            heldOne(oa, SA);
            later([&] { ownOne(a); });
        }
    } else if (a.marked) {
        ownOne(a);
    } else if (b.marked && ob.marked) {
        if (together(b.distance, ob.distance)) {
            two(b.distance / b.length, b.point, SB, b.end);
        } else if (b.distance < ob.distance) {
            ownOne(b);
            later([&] { heldOne(ob, SB); });
        } else {
            heldOne(ob, SB);
            later([&] { ownOne(b); });
        }
    } else if (b.marked) {
        ownOne(b);
    } else if (oa.marked && ob.marked) {
        if (together(oa.distance, ob.distance)) {
            two(oa.distance / oa.length, SA, SB, oa.carried);
        } else if (ob.distance > oa.distance) {
            heldOne(oa, SA);
            later([&] { heldOne(ob, SB); });
        } else {
            heldOne(ob, SB);
            later([&] { heldOne(oa, SA); });
        }
    } else if (oa.marked) {
        heldOne(oa, SA);
    } else if (ob.marked) {
        heldOne(ob, SB);
    }
}

} // namespace KernelDetail

using KernelDetail::SweepCircleAgainstStaticCircle;
using KernelDetail::SweepCircleAgainstStaticSegment;
using KernelDetail::SweepSegmentAgainstSegment;
using KernelDetail::SweepSegmentAgainstStaticCircle;
using KernelDetail::SweepSegmentAgainstStaticSegment;

} // namespace Collision2D::SweepKernels
