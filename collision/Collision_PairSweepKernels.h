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
// Where these differ from the tests against a static segment: they report
// every facing condition that holds (Approach), which the two-sided sweep
// reads to time a contact of an object that did not approach. A segment's
// end point sliding along the other segment grazes with its depth measured
// from that segment's point A; the other segment's end point is tested for
// a motion exactly along that segment's normal (not along its line), and
// is still tested for an overlap after grazing; the points of a two-point
// event share the first one's normal and depth. A circle's lead point
// sliding along the segment has depth 0, one already behind it the depth
// of the circle's deepest point at the motion's end below the segment's
// line; a segment end point meeting the circle is timed by its own motion
// relative to the circle.

#include "collision/Collision_SweptMotion.h"

namespace Collision2D::SweepKernels {

namespace KernelDetail {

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

    // How each end point moves over the sub-step: this segment's relative to
    // the held one, and the held one's relative to this object.
    const Motion motionA = MotionOf(end.pointA - start.pointA);
    const Motion motionB = MotionOf(end.pointB - start.pointB);
    const Motion motionSA = BackwardMotion(pose, SA - P1, step.step).backward;
    const Motion motionSB = BackwardMotion(pose, SB - P1, step.step).backward;
    // The early out, as in the static segment test: every contact lies
    // within the longest of these travels, or the overlap limit, of this
    // segment's start shape. Out of that reach only the approach is told,
    // as the tests below would tell it: an end point of this segment moving
    // towards both fronts, or one of the held segment moving towards its own
    // front and this segment's.
    const float reach = std::max(
        {motionA.length, motionB.length, motionSA.length, motionSB.length, out.OverlapLimit()});
    if (OutOfReach(BoundsOf(held), BoundsOf(start), reach)) {
        auto ownFacing = [&](const Motion& v) {
            return v.Moves() && Math::Dot(nS, v.unit) <= 0.0f && Math::Dot(nD, v.unit) >= 0.0f;
        };
        auto heldFacing = [&](const Motion& w) {
            return w.Moves() && !(Math::Dot(nS, w.unit) < 0.0f) && Math::Dot(nD, w.unit) <= 0.0f;
        };
        if (ownFacing(motionA) || ownFacing(motionB) || heldFacing(motionSA) ||
            heldFacing(motionSB))
            out.Approach();
        return;
    }

    // An end point of the held segment crossing this one.
    struct HeldEvent {
        bool marked = false;
        float distance = NoDistance;
        float length = 0.0f;
        Point2D carried; // the crossing point carried to the motion's end
    };
    // I: S's motion relative to this object over the sub-step.
    auto heldEvent = [&](const Point2D& S, const Motion& I, bool sideCondition) {
        HeldEvent ev;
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
                    out.Grazing({carried(p, step.step), -nD, Math::Dot(pe - S, nD)}, true);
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

    // This segment's end points crossing the held one.
    const OwnEndEvent a = EndPointToSegment(start.pointA, end.pointA, motionA,
                                            pose.At(1.0f, local.pointA), held, nS, nD, SA, out);
    const OwnEndEvent b = EndPointToSegment(start.pointB, end.pointB, motionB,
                                            pose.At(1.0f, local.pointB), held, nS, nD, SA, out);
    HeldEvent ob, oa;
    if (!a.marked)
        ob = heldEvent(SB, motionSB, Math::Dot(SB - start.pointB, d) > 0.0f);
    if (!b.marked)
        oa = heldEvent(SA, motionSA, Math::Dot(SA - start.pointA, d) < 0.0f);

    // A marked event as the combination takes it: its travel, its
    // fraction, its contact when taken alone, and where its moving point
    // ends the motion.
    struct Found {
        float distance;
        float fraction;
        ContactPoint alone;
        Point2D atEnd;
    };
    auto ownFound = [&](const OwnEndEvent& ev) {
        return Found{ev.distance,
                     ev.distance / ev.length,
                     {ev.point, nS, Math::Dot(ev.end - ev.point, -nS)},
                     ev.end};
    };
    auto heldFound = [&](const HeldEvent& ev, const Point2D& S) {
        return Found{ev.distance,
                     ev.distance / ev.length,
                     {S, -nD, Math::Dot(ev.carried - S, nD)},
                     ev.carried};
    };
    auto one = [&](const Found& f) { out.Crossing(f.fraction, &f.alone, 1); };
    // Two events of the segment: both at once, as one two-point contact
    // with both normals nS and the first one's depth; else the earlier (and
    // the later too for a turning object).
    auto pair = [&](const Found& first, const Found& second) {
        if (std::fabs(first.distance - second.distance) <= SimultaneousBand) {
            const float penetration = Math::Dot(first.atEnd - first.alone.point, -nS);
            const ContactPoint points[2] = {{first.alone.point, nS, penetration},
                                            {second.alone.point, nS, penetration}};
            out.Crossing(first.fraction, points, 2);
        } else if (first.distance < second.distance) {
            one(first);
            if (keepLater)
                one(second);
        } else {
            one(second);
            if (keepLater)
                one(first);
        }
    };
    if (a.marked && b.marked)
        pair(ownFound(a), ownFound(b));
    else if (a.marked && oa.marked)
        pair(ownFound(a), heldFound(oa, SA));
    else if (a.marked)
        one(ownFound(a));
    else if (b.marked && ob.marked)
        pair(ownFound(b), heldFound(ob, SB));
    else if (b.marked)
        one(ownFound(b));
    else if (oa.marked && ob.marked)
        pair(heldFound(oa, SA), heldFound(ob, SB));
    else if (oa.marked)
        one(heldFound(oa, SA));
    else if (ob.marked)
        one(heldFound(ob, SB));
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
    // The end points' motions relative to the circle's object.
    const Motion wA = BackwardMotion(pose, held.pointA - step.P1, step.step).backward;
    const Motion wB = BackwardMotion(pose, held.pointB - step.P1, step.step).backward;
    // The early out. Every contact lies within reach of the circle's start
    // centre c0: its lead point (R from c0) crosses the segment within the
    // circle's travel or slides to an end point within it; an end point
    // meets the circle within its own travel relative to it, or starts
    // inside; the lead point behind the segment overlaps it no deeper than
    // the sink keeps. Out of that reach only the approach is told, as the
    // tests below would tell it: the circle moving towards the segment's
    // front, or an end point moving from it.
    const float reach = R + std::max({v.length, wA.length, wB.length, out.OverlapLimit()});
    if (OutOfReach(BoundsOf(held), {c0, c0}, reach)) {
        auto fromFront = [&](const Motion& w) {
            return w.Moves() && Math::Dot(nL, w.unit) >= 0.0f;
        };
        if ((v.Moves() && Math::Dot(nL, v.unit) <= 0.0f) || fromFront(wA) || fromFront(wB))
            out.Approach();
        return;
    }

    // The circle's point facing the segment's front.
    const Point2D lead = c0 - nL * R;
    bool endPoints = true;
    if (!v.Moves() || Math::Dot(nL, v.unit) <= 0.0f) {
        if (v.Moves())
            out.Approach();
        const SegmentCast cast = CastAt(lead, v, held);
        if (cast.code == Classification::Intersect) {
            if (cast.travel <= v.length) {
                const Point2D& p = cast.point;
                const ContactPoint point{
                    p, nL, Math::Dot((pose.At(1.0f, circle.local) - nL * R) - p, -nL)};
                out.Crossing(cast.travel / v.length, &point, 1);
            }
            return;
        }
        if (cast.code == Classification::Coincident) {
            // The lead point slides along the segment's line.
            const float X = std::min(Distance(held.pointA, lead), Distance(held.pointB, lead));
            if (X <= v.length) {
                const ContactPoint point{lead, nL, 0.0f};
                out.Crossing(X / v.length, &point, 1);
            }
            return;
        }
        Point2D behind;
        Math::LineSegment2D overlap;
        if (RayToSegment(lead, nL, held, behind, overlap) == Classification::Intersect) {
            // Behind the segment already: as deep as the circle's deepest
            // point ends the motion, from the segment's line.
            const Point2D deepest = pose.At(1.0f, circle.local) - nL * R;
            Point2D foot;
            const ContactPoint point{
                lead, nL, deepest.DistanceToLine(held.pointA, held.pointB - held.pointA, foot)};
            out.Overlap(Distance(lead, behind), false, point);
        }
        endPoints = cast.code == Classification::NoIntersection;
    }
    if (!endPoints)
        return;

    // An end point of the held segment entering the circle.
    const Math::Circle2D atStart(c0, R);
    const EndPointEvent ea = EndPointToCircle(held.pointA, wA, nL, atStart, out);
    const EndPointEvent eb = EndPointToCircle(held.pointB, wB, nL, atStart, out);
    const bool useA = eb.distance > ea.distance;
    const EndPointEvent& ev = useA ? ea : eb;
    const Point2D& Q = useA ? held.pointA : held.pointB;
    // Timed by the end point's own travel relative to the circle.
    if (ev.distance != NoDistance && !ev.inside && ev.w.Moves() && v.Moves() &&
        ev.distance <= ev.w.length)
        EndPointCrossing(pose, circle, Q, ev.distance / ev.w.length, out);
    else if (ev.facing && ev.inside)
        EndPointOverlap(pose, circle, Q, ev, atStart, out);
}

} // namespace KernelDetail

using KernelDetail::SweepCircleAgainstHeldSegment;
using KernelDetail::SweepSegmentAgainstHeldSegment;

} // namespace Collision2D::SweepKernels
