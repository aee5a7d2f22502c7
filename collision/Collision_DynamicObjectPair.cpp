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
#include "collision/Collision_PairSweepKernels.h"
#include "collision/Collision_StaticSweepKernels.h"

namespace Collision2D {

namespace PairDetail {

using namespace ContactDetail;
using Math::Point2D;
using Math::Vector2D;
using SweepKernels::MeasuredAt;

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

inline std::size_t ShapeCount(const DynamicObject& object, Kind kind) {
    return kind == CircleKind ? CircleCount(object) : LineSegmentCount(object);
}

inline std::int32_t ShapeUserId(const DynamicObject& object, Kind kind, std::size_t k) {
    return kind == CircleKind ? CircleUserId(object, k) : SegmentUserId(object, k);
}

// Every shape of kind ownKind of self against every shape of kind hitKind of
// other, both where they stand: touch(k, j, contact) classifies the pair
// and fills the contact's points and normal, or says they do not touch.
// Each contact is recorded on both objects and committed at once.
template <Kind ownKind, Kind hitKind, typename Touch>
bool CollideStill(DynamicObject& self, DynamicObject& other, Touch&& touch) {
    bool hit = false;
    const std::size_t mine = ShapeCount(self, ownKind);
    const std::size_t theirs = ShapeCount(other, hitKind);
    for (std::size_t k = 0; k < mine; ++k) {
        for (std::size_t j = 0; j < theirs; ++j) {
            PairContact c;
            if (!touch(k, j, c))
                continue;
            c.hitUserId = static_cast<std::uint32_t>(ShapeUserId(other, hitKind, j));
            c.ownUserId = ShapeUserId(self, ownKind, k);
            if (!IsFinite(c))
                continue;
            RecordStill(self, other, hitKind, ownKind, c);
            hit = true;
        }
    }
    return hit;
}

// Where the still shapes a and b touch, into the contact.
template <typename ShapeA, typename ShapeB>
bool StillPoints(const ShapeA& a, const ShapeB& b, PairContact& c) {
    c.count = StillContact(a, b, c.points);
    return c.count > 0;
}

// The normals of the still tests, taken from the segments in their own
// object's coordinates (the orientation is not applied); a segment too short
// to have a side gives none, and no contact.
// The left normal of the other object's segment j, which was hit.
inline bool HitSegmentNormal(const DynamicObject& other, std::size_t j, PairContact& c) {
    const SegmentFrame frame = FrameOf(*other.frameLineSegments[j]);
    c.normal = frame.normal;
    return frame.faces;
}

// The right normal of this object's own segment k, (d.y, -d.x): the other
// object's record gets its negation, the left normal.
inline bool OwnSegmentNormal(const DynamicObject& self, std::size_t k, PairContact& c) {
    const SegmentFrame frame = FrameOf(*self.frameLineSegments[k]);
    c.normal = Vector2D(frame.direction.y, -frame.direction.x);
    return frame.faces;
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

// One side's records as a swept test's sink, for one pair of shapes: the
// points of a contact share the first one's normal and depth. The pair
// times what the test cannot time at the sub-step's end.
struct PairSink {
    Side& side;
    Kind hitKind; // the kind of the shape hit: the record's list
    Kind ownKind; // the kind of the side's own shape
    std::uint32_t hitUserId;
    std::int32_t ownUserId;

    void Crossing(float fraction, const ContactPoint* points, int count) {
        Offer(side, fraction, hitKind, ownKind, Contact(points, count));
    }
    void Overlap(float depth, bool inclusive, const ContactPoint& point) {
        OfferOverlap(side, depth, inclusive, hitKind, ownKind, Contact(&point, 1));
    }
    void Grazing(const ContactPoint& point, bool) { Crossing(1.0f, &point, 1); }
    void Approach() { side.approach = true; }
    float OverlapLimit() const { return side.limit; }

    PairContact Contact(const ContactPoint* points, int count) const {
        PairContact c;
        c.count = count;
        for (int k = 0; k < count && k < 2; ++k)
            c.points[k] = points[k].point;
        c.normal = points[0].normal;
        c.penetration = points[0].penetration;
        c.hitUserId = hitUserId;
        c.ownUserId = ownUserId;
        return c;
    }
};

// side's sink for a contact of its shape k (of kind ownKind) with the
// shape j (of kind hitKind) of the object other.
inline PairSink Into(Side& side, Kind hitKind, const DynamicObject& other, std::size_t j,
                     Kind ownKind, std::size_t k) {
    return {side, hitKind, ownKind, static_cast<std::uint32_t>(ShapeUserId(other, hitKind, j)),
            ShapeUserId(side.object, ownKind, k)};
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
    SweepKernels::SweptPose pose;
    bool first; // i == 1: the sub-step starts at the start placement
    SweepKernels::SweepStep step;
};

inline Mover MakeMover(DynamicObject& object, float step, float subStep, std::int32_t n) {
    const SweepKernels::SweptPose pose = object.Pose();
    const float t0 = (subStep - 1.0f) * step;
    const float t1 = subStep * step;
    return {object,
            pose,
            subStep == 1.0f,
            {step, t0, t1, (static_cast<float>(n) - subStep) * step,
             (static_cast<float>(n) - subStep + 1.0f) * step, pose.At(t0, Point2D()),
             pose.At(t1, Point2D())}};
}

inline Math::LineSegment2D SegmentAtStart(const Mover& mv, std::size_t k) {
    return mv.first ? mv.object.oldLineSegments[k]
                    : SweepKernels::Placed(mv.pose, *mv.object.frameLineSegments[k], mv.step.t0);
}

// The sub-step's end shape, kept in the interpolated list.
inline Math::LineSegment2D SegmentAtEnd(const Mover& mv, std::size_t k) {
    const Math::LineSegment2D placed =
        SweepKernels::Placed(mv.pose, *mv.object.frameLineSegments[k], mv.step.t1);
    mv.object.interpolatedLineSegments[k] = placed;
    return placed;
}

// Segment k at the sub-step's start and end (the end kept as above).
inline SweepKernels::SweptSegment PlacedSegment(const Mover& mv, std::size_t k) {
    const Math::LineSegment2D start = SegmentAtStart(mv, k);
    const Math::LineSegment2D end = SegmentAtEnd(mv, k);
    return {*mv.object.frameLineSegments[k], start, end};
}

inline Point2D CentreAtStart(const Mover& mv, std::size_t k) {
    return mv.first ? mv.object.oldCircles[k].center
                    : mv.pose.At(mv.step.t0, mv.object.frameCircles[k]->center);
}

// Circle k at the sub-step's start and end; only the end centre goes into
// the interpolated list.
inline SweepKernels::SweptCircle PlacedCircle(const Mover& mv, std::size_t k) {
    const Point2D c0 = CentreAtStart(mv, k);
    const Point2D local = mv.object.frameCircles[k]->center;
    const Point2D c1 = mv.pose.At(mv.step.t1, local);
    mv.object.interpolatedCircles[k].center = c1;
    return {local, mv.object.frameCircles[k]->radius, mv.object.oldCircles[k].center, c0, c1};
}

// Where a two-sided sweep holds the other object's shapes (a one-sided one
// holds them at their start placement: the other object did not move).
enum class Held {
    SubStepStart, // its sub-step start shape (the first part)
    SubStepEnd,   // its sub-step end shape, as the first part left it (the second part)
};

inline Math::LineSegment2D HeldSegment(const Mover& holder, Held at, std::size_t k) {
    if (at == Held::SubStepStart)
        return SegmentAtStart(holder, k);
    return holder.object.interpolatedLineSegments[k];
}

inline Math::Circle2D HeldCircle(const Mover& holder, Held at, std::size_t k) {
    if (at == Held::SubStepStart)
        return {CentreAtStart(holder, k), holder.object.frameCircles[k]->radius};
    // The radius copied when the world copies were built.
    return holder.object.interpolatedCircles[k];
}

// The shape of kind kind numbered k of an object, at its start placement.
template <Kind kind>
const auto& StartShape(const DynamicObject& object, std::size_t k) {
    if constexpr (kind == CircleKind)
        return object.oldCircles[k];
    else
        return object.oldLineSegments[k];
}

// The shape of kind kind numbered k of holder's object, held where at says.
template <Kind kind>
auto HeldShape(const Mover& holder, Held at, std::size_t k) {
    if constexpr (kind == CircleKind)
        return HeldCircle(holder, at, k);
    else
        return HeldSegment(holder, at, k);
}

// The kernel for one placed shape of the mover (its segment's start and end
// shapes, its segment's end shape alone, or its circle) against one held
// shape; measuredAt only matters to a circle meeting a circle.
inline void Sweep(const Mover& mv, const Side& side, const SweepKernels::SweptSegment& segment,
                  const Math::LineSegment2D& held, SweepKernels::MeasuredAt, PairSink sink) {
    SweepKernels::SweepSegmentAgainstHeldSegment(mv.pose, mv.step, segment, held, side.keepLater,
                                                 sink);
}

inline void Sweep(const Mover& mv, const Side&, const Math::LineSegment2D& end,
                  const Math::Circle2D& held, SweepKernels::MeasuredAt, PairSink sink) {
    SweepKernels::SweepSegmentAgainstCircle(mv.pose, mv.step, end, held, sink);
}

inline void Sweep(const Mover& mv, const Side&, const SweepKernels::SweptCircle& circle,
                  const Math::LineSegment2D& held, SweepKernels::MeasuredAt, PairSink sink) {
    SweepKernels::SweepCircleAgainstHeldSegment(mv.pose, mv.step, circle, held, sink);
}

inline void Sweep(const Mover& mv, const Side&, const SweepKernels::SweptCircle& circle,
                  const Math::Circle2D& held, SweepKernels::MeasuredAt measuredAt, PairSink sink) {
    SweepKernels::SweepCircleAgainstCircle(mv.pose, circle, held, measuredAt, sink);
}

// One one-sided sweep call: this object moved, the other did not. Each
// shape k of kind ownKind of this object, placed for the sub-step by place,
// sweeps against each shape j of kind hitKind of the other object, held at
// its start placement (as a still object's shapes stand).
struct OneSided {
    OneSided(DynamicObject& self, float step, float subStep, float& earliest)
        : mover(MakeMover(self, step, subStep, self.interpolationSteps)),
          side{self, earliest, hit, self.collisionThickness} {}

    template <auto place, Kind ownKind, Kind hitKind>
    bool Run(DynamicObject& other) {
        const std::size_t theirs = ShapeCount(other, hitKind);
        for (std::size_t k = 0, mine = ShapeCount(side.object, ownKind); k < mine; ++k) {
            const auto placed = place(mover, k);
            for (std::size_t j = 0; j < theirs; ++j)
                Sweep(mover, side, placed, StartShape<hitKind>(other, j), MeasuredAt::MotionEnd,
                      Into(side, hitKind, other, j, ownKind, k));
        }
        FinishOneSided(side, other, hitKind, ownKind);
        return hit;
    }

    bool hit = false;
    Mover mover;
    Side side;
};

// One two-sided sweep call: both objects moved. Each shape k of kind aKind
// of this object (side a), placed for the sub-step by placeA, sweeps
// against each shape j of kind bKind of the other object (side b) held at
// its sub-step start; while a has no contact, shape j, placed by placeB,
// sweeps back against shape k held at its sub-step end. A swept contact of
// two circles is measured with the sweeping circle where its sweep starts
// (a's) or ends (b's).
struct TwoSided {
    TwoSided(DynamicObject& self, DynamicObject& other, float step, float subStep,
             std::int32_t steps, float& earliest, float& otherEarliest, bool& hit, bool& otherHit)
        : me(MakeMover(self, step, subStep, steps)), them(MakeMover(other, step, subStep, steps)),
          a{self, earliest, hit, self.collisionThickness}, b{other, otherEarliest, otherHit,
                                                             other.collisionThickness} {}

    template <auto placeA, auto placeB, Kind aKind, Kind bKind>
    void Run() {
        if constexpr (aKind == SegmentKind) {
            // The segment sweeps leave both objects' positions at the
            // sub-step's end.
            a.object.interpolatedPosition = me.step.P1;
            b.object.interpolatedPosition = them.step.P1;
        }
        const std::size_t theirs = ShapeCount(b.object, bKind);
        for (std::size_t k = 0, mine = ShapeCount(a.object, aKind); k < mine; ++k) {
            const auto placed = placeA(me, k);
            for (std::size_t j = 0; j < theirs; ++j) {
                Sweep(me, a, placed, HeldShape<bKind>(them, Held::SubStepStart, j),
                      MeasuredAt::SubStepStart, Into(a, bKind, b.object, j, aKind, k));
                if (a.hit)
                    continue;
                const auto theirPlaced = placeB(them, j);
                Sweep(them, b, theirPlaced, HeldShape<aKind>(me, Held::SubStepEnd, k),
                      MeasuredAt::SubStepEnd, Into(b, aKind, a.object, k, bKind, j));
            }
        }
        FinishTwoSided(a, bKind, b, aKind);
    }

    Mover me, them;
    Side a, b;
};

} // namespace PairDetail

// --- Still pair

bool DynamicObject::CollideLineSegmentsWithLineSegments(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    auto touch = [&](std::size_t k, std::size_t j, PairContact& c) {
        return StillPoints(oldLineSegments[k], other.oldLineSegments[j], c) &&
               HitSegmentNormal(other, j, c);
    };
    return CollideStill<SegmentKind, SegmentKind>(*this, other, touch);
}

bool DynamicObject::CollideLineSegmentsWithCircles(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    auto touch = [&](std::size_t k, std::size_t j, PairContact& c) {
        return StillPoints(oldLineSegments[k], other.oldCircles[j], c) &&
               OwnSegmentNormal(*this, k, c);
    };
    return CollideStill<SegmentKind, CircleKind>(*this, other, touch);
}

bool DynamicObject::CollideCirclesWithLineSegments(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    auto touch = [&](std::size_t k, std::size_t j, PairContact& c) {
        return StillPoints(other.oldLineSegments[j], oldCircles[k], c) &&
               HitSegmentNormal(other, j, c);
    };
    return CollideStill<CircleKind, SegmentKind>(*this, other, touch);
}

bool DynamicObject::CollideCirclesWithCircles(DynamicObject& other, std::uint8_t) {
    using namespace PairDetail;
    auto touch = [&](std::size_t k, std::size_t j, PairContact& c) {
        if (!StillPoints(oldCircles[k], other.oldCircles[j], c))
            return false;
        // Centre from centre (left as it is when the centres meet).
        c.normal = Unit(oldCircles[k].center - other.oldCircles[j].center);
        return true;
    };
    return CollideStill<CircleKind, CircleKind>(*this, other, touch);
}

// --- One-sided sweeps

bool DynamicObject::SweepLineSegmentsAgainstLineSegments(DynamicObject& other, std::uint8_t,
                                                         float step, float subStep,
                                                         float& earliestFraction) {
    using namespace PairDetail;
    OneSided call(*this, step, subStep, earliestFraction);
    interpolatedPosition = call.mover.step.P1;
    KeepLaterWhenTurning(call.side);
    return call.Run<PlacedSegment, SegmentKind, SegmentKind>(other);
}

bool DynamicObject::SweepLineSegmentsAgainstCircles(DynamicObject& other, std::uint8_t, float step,
                                                    float subStep, float& earliestFraction) {
    using namespace PairDetail;
    OneSided call(*this, step, subStep, earliestFraction);
    interpolatedPosition = call.mover.step.P1;
    return call.Run<SegmentAtEnd, SegmentKind, CircleKind>(other);
}

// The position at the sub-step's end comes from the mover, not from
// interpolatedPosition, which the segment sweeps before it in the sub-step
// have also set.
bool DynamicObject::SweepCirclesAgainstLineSegments(DynamicObject& other, std::uint8_t, float step,
                                                    float subStep, float& earliestFraction) {
    using namespace PairDetail;
    return OneSided(*this, step, subStep, earliestFraction)
        .Run<PlacedCircle, CircleKind, SegmentKind>(other);
}

bool DynamicObject::SweepCirclesAgainstCircles(DynamicObject& other, std::uint8_t, float step,
                                               float subStep, float& earliestFraction) {
    using namespace PairDetail;
    return OneSided(*this, step, subStep, earliestFraction)
        .Run<PlacedCircle, CircleKind, CircleKind>(other);
}

// --- Two-sided sweeps

void DynamicObject::SweepBothLineSegmentsAgainstLineSegments(
    DynamicObject& other, std::uint8_t, float step, float subStep, float& earliestFraction,
    float& otherEarliestFraction, std::int32_t steps, bool& hit, bool& otherHit) {
    using namespace PairDetail;
    TwoSided(*this, other, step, subStep, steps, earliestFraction, otherEarliestFraction, hit,
             otherHit)
        .Run<PlacedSegment, PlacedSegment, SegmentKind, SegmentKind>();
}

void DynamicObject::SweepBothLineSegmentsAgainstCircles(
    DynamicObject& other, std::uint8_t, float step, float subStep, float& earliestFraction,
    float& otherEarliestFraction, std::int32_t steps, bool& hit, bool& otherHit) {
    using namespace PairDetail;
    TwoSided(*this, other, step, subStep, steps, earliestFraction, otherEarliestFraction, hit,
             otherHit)
        .Run<SegmentAtEnd, PlacedCircle, SegmentKind, CircleKind>();
}

void DynamicObject::SweepBothCirclesAgainstCircles(DynamicObject& other, std::uint8_t, float step,
                                                   float subStep, float& earliestFraction,
                                                   float& otherEarliestFraction, bool& hit,
                                                   bool& otherHit) {
    using namespace PairDetail;
    const std::int32_t steps = std::max(interpolationSteps, other.interpolationSteps);
    TwoSided(*this, other, step, subStep, steps, earliestFraction, otherEarliestFraction, hit,
             otherHit)
        .Run<PlacedCircle, PlacedCircle, CircleKind, CircleKind>();
}

} // namespace Collision2D
