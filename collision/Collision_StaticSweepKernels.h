#pragma once

// Internal to the collision library (and its tests): the swept tests of a
// moving object's shape against a shape held still for the sub-step, as the
// sweeps against the layer's static shapes run them. What a kernel takes
// and gives, and the sink it reports to: Collision_SweptMotion.h.
//
// The two tests against a circle serve the pair sweeps too: a circle of the
// other object, held still for the sub-step, is met just as a static one
// (only the depth of a circle's swept contact is measured elsewhere in the
// two-sided sweep: MeasuredAt). The tests against a static segment are the
// layer's own; the pair sweeps meet another object's segments by the rules
// of Collision_PairSweepKernels.h.
//
// The kernels are inlined into their callers, the sub-step loops of the
// sweeps, as the loop bodies they were.

#include "collision/Collision_SweptMotion.h"

namespace Collision2D::SweepKernels {

// A static segment with its frame and bounds, worked out once for all the
// sub-steps.
struct TargetSegment {
    Math::LineSegment2D segment;
    ContactDetail::SegmentFrame frame;
    Bounds bounds;
};

inline TargetSegment Target(const Math::LineSegment2D& segment) {
    return {segment, ContactDetail::FrameOf(segment), BoundsOf(segment)};
}

// Where the depth of a circle's swept contact is measured: with the moving
// circle at the end of the whole motion (the static sweeps, the one-sided
// pair sweep), or at the sub-step's start or end (the two parts of the
// two-sided pair sweep).
enum class MeasuredAt { MotionEnd, SubStepStart, SubStepEnd };

namespace KernelDetail {

// --- Against a circle held still: a static circle, or the other object's
// circle in a pair sweep.

// The segment's end shape against the circle.
template <typename Sink>
[[gnu::always_inline]] inline void
SweepSegmentAgainstCircle(const SweptPose& pose, const SweepStep& step,
                          const Math::LineSegment2D& end, const Math::Circle2D& target,
                          Sink&& out) {
    const Point2D c = target.center;
    const float R = target.radius;
    // The early out. Every contact below is a point of the end shape within
    // R of the centre (the foot of the centre on it, or an end point inside
    // the circle), and so is every facing condition it tells: an end shape
    // whose bounds lie farther off gives nothing.
    if (OutOfReach(BoundsOf(end), {c, c}, R))
        return;
    const SegmentFrame frame = FrameOf(end);
    if (!frame.faces)
        return; // a point has no side to collide with
    const float m = step.step;
    const Point2D& P = step.P1;
    const Point2D& A = end.pointA;
    const Point2D& B = end.pointB;
    Point2D e;
    const float dist = c.DistanceToLine(A, frame.direction, e);
    const float along = Math::Dot(A - e, B - e);
    // The depth along u of the contact point q, the segment's point at
    // (where it stands at the sub-step's end) carried to the motion's end.
    auto depth = [&](const Point2D& q, const Point2D& at, const Vector2D& u) {
        const Point2D E = pose.Moved(step.toEnd, Point2D(at - P)) + Vector2D(P);
        return Math::Dot(q - E, u);
    };

    if (R > dist && along < 0.0f) {
        // The foot of the centre lies inside the segment: where the foot
        // came from during the sub-step.
        const Vector2D rel = e - P;
        const PointMotion pm = BackwardMotion(pose, rel, m);
        if (!pm.backward.Moves() || Math::Dot(frame.normal, pm.backward.unit) > 0.0f)
            return;
        out.Approach();
        Point2D q;
        if (RayToCircle(e, pm.backward.unit, target, q) != Classification::OnePoint)
            return;
        const float K = Distance(e, q);
        const float L = pm.backward.length;
        const Vector2D u = Unit(q - c);
        const ContactPoint point{q, u, depth(q, e, u)};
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
            out.Approach();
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
        const ContactPoint point{taken.q, u, depth(taken.q, taken.at, u)};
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
        out.Approach();
        const Vector2D u = Unit(e - c);
        out.Grazing({e, u, depth(e, e, u)}, false);
    }
}

template <typename Sink>
[[gnu::always_inline]] inline void
SweepCircleAgainstCircle(const SweptPose& pose, const SweptCircle& circle,
                         const Math::Circle2D& target, MeasuredAt measuredAt, Sink&& out) {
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
        out.Overlap(Rs - toStatic.length, false, {point, w, Math::Dot(point - E, w)});
        return;
    }
    if (Math::Dot(toStatic.unit, path.unit) < 0.0f)
        return; // moving away
    out.Approach();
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
        const Point2D centre = measuredAt == MeasuredAt::MotionEnd ? pose.At(1.0f, circle.local)
                               : measuredAt == MeasuredAt::SubStepStart ? C0
                                                                        : circle.c1;
        const Point2D E = centre - w * r;
        const ContactPoint p{point, w, Math::Dot(point - E, w)};
        out.Crossing(travel / path.length, &p, 1);
    } else {
        const Point2D E = circle.startPlaced - w * r;
        out.Overlap(Rs - toStatic.length, false, {point, w, Math::Dot(point - E, w)});
    }
}

// --- Against a static segment.

// keepLater: the object turns, so the later of two events is kept too.
template <typename Sink>
[[gnu::always_inline]] inline void
SweepSegmentAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                 const SweptSegment& segment, const TargetSegment& facing,
                                 bool keepLater, Sink&& out) {
    const Math::LineSegment2D& target = facing.segment;
    const SegmentFrame& st = facing.frame;
    const Math::LineSegment2D& start = segment.start;
    if (!st.faces)
        return; // a degenerate segment never faces anything
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const float m = step.step;
    const Point2D& P = step.P1;

    // How each end point moves over the sub-step: the object's relative to
    // the static segment, and the static segment's (as S's motion relative
    // to the object).
    const Vector2D moveA = segment.end.pointA - start.pointA;
    const Vector2D moveB = segment.end.pointB - start.pointB;
    const Vector2D relSA = SA - P;
    const Vector2D relSB = SB - P;
    const Vector2D moveSA = Vector2D(pose.MovedBack(m, Point2D(relSA))) - relSA;
    const Vector2D moveSB = Vector2D(pose.MovedBack(m, Point2D(relSB))) - relSB;
    // The early out. Every contact below lies within reach of the segment's
    // start shape: an own end point crosses the static segment within its
    // travel (moveA, moveB) or slides along it from a point on it; a static
    // end point crosses the start shape within its travel relative to the
    // object (moveSA, moveSB) or slides along it; an end point already
    // behind the other segment overlaps it, and the sink keeps that only up
    // to its limit. A static segment whose bounds lie farther off than the
    // longest of these gives nothing the sink keeps. (|x| + |y| bounds a
    // travel without its square root.)
    auto bound = [](const Vector2D& v) { return std::fabs(v.x) + std::fabs(v.y); };
    const float reach =
        std::max({bound(moveA), bound(moveB), bound(moveSA), bound(moveSB), out.OverlapLimit()});
    if (OutOfReach(facing.bounds, BoundsOf(start), reach))
        return;

    const SegmentFrame own = FrameOf(start);
    if (!own.faces)
        return;
    const Vector2D& sDir = st.direction;
    const Vector2D& nS = st.normal;
    const Vector2D& nD = own.normal;
    const Point2D& Pprev = step.P0;
    const float throughEnd = step.throughEnd;
    const Math::LineSegment2D& local = segment.local;
    const Motion motionA = MotionOf(moveA);
    const Motion motionB = MotionOf(moveB);
    const Motion motionSA = MotionOf(moveSA);
    const Motion motionSB = MotionOf(moveSB);

    // A static end point crossing the object's segment.
    struct StaticEvent {
        bool marked = false;
        float distance = NoDistance;
        float length = 0.0f;
        Point2D carried; // the crossing point carried to the motion's end
    };
    // w: S's motion relative to the object over the sub-step.
    auto staticEvent = [&](const Point2D& S, const Motion& w, bool outside) {
        StaticEvent ev;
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
                    out.Grazing({moved, -nD, Math::Dot(moved - carried, -nD)}, true);
                }
            }
        }
        if (!crossed && outside) {
            Point2D y;
            Math::LineSegment2D overlap;
            if (RayToSegment(S, nD, start, y, overlap) == Classification::Intersect) {
                const Point2D carried =
                    pose.Moved(throughEnd, Point2D(y - Pprev)) + Vector2D(Pprev);
                out.Overlap(Distance(y, S), true, {S, -nD, Math::Dot(S - carried, -nD)});
            }
        }
        return ev;
    };

    // The object's end points crossing the static segment.
    const OwnEndEvent a =
        EndPointToSegment(start.pointA, segment.end.pointA, motionA, pose.At(1.0f, local.pointA),
                          target, nS, nD, segment.end.pointA, out);
    const OwnEndEvent b =
        EndPointToSegment(start.pointB, segment.end.pointB, motionB, pose.At(1.0f, local.pointB),
                          target, nS, nD, segment.end.pointB, out);
    StaticEvent sb, sa;
    if (!a.marked)
        sb = staticEvent(SB, motionSB, Math::Dot(start.pointB - SB, sDir) < 0.0f);
    if (!b.marked)
        sa = staticEvent(SA, motionSA, Math::Dot(start.pointA - SA, sDir) > 0.0f);

    auto ownPoint = [&](const OwnEndEvent& ev) {
        return ContactPoint{ev.point, nS, Math::Dot(ev.point - ev.end, nS)};
    };
    auto staticPoint = [&](const StaticEvent& ev, const Point2D& S) {
        return ContactPoint{S, -nD, Math::Dot(S - ev.carried, -nD)};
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
[[gnu::always_inline]] inline void
SweepCircleAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                const SweptCircle& circle, const TargetSegment& facing,
                                Sink&& out) {
    const Math::LineSegment2D& target = facing.segment;
    const SegmentFrame& st = facing.frame;
    if (!st.faces)
        return;
    const float r = circle.radius;
    const Point2D& C0 = circle.c0;
    const Point2D& C1 = circle.c1;
    const Motion path = MotionOf(C1 - C0);
    // The early out. Every contact below lies within reach of the circle's
    // start centre C0: its lead point (r from C0) crosses the segment within
    // the circle's travel, or slides along it to an end point within that
    // travel; a static end point meets the circle within the same travel,
    // or starts inside it; the lead point already behind the segment
    // overlaps it, and the sink keeps that only up to its limit. A static
    // segment whose bounds lie farther from C0 than r plus the longer of
    // travel and limit gives nothing the sink keeps.
    if (OutOfReach(facing.bounds, {C0, C0}, r + std::max(path.length, out.OverlapLimit())))
        return;
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const Vector2D& nS = st.normal;
    auto depth = [&](const Point2D& q, const Vector2D& normal) {
        return DepthAtMotionEnd(pose, circle, q, normal);
    };

    // The circle's point nearest the static segment's front.
    const Point2D Q = C0 - nS * r;
    bool endPoints = true;
    if (!path.Moves() || Math::Dot(nS, path.unit) <= 0.0f) {
        const SegmentCast cast = CastAt(Q, path, target);
        if (cast.code == Classification::Intersect) {
            if (cast.travel <= path.length) {
                const ContactPoint p{cast.point, nS, depth(cast.point, nS)};
                out.Crossing(cast.travel / path.length, &p, 1);
            }
            endPoints = false;
        } else if (cast.code == Classification::Coincident) {
            const float dq = std::min(Distance(SA, Q), Distance(SB, Q));
            if (dq <= path.length) {
                const ContactPoint p{Q, nS, depth(Q, nS)};
                out.Crossing(dq / path.length, &p, 1);
            }
            endPoints = false;
        } else {
            Point2D y;
            Math::LineSegment2D overlap;
            if (RayToSegment(Q, nS, target, y, overlap) == Classification::Intersect)
                out.Overlap(Distance(y, Q), false, {Q, nS, depth(Q, nS)});
            endPoints = cast.code == Classification::NoIntersection;
        }
    }
    if (!endPoints)
        return;

    // A static end point entering the circle.
    const Math::Circle2D atStart(C0, r);
    const EndPointEvent ea = EndPointToCircle(
        SA, BackwardMotion(pose, SA - step.P1, step.step).backward, nS, atStart, out);
    const EndPointEvent eb = EndPointToCircle(
        SB, BackwardMotion(pose, SB - step.P1, step.step).backward, nS, atStart, out);
    const bool useA = eb.distance > ea.distance;
    const EndPointEvent& ev = useA ? ea : eb;
    const Point2D& S = useA ? SA : SB;
    if (ev.distance == NoDistance)
        return;
    // Timed by the circle's own travel.
    if (!ev.inside && ev.w.Moves() && ev.distance <= path.length && path.Moves())
        EndPointCrossing(pose, circle, S, ev.distance / path.length, out);
    else if (ev.inside)
        EndPointOverlap(pose, circle, S, ev, atStart, out);
}

} // namespace KernelDetail

using KernelDetail::SweepCircleAgainstCircle;
using KernelDetail::SweepCircleAgainstStaticSegment;
using KernelDetail::SweepSegmentAgainstCircle;
using KernelDetail::SweepSegmentAgainstStaticSegment;

} // namespace Collision2D::SweepKernels
