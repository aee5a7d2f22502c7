#include "collision/Collision_SweepKernels.h"

#include <algorithm>
#include <cmath>

namespace Collision2D::SweepKernels {

using namespace ContactDetail;
using Math::Classification;
using Math::Point2D;
using Math::Vector2D;

SweepStep MakeSweepStep(std::int32_t n, std::int32_t i) {
    const float m = 1.0f / static_cast<float>(n);
    return {m, static_cast<float>(i - 1) * m, static_cast<float>(i) * m,
            static_cast<float>(n - i) * m, static_cast<float>(n - i + 1) * m};
}

void SweepEvents::Crossing(float fraction, const ContactPoint* points, int n) {
    if (count >= Capacity)
        return;
    SweepEvent& e = events[count++];
    e.kind = SweepEventKind::Crossing;
    e.value = fraction;
    e.count = n;
    for (int k = 0; k < n && k < 2; ++k)
        e.points[k] = points[k];
}

void SweepEvents::Overlap(float depth, bool inclusive, const ContactPoint& point) {
    if (count >= Capacity)
        return;
    SweepEvent& e = events[count++];
    e.kind = SweepEventKind::Overlap;
    e.value = depth;
    e.inclusive = inclusive;
    e.count = 1;
    e.points[0] = point;
}

void SweepEvents::Grazing(const ContactPoint& point, bool inclusive) {
    if (count >= Capacity)
        return;
    SweepEvent& e = events[count++];
    e.kind = SweepEventKind::Grazing;
    e.value = 1.0f;
    e.inclusive = inclusive;
    e.count = 1;
    e.points[0] = point;
}

namespace {

// Where a point of the object, at rel from the object's position at the end
// of a sub-step of fraction step, was at the sub-step's start.
PointMotion BackwardMotion(const SweptPose& pose, const Vector2D& rel, float step) {
    const Point2D back = pose.MovedBack(step, Point2D(rel));
    return {Vector2D(back), MotionOf(Vector2D(back) - rel)};
}

} // namespace

SweepEvents SweepSegmentAgainstStaticCircle(const SweptPose& pose, const SweepStep& step,
                                            const Math::LineSegment2D& end,
                                            const Math::Circle2D& target) {
    SweepEvents out;
    const SegmentFrame frame = FrameOf(end);
    if (!frame.faces)
        return out; // a point has no side to collide with
    const Point2D c = target.center;
    const float R = target.radius;
    const float m = step.step;
    const Point2D P = pose.At(step.t1, Point2D());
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
            return out;
        Point2D q;
        if (RayToCircle(e, pm.backward.unit, target, q) != Classification::OnePoint)
            return out;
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
            return out;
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
            return out;
        const Vector2D u = Unit(e - c);
        const Point2D E = pose.Moved(step.toEnd, Point2D(rel)) + Vector2D(P);
        out.Grazing({e, u, NotNegative(Math::Dot(e - E, u))}, false);
    }
    return out;
}

SweepEvents SweepCircleAgainstStaticCircle(const SweptPose& pose, const SweptCircle& circle,
                                           const Math::Circle2D& target) {
    SweepEvents out;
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
            return out;
        const Vector2D w = Unit(C0 - c);
        const Point2D E = circle.startPlaced - w * r;
        const Point2D point = c + w * R;
        out.Overlap(Rs - toStatic.length, false, {point, w, NotNegative(Math::Dot(point - E, w))});
        return out;
    }
    if (Math::Dot(toStatic.unit, path.unit) < 0.0f)
        return out; // moving away
    Point2D f;
    // f: where the centre's path passes closest to c.
    const float along = C0.DistanceToLine(c, LeftNormal(path.unit), f);
    const float dperp = Distance(c, f);
    if (!(dperp <= Rs))
        return out;
    const float h = static_cast<float>(
        std::sqrt(static_cast<double>(Rs) * Rs - static_cast<double>(dperp) * dperp));
    const float travel = along - h;
    const Point2D Cc = f - path.unit * h;
    const Vector2D w = Unit(Cc - c);
    const Point2D point = c + w * R;
    if (travel >= 0.0f) {
        if (path.length < travel)
            return out;
        const Point2D E = pose.At(1.0f, circle.local) - w * r;
        const ContactPoint p{point, w, NotNegative(Math::Dot(point - E, w))};
        out.Crossing(travel / path.length, &p, 1);
    } else {
        const Point2D E = circle.startPlaced - w * r;
        out.Overlap(Rs - toStatic.length, false, {point, w, NotNegative(Math::Dot(point - E, w))});
    }
    return out;
}

SweepEvents SweepSegmentAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                             const SweptSegment& segment,
                                             const Math::LineSegment2D& target, bool keepLater) {
    SweepEvents out;
    const SegmentFrame st = FrameOf(target);
    const Math::LineSegment2D& start = segment.start;
    const SegmentFrame own = FrameOf(start);
    if (!st.faces || !own.faces)
        return out; // a degenerate segment never faces anything
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const Vector2D& sDir = st.direction;
    const Vector2D& nS = st.normal;
    const Vector2D& nD = own.normal;
    const float m = step.step;
    const Point2D P = pose.At(step.t1, Point2D());
    const Point2D Pprev = pose.At(step.t0, Point2D());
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
    return out;
}

SweepEvents SweepCircleAgainstStaticSegment(const SweptPose& pose, const SweepStep& step,
                                            const SweptCircle& circle,
                                            const Math::LineSegment2D& target) {
    SweepEvents out;
    const SegmentFrame st = FrameOf(target);
    if (!st.faces)
        return out;
    const Point2D SA = target.pointA;
    const Point2D SB = target.pointB;
    const Vector2D& nS = st.normal;
    const float r = circle.radius;
    const Point2D& C0 = circle.c0;
    const Point2D& C1 = circle.c1;
    const Point2D P = pose.At(step.t1, Point2D());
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
        return out;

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
        return out;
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
    return out;
}

SweepEvents SweepSegmentAgainstSegment(const SweptPose& pose, const SweepStep& step,
                                       const SweptSegment& segment,
                                       const Math::LineSegment2D& held, bool keepLater) {
    SweepEvents out;
    const Math::LineSegment2D& start = segment.start;
    const Math::LineSegment2D& end = segment.end;
    const SegmentFrame own = FrameOf(start);
    const SegmentFrame other = FrameOf(held);
    if (!own.faces || !other.faces)
        return out; // a degenerate segment never faces anything
    const Vector2D& nD = own.normal;
    const Vector2D& nS = other.normal;
    const Vector2D& d = other.direction;
    const Point2D& SA = held.pointA;
    const Point2D& SB = held.pointB;
    const Point2D P0 = pose.At(step.t0, Point2D());
    const Point2D P1 = pose.At(step.t1, Point2D());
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
            out.approach = true;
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
            out.approach = true;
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
    return out;
}

} // namespace Collision2D::SweepKernels
