// Properties of the sweeps over many random scenes: against a brute-force
// reference that samples the motion finely, against the still tests at the
// contact pose, against each other, and with degenerate shapes: no record is
// ever left holding a value the pass did not write, and none holds NaN or an
// infinity.

#include "core/Core_Random.h"
#include "math/Math_LineSegment2D.h"

#include "ShapeContactSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;
using Math::Vector2D;

namespace {} // namespace

// Runs the sweep on a random scene and compares its contact fraction with the one FirstTouch finds
// from the gap function alone, so the expected value does not depend on the sweep's own
// arithmetic. Rounds that start behind the line or already near contact are skipped.
TEST(CollisionSweepProperty, ACircleApproachingAStaticSegmentFromTheFrontNeverTunnels) {
    // A fixed seed repeats the same scenes on every run, so the round number that SCOPED_TRACE
    // prints is enough to find a failing scene again.
    Core::SeedRandom(2113);
    int contacts = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        const Math::LineSegment2D target = RandomSegment();
        // Some circles get radius zero and act as a moving point; gap is then the bare distance to
        // the segment.
        const float r = Chance(10) ? 0.0f : Uniform(0.3f, 8.0f);
        const Approach path = RandomApproach(target, r);
        // The whole circle in front of the segment's line at the start.
        if (!InFrontOf(target, path.from, r))
            continue;
        auto gap = [&](float t) {
            return PointToSegment(path.from + path.motion * t, target.pointA, target.pointB) - r;
        };
        // A circle that starts within 0.05 of the segment has next to no approach to time, so the
        // round is dropped before a body is built.
        if (gap(0.0f) <= 0.05f)
            continue;

        ShapeBody body({}, {{{0, 0}, r, 1}});
        body.Move(path.from, path.from + path.motion);
        StaticSegmentShape shape(target.pointA, target.pointB);
        body.object.SweepAgainstStaticLineSegment(shape, 0);
        const float reference = FirstTouch(gap);
        const int records = body.Results().currentLineSegmentsNumber;
        // A touch in the last 0.002 of the motion may fall on either side of the end through
        // sampling and rounding, so a record is demanded only before that. A reference of 0.99
        // must give a record; one of 0.999 may or may not.
        if (reference <= 1.0f - 2e-3f) {
            ASSERT_EQ(records, 1) << "tunnelled: the reference touches at " << reference;
        }
        if (records == 0)
            continue;
        ++contacts;
        const LNS_C& record = body.Results().lineSegments[0];
        ASSERT_TRUE(RecordIsFinite(record));
        const float T = ContactFraction(record, path.from, path.motion);
        // A reference above 1 means no touch within the motion. A record may still exist right at
        // the end, and then only the gap check below judges it.
        if (reference <= 1.0f) {
            EXPECT_NEAR(T, reference, 1e-3f);
        }
        // At the recorded pose the circle touches the segment.
        EXPECT_NEAR(gap(T), 0.0f, 1e-2f);
    }
    // Many rounds leave through a continue, so this floor keeps the test from passing on a run
    // that compared hardly anything.
    EXPECT_GT(contacts, 300);
}

TEST(CollisionSweepProperty, ASegmentApproachingAStaticSegmentFromTheFrontNeverTunnels) {
    Core::SeedRandom(7331);
    int contacts = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        const Math::LineSegment2D target = RandomSegment();
        // An empty result means no usable approach came out of this draw; the round is skipped and
        // does not count towards the floor at the end.
        const std::optional<SegmentApproach> approach = RandomSegmentApproach(target);
        if (!approach)
            continue;
        const Approach& path = approach->path;
        // Neither segment has a radius here, so the gap is the plain distance between the two,
        // with the moving one taken at fraction t of its path.
        auto gap = [&](float t) { return SegmentToSegment(approach->At(t), target); };

        ShapeBody body({{approach->a, approach->b, 1}});
        body.Move(path.from, path.from + path.motion);
        StaticSegmentShape shape(target.pointA, target.pointB);
        body.object.SweepAgainstStaticLineSegment(shape, 0);
        const float reference = FirstTouch(gap);
        const int records = body.Results().currentLineSegmentsNumber;
        if (reference <= 1.0f - 2e-3f) {
            ASSERT_EQ(records, 1) << "tunnelled: the reference touches at " << reference;
        }
        if (records == 0)
            continue;
        ++contacts;
        const LNS_C& record = body.Results().lineSegments[0];
        ASSERT_TRUE(RecordIsFinite(record));
        const float T = ContactFraction(record, path.from, path.motion);
        if (reference <= 1.0f) {
            EXPECT_NEAR(T, reference, 1e-3f);
        }
        EXPECT_NEAR(gap(T), 0.0f, 1e-2f);
    }
    EXPECT_GT(contacts, 200);
}

// Uses the still test as the judge: the pose the sweep reports must separate a free pose from an
// overlapping one. Misses are not examined, since rounds without a record are skipped.
TEST(CollisionSweepProperty, ACircleSweepAgreesWithTheStillTestAroundTheContactPose) {
    Core::SeedRandom(99);
    int checked = 0;
    for (int round = 0; round < 800; ++round) {
        SCOPED_TRACE(round);
        const Math::LineSegment2D target = RandomSegment();
        const float r = Uniform(0.5f, 8.0f);
        const Approach path = RandomApproach(target, r);
        if (!InFrontOf(target, path.from, r))
            continue;
        ShapeBody body({}, {{{0, 0}, r, 1}});
        body.Move(path.from, path.from + path.motion);
        StaticSegmentShape shape(target.pointA, target.pointB);
        body.object.SweepAgainstStaticLineSegment(shape, 0);
        if (body.Results().currentLineSegmentsNumber == 0)
            continue;
        // The circle's centre is the frame origin, so the object's position at contact is also the
        // circle's centre, and shifting it along the path shifts the circle by the same amount.
        const Point2D at = body.Results().lineSegments[0].contactPosition;
        // With a unit vector the shifts below are 0.02 units of length whatever the length of the
        // motion, unlike a shift in the motion fraction.
        const Vector2D u = Math::Normalized(path.motion);
        // A little before the contact the still test finds nothing; a little
        // after it, the circle overlaps the segment.
        ShapeBody before({}, {{{0, 0}, r, 1}});
        before.Place(at - u * 0.02f);
        before.object.CollideWithStaticLineSegment(shape, 0);
        EXPECT_EQ(before.Results().currentLineSegmentsNumber, 0);
        // A separate body for each still check starts with its own results, so the count of 1
        // cannot come from the sweep or from the earlier check.
        ShapeBody after({}, {{{0, 0}, r, 1}});
        after.Place(at + u * 0.02f);
        after.object.CollideWithStaticLineSegment(shape, 0);
        EXPECT_EQ(after.Results().currentLineSegmentsNumber, 1);
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

TEST(CollisionSweepProperty, AStaticSegmentAndAStillObjectHoldingItStopACircleAtTheSameTime) {
    Core::SeedRandom(4242);
    int compared = 0;
    for (int round = 0; round < 800; ++round) {
        SCOPED_TRACE(round);
        const Math::LineSegment2D target = RandomSegment();
        const float r = Uniform(0.5f, 8.0f);
        const Approach path = RandomApproach(target, r);
        if (!InFrontOf(target, path.from, r))
            continue;
        ShapeBody mover({}, {{{0, 0}, r, 1}});
        mover.Move(path.from, path.from + path.motion);
        StaticSegmentShape shape(target.pointA, target.pointB);
        mover.object.SweepAgainstStaticLineSegment(shape, 0);
        const bool staticHit = mover.Results().currentLineSegmentsNumber == 1;
        // Copied by value because mover is moved and swept again below. The copy is taken even
        // without a hit, but is read only after the staticHit check.
        const LNS_C staticRecord = mover.Results().lineSegments[0];

        // The same segment held by a dynamic object that did not move.
        ShapeBody holder({{target.pointA, target.pointB, 2}});
        holder.Place({0, 0});
        mover.Move(path.from, path.from + path.motion);
        // The pair sweep handles one sub-step per call, so the loop here must walk the n sub-steps
        // itself, whereas the static sweep covers the whole motion in one call.
        const std::int32_t n = mover.object.interpolationSteps;
        const float step = 1.0f / static_cast<float>(n);
        float T = 2.0f;
        for (std::int32_t i = 1; i <= n; ++i) {
            float earliest = 2.0f;
            if (mover.object.SweepCirclesAgainstLineSegments(holder.object, 0, step,
                                                             static_cast<float>(i), earliest)) {
                // The value in earliest is a fraction of sub-step i, so the i - 1 finished
                // sub-steps are added before scaling. With n = 4, i = 3 and earliest = 0.5 this
                // gives 0.25 * 2.5 = 0.625. The first hit ends the loop, as later sub-steps can
                // only give later times.
                T = step * (static_cast<float>(i - 1) + earliest);
                break;
            }
        }
        // T keeps its starting value of 2 when no sub-step hits, so T <= 1 serves as the pair
        // sweep's hit flag and must match the static result in every round.
        ASSERT_EQ(T <= 1.0f, staticHit);
        if (!staticHit)
            continue;
        ++compared;
        const float staticT = ContactFraction(staticRecord, path.from, path.motion);
        EXPECT_NEAR(staticT, T, 1e-4f);
    }
    EXPECT_GT(compared, 150);
}

TEST(CollisionSweepProperty, ATurningCircleSweepAgreesWithTheStillTestAroundTheContactPose) {
    // An off-centre circle on an object that moves and turns: the sweep's
    // contact pose lies between a pose just before, where the still test
    // finds nothing, and one just after, where it finds the contact.
    Core::SeedRandom(5150);
    int checked = 0;
    for (int round = 0; round < 800; ++round) {
        SCOPED_TRACE(round);
        const Math::LineSegment2D target = RandomSegment();
        const float r = Uniform(0.5f, 5.0f);
        const Point2D centre(Uniform(-10, 10), Uniform(-10, 10));
        // The centre lies at most sqrt(200), about 14.14, from the frame origin, so a margin of r
        // + 15 covers the circle at any turn about that origin.
        const Approach path = RandomApproach(target, r + 15.0f);
        const float turn = Uniform(-90, 90);
        ShapeBody body({}, {{centre, r, 1}});
        body.Move(path.from, path.from + path.motion, 0.0f, turn);
        // The circle is off-centre, so path.from is not where it starts. The front test needs its
        // placed centre, which is read after Move.
        if (!InFrontOf(target, body.object.oldCircles[0].center, r))
            continue;
        StaticSegmentShape shape(target.pointA, target.pointB);
        body.object.SweepAgainstStaticLineSegment(shape, 0);
        if (body.Results().currentLineSegmentsNumber == 0)
            continue;
        const LNS_C& record = body.Results().lineSegments[0];
        ASSERT_TRUE(RecordIsFinite(record));
        // The orientation runs from 0 to turn, so their quotient is the motion fraction: a turn of
        // 60 with contact at 15 gives T = 0.25. Without a turn that would divide by zero, so the
        // fraction then comes from the position.
        const float T = turn != 0.0f ? record.contactOrientation / turn
                                     : ContactFraction(record, path.from, path.motion);
        auto stillAt = [&](float t) {
            ShapeBody still({}, {{centre, r, 1}});
            // Rebuilds the pose at fraction t from the swept body's own interpolation of the frame
            // origin, with the orientation scaled by the same t, so both tests look at one path.
            still.Place(body.object.InterpolatePoint(t, Point2D()), turn * t);
            still.object.CollideWithStaticLineSegment(shape, 0);
            return still.Results().currentLineSegmentsNumber;
        };
        // The two guards keep the probes within the motion. At T = 0.01, for instance, the earlier
        // probe would be at -0.01, before the start, so only the later one is made.
        if (T > 0.02f) {
            EXPECT_EQ(stillAt(T - 0.02f), 0) << "T " << T;
        }
        if (T < 0.98f) {
            EXPECT_EQ(stillAt(T + 0.02f), 1) << "T " << T;
        }
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// The time at which the one-sided pair sweep, run as the dispatch runs it,
// finds mover's first contact with holder (2 for none).
template <typename Sweep>
float PairContactTime(DynamicObject& mover, DynamicObject& holder, Sweep sweep) {
    // Taking the sweep as a pointer to member lets one loop time each kind of pair. The loop
    // returns at the first sub-step with a hit, so the result is the earliest one.
    const std::int32_t n = mover.interpolationSteps;
    const float step = 1.0f / static_cast<float>(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        float earliest = 2.0f;
        if ((mover.*sweep)(holder, 0, step, static_cast<float>(i), earliest))
            return step * (static_cast<float>(i - 1) + earliest);
    }
    // Lies outside 0 to 1, so callers can use <= 1 as the hit test.
    return 2.0f;
}

TEST(CollisionSweepProperty,
     AStaticShapeAndAStillObjectHoldingItStopASegmentOrACircleAtTheSameTime) {
    Core::SeedRandom(8080);
    int segments = 0, circles = 0;
    for (int round = 0; round < 1200; ++round) {
        SCOPED_TRACE(round);
        const Math::LineSegment2D target = RandomSegment();
        const Approach path = RandomApproach(target, 12.0f);
        const Point2D to = path.from + path.motion;
        // Alternating rounds gives each kind of pair 600 scenes, and the separate counters keep
        // one kind from hiding that the other was barely compared.
        if (round % 2 == 0) {
            // A segment of the mover, turned so its left normal faces the
            // motion, against a segment.
            const Vector2D u = Math::Normalized(path.motion);
            const float half = Uniform(0.5f, 10.0f);
            // For u = (1, 0) and half = 2 the ends are (0, 2) and (0, -2). The segment then runs
            // along (0, -1), whose left normal is (1, 0), the direction of motion. Swapping the
            // ends would turn the normal backwards.
            ShapeBody mover({{Point2D() + Vector2D(-u.y, u.x) * half,
                              Point2D() + Vector2D(u.y, -u.x) * half, 1}});
            mover.Move(path.from, to);
            StaticSegmentShape shape(target.pointA, target.pointB);
            mover.object.SweepAgainstStaticLineSegment(shape, 0);
            const float staticT =
                mover.Results().currentLineSegmentsNumber == 1
                    ? ContactFraction(mover.Results().lineSegments[0], path.from, path.motion)
                    : 2.0f;
            ShapeBody holder({{target.pointA, target.pointB, 2}});
            holder.Place({0, 0});
            // Set to the same start and end again, so the pair sweep times exactly the motion that
            // the static sweep was given.
            mover.Move(path.from, to);
            const float pairT = PairContactTime(
                mover.object, holder.object, &DynamicObject::SweepLineSegmentsAgainstLineSegments);
            ASSERT_EQ(staticT <= 1.0f, pairT <= 1.0f);
            if (pairT <= 1.0f) {
                EXPECT_NEAR(staticT, pairT, 1e-4f);
                ++segments;
            }
        } else {
            // A circle against a circle.
            const float r = Uniform(0.0f, 6.0f);
            const Point2D centre = target.pointA + (target.pointB - target.pointA) * 0.5f;
            const float R = Uniform(0.5f, 10.0f);
            ShapeBody mover({}, {{{0, 0}, r, 1}});
            mover.Move(path.from, to);
            StaticCircleShape shape(centre, R);
            mover.object.SweepAgainstStaticCircle(shape, 0);
            const float staticT =
                mover.Results().currentCirclesNumber == 1
                    ? ContactFraction(mover.Results().circles[0], path.from, path.motion)
                    : 2.0f;
            ShapeBody holder({}, {{centre, R, 2}});
            holder.Place({0, 0});
            mover.Move(path.from, to);
            const float pairT = PairContactTime(mover.object, holder.object,
                                                &DynamicObject::SweepCirclesAgainstCircles);
            ASSERT_EQ(staticT <= 1.0f, pairT <= 1.0f);
            if (pairT > 1.0f)
                continue;
            EXPECT_NEAR(staticT, pairT, 1e-4f);
            // And the closed form: |from + t motion - centre| = r + R.
            const Vector2D f = path.from - centre;
            // Squaring the contact condition gives a*t^2 + b*t + c = 0, whose smaller root is the
            // entry. For f = (-10, 0), motion (20, 0) and r + R = 4: a = 400, b = -400, c = 84, so
            // t = (400 - 160) / 800 = 0.3, where the centres are 4 apart.
            const float a = Math::Dot(path.motion, path.motion);
            const float b = 2.0f * Math::Dot(f, path.motion);
            const float c = Math::Dot(f, f) - (r + R) * (r + R);
            // With c at or below zero the circles touch or overlap at the start, and the smaller
            // root is not a time within the motion, so the closed form is left out.
            if (c > 0.0f) {
                // In a grazing pass rounding can push the discriminant slightly below zero; the
                // clamp keeps the square root from returning NaN.
                const float t = (-b - std::sqrt(std::max(0.0f, b * b - 4 * a * c))) / (2 * a);
                EXPECT_NEAR(pairT, t, 1e-3f);
            }
            ++circles;
        }
    }
    EXPECT_GT(segments, 100);
    EXPECT_GT(circles, 100);
}

// --- Sentinel and degenerate shapes

namespace {

// A whole number this small is held exactly by a float, so the == comparisons in HoldsSentinel are
// exact.
constexpr float Sentinel = 123456.0f;

void FillSlots(ShapeContactRecord& record) {
    // Fills every slot, not just those in use, and leaves numberOfIntersectedPoints alone: the
    // count must come from the pass being tested.
    for (int k = 0; k < ShapeContactRecord::MaxPoints; ++k) {
        record.contactPoint[k] = {Sentinel, Sentinel};
        record.normal[k] = {Sentinel, Sentinel};
    }
    record.penetrationDistance = Sentinel;
}

// Every record slot of the results holds the sentinel, as if left by an
// earlier pass.
void FillWithSentinel(CollisionResults& results) {
    for (CIR_C& r : results.circles)
        FillSlots(r);
    for (LNS_C& r : results.lineSegments)
        FillSlots(r);
    for (DGEO_C& g : results.dynamicGeometries) {
        for (CIR_C& r : g.circles)
            FillSlots(r);
        for (LNS_C& r : g.lineSegments)
            FillSlots(r);
    }
}

// The penetration distance is checked whatever the point count. Points are checked only up to the
// count, because slots past it may rightly still hold the sentinel. The second bound keeps the
// loop inside the arrays should the count itself be wrong.
bool HoldsSentinel(const ShapeContactRecord& r) {
    if (r.penetrationDistance == Sentinel)
        return true;
    for (int k = 0; k < r.numberOfIntersectedPoints && k < ShapeContactRecord::MaxPoints; ++k)
        if (r.contactPoint[k].x == Sentinel || r.normal[k].x == Sentinel)
            return true;
    return false;
}

// Checks every committed record (and, in the DGEO_C record in progress,
// every committed nested record): written, finite, and with 1 to 4 points.
void ExpectCleanResults(const CollisionResults& results) {
    auto check = [](const ShapeContactRecord& r) {
        EXPECT_FALSE(HoldsSentinel(r));
        EXPECT_TRUE(r.numberOfIntersectedPoints >= 1 && r.numberOfIntersectedPoints <= 4);
        EXPECT_TRUE(RecordIsFinite(r));
    };
    for (int k = 0; k < results.currentCirclesNumber; ++k)
        check(results.circles[k]);
    for (int k = 0; k < results.currentLineSegmentsNumber; ++k)
        check(results.lineSegments[k]);
    // The <= takes in the record after the last committed one, where a pair test writes its nested
    // records before CommitDynamicGeometryResult. A pair without contact commits nothing, so stray
    // nested records would show up only there.
    for (int g = 0; g <= results.currentDynamicGeometriesNumber; ++g) {
        const DGEO_C& record = results.dynamicGeometries[g];
        for (int k = 0; k < record.currentCirclesNumber; ++k)
            check(record.circles[k]);
        for (int k = 0; k < record.currentLineSegmentsNumber; ++k)
            check(record.lineSegments[k]);
    }
}

// The pair dispatch's sub-step loop, as the layer pass runs it for a pair
// whose leading object is a.
void RunPair(DynamicObject& a, DynamicObject& b) {
    bool contact = false;
    // Only a is asked about in the later branches, so a pair in which b alone moved would get the
    // still tests. Callers must therefore pass the moving object as a.
    if (a.hasMoved && b.hasMoved) {
        // Both objects must be cut into the same sub-steps for their fractions to mean the same
        // time, so the finer division wins: 3 and 8 steps give n = 8 and s = 0.125.
        const std::int32_t n = std::max(a.interpolationSteps, b.interpolationSteps);
        const float s = 1.0f / static_cast<float>(n);
        for (std::int32_t i = 1; i <= n && !contact; ++i) {
            const float sub = static_cast<float>(i);
            float fa = 2.0f, fb = 2.0f;
            bool anyA = false, anyB = false;
            bool ha = false, hb = false;
            a.SweepBothLineSegmentsAgainstLineSegments(b, 0, s, sub, fa, fb, n, ha, hb);
            // The hit flags are folded into anyA and anyB and cleared before each further call, so
            // every call reports only its own hits. The fractions fa and fb are not reset, so the
            // four tests of a sub-step share the earliest times found so far.
            anyA |= ha, anyB |= hb, ha = hb = false;
            a.SweepBothLineSegmentsAgainstCircles(b, 0, s, sub, fa, fb, n, ha, hb);
            anyA |= ha, anyB |= hb, ha = hb = false;
            // Tests a's circles against b's segments by swapping the roles. The fractions and
            // flags swap too; otherwise a's contact would be booked to b.
            b.SweepBothLineSegmentsAgainstCircles(a, 0, s, sub, fb, fa, n, hb, ha);
            anyA |= ha, anyB |= hb, ha = hb = false;
            a.SweepBothCirclesAgainstCircles(b, 0, s, sub, fa, fb, ha, hb);
            anyA |= ha, anyB |= hb;
            contact = anyA || anyB;
            // Both fractions start at 2, so a reported hit must also have replaced its fraction
            // with one inside the sub-step.
            EXPECT_TRUE(!anyA || (fa >= 0.0f && fa <= 1.0f));
            EXPECT_TRUE(!anyB || (fb >= 0.0f && fb <= 1.0f));
        }
    } else if (a.hasMoved) {
        const std::int32_t n = a.interpolationSteps;
        const float s = 1.0f / static_cast<float>(n);
        for (std::int32_t i = 1; i <= n && !contact; ++i) {
            const float sub = static_cast<float>(i);
            float f = 2.0f;
            contact = a.SweepLineSegmentsAgainstLineSegments(b, 0, s, sub, f);
            // The call stands to the left of || so that it always runs. With contact first, a hit
            // on one kind would short-circuit the rest, and contacts of other kinds in the same
            // sub-step would be lost.
            contact = a.SweepLineSegmentsAgainstCircles(b, 0, s, sub, f) || contact;
            contact = a.SweepCirclesAgainstLineSegments(b, 0, s, sub, f) || contact;
            contact = a.SweepCirclesAgainstCircles(b, 0, s, sub, f) || contact;
            EXPECT_TRUE(!contact || (f >= 0.0f && f <= 1.0f));
        }
    } else {
        // Without motion there is nothing to divide into sub-steps, so each kind is tested once at
        // the present pose.
        contact = a.CollideLineSegmentsWithLineSegments(b, 0);
        contact = a.CollideLineSegmentsWithCircles(b, 0) || contact;
        contact = a.CollideCirclesWithLineSegments(b, 0) || contact;
        contact = a.CollideCirclesWithCircles(b, 0) || contact;
    }
    // The records of all kinds gathered for this pair go into one commit on each side, so a pair
    // adds at most one dynamic geometry record per object.
    if (contact) {
        a.collisionResults.CommitDynamicGeometryResult();
        b.collisionResults.CommitDynamicGeometryResult();
    }
}

} // namespace

TEST(CollisionSweepProperty,
     AContactLaterThanTheEarliestOrEqualToOneOfTheOtherKindCommitsNoUnwrittenSlot) {
    // A's segment reaches B's floor segment and B's circle's top at the same
    // fraction 0.5 (two tests, two kinds); a second circle of B is touched
    // at fraction 1, later.
    ShapeBody a({{{5, 0}, {-5, 0}, 1}});
    ShapeBody b({{{-30, 0}, {30, 0}, 2}}, {{{0, -1.5f}, 1.5f, 3}, {{4, -3}, 1, 4}});
    a.Move({0, 2}, {0, -2});
    // A single sub-step puts fractions 0.5 and 1 into the same set of tests. With two, RunPair
    // would stop after the first, which ends at 0.5, and the later circle would not compete.
    a.object.interpolationSteps = 1;
    b.Place({0, 0});
    FillWithSentinel(a.Results());
    FillWithSentinel(b.Results());
    RunPair(a.object, b.object);
    ASSERT_EQ(a.Results().currentDynamicGeometriesNumber, 1);
    const DGEO_C& mine = a.Results().dynamicGeometries[0];
    // The tie keeps one record of each kind, while the circle reached at fraction 1 must not add a
    // second circle record.
    EXPECT_EQ(mine.currentLineSegmentsNumber, 1);
    EXPECT_EQ(mine.currentCirclesNumber, 1);
    ExpectCleanResults(a.Results());
    ExpectCleanResults(b.Results());
}

TEST(CollisionSweepProperty, RandomScenesWithDegenerateShapesLeaveOnlyFiniteWrittenRecords) {
    Core::SeedRandom(31337);
    // Exact zeros make shapes line up or coincide, and values up to 1e5 strain float precision;
    // the remaining draws stay near the other shapes so that contacts do occur.
    auto coordinate = [] {
        switch (Core::Random() % 10) {
        case 0:
            return 0.0f;
        case 1:
            return Uniform(-1e5f, 1e5f);
        default:
            return Uniform(-20.0f, 20.0f);
        }
    };
    auto randomPoint = [&] { return Point2D(coordinate(), coordinate()); };
    auto makeBody = [&](float thickness) {
        std::vector<FrameSegment> segments;
        std::vector<FrameCircle> circles;
        // Both counts can be zero, so bodies with one kind of shape or none at all are also run.
        const int nSegments = Core::Random() % 4;
        const int nCircles = Core::Random() % 3;
        for (int k = 0; k < nSegments; ++k) {
            const Point2D a = randomPoint();
            // Repeating the first end gives a segment of zero length, which has no direction to
            // derive a normal from.
            segments.push_back({a, Chance(15) ? a : randomPoint(), k + 1});
        }
        for (int k = 0; k < nCircles; ++k)
            circles.push_back({randomPoint(), Chance(15) ? 0.0f : Uniform(0.0f, 15.0f), k + 10});
        return std::make_unique<ShapeBody>(segments, circles, thickness);
    };
    auto randomMove = [&](ShapeBody& body) {
        const Point2D from(Uniform(-30, 30), Uniform(-30, 30));
        Vector2D motion;
        // Besides ordinary motions this draws none at all, ones of at most 0.001 per axis and ones
        // up to 10000, so both very short and very long paths are divided into sub-steps.
        switch (Core::Random() % 5) {
        case 0:
            break; // still
        case 1:
            motion = {Uniform(-1e-3f, 1e-3f), Uniform(-1e-3f, 1e-3f)};
            break;
        case 2:
            motion = {Uniform(-1e4f, 1e4f), Uniform(-1e4f, 1e4f)};
            break;
        default:
            motion = {Uniform(-30, 30), Uniform(-30, 30)};
            break;
        }
        const float turn = Chance(30) ? Uniform(-720, 720) : 0.0f;
        body.object.SetOffset({Chance(20) ? Uniform(-5, 5) : 0.0f, 0.0f});
        body.Move(from, from + motion, 0.0f, turn);
        body.object.SetUpdateOnIdle(true);
    };

    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        auto a = makeBody(Chance(50) ? Uniform(0, 8) : 0.0f);
        auto b = makeBody(Chance(50) ? Uniform(0, 8) : 0.0f);
        randomMove(*a);
        randomMove(*b);
        // Filled once the bodies are set up and before any test runs, so a sentinel in a committed
        // record shows that none of the tests below wrote that slot.
        FillWithSentinel(a->Results());
        FillWithSentinel(b->Results());

        for (int k = 0; k < 3; ++k) {
            const Point2D p = randomPoint();
            StaticSegmentShape segment(p, Chance(15) ? p : randomPoint());
            StaticCircleShape circle(randomPoint(), Chance(15) ? 0.0f : Uniform(0.0f, 20.0f));
            // The static tests and the later pair test write into the same results of a, so the
            // final check covers them together.
            if (a->object.hasMoved) {
                a->object.SweepAgainstStaticLineSegment(segment, 1);
                a->object.SweepAgainstStaticCircle(circle, 1);
            } else {
                a->object.CollideWithStaticLineSegment(segment, 1);
                a->object.CollideWithStaticCircle(circle, 1);
            }
        }
        // Meets RunPair's condition on its first argument: b leads only when it alone moved.
        if (a->object.hasMoved || !b->object.hasMoved)
            RunPair(a->object, b->object);
        else
            RunPair(b->object, a->object);

        ExpectCleanResults(a->Results());
        ExpectCleanResults(b->Results());
        // Reads as an implication: if the object's position is finite, the interpolated position
        // must be finite too.
        EXPECT_TRUE(IsFinite(a->object.interpolatedPosition) || !IsFinite(a->object.position));
        // EXPECT failures do not stop a test, so the loop ends after the first bad round instead
        // of repeating similar reports for the rest of the 600.
        if (HasFailure())
            break;
    }
}
