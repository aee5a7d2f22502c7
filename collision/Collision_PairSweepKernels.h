#pragma once

// Internal to the collision library (and its tests): the swept tests of a
// moving object's shape against a segment of another dynamic object, held
// still for the sub-step, as the pair sweeps run them (one-sided: the other
// object did not move; two-sided: each object's shapes sweep against the
// other's held at the sub-step's start, then the other way round at its
// end). What a kernel takes and gives, and the sink it reports to:
// Collision_SweptMotion.h. Against the other object's circles the pair
// sweeps use the circle tests of Collision_StaticSweepKernels.h: a circle
// held still is met as a static one.
//
// Where these differ from the tests against a static segment: every facing
// condition that holds is reported (Approach), which the two-sided sweep
// reads to time a contact of an object that did not approach; sliding along
// the other segment, or moving exactly along its normal, crosses at the
// sub-step's end instead of grazing; the static end point test of a pair
// tells a motion along the normal, not along the segment; the points of a
// two-point event share the first one's normal and depth; and a circle's
// lead point that slides along the segment has depth 0, one already behind
// it the depth of the deepest point of the circle at the motion's end, and a
// segment end point meets the circle by its own relative motion.

#include "collision/Collision_SweptMotion.h"

namespace Collision2D::SweepKernels {

namespace PairKernelDetail {

using namespace ContactDetail;
using Math::Classification;
using Math::Point2D;
using Math::Vector2D;
using SweepKernels::BackwardMotion;

// A segment (its sub-step start and end shapes) against the held segment.
template <typename Sink>
void SweepSegmentAgainstHeldSegment(const SweptPose& pose, const SweepStep& step,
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

// A circle (its centre from c0 to c1 over the sub-step) against the held
// segment.
template <typename Sink>
void SweepCircleAgainstHeldSegment(const SweptPose& pose, const SweepStep& step,
                                   const SweptCircle& circle, const Math::LineSegment2D& held,
                                   Sink&& out) {
    const SegmentFrame frame = FrameOf(held);
    if (!frame.faces)
        return; // a degenerate segment never faces anything
    const Vector2D& nL = frame.normal;
    const float R = circle.radius;
    const Point2D& c0 = circle.c0;
    const Point2D& c1 = circle.c1;
    const Motion v = MotionOf(c1 - c0);
    // The depth along normal of the contact point q with the circle at the
    // end of the motion.
    auto depth = [&](const Point2D& q, const Vector2D& normal) {
        return Math::Dot(q - (pose.At(1.0f, circle.local) - normal * R), normal);
    };

    // The circle's point facing the segment's front.
    const Point2D lead = c0 - nL * R;
    bool endPoints = true;
    if (!v.Moves() || Math::Dot(nL, v.unit) <= 0.0f) {
        if (v.Moves())
            out.Approach();
        Point2D p;
        Math::LineSegment2D overlap;
        const Classification code = v.Moves() ? RayToSegment(lead, v.unit, held, p, overlap)
                                              : Classification::NoIntersection;
        if (code == Classification::Intersect) {
            const float X = Distance(p, lead);
            if (X <= v.length) {
                const ContactPoint point{
                    p, nL, Math::Dot((pose.At(1.0f, circle.local) - nL * R) - p, -nL)};
                out.Crossing(X / v.length, &point, 1);
            }
            return;
        }
        if (code == Classification::Coincident) {
            // The lead point slides along the segment's line.
            const float X = std::min(Distance(held.pointA, lead), Distance(held.pointB, lead));
            if (X <= v.length) {
                const ContactPoint point{lead, nL, 0.0f};
                out.Crossing(X / v.length, &point, 1);
            }
            return;
        }
        Point2D behind;
        if (RayToSegment(lead, nL, held, behind, overlap) == Classification::Intersect) {
            // Behind the segment already: as deep as the circle's deepest
            // point ends the motion, from the segment's line.
            const Point2D deepest = pose.At(1.0f, circle.local) - nL * R;
            Point2D foot;
            const ContactPoint point{
                lead, nL, deepest.DistanceToLine(held.pointA, held.pointB - held.pointA, foot)};
            out.Overlap(Distance(lead, behind), false, point);
        }
        endPoints = code == Classification::NoIntersection;
    }
    if (!endPoints)
        return;

    // An end point of the held segment entering the circle.
    const Math::Circle2D atStart(c0, R);
    struct EndEvent {
        float distance = NoDistance;
        bool inside = false;
        bool facing = false;
        Motion w; // the end point's motion relative to the circle's object
    };
    auto endEvent = [&](const Point2D& Q) {
        EndEvent ev;
        ev.w = BackwardMotion(pose, Q - step.P1, step.step).backward;
        if (!ev.w.Moves())
            ev.w.unit = nL; // a still end point is measured as coming from the front
        ev.facing = Math::Dot(nL, ev.w.unit) >= 0.0f;
        if (!ev.facing)
            return ev;
        if (ev.w.Moves())
            out.Approach();
        ev.inside = IsInside(Q, atStart);
        Point2D q;
        if (RayToCircle(Q, ev.w.unit, atStart, q) != Classification::NoIntersection)
            ev.distance = Distance(q, Q);
        return ev;
    };
    const EndEvent ea = endEvent(held.pointA);
    const EndEvent eb = endEvent(held.pointB);
    const bool useA = eb.distance > ea.distance;
    const EndEvent& ev = useA ? ea : eb;
    const Point2D& Q = useA ? held.pointA : held.pointB;
    if (ev.distance != NoDistance && !ev.inside && ev.w.Moves() && v.Moves() &&
        ev.distance <= ev.w.length) {
        const float f = ev.distance / ev.w.length;
        const Point2D cf = c0 + (c1 - c0) * f;
        const Vector2D normal = Unit(cf - Q);
        const ContactPoint point{Q, normal, depth(Q, normal)};
        out.Crossing(f, &point, 1);
    } else if (ev.facing && ev.inside) {
        Point2D q;
        if (RayToCircle(Q, -ev.w.unit, atStart, q) == Classification::OnePoint) {
            const Vector2D normal = Unit(c0 - Q);
            out.Overlap(Distance(q, Q), false, {Q, normal, depth(Q, normal)});
        }
    }
}

} // namespace PairKernelDetail

using PairKernelDetail::SweepCircleAgainstHeldSegment;
using PairKernelDetail::SweepSegmentAgainstHeldSegment;

} // namespace Collision2D::SweepKernels
