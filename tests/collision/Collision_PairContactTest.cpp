/*
 * Checks the contacts that two bodies made of circles and segments record on each other. A test
 * sets the bodies with Place or Move, calls the method for one pairing of shapes and reads the
 * records on both sides: the contact itself and its mirror with the normal turned round. Records
 * are listed by the shape that was hit, so a body's circle record may stem from its own segment.
 * Sweeps look at one sub-step at a time and lower a fraction that the caller first sets to 2,
 * above any real one. Still pairs come first, then sweeps with one body moving, then with both.
 */
#include "ShapeContactSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;
using Math::Vector2D;

namespace {

// Gives the record set that the pair methods write to. Asking again answers the same set, so a
// test can read a count and then a record through separate calls.
DGEO_C& Current(ShapeBody& body) {
    return body.Results().NextDynamicGeometry();
}

// The record on the other object mirrors the one on this object.
void ExpectMirror(const ShapeContactRecord& mine, const ShapeContactRecord& theirs,
                  bool mineHitCircle, bool mineOwnCircle) {
    // The count bounds the loop below, so it is checked first. A failing ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(theirs.numberOfIntersectedPoints, mine.numberOfIntersectedPoints);
    for (int k = 0; k < mine.numberOfIntersectedPoints; ++k) {
        ExpectNear(theirs.contactPoint[k], mine.contactPoint[k]);
        ExpectNear(theirs.normal[k], -mine.normal[k]);
    }
    EXPECT_EQ(theirs.penetrationDistance, mine.penetrationDistance);
    const std::int32_t mineOwn =
        mineOwnCircle ? mine.myCircleUserId[0] : mine.myLineSegmentUserId[0];
    EXPECT_EQ(theirs.userId, static_cast<std::uint32_t>(mineOwn));
    const std::int32_t theirOwn =
        mineHitCircle ? theirs.myCircleUserId[0] : theirs.myLineSegmentUserId[0];
    EXPECT_EQ(theirOwn, static_cast<std::int32_t>(mine.userId));
}

} // namespace

// --- Still pairs

struct StillCirclesCase {
    const char* name;
    FrameCircle other; // this object's circle: radius 5 at the origin
    // Expected points in the order they are recorded; an empty list means no contact.
    std::vector<Point2D> points;
};

class StillCirclePair : public ::testing::TestWithParam<StillCirclesCase> {};

TEST_P(StillCirclePair, RecordsThePointsAndTheMirror) {
    const StillCirclesCase& c = GetParam();
    ShapeBody a({}, {{{0, 0}, 5, 1}});
    ShapeBody b({}, {c.other});
    a.Place({0, 0});
    b.Place({0, 0});
    const bool hit = a.object.CollideCirclesWithCircles(b.object, 0);
    EXPECT_EQ(hit, !c.points.empty());
    if (c.points.empty()) {
        // A miss must leave no record on either body, not just return false.
        EXPECT_EQ(Current(a).currentCirclesNumber, 0);
        EXPECT_EQ(Current(b).currentCirclesNumber, 0);
        return;
    }
    ASSERT_EQ(Current(a).currentCirclesNumber, 1);
    const CIR_C& mine = Current(a).circles[0];
    ASSERT_EQ(mine.numberOfIntersectedPoints, static_cast<std::int32_t>(c.points.size()));
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        ExpectNear(mine.contactPoint[k], c.points[k]);
        ExpectNear(mine.normal[k], {-1, 0}); // from the other centre towards this one
    }
    // Still circles get no depth, even in the Crossing case, where they overlap by 2.
    EXPECT_EQ(mine.penetrationDistance, 0.0f);
    EXPECT_EQ(mine.myCircleUserId[0], 1);
    EXPECT_EQ(mine.userId, static_cast<std::uint32_t>(c.other.userId));
    ASSERT_EQ(Current(b).currentCirclesNumber, 1);
    // This circle hit a circle with a circle of its own, so both flags are true.
    ExpectMirror(mine, Current(b).circles[0], true, true);
}

// Outlines are compared, not filled discs, so a circle lying inside another and an identical one
// give nothing. For Crossing, the centres are 8 apart, the points lie halfway at x = 4, and the
// root of 25 - 16 puts them 3 above and below.
INSTANTIATE_TEST_SUITE_P(
    Cases, StillCirclePair,
    ::testing::Values(StillCirclesCase{"Crossing", {{8, 0}, 5, 2}, {{4, 3}, {4, -3}}},
                      StillCirclesCase{"TouchingOutside", {{10, 0}, 5, 2}, {{5, 0}}},
                      StillCirclesCase{"TouchingInside", {{4, 0}, 1, 2}, {{5, 0}}},
                      StillCirclesCase{"Inside", {{1, 0}, 1, 2}, {}},
                      StillCirclesCase{"Identical", {{0, 0}, 5, 2}, {}},
                      StillCirclesCase{"Apart", {{11, 0}, 5, 2}, {}}),
    [](const auto& info) { return info.param.name; });

struct StillSegmentsCase {
    const char* name;
    FrameSegment other; // this object's segment: (-10, 0) to (10, 0)
    std::vector<Point2D> points;
};

class StillSegmentPair : public ::testing::TestWithParam<StillSegmentsCase> {};

TEST_P(StillSegmentPair, RecordsWithTheOthersLeftNormal) {
    const StillSegmentsCase& c = GetParam();
    ShapeBody a({{{-10, 0}, {10, 0}, 1}});
    ShapeBody b({c.other});
    a.Place({0, 0});
    b.Place({0, 0});
    EXPECT_EQ(a.object.CollideLineSegmentsWithLineSegments(b.object, 0), !c.points.empty());
    if (c.points.empty()) {
        EXPECT_EQ(Current(a).currentLineSegmentsNumber, 0);
        return;
    }
    ASSERT_EQ(Current(a).currentLineSegmentsNumber, 1);
    const LNS_C& mine = Current(a).lineSegments[0];
    ASSERT_EQ(mine.numberOfIntersectedPoints, static_cast<std::int32_t>(c.points.size()));
    // The expected normal is the other segment's direction turned left, whichever side this
    // segment lies on. For Crossing the direction is (0, 1) and the normal (-1, 0).
    const Vector2D d = Math::Normalized(c.other.b - c.other.a);
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        ExpectNear(mine.contactPoint[k], c.points[k]);
        ExpectNear(mine.normal[k], {-d.y, d.x});
    }
    ExpectMirror(mine, Current(b).lineSegments[0], false, false);
}

// The collinear overlap runs from -5 to 10 and yields both its ends in a single record.
// CollinearApart lies on the same line but starts at 12, beyond this segment's end at 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, StillSegmentPair,
    ::testing::Values(StillSegmentsCase{"Crossing", {{2, -3}, {2, 3}, 5}, {{2, 0}}},
                      StillSegmentsCase{
                          "CollinearOverlap", {{-5, 0}, {15, 0}, 5}, {{10, 0}, {-5, 0}}},
                      StillSegmentsCase{"ParallelApart", {{-5, 2}, {15, 2}, 5}, {}},
                      StillSegmentsCase{"CollinearApart", {{12, 0}, {15, 0}, 5}, {}}),
    [](const auto& info) { return info.param.name; });

struct SegmentCircleCase {
    const char* name;
    FrameCircle other; // this object's segment: (-10, 0) to (10, 0)
    std::vector<Point2D> points;
};

class StillSegmentCirclePair : public ::testing::TestWithParam<SegmentCircleCase> {};

TEST_P(StillSegmentCirclePair, RecordsOnBothSidesWithOppositeNormals) {
    const SegmentCircleCase& c = GetParam();
    ShapeBody a({{{-10, 0}, {10, 0}, 1}});
    ShapeBody b({}, {c.other});
    a.Place({0, 0});
    b.Place({0, 0});
    // This object's segments against the other's circles: CIR_C here.
    EXPECT_EQ(a.object.CollideLineSegmentsWithCircles(b.object, 0), !c.points.empty());
    // The other's circles against this object's segments: LNS_C there.
    ShapeBody a2({{{-10, 0}, {10, 0}, 1}});
    // A fresh segment body keeps the second call's mirror out of the records of the first. The
    // circle body is shared and collects from both calls: index 0 holds the mirror of the first,
    // index 1 its own finding.
    a2.Place({0, 0});
    EXPECT_EQ(b.object.CollideCirclesWithLineSegments(a2.object, 0), !c.points.empty());
    if (c.points.empty())
        return;
    const CIR_C& mine = Current(a).circles[0];
    ASSERT_EQ(mine.numberOfIntersectedPoints, static_cast<std::int32_t>(c.points.size()));
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        ExpectNear(mine.contactPoint[k], c.points[k]);
        ExpectNear(mine.normal[k], {0, -1}); // (d.y, -d.x)
    }
    // A segment hit a circle here, so the mirror is a segment record whose own shape is the
    // circle.
    ExpectMirror(mine, Current(b).lineSegments[0], true, false);
    // The circle's own test gives the segment's left normal.
    const LNS_C& fromCircle = Current(b).lineSegments[1];
    ExpectNear(fromCircle.normal[0], {0, 1});
    EXPECT_EQ(fromCircle.myCircleUserId[0], c.other.userId);
}

// In CrossingOnce the circle meets the line at 8 and 12, but 12 lies past the segment's end.
// Touching has the centre exactly one radius, 2, above the segment.
INSTANTIATE_TEST_SUITE_P(
    Cases, StillSegmentCirclePair,
    ::testing::Values(SegmentCircleCase{"Touching", {{0, 2}, 2, 3}, {{0, 0}}},
                      SegmentCircleCase{"CrossingOnce", {{10, 0}, 2, 3}, {{8, 0}}},
                      SegmentCircleCase{"CrossingTwice", {{0, 0}, 2, 3}, {{-2, 0}, {2, 0}}},
                      SegmentCircleCase{"Apart", {{0, 3}, 2, 3}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(CollisionStillPair, ARotatedObjectKeepsTheNormalOfItsOwnCoordinates) {
    // The other object turned by 90 degrees: its segment runs from (0, -10)
    // to (0, 10) in the world, yet the normal is its unrotated left normal.
    ShapeBody a({{{-5, 3}, {5, 3}, 1}});
    ShapeBody b({{{-10, 0}, {10, 0}, 2}});
    a.Place({0, 0});
    b.Place({0, 0}, 90);
    ASSERT_TRUE(a.object.CollideLineSegmentsWithLineSegments(b.object, 0));
    ExpectNear(Current(a).lineSegments[0].contactPoint[0], {0, 3});
    // With the turn applied the normal would be (-1, 0). The contact point, in contrast, does
    // follow the turn.
    ExpectNear(Current(a).lineSegments[0].normal[0], {0, 1});
}

TEST(CollisionStillPair, AnObjectWithoutShapesOfAKindFindsNothing) {
    // The circles overlap, being 3 apart with radii of 5, so only the lack of segments can keep
    // these results empty.
    ShapeBody a({}, {{{0, 0}, 5}});
    ShapeBody b({}, {{{3, 0}, 5}});
    a.Place({0, 0});
    b.Place({0, 0});
    EXPECT_FALSE(a.object.CollideLineSegmentsWithCircles(b.object, 0));
    EXPECT_FALSE(a.object.CollideLineSegmentsWithLineSegments(b.object, 0));
    EXPECT_FALSE(a.object.CollideCirclesWithLineSegments(b.object, 0));
    EXPECT_EQ(Current(a).currentCirclesNumber + Current(a).currentLineSegmentsNumber, 0);
}

// --- One-sided sweeps

TEST(CollisionOneSidedSweep, ACircleMeetsACircleAtTheFractionOfItsTravel) {
    ShapeBody a({}, {{{0, 0}, 1, 1}});
    ShapeBody b({}, {{{0, 0}, 1, 2}});
    a.Move({0, 0}, {20, 0});
    a.object.interpolationSteps = 1; // the whole motion in one sub-step
    b.Place({10, 0});
    // Stands for nothing met yet. Real fractions run from 0 to 1 within the sub-step.
    float earliest = 2.0f;
    // The two numbers are the share of the motion one sub-step covers and the sub-step's number,
    // counted from 1.
    EXPECT_TRUE(a.object.SweepCirclesAgainstCircles(b.object, 0, 1.0f, 1.0f, earliest));
    // The centres start 10 apart and touch at 2, so 8 of the 20 units are travelled: 0.4.
    EXPECT_NEAR(earliest, 0.4f, 1e-6f);
    ASSERT_EQ(Current(a).currentCirclesNumber, 1);
    const CIR_C& mine = Current(a).circles[0];
    ExpectNear(mine.contactPoint[0], {9, 0});
    ExpectNear(mine.normal[0], {-1, 0});
    // Depth is measured to where the motion would have ended: 20 - 8 = 12 units too far.
    EXPECT_NEAR(mine.penetrationDistance, 12.0f, 1e-4f); // this circle at the end of the motion
    ExpectMirror(mine, Current(b).circles[0], true, true);
}

TEST(CollisionOneSidedSweep, ACircleMovingAwayNeverMeetsOneItOverlaps) {
    // The thickness of 5 is well above the overlap of 1, so thickness alone would let the contact
    // through; the direction of travel is what rules it out.
    ShapeBody a({}, {{{0, 0}, 1}}, 5.0f);
    ShapeBody b({}, {{{0, 0}, 1}});
    a.Move({0, 0}, {-3, 0});
    b.Place({1, 0});
    float earliest = 2.0f;
    EXPECT_FALSE(a.object.SweepCirclesAgainstCircles(b.object, 0, 1.0f / 3, 1.0f, earliest));
    // A miss leaves the caller's fraction as it was, which lets several sweeps share one variable.
    EXPECT_EQ(earliest, 2.0f);
}

struct CircleOverlapCase {
    const char* name;
    // Given to the moving body only; the body at rest keeps its default.
    float thickness;
    bool contact;
};

class OneSidedCircleOverlap : public ::testing::TestWithParam<CircleOverlapCase> {};

// Circles of radius 1, 1.5 apart: an overlap of 0.5 at the sub-step's start.
TEST_P(OneSidedCircleOverlap, CountsOnlyBelowTheMoversThickness) {
    const CircleOverlapCase& c = GetParam();
    ShapeBody a({}, {{{0, 0}, 1}}, c.thickness);
    ShapeBody b({}, {{{0, 0}, 1}});
    a.Move({0, 0}, {3, 0});
    b.Place({1.5f, 0});
    float earliest = 2.0f;
    EXPECT_EQ(a.object.SweepCirclesAgainstCircles(b.object, 0, 1.0f / 3, 1.0f, earliest),
              c.contact);
    // A contact that already exists when the sub-step starts is timed at fraction 0.
    EXPECT_EQ(earliest, c.contact ? 0.0f : 2.0f);
    EXPECT_EQ(Current(a).currentCirclesNumber, c.contact ? 1 : 0);
}

// The comparison is strict: an overlap of 0.5 counts below a thickness of 1 but not at 0.5, and a
// thickness of 0 admits no overlap.
INSTANTIATE_TEST_SUITE_P(Cases, OneSidedCircleOverlap,
                         ::testing::Values(CircleOverlapCase{"BelowTheThickness", 1.0f, true},
                                           CircleOverlapCase{"AtTheThickness", 0.5f, false},
                                           CircleOverlapCase{"WithoutThickness", 0.0f, false}),
                         [](const auto& info) { return info.param.name; });

TEST(CollisionOneSidedSweep, ASegmentEnteringACircleMeetsItOnTheSurface) {
    ShapeBody a({{{-10, 0}, {10, 0}, 1}});
    ShapeBody b({}, {{{0, 0}, 3, 2}});
    a.Move({0, 0}, {0, 10});
    b.Place({0, 10.5f});
    float earliest = 2.0f;
    // The segment rises one unit per sub-step, from 7 to 8 in the eighth. The circle's lowest
    // point is at 10.5 - 3 = 7.5, half way through.
    EXPECT_TRUE(a.object.SweepLineSegmentsAgainstCircles(b.object, 0, 0.1f, 8.0f, earliest));
    EXPECT_NEAR(earliest, 0.5f, 1e-4f);
    const CIR_C& mine = Current(a).circles[0];
    ExpectNear(mine.contactPoint[0], {0, 7.5f});
    ExpectNear(mine.normal[0], {0, -1});
    // The depth is taken at the end of the whole motion, 10 - 7.5, not at the end of this
    // sub-step.
    EXPECT_NEAR(mine.penetrationDistance, 2.5f, 1e-4f);
    EXPECT_EQ(mine.myLineSegmentUserId[0], 1);
    ExpectMirror(mine, Current(b).lineSegments[0], true, false);
}

TEST(CollisionOneSidedSweep, ACircleHittingASegmentFaceOnTakesItsLeftNormal) {
    ShapeBody a({}, {{{0, 0}, 1, 1}});
    ShapeBody b({{{-10, 0}, {10, 0}, 2}});
    a.Move({0, 5.5f}, {0, -4.5f});
    b.Place({0, 0});
    float earliest = 2.0f;
    // In sub-step 5 the centre falls from 1.5 to 0.5 and touches when it is one radius above the
    // segment, at 1, so the fraction is 0.5.
    EXPECT_TRUE(a.object.SweepCirclesAgainstLineSegments(b.object, 0, 0.1f, 5.0f, earliest));
    EXPECT_NEAR(earliest, 0.5f, 1e-4f);
    const LNS_C& mine = Current(a).lineSegments[0];
    ExpectNear(mine.contactPoint[0], {0, 0});
    ExpectNear(mine.normal[0], {0, 1});
    // The centre ends at -4.5, which puts the circle's lowest point 5.5 below the segment.
    EXPECT_NEAR(mine.penetrationDistance, 5.5f, 1e-4f);
    EXPECT_EQ(mine.myCircleUserId[0], 1);
    EXPECT_EQ(mine.userId, 2u);
}

TEST(CollisionOneSidedSweep, ACircleSlidingAlongTheSegmentsLineMeetsItAtTheNearerEnd) {
    ShapeBody a({}, {{{0, 0}, 1}});
    ShapeBody b({{{-10, 0}, {10, 0}}});
    a.Move({-13, 1}, {-7, 1});
    b.Place({0, 0});
    float earliest = 2.0f;
    // The circle's lowest point moves along the segment's line one unit per sub-step. In sub-step
    // 2 it goes from -12 to -11 and stays short of the end at -10; in sub-step 3 it arrives there
    // just as the sub-step ends, hence fraction 1.
    EXPECT_FALSE(a.object.SweepCirclesAgainstLineSegments(b.object, 0, 1.0f / 6, 2.0f, earliest));
    EXPECT_TRUE(a.object.SweepCirclesAgainstLineSegments(b.object, 0, 1.0f / 6, 3.0f, earliest));
    EXPECT_NEAR(earliest, 1.0f, 1e-4f);
    const LNS_C& mine = Current(a).lineSegments[0];
    ExpectNear(mine.contactPoint[0], {-11, 0}); // the leading point at the sub-step's start
    // Sliding along the line never takes the circle through it, so there is no depth.
    EXPECT_EQ(mine.penetrationDistance, 0.0f);
}

TEST(CollisionOneSidedSweep, ASegmentFallingFlatOntoASegmentGivesOneTwoPointRecord) {
    // The ends are listed from right to left so that the left normal points down, towards the
    // floor; the floor's own points up.
    ShapeBody a({{{5, 0}, {-5, 0}, 1}});
    ShapeBody b({{{-10, 0}, {10, 0}, 2}});
    a.Move({0, 3.5f}, {0, -1.5f});
    b.Place({0, 0});
    float earliest = 2.0f;
    // Sub-step 4 takes the segment from 0.5 to -0.5, through the floor at half way.
    EXPECT_TRUE(a.object.SweepLineSegmentsAgainstLineSegments(b.object, 0, 0.2f, 4.0f, earliest));
    EXPECT_NEAR(earliest, 0.5f, 1e-4f);
    ASSERT_EQ(Current(a).currentLineSegmentsNumber, 1);
    const LNS_C& mine = Current(a).lineSegments[0];
    // Both ends land at the same moment and share one record, each point with its own normal.
    ASSERT_EQ(mine.numberOfIntersectedPoints, 2);
    ExpectNear(mine.contactPoint[0], {5, 0});
    ExpectNear(mine.contactPoint[1], {-5, 0});
    ExpectNear(mine.normal[0], {0, 1});
    ExpectNear(mine.normal[1], {0, 1});
    // The motion ends at y = -1.5, so that is the depth.
    EXPECT_NEAR(mine.penetrationDistance, 1.5f, 1e-4f);
    ExpectMirror(mine, Current(b).lineSegments[0], false, false);
}

// A: a segment at height 0 (normal down) and a circle; B: a long floor. In
// one sub-step A falls 4 units; the segment reaches the floor at 0.5.
struct EarlierContact : ::testing::Test {
    // circleY sets which shape lands first. The circle's lowest point starts at 2 + circleY - 1
    // and falls 4 units, so -0.5 lands at 0.5 / 4 = 0.125 and 1 lands at 0.5 with the segment. At
    // x = 20 the circle is clear of its own body's segment but still above the floor.
    void Run(float circleY) {
        a = std::make_unique<ShapeBody>(std::vector<FrameSegment>{{{5, 0}, {-5, 0}, 1}},
                                        std::vector<FrameCircle>{{{20, circleY}, 1, 7}});
        a->Move({0, 2}, {0, -2});
        a->object.interpolationSteps = 1;
        b.Place({0, 0});
        // Both sweeps share this fraction, so the second is judged against what the first found.
        // The order of the two calls matters.
        earliest = 2.0f;
        segmentHit =
            a->object.SweepLineSegmentsAgainstLineSegments(b.object, 0, 1.0f, 1.0f, earliest);
        circleHit = a->object.SweepCirclesAgainstLineSegments(b.object, 0, 1.0f, 1.0f, earliest);
    }
    // Built inside each test because the circle's height differs, while the floor is the same for
    // all.
    std::unique_ptr<ShapeBody> a;
    ShapeBody b{{{{-30, 0}, {30, 0}, 2}}};
    float earliest = 2.0f;
    bool segmentHit = false, circleHit = false;
};

TEST_F(EarlierContact, AnEarlierContactDropsTheLaterOneButTheOtherKeepsBothMirrors) {
    Run(-0.5f); // the circle's lowest point, 1.5 below the segment, lands at 0.125
    EXPECT_TRUE(segmentHit && circleHit);
    EXPECT_NEAR(earliest, 0.125f, 1e-5f);
    ASSERT_EQ(Current(*a).currentLineSegmentsNumber, 1);
    // Both contacts are with the floor's segment and go to the same list on A. The circle's
    // earlier one took the place of the segment's, as the id 7 shows.
    EXPECT_EQ(Current(*a).lineSegments[0].myCircleUserId[0], 7);
    // B's mirrors are listed by A's shapes, one under segments and one under circles, so replacing
    // A's record does not remove the first mirror.
    EXPECT_EQ(Current(b).currentLineSegmentsNumber, 1); // the segment's mirror
    EXPECT_EQ(Current(b).currentCirclesNumber, 1);      // the circle's mirror
}

TEST_F(EarlierContact, ContactsAtTheSameFractionBothStay) {
    Run(1.0f); // the circle's lowest point at the segment's height
    // The comparison is exact on purpose: only equal fractions keep both records, and both shapes
    // reach the floor after 2 of the 4 units.
    EXPECT_EQ(earliest, 0.5f);
    ASSERT_EQ(Current(*a).currentLineSegmentsNumber, 2);
    // A tie adds to the list in the order of the calls, segment first.
    EXPECT_EQ(Current(*a).lineSegments[0].myLineSegmentUserId[0], 1);
    EXPECT_EQ(Current(*a).lineSegments[1].myCircleUserId[0], 7);
}

TEST_F(EarlierContact, ALaterContactSetsTheHitButWritesNothing) {
    // The circle is swept first and lands at 0.125; the segment's contact at
    // 0.5 comes after it in the same sub-step.
    a = std::make_unique<ShapeBody>(std::vector<FrameSegment>{{{5, 0}, {-5, 0}, 1}},
                                    std::vector<FrameCircle>{{{20, -0.5f}, 1, 7}});
    a->Move({0, 2}, {0, -2});
    a->object.interpolationSteps = 1;
    b.Place({0, 0});
    float fraction = 2.0f;
    EXPECT_TRUE(a->object.SweepCirclesAgainstLineSegments(b.object, 0, 1.0f, 1.0f, fraction));
    // True says that a contact was found, not that it was recorded. Code that needs the record has
    // to look at the counts.
    EXPECT_TRUE(a->object.SweepLineSegmentsAgainstLineSegments(b.object, 0, 1.0f, 1.0f, fraction));
    EXPECT_EQ(Current(*a).currentLineSegmentsNumber, 1);
    EXPECT_EQ(Current(b).currentLineSegmentsNumber, 0); // no mirror of an unwritten slot
    EXPECT_EQ(Current(b).currentCirclesNumber, 1);
}

// --- Two-sided sweeps

TEST(CollisionTwoSidedSweep, AnObjectThatWasNotApproachingIsHitAtTheSubStepEnd) {
    // A runs into B while B moves away across A's path.
    ShapeBody a({}, {{{0, 0}, 1, 1}});
    ShapeBody b({}, {{{0, 0}, 1, 2}});
    a.Move({0, 0}, {20, 0});
    b.Move({10, 0}, {10, 20});
    a.object.interpolationSteps = b.object.interpolationSteps = 1;
    // In a two-sided sweep each body has its own fraction and its own hit flag.
    float fa = 2.0f, fb = 2.0f;
    bool ha = false, hb = false;
    a.object.SweepBothCirclesAgainstCircles(b.object, 0, 1.0f, 1.0f, fa, fb, ha, hb);
    EXPECT_TRUE(ha);
    EXPECT_TRUE(hb);
    // A is timed against B held where its sub-step began: 10 apart less the two radii leaves 8 of
    // 20 units.
    EXPECT_NEAR(fa, 0.4f, 1e-5f);
    // B's motion, straight up, did not bring it closer to A, so it has no time of its own and gets
    // the end of the sub-step.
    EXPECT_EQ(fb, 1.0f);
    ASSERT_EQ(Current(a).currentCirclesNumber, 1);
    ASSERT_EQ(Current(b).currentCirclesNumber, 1);
    ExpectMirror(Current(a).circles[0], Current(b).circles[0], true, true);
}

TEST(CollisionTwoSidedSweep, SegmentsClosingHeadOnMeetInTheLastSubStepsSecondPart) {
    // A falls from 4 to 0 (normal down), B rises from -4 to 0 (normal up),
    // four sub-steps each. A's own sweeps, against B held at each sub-step's
    // start, never reach it; in sub-step 4 B's sweep against A held at its
    // end (y = 0) does, at fraction 1. A's end points move relative to B
    // exactly along B's normal: grazing contacts, timed at fraction 1.
    ShapeBody a({{{5, 0}, {-5, 0}, 1}});
    ShapeBody b({{{-10, 0}, {10, 0}, 2}});
    // The gap of 8 closes by 2 in each sub-step. In the fourth, A goes from 1 to 0 while B is held
    // at -1, one unit short; B then goes from -1 to 0 and meets A, now held at 0, just as it
    // arrives.
    a.Move({0, 4}, {0, 0});
    b.Move({0, -4}, {0, 0});
    float fa = 2.0f, fb = 2.0f;
    bool ha = false, hb = false;
    int i = 1;
    for (; i <= 4; ++i) {
        // Fractions and flags start afresh for each sub-step, so what is checked after the loop
        // comes from the last one alone.
        fa = fb = 2.0f;
        ha = hb = false;
        a.object.SweepBothLineSegmentsAgainstLineSegments(b.object, 0, 0.25f, static_cast<float>(i),
                                                          fa, fb, 4, ha, hb);
        if (ha || hb)
            break;
    }
    // 4 also proves that a hit ended the loop; without one it would have run on to 5.
    EXPECT_EQ(i, 4);
    EXPECT_FALSE(ha); // A was approaching: it takes B's time, not a time of its own
    EXPECT_TRUE(hb);
    EXPECT_EQ(fb, 1.0f);
    // A's two end points give B a record apiece here, unlike the one-sided fall above, which put
    // both points into one record.
    ASSERT_EQ(Current(b).currentLineSegmentsNumber, 2);
    ExpectNear(Current(b).lineSegments[0].contactPoint[0], {-5, 0});
    ExpectNear(Current(b).lineSegments[1].contactPoint[0], {5, 0});
    ExpectNear(Current(b).lineSegments[1].normal[0], {0, -1});
    // A keeps a single record, and it mirrors B's second one.
    ASSERT_EQ(Current(a).currentLineSegmentsNumber, 1);
    ExpectMirror(Current(b).lineSegments[1], Current(a).lineSegments[0], false, false);
}

TEST(CollisionTwoSidedSweep, ACircleComingDownOnARisingSegmentRecordsOnBothWithTheSegmentsNormal) {
    // A's segment rises half a unit; B's circle falls onto it. A's own sweep
    // meets nothing (B held at its start is far); B's sweep against A held
    // at its end does, at 1.5 of 1.8. A, which never faced B, takes the
    // mirror at fraction 1.
    ShapeBody a({{{-10, 0}, {10, 0}, 1}});
    ShapeBody b({}, {{{0, 0}, 1, 2}});
    // The segment climbs only to 0.5, while the circle's lowest point starts at 2, so A's own
    // sweep finds nothing.
    a.Move({0, 0}, {0, 0.5f});
    b.Move({0, 3}, {0, 1.2f});
    a.object.interpolationSteps = b.object.interpolationSteps = 1;
    float fa = 2.0f, fb = 2.0f;
    bool ha = false, hb = false;
    a.object.SweepBothLineSegmentsAgainstCircles(b.object, 0, 1.0f, 1.0f, fa, fb, 1, ha, hb);
    EXPECT_TRUE(hb);
    // Against the segment held at 0.5 the circle touches once its centre is at 1.5. It falls from
    // 3 to 1.2, so that is after 1.5 of 1.8 units.
    EXPECT_NEAR(fb, 1.5f / 1.8f, 1e-5f);
    EXPECT_TRUE(ha);
    EXPECT_EQ(fa, 1.0f);
    ASSERT_EQ(Current(b).currentLineSegmentsNumber, 1);
    const LNS_C& theirs = Current(b).lineSegments[0];
    ExpectNear(theirs.contactPoint[0], {0, 0.5f});
    // The segment runs to the right, so its left normal points up, towards the falling circle.
    ExpectNear(theirs.normal[0], {0, 1});
    EXPECT_EQ(theirs.myCircleUserId[0], 2);
    EXPECT_EQ(theirs.userId, 1u);
    ASSERT_EQ(Current(a).currentCirclesNumber, 1);
    // B hit a segment with its own circle, hence false and then true, and A's mirror is listed
    // under circles.
    ExpectMirror(theirs, Current(a).circles[0], false, true);
}
