// DynamicObject's shape tests against another dynamic object of its layer,
// as the pair dispatch runs them: the still pair (neither moved), the
// one-sided sweeps (this object moved, the other did not) and the two-sided
// sweeps (both moved). Every contact goes into the current DGEO_C record of
// each object: a CIR_C when a circle was hit, an LNS_C when a segment was,
// and the mirror record on the other object.
//
// Within one sub-step each object keeps only its earliest contacts: a
// contact later than the object's earliest fraction sets its hit flag but is
// not written; an earlier one drops what the pair recorded on the object so
// far; an equal one joins it. Only record slots written in the call are
// committed or mirrored, so no record ever carries points from an earlier
// pass.

#include "collision/Collision_ContactGeometry.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SweepKernels.h"
#include "math/Math_Line2D.h"

namespace Collision2D {

namespace PairDetail {

using namespace ContactDetail;
using Math::Classification;
using Math::Point2D;
using Math::Vector2D;

// The two record lists of a DGEO_C.
enum Kind { CircleKind = 0, SegmentKind = 1 };

inline ShapeContactRecord& Slot(DynamicObject& object, Kind kind) {
    DGEO_C& record = object.collisionResults.NextDynamicGeometry();
    if (kind == CircleKind)
        return record.NextCircle();
    return record.NextLineSegment();
}

inline void Commit(DynamicObject& object, Kind kind) {
    DGEO_C& record = object.collisionResults.NextDynamicGeometry();
    if (kind == CircleKind)
        record.CommitCircleResult();
    else
        record.CommitLineSegmentResult();
}

// One contact as a test writes it: one or two points sharing a normal.
struct PairContact {
    int count = 1;
    Point2D points[2];
    Vector2D normal;
    float penetration = 0.0f;
    std::uint32_t hitUserId = 0; // the other object's shape
    std::int32_t ownUserId = 0;  // this object's shape
};

inline bool IsFinite(const PairContact& c) {
    return ContactDetail::IsFinite(c.points[0]) &&
           (c.count == 1 || ContactDetail::IsFinite(c.points[1])) &&
           ContactDetail::IsFinite(c.normal) && ContactDetail::IsFinite(c.penetration);
}

// ownKind: the kind of this object's own shape, whose user-id array gets it.
inline void WriteContact(ShapeContactRecord& record, const PairContact& c, Kind ownKind) {
    record.numberOfIntersectedPoints = c.count;
    for (int k = 0; k < c.count; ++k) {
        record.contactPoint[k] = c.points[k];
        record.normal[k] = c.normal;
    }
    record.penetrationDistance = NotNegative(c.penetration);
    record.userId = c.hitUserId;
    if (ownKind == CircleKind)
        record.myCircleUserId[0] = c.ownUserId;
    else
        record.myLineSegmentUserId[0] = c.ownUserId;
}

// The other object's view of from (a record of kind fromHit written for a
// shape of kind fromOwn): same points, negated normals, user ids exchanged.
inline void WriteMirror(ShapeContactRecord& to, const ShapeContactRecord& from, Kind fromHit,
                        Kind fromOwn) {
    const int count = from.numberOfIntersectedPoints;
    to.numberOfIntersectedPoints = count;
    for (int k = 0; k < count && k < 2; ++k) {
        to.contactPoint[k] = from.contactPoint[k];
        to.normal[k] = -from.normal[k];
    }
    to.penetrationDistance = from.penetrationDistance;
    const std::int32_t fromOwnId =
        fromOwn == CircleKind ? from.myCircleUserId[0] : from.myLineSegmentUserId[0];
    to.userId = static_cast<std::uint32_t>(fromOwnId);
    if (fromHit == CircleKind)
        to.myCircleUserId[0] = static_cast<std::int32_t>(from.userId);
    else
        to.myLineSegmentUserId[0] = static_cast<std::int32_t>(from.userId);
}

// --- Still pair

inline void RecordStill(DynamicObject& self, DynamicObject& other, Kind hitKind, Kind ownKind,
                        const PairContact& c) {
    ShapeContactRecord& mine = Slot(self, hitKind);
    WriteContact(mine, c, ownKind);
    WriteMirror(Slot(other, ownKind), mine, hitKind, ownKind);
    Commit(self, hitKind);
    Commit(other, ownKind);
}

// --- Sweeps

// One object's state in a sweep call.
struct Side {
    DynamicObject& object;
    float& earliest;
    bool& hit;
    float limit;                      // overlaps count below it
    bool approach = false;            // some facing condition of its sweeps held
    bool written[2] = {false, false}; // the current slot of each list holds this call's contact
    // The object turns while the other holds still: a contact at its
    // earliest point turns it about that point, so contacts later in the
    // same motion are kept too, each in a record of its own.
    bool keepLater = false;
};

// A side that turns keeps later contacts and end points a hair behind.
inline void KeepLaterWhenTurning(Side& side) {
    if (side.object.rotationDelta == 0.0f)
        return;
    side.keepLater = true;
    side.limit = std::max(side.limit, TurningOverlapSlop);
}

inline void CommitWritten(Side& side, Kind kind) {
    if (!side.written[kind])
        return;
    Commit(side.object, kind);
    side.written[kind] = false;
}

// A contact of side at fraction f of the sub-step.
inline void Offer(Side& side, float f, Kind hitKind, Kind ownKind, const PairContact& c) {
    if (!ContactDetail::IsFinite(f) || !IsFinite(c))
        return;
    side.hit = true;
    if (std::fabs(f - side.earliest) <= FractionTie) {
        side.earliest = std::min(side.earliest, f);
        CommitWritten(side, hitKind);
        WriteContact(Slot(side.object, hitKind), c, ownKind);
        side.written[hitKind] = true;
        return;
    }
    if (side.earliest < f) {
        if (!side.keepLater)
            return;
        CommitWritten(side, hitKind);
        WriteContact(Slot(side.object, hitKind), c, ownKind);
        side.written[hitKind] = true;
        return;
    }
    if (side.earliest > f) {
        // Earlier than anything so far: what the pair recorded on this
        // object, of both kinds, is dropped.
        side.earliest = f;
        DGEO_C& record = side.object.collisionResults.NextDynamicGeometry();
        record.currentCirclesNumber = 0;
        record.currentLineSegmentsNumber = 0;
        side.written[CircleKind] = side.written[SegmentKind] = false;
    } else {
        CommitWritten(side, hitKind); // equal: keep the contact written before
    }
    WriteContact(Slot(side.object, hitKind), c, ownKind);
    side.written[hitKind] = true;
}

// Shapes that overlap at the sub-step's start already: taken at fraction 0
// while the depth stays below the limit (or at it, when inclusive).
inline void OfferOverlap(Side& side, float depth, bool inclusive, Kind hitKind, Kind ownKind,
                         const PairContact& c) {
    const bool below = inclusive ? depth <= side.limit : depth < side.limit;
    if (!below || !ContactDetail::IsFinite(depth) || !IsFinite(c))
        return;
    side.limit = depth;
    Offer(side, 0.0f, hitKind, ownKind, c);
}

// The end of a one-sided call: the mirror of the contact kept last, and both
// records committed.
inline void FinishOneSided(Side& side, DynamicObject& other, Kind hitKind, Kind ownKind) {
    if (!side.hit || !side.written[hitKind])
        return;
    WriteMirror(Slot(other, ownKind), Slot(side.object, hitKind), hitKind, ownKind);
    Commit(other, ownKind);
    CommitWritten(side, hitKind);
}

// The end of a two-sided call. a's records are of kind aKind, b's of kind
// bKind; each one's mirror goes into the other's list of its own kind.
inline void FinishTwoSided(Side& a, Kind aKind, Side& b, Kind bKind) {
    auto mirror = [](Side& from, Kind fromKind, Side& to, Kind toKind) {
        if (!from.written[fromKind])
            return;
        WriteMirror(Slot(to.object, toKind), Slot(from.object, fromKind), fromKind, toKind);
        to.written[toKind] = true;
    };
    bool checkB = true;
    if (a.hit && !b.approach && !b.hit) {
        // b did not approach: it was hit at the end of the sub-step.
        b.hit = true;
        b.earliest = 1.0f;
        mirror(a, aKind, b, bKind);
    }
    if (!b.hit)
        checkB = false;
    if (checkB) {
        if (!a.approach && !a.hit) {
            a.hit = true;
            a.earliest = 1.0f;
            mirror(b, bKind, a, aKind);
        }
        if (!a.hit) {
            mirror(b, bKind, a, aKind);
            CommitWritten(a, aKind);
        }
        CommitWritten(b, bKind);
    }
    if (a.hit) {
        if (!b.hit) {
            mirror(a, aKind, b, bKind);
            CommitWritten(b, bKind);
        }
        CommitWritten(a, aKind);
    }
}

// The moving object of a sweep within sub-step i of n.
struct Mover {
    DynamicObject& object;
    float step;       // 1 / n
    bool first;       // i == 1: the sub-step starts at the start placement
    float t0, t1;     // the sub-step, as fractions of the motion
    float toEnd;      // (n - i) step: from the sub-step's end to the motion's end
    float throughEnd; // (n - i + 1) step: from the sub-step's start
    Point2D P0, P1;   // the object's position at t0 and t1
};

inline Mover MakeMover(DynamicObject& object, float step, float subStep, std::int32_t n) {
    const float t0 = (subStep - 1.0f) * step;
    const float t1 = subStep * step;
    return {object,
            step,
            subStep == 1.0f,
            t0,
            t1,
            (static_cast<float>(n) - subStep) * step,
            (static_cast<float>(n) - subStep + 1.0f) * step,
            object.InterpolatePoint(t0, Point2D()),
            object.InterpolatePoint(t1, Point2D())};
}

inline Math::LineSegment2D SegmentAtStart(const Mover& mv, std::size_t k) {
    return mv.first ? mv.object.oldLineSegments[k]
                    : PlaceSegment(mv.object, *mv.object.frameLineSegments[k], mv.t0);
}

// The sub-step's end shape, kept in the interpolated list.
inline Math::LineSegment2D SegmentAtEnd(const Mover& mv, std::size_t k) {
    const Math::LineSegment2D placed =
        PlaceSegment(mv.object, *mv.object.frameLineSegments[k], mv.t1);
    mv.object.interpolatedLineSegments[k] = placed;
    return placed;
}

inline Point2D CentreAtStart(const Mover& mv, std::size_t k) {
    return mv.first ? mv.object.oldCircles[k].center
                    : mv.object.InterpolatePoint(mv.t0, mv.object.frameCircles[k]->center);
}

// Only the centre goes into the interpolated list.
inline Point2D CentreAtEnd(const Mover& mv, std::size_t k) {
    const Point2D c = mv.object.InterpolatePoint(mv.t1, mv.object.frameCircles[k]->center);
    mv.object.interpolatedCircles[k].center = c;
    return c;
}

// Where the other object's shapes are held during a sweep.
enum class Held {
    Start,        // its start placement (it did not move)
    SubStepStart, // its sub-step start shape (two-sided, first part)
    SubStepEnd,   // its sub-step end shape, as the first part left it (two-sided, second part)
};

inline Math::LineSegment2D HeldSegment(const Mover& holder, Held at, std::size_t k) {
    switch (at) {
    case Held::Start:
        return holder.object.oldLineSegments[k];
    case Held::SubStepStart:
        return SegmentAtStart(holder, k);
    case Held::SubStepEnd:
        break;
    }
    return holder.object.interpolatedLineSegments[k];
}

inline Math::Circle2D HeldCircle(const Mover& holder, Held at, std::size_t k) {
    switch (at) {
    case Held::Start:
        return holder.object.oldCircles[k];
    case Held::SubStepStart:
        return {CentreAtStart(holder, k), holder.object.frameCircles[k]->radius};
    case Held::SubStepEnd:
        break;
    }
    // The radius copied when the world copies were built.
    return holder.object.interpolatedCircles[k];
}

// Where a circle sweep measures the penetration of a swept contact.
enum class PenetrationAt { MotionEnd, SubStepStart, SubStepEnd };

// --- The four pair kernels: one shape of the mover against one held shape.

// A circle (c0 to c1, radius R1) against a held circle.
inline void CircleAgainstCircle(Side& side, const Mover& mv, std::size_t k, const Point2D& c0,
                                const Point2D& c1, const Math::Circle2D& held, std::uint32_t heldId,
                                PenetrationAt penetrationAt) {
    const float R1 = mv.object.frameCircles[k]->radius;
    const float R2 = held.radius;
    const Point2D& C = held.center;
    const Motion u = MotionOf(C - c0);
    const Motion v = MotionOf(c1 - c0);
    const float S = R1 + R2;
    PairContact contact;
    contact.hitUserId = heldId;
    contact.ownUserId = CircleUserId(mv.object, k);
    // The start-placed centre measures overlaps.
    const Point2D startPlaced = mv.object.oldCircles[k].center;
    auto fill = [&](const Point2D& cc, const Point2D& e) {
        const Vector2D N = Unit(cc - C);
        contact.points[0] = C + N * R2;
        contact.normal = N;
        contact.penetration = Math::Dot(-N, (e - N * R1) - contact.points[0]);
    };

    if (!v.Moves()) {
        // A centre that stays put has no swept event: overlap only.
        const float G = S - u.length;
        if (u.length < S && G < side.limit) {
            fill(c0, startPlaced);
            OfferOverlap(side, G, false, CircleKind, CircleKind, contact);
        }
        return;
    }
    if (Math::Dot(u.unit, v.unit) < 0.0f)
        return; // moving away
    side.approach = true;
    Point2D r;
    const float a = c0.DistanceToLine(Math::Line2D(C, LeftNormal(v.unit)), r);
    const float h = Distance(C, r);
    if (!(h <= S))
        return;
    const float D =
        static_cast<float>(std::sqrt(static_cast<double>(S) * S - static_cast<double>(h) * h));
    const float E = a - D;
    const Point2D cc = r - v.unit * D;
    if (E >= 0.0f) {
        if (E > v.length)
            return;
        const Point2D e = penetrationAt == PenetrationAt::MotionEnd
                              ? mv.object.InterpolatePoint(1.0f, mv.object.frameCircles[k]->center)
                          : penetrationAt == PenetrationAt::SubStepStart ? c0
                                                                         : c1;
        fill(cc, e);
        Offer(side, E / v.length, CircleKind, CircleKind, contact);
    } else {
        fill(cc, startPlaced);
        OfferOverlap(side, S - u.length, false, CircleKind, CircleKind, contact);
    }
}

// A segment (its sub-step end shape A1, B1) against a held circle. Records
// CIR_C.
inline void SegmentAgainstCircle(Side& side, const Mover& mv, std::size_t k,
                                 const Math::LineSegment2D& end, const Math::Circle2D& held,
                                 std::uint32_t heldId) {
    const SegmentFrame frame = FrameOf(end);
    if (!frame.faces)
        return;
    const Point2D& A1 = end.pointA;
    const Point2D& B1 = end.pointB;
    const Point2D& C = held.center;
    const float R = held.radius;
    const Vector2D& nL = frame.normal;
    const Point2D& P1 = mv.P1;
    PairContact contact;
    contact.hitUserId = heldId;
    contact.ownUserId = SegmentUserId(mv.object, k);

    Point2D o;
    const float dist = C.DistanceToLine(A1, frame.direction, o);
    const float along = Math::Dot(A1 - o, B1 - o);
    // The foot carried to the end of the motion.
    const Point2D oe = mv.object.InterpolateMotion(mv.toEnd, Point2D(o - P1)) + Vector2D(P1);

    if (R > dist && along < 0.0f) {
        const PointMotion pm = BackwardMotion(mv.object, o - P1, mv.step);
        if (!pm.backward.Moves() || Math::Dot(nL, pm.backward.unit) > 0.0f)
            return;
        side.approach = true;
        Point2D q0;
        if (RayToCircle(o, pm.backward.unit, held, q0) != Classification::OnePoint)
            return;
        const float X = Distance(o, q0);
        const float V = pm.backward.length;
        contact.points[0] = q0;
        contact.normal = Unit(q0 - C);
        contact.penetration = Math::Dot(q0 - oe, contact.normal);
        if (V >= X)
            Offer(side, (V - X) / V, CircleKind, SegmentKind, contact);
        else
            OfferOverlap(side, NotNegative(Math::Dot(q0 - o, contact.normal)), false, CircleKind,
                         SegmentKind, contact);
    } else if (R > dist) {
        // The foot lies outside the open segment: an end point that entered.
        struct EndEvent {
            float distance = NoDistance;
            float length = 0.0f;
            bool startInside = false;
            Point2D q;
            Point2D at;
        };
        auto endEvent = [&](const Point2D& Q) {
            EndEvent ev;
            ev.at = Q;
            const Classification where = Q.ClassifyToCircle(held);
            if (where == Classification::Outside)
                return ev;
            const PointMotion pm = BackwardMotion(mv.object, Q - P1, mv.step);
            if (!pm.backward.Moves() || Math::Dot(nL, pm.backward.unit) > 0.0f)
                return ev;
            side.approach = true;
            ev.length = pm.backward.length;
            const Point2D start = Point2D(pm.back) + Vector2D(P1);
            if (where == Classification::Inside) {
                Point2D q;
                if (RayToCircle(Q, pm.backward.unit, held, q) == Classification::OnePoint) {
                    ev.q = q;
                    ev.distance = Distance(start, q);
                    ev.startInside = IsInside(start, held);
                }
            } else {
                ev.q = Q;
                ev.distance = ev.length;
            }
            return ev;
        };
        const EndEvent a = endEvent(A1);
        const EndEvent b = endEvent(B1);
        const EndEvent& taken = b.distance > a.distance ? a : b;
        if (taken.distance == NoDistance)
            return;
        contact.points[0] = taken.q;
        contact.normal = Unit(taken.q - C);
        const Point2D Qe =
            mv.object.InterpolateMotion(mv.toEnd, Point2D(taken.at - P1)) + Vector2D(P1);
        contact.penetration = Math::Dot(taken.q - Qe, contact.normal);
        // An end point inside already at the sub-step's start overlaps; it
        // never crosses.
        if (taken.distance <= taken.length && !taken.startInside)
            Offer(side, taken.distance / taken.length, CircleKind, SegmentKind, contact);
        else
            OfferOverlap(side, Math::Dot(taken.q - taken.at, contact.normal), false, CircleKind,
                         SegmentKind, contact);
    } else if (R == dist && along <= 0.0f) {
        // Tangent to the segment: a grazing contact, timed at the sub-step's end.
        const PointMotion pm = BackwardMotion(mv.object, o - P1, mv.step);
        if (!pm.backward.Moves() || Math::Dot(nL, pm.backward.unit) > 0.0f)
            return;
        side.approach = true;
        contact.points[0] = o;
        contact.normal = Unit(o - C);
        contact.penetration = Math::Dot(o - oe, contact.normal);
        Offer(side, 1.0f, CircleKind, SegmentKind, contact);
    }
}

// A circle (c0 to c1) against a held segment. Records LNS_C.
inline void CircleAgainstSegment(Side& side, const Mover& mv, std::size_t k, const Point2D& c0,
                                 const Point2D& c1, const Math::LineSegment2D& held,
                                 std::uint32_t heldId) {
    const SegmentFrame frame = FrameOf(held);
    if (!frame.faces)
        return; // a degenerate segment never faces anything
    const Vector2D& nL = frame.normal;
    const float R = mv.object.frameCircles[k]->radius;
    const Point2D ce = mv.object.InterpolatePoint(1.0f, mv.object.frameCircles[k]->center);
    const Motion v = MotionOf(c1 - c0);
    PairContact contact;
    contact.hitUserId = heldId;
    contact.ownUserId = CircleUserId(mv.object, k);

    // The circle's point facing the segment's front.
    const Point2D lead = c0 - nL * R;
    bool endPoints = true;
    if (!v.Moves() || Math::Dot(nL, v.unit) <= 0.0f) {
        if (v.Moves())
            side.approach = true;
        Point2D p;
        Math::LineSegment2D overlap;
        const Classification code = v.Moves() ? RayToSegment(lead, v.unit, held, p, overlap)
                                              : Classification::NoIntersection;
        if (code == Classification::Intersect) {
            const float X = Distance(p, lead);
            if (X <= v.length) {
                contact.points[0] = p;
                contact.normal = nL;
                contact.penetration = Math::Dot((ce - nL * R) - p, -nL);
                Offer(side, X / v.length, SegmentKind, CircleKind, contact);
            }
            return;
        }
        if (code == Classification::Coincident) {
            const float X = std::min(Distance(held.pointA, lead), Distance(held.pointB, lead));
            if (X <= v.length) {
                contact.points[0] = lead;
                contact.normal = nL;
                contact.penetration = 0.0f;
                Offer(side, X / v.length, SegmentKind, CircleKind, contact);
            }
            return;
        }
        Point2D behind;
        if (RayToSegment(lead, nL, held, behind, overlap) == Classification::Intersect) {
            const Point2D deepest = ce - nL * R;
            Point2D foot;
            contact.points[0] = lead;
            contact.normal = nL;
            contact.penetration =
                deepest.DistanceToLine(held.pointA, held.pointB - held.pointA, foot);
            OfferOverlap(side, Distance(lead, behind), false, SegmentKind, CircleKind, contact);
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
        Motion w;
    };
    auto endEvent = [&](const Point2D& Q) {
        EndEvent ev;
        ev.w = BackwardMotion(mv.object, Q - mv.P1, mv.step).backward;
        if (!ev.w.Moves())
            ev.w.unit = nL; // a still end point is measured as coming from the front
        ev.facing = Math::Dot(nL, ev.w.unit) >= 0.0f;
        if (!ev.facing)
            return ev;
        if (ev.w.Moves())
            side.approach = true;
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
        contact.points[0] = Q;
        contact.normal = Unit(cf - Q);
        contact.penetration = Math::Dot(Q - (ce - contact.normal * R), contact.normal);
        Offer(side, f, SegmentKind, CircleKind, contact);
    } else if (ev.facing && ev.inside) {
        Point2D q;
        if (RayToCircle(Q, -ev.w.unit, atStart, q) == Classification::OnePoint) {
            contact.points[0] = Q;
            contact.normal = Unit(c0 - Q);
            contact.penetration = Math::Dot(Q - (ce - contact.normal * R), contact.normal);
            OfferOverlap(side, Distance(q, Q), false, SegmentKind, CircleKind, contact);
        }
    }
}

// The side's records as a swept segment test's sink: the points of one
// event share the first one's normal and depth.
struct SegmentSink {
    Side& side;
    std::uint32_t heldId;
    std::int32_t ownId;
    void Crossing(float fraction, const ContactPoint* points, int count) {
        Offer(side, fraction, SegmentKind, SegmentKind, Contact(points, count));
    }
    void Overlap(float depth, bool inclusive, const ContactPoint& point) {
        OfferOverlap(side, depth, inclusive, SegmentKind, SegmentKind, Contact(&point, 1));
    }
    void Grazing(const ContactPoint& point, bool) { Crossing(1.0f, &point, 1); }
    void Approach() { side.approach = true; }
    PairContact Contact(const ContactPoint* points, int count) const {
        PairContact c;
        c.count = count;
        for (int k = 0; k < count && k < 2; ++k)
            c.points[k] = points[k].point;
        c.normal = points[0].normal;
        c.penetration = points[0].penetration;
        c.hitUserId = heldId;
        c.ownUserId = ownId;
        return c;
    }
};

// A segment (start shape to end shape) against a held segment. Records LNS_C.
inline void SegmentAgainstSegment(Side& side, const Mover& mv, std::size_t k,
                                  const Math::LineSegment2D& start, const Math::LineSegment2D& end,
                                  const Math::LineSegment2D& held, std::uint32_t heldId) {
    const SweepKernels::SweepStep step{mv.step,       mv.t0, mv.t1, mv.toEnd,
                                       mv.throughEnd, mv.P0, mv.P1};
    const SweepKernels::SweptSegment segment{*mv.object.frameLineSegments[k], start, end};
    SweepKernels::SweepSegmentAgainstSegment(
        mv.object.Pose(), step, segment, held, side.keepLater,
        SegmentSink{side, heldId, SegmentUserId(mv.object, k)});
}

} // namespace PairDetail

// --- Still pair

bool DynamicObject::CollideLineSegmentsWithLineSegments(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    bool hit = false;
    const std::size_t mine = LineSegmentCount(*this);
    const std::size_t theirs = LineSegmentCount(other);
    for (std::size_t k = 0; k < mine; ++k) {
        for (std::size_t j = 0; j < theirs; ++j) {
            Point2D point;
            Math::LineSegment2D overlap;
            const Classification code =
                oldLineSegments[k].ClassifyToLineSegment(other.oldLineSegments[j], point, overlap);
            PairContact c;
            if (code == Classification::Intersect) {
                c.points[0] = point;
            } else if (code == Classification::Coincident) {
                c.count = 2;
                c.points[0] = overlap.pointA;
                c.points[1] = overlap.pointB;
            } else {
                continue;
            }
            // The other's segment in its own coordinates: its orientation is
            // not applied. One too short to have a side gives no normal.
            const SegmentFrame hitFrame = FrameOf(*other.frameLineSegments[j]);
            if (!hitFrame.faces)
                continue;
            c.normal = hitFrame.normal;
            c.hitUserId = static_cast<std::uint32_t>(SegmentUserId(other, j));
            c.ownUserId = SegmentUserId(*this, k);
            if (!IsFinite(c))
                continue;
            RecordStill(*this, other, SegmentKind, SegmentKind, c);
            hit = true;
        }
    }
    return hit;
}

bool DynamicObject::CollideLineSegmentsWithCircles(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    bool hit = false;
    const std::size_t mine = LineSegmentCount(*this);
    const std::size_t theirs = CircleCount(other);
    for (std::size_t k = 0; k < mine; ++k) {
        const SegmentFrame own = FrameOf(*frameLineSegments[k]);
        if (!own.faces)
            continue;
        const Vector2D& d = own.direction;
        for (std::size_t j = 0; j < theirs; ++j) {
            Point2D found[2];
            const Classification code =
                oldLineSegments[k].ClassifyToCircle(other.oldCircles[j], found);
            PairContact c;
            if (code == Classification::Tangent || code == Classification::OnePoint)
                c.count = 1;
            else if (code == Classification::TwoPoints)
                c.count = 2;
            else
                continue;
            c.points[0] = found[0];
            c.points[1] = found[1];
            c.normal = Vector2D(d.y, -d.x);
            c.hitUserId = static_cast<std::uint32_t>(CircleUserId(other, j));
            c.ownUserId = SegmentUserId(*this, k);
            if (!IsFinite(c))
                continue;
            // The other's LNS_C gets (-d.y, d.x): the negated normal.
            RecordStill(*this, other, CircleKind, SegmentKind, c);
            hit = true;
        }
    }
    return hit;
}

bool DynamicObject::CollideCirclesWithLineSegments(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    bool hit = false;
    const std::size_t mine = CircleCount(*this);
    const std::size_t theirs = LineSegmentCount(other);
    for (std::size_t k = 0; k < mine; ++k) {
        for (std::size_t j = 0; j < theirs; ++j) {
            Point2D found[2];
            const Classification code =
                oldCircles[k].ClassifyToLineSegment(other.oldLineSegments[j], found);
            PairContact c;
            if (code == Classification::Tangent || code == Classification::OnePoint)
                c.count = 1;
            else if (code == Classification::TwoPoints)
                c.count = 2;
            else
                continue;
            c.points[0] = found[0];
            c.points[1] = found[1];
            const SegmentFrame hitFrame = FrameOf(*other.frameLineSegments[j]);
            if (!hitFrame.faces)
                continue;
            c.normal = hitFrame.normal;
            c.hitUserId = static_cast<std::uint32_t>(SegmentUserId(other, j));
            c.ownUserId = CircleUserId(*this, k);
            if (!IsFinite(c))
                continue;
            RecordStill(*this, other, SegmentKind, CircleKind, c);
            hit = true;
        }
    }
    return hit;
}

bool DynamicObject::CollideCirclesWithCircles(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    bool hit = false;
    const std::size_t mine = CircleCount(*this);
    const std::size_t theirs = CircleCount(other);
    for (std::size_t k = 0; k < mine; ++k) {
        for (std::size_t j = 0; j < theirs; ++j) {
            Point2D found[2];
            const Classification code = oldCircles[k].ClassifyToCircle(other.oldCircles[j], found);
            PairContact c;
            if (code == Classification::TwoPoints)
                c.count = 2;
            else if (code == Classification::InternallyTangent ||
                     code == Classification::ExternallyTangent)
                c.count = 1;
            else
                continue;
            c.points[0] = found[0];
            c.points[1] = found[1];
            c.normal = Unit(oldCircles[k].center - other.oldCircles[j].center);
            c.hitUserId = static_cast<std::uint32_t>(CircleUserId(other, j));
            c.ownUserId = CircleUserId(*this, k);
            if (!IsFinite(c))
                continue;
            RecordStill(*this, other, CircleKind, CircleKind, c);
            hit = true;
        }
    }
    return hit;
}

// --- One-sided sweeps

bool DynamicObject::SweepLineSegmentsAgainstLineSegments(DynamicObject& other, std::uint8_t,
                                                         float step, float subStep,
                                                         float& earliestFraction) {
    using namespace PairDetail;
    bool hit = false;
    const Mover mv = MakeMover(*this, step, subStep, interpolationSteps);
    interpolatedPosition = mv.P1;
    Side side{*this, earliestFraction, hit, collisionThickness};
    KeepLaterWhenTurning(side);
    const std::size_t theirs = LineSegmentCount(other);
    for (std::size_t k = 0, mine = LineSegmentCount(*this); k < mine; ++k) {
        const Math::LineSegment2D start = SegmentAtStart(mv, k);
        const Math::LineSegment2D end = SegmentAtEnd(mv, k);
        for (std::size_t j = 0; j < theirs; ++j)
            SegmentAgainstSegment(side, mv, k, start, end, other.oldLineSegments[j],
                                  static_cast<std::uint32_t>(SegmentUserId(other, j)));
    }
    FinishOneSided(side, other, SegmentKind, SegmentKind);
    return hit;
}

bool DynamicObject::SweepLineSegmentsAgainstCircles(DynamicObject& other, std::uint8_t, float step,
                                                    float subStep, float& earliestFraction) {
    using namespace PairDetail;
    bool hit = false;
    const Mover mv = MakeMover(*this, step, subStep, interpolationSteps);
    interpolatedPosition = mv.P1;
    Side side{*this, earliestFraction, hit, collisionThickness};
    const std::size_t theirs = CircleCount(other);
    for (std::size_t k = 0, mine = LineSegmentCount(*this); k < mine; ++k) {
        const Math::LineSegment2D end = SegmentAtEnd(mv, k);
        for (std::size_t j = 0; j < theirs; ++j)
            SegmentAgainstCircle(side, mv, k, end, other.oldCircles[j],
                                 static_cast<std::uint32_t>(CircleUserId(other, j)));
    }
    FinishOneSided(side, other, CircleKind, SegmentKind);
    return hit;
}

bool DynamicObject::SweepCirclesAgainstLineSegments(DynamicObject& other, std::uint8_t, float step,
                                                    float subStep, float& earliestFraction) {
    using namespace PairDetail;
    bool hit = false;
    // The position at the sub-step's end, which the segment sweeps before it
    // in the sub-step have also left in interpolatedPosition.
    const Mover mv = MakeMover(*this, step, subStep, interpolationSteps);
    Side side{*this, earliestFraction, hit, collisionThickness};
    const std::size_t theirs = LineSegmentCount(other);
    for (std::size_t k = 0, mine = CircleCount(*this); k < mine; ++k) {
        const Point2D c0 = CentreAtStart(mv, k);
        const Point2D c1 = CentreAtEnd(mv, k);
        for (std::size_t j = 0; j < theirs; ++j)
            CircleAgainstSegment(side, mv, k, c0, c1, other.oldLineSegments[j],
                                 static_cast<std::uint32_t>(SegmentUserId(other, j)));
    }
    FinishOneSided(side, other, SegmentKind, CircleKind);
    return hit;
}

bool DynamicObject::SweepCirclesAgainstCircles(DynamicObject& other, std::uint8_t, float step,
                                               float subStep, float& earliestFraction) {
    using namespace PairDetail;
    bool hit = false;
    const Mover mv = MakeMover(*this, step, subStep, interpolationSteps);
    Side side{*this, earliestFraction, hit, collisionThickness};
    const std::size_t theirs = CircleCount(other);
    for (std::size_t k = 0, mine = CircleCount(*this); k < mine; ++k) {
        const Point2D c0 = CentreAtStart(mv, k);
        const Point2D c1 = CentreAtEnd(mv, k);
        for (std::size_t j = 0; j < theirs; ++j)
            CircleAgainstCircle(side, mv, k, c0, c1, other.oldCircles[j],
                                static_cast<std::uint32_t>(CircleUserId(other, j)),
                                PenetrationAt::MotionEnd);
    }
    FinishOneSided(side, other, CircleKind, CircleKind);
    return hit;
}

// --- Two-sided sweeps

void DynamicObject::SweepBothLineSegmentsAgainstLineSegments(
    DynamicObject& other, std::uint8_t, float step, float subStep, float& earliestFraction,
    float& otherEarliestFraction, std::int32_t steps, bool& hit, bool& otherHit) {
    using namespace PairDetail;
    const Mover me = MakeMover(*this, step, subStep, steps);
    const Mover them = MakeMover(other, step, subStep, steps);
    interpolatedPosition = me.P1;
    other.interpolatedPosition = them.P1;
    Side a{*this, earliestFraction, hit, collisionThickness};
    Side b{other, otherEarliestFraction, otherHit, other.collisionThickness};
    const std::size_t theirs = LineSegmentCount(other);
    for (std::size_t k = 0, mine = LineSegmentCount(*this); k < mine; ++k) {
        const Math::LineSegment2D start = SegmentAtStart(me, k);
        const Math::LineSegment2D end = SegmentAtEnd(me, k);
        const std::uint32_t myId = static_cast<std::uint32_t>(SegmentUserId(*this, k));
        for (std::size_t j = 0; j < theirs; ++j) {
            SegmentAgainstSegment(a, me, k, start, end, HeldSegment(them, Held::SubStepStart, j),
                                  static_cast<std::uint32_t>(SegmentUserId(other, j)));
            if (a.hit)
                continue;
            const Math::LineSegment2D theirStart = SegmentAtStart(them, j);
            const Math::LineSegment2D theirEnd = SegmentAtEnd(them, j);
            SegmentAgainstSegment(b, them, j, theirStart, theirEnd,
                                  HeldSegment(me, Held::SubStepEnd, k), myId);
        }
    }
    FinishTwoSided(a, SegmentKind, b, SegmentKind);
}

void DynamicObject::SweepBothLineSegmentsAgainstCircles(
    DynamicObject& other, std::uint8_t, float step, float subStep, float& earliestFraction,
    float& otherEarliestFraction, std::int32_t steps, bool& hit, bool& otherHit) {
    using namespace PairDetail;
    const Mover me = MakeMover(*this, step, subStep, steps);
    const Mover them = MakeMover(other, step, subStep, steps);
    interpolatedPosition = me.P1;
    other.interpolatedPosition = them.P1;
    Side a{*this, earliestFraction, hit, collisionThickness};
    Side b{other, otherEarliestFraction, otherHit, other.collisionThickness};
    const std::size_t theirs = CircleCount(other);
    for (std::size_t k = 0, mine = LineSegmentCount(*this); k < mine; ++k) {
        const Math::LineSegment2D end = SegmentAtEnd(me, k);
        const std::uint32_t myId = static_cast<std::uint32_t>(SegmentUserId(*this, k));
        for (std::size_t j = 0; j < theirs; ++j) {
            SegmentAgainstCircle(a, me, k, end, HeldCircle(them, Held::SubStepStart, j),
                                 static_cast<std::uint32_t>(CircleUserId(other, j)));
            if (a.hit)
                continue;
            const Point2D c0 = CentreAtStart(them, j);
            const Point2D c1 = CentreAtEnd(them, j);
            CircleAgainstSegment(b, them, j, c0, c1, HeldSegment(me, Held::SubStepEnd, k), myId);
        }
    }
    FinishTwoSided(a, CircleKind, b, SegmentKind);
}

void DynamicObject::SweepBothCirclesAgainstCircles(DynamicObject& other, std::uint8_t, float step,
                                                   float subStep, float& earliestFraction,
                                                   float& otherEarliestFraction, bool& hit,
                                                   bool& otherHit) {
    using namespace PairDetail;
    const std::int32_t steps = std::max(interpolationSteps, other.interpolationSteps);
    const Mover me = MakeMover(*this, step, subStep, steps);
    const Mover them = MakeMover(other, step, subStep, steps);
    Side a{*this, earliestFraction, hit, collisionThickness};
    Side b{other, otherEarliestFraction, otherHit, other.collisionThickness};
    const std::size_t theirs = CircleCount(other);
    for (std::size_t k = 0, mine = CircleCount(*this); k < mine; ++k) {
        const Point2D c0 = CentreAtStart(me, k);
        const Point2D c1 = CentreAtEnd(me, k);
        const std::uint32_t myId = static_cast<std::uint32_t>(CircleUserId(*this, k));
        for (std::size_t j = 0; j < theirs; ++j) {
            CircleAgainstCircle(a, me, k, c0, c1, HeldCircle(them, Held::SubStepStart, j),
                                static_cast<std::uint32_t>(CircleUserId(other, j)),
                                PenetrationAt::SubStepStart);
            if (a.hit)
                continue;
            const Point2D theirC0 = CentreAtStart(them, j);
            const Point2D theirC1 = CentreAtEnd(them, j);
            CircleAgainstCircle(b, them, j, theirC0, theirC1, HeldCircle(me, Held::SubStepEnd, k),
                                myId, PenetrationAt::SubStepEnd);
        }
    }
    FinishTwoSided(a, CircleKind, b, CircleKind);
}

} // namespace Collision2D
