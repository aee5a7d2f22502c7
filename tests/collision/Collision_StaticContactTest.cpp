/*
 * Puts a small dynamic object against one static segment or circle and compares the contact record
 * with values worked out by hand. The still tests give the object a single pose and call the
 * Collide methods. The sweep tests give it a start and an end and call the Sweep methods, which
 * cut the motion into sub-steps and stop at the first contact. Both kinds write into the object's
 * collision results, where the tests read the number of records and then the points, normals, pose
 * and depth of the first one.
 */
#include "collision/Collision_ObjectId.h"

#include "ShapeContactSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;
using Math::Vector2D;

// Named, not anonymous: the case tables below (of external linkage) hold it.
namespace CollisionTest {
struct ExpectedPoint {
    Point2D point;
    Vector2D normal;
};
} // namespace CollisionTest

namespace {

// Compares by index, so the order of the points in the record matters too. A wrong count ends only
// this helper, since a gtest ASSERT returns from the function it stands in; the calling test goes
// on.
void ExpectPoints(const ShapeContactRecord& record, const std::vector<ExpectedPoint>& expected) {
    ASSERT_EQ(record.numberOfIntersectedPoints, static_cast<std::int32_t>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectNear(record.contactPoint[k], expected[k].point);
        ExpectNear(record.normal[k], expected[k].normal);
    }
}

} // namespace

// --- Still tests against a static line segment from (-10, 0) to (10, 0),
// whose left normal is (0, 1); the object stands at the origin.

struct StillSegmentCase {
    const char* name;
    // The empty defaults let a case name only the members it needs in its designated initialisers.
    std::vector<FrameSegment> segments = {};
    std::vector<FrameCircle> circles = {};
    std::vector<ExpectedPoint> points = {}; // none: no record
};

class StillAgainstStaticSegment : public ::testing::TestWithParam<StillSegmentCase> {};

TEST_P(StillAgainstStaticSegment, RecordsThePointsWithTheStaticLeftNormal) {
    const StillSegmentCase& c = GetParam();
    ShapeBody body(c.segments, c.circles);
    body.Place({0, 0});
    StaticSegmentShape floor({-10, 0}, {10, 0}, 77);

    body.object.CollideWithStaticLineSegment(floor, 0);

    if (c.points.empty()) {
        EXPECT_EQ(body.Results().currentLineSegmentsNumber, 0);
        // With no record written there is nothing to read, so the case ends here.
        return;
    }
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const LNS_C& record = body.Results().lineSegments[0];
    ExpectPoints(record, c.points);
    // A still contact has no motion to measure a depth along: its penetration is 0 and its contact
    // position is simply where the object stands.
    EXPECT_EQ(record.penetrationDistance, 0.0f);
    EXPECT_EQ(record.userId, 77u);
    EXPECT_EQ(record.contactPosition, Point2D(0, 0));
}

// A segment lying on the floor gives the two ends of the shared stretch: (-5, 0)-(15, 0) and (-10,
// 0)-(10, 0) share x from -5 to 10. In the five crossings a record holds four points, so x = 8
// replaces x = 4 and the first three stay. A circle of radius 2 cuts the line at x = -2 and 2 when
// centred on it, touches it once when 2 above, which still counts, and misses it when 3 above. The
// names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, StillAgainstStaticSegment,
    ::testing::Values(
        StillSegmentCase{.name = "SegmentCrossingOnce",
                         .segments = {{{0, -5}, {0, 5}, 1}},
                         .points = {{{0, 0}, {0, 1}}}},
        // The normal is the static segment's, whatever side the object is on.
        StillSegmentCase{.name = "SegmentCrossingFromBelow",
                         .segments = {{{0, -5}, {0, 0}, 1}},
                         .points = {{{0, 0}, {0, 1}}}},
        StillSegmentCase{.name = "SegmentLyingOnIt",
                         .segments = {{{-5, 0}, {15, 0}, 1}},
                         .points = {{{-5, 0}, {0, 1}}, {{10, 0}, {0, 1}}}},
        StillSegmentCase{.name = "SegmentApart", .segments = {{{0, 2}, {0, 5}, 1}}, .points = {}},
        // Five crossings: the fifth overwrites entry 3.
        StillSegmentCase{
            .name = "FiveCrossings",
            .segments = {{{-8, -1}, {-8, 1}, 1},
                         {{-4, -1}, {-4, 1}, 2},
                         {{0, -1}, {0, 1}, 3},
                         {{4, -1}, {4, 1}, 4},
                         {{8, -1}, {8, 1}, 5}},
            .points = {{{-8, 0}, {0, 1}}, {{-4, 0}, {0, 1}}, {{0, 0}, {0, 1}}, {{8, 0}, {0, 1}}}},
        StillSegmentCase{.name = "CircleCrossingTwice",
                         .circles = {{{0, 0}, 2, 9}},
                         .points = {{{-2, 0}, {0, 1}}, {{2, 0}, {0, 1}}}},
        StillSegmentCase{
            .name = "CircleTouching", .circles = {{{0, 2}, 2, 9}}, .points = {{{0, 0}, {0, 1}}}},
        StillSegmentCase{.name = "CircleApart", .circles = {{{0, 3}, 2, 9}}, .points = {}}),
    [](const auto& info) { return info.param.name; });

TEST(CollisionStaticContact, APointMadeByASegmentKeepsTheMarkerInTheCircleSlot) {
    ShapeBody body({{{0, -5}, {0, 5}, 3}}, {{{5, 0}, 1, 8}});
    body.Place({0, 0});
    StaticSegmentShape floor({-10, 0}, {10, 0});
    body.object.CollideWithStaticLineSegment(floor, 0);
    const LNS_C& record = body.Results().lineSegments[0];
    // The segment gives one point at x = 0 and the circle two, at x = 4 and 6. The segment's point
    // comes first, so entry 0 is the segment's and entry 1 the circle's. The id slot of the kind
    // that did not make the point holds the marker.
    ASSERT_EQ(record.numberOfIntersectedPoints, 3);
    EXPECT_EQ(record.myLineSegmentUserId[0], 3);
    EXPECT_EQ(record.myCircleUserId[0], NoShapeMarker);
    EXPECT_EQ(record.myCircleUserId[1], 8);
    EXPECT_EQ(record.myLineSegmentUserId[1], NoShapeMarker);
}

TEST(CollisionStaticContact, TheRecordIdNamesTheShapeNumberNotTheSlot) {
    // There is no fixture here to reset the class-wide counter, so the test does it itself. The
    // first two segments use up numbers 1 and 2 and are never tested against; the third gets
    // number 3, which differs from the 4 passed to the call below.
    StaticCollisionLineSegment::ResetShapeNumbers();
    StaticSegmentShape first({0, 100}, {1, 100});
    StaticSegmentShape second({0, 100}, {1, 100});
    StaticSegmentShape third({-10, 0}, {10, 0}, 5, 7);
    ShapeBody body({{{0, -5}, {0, 5}}});
    body.Place({0, 0});
    body.object.CollideWithStaticLineSegment(third, 4);
    // The id packs three values: the shape's part in the low 16 bits, the 7 given to the third
    // segment in the next 8, and the 4 passed to the call in the top 8. The unsigned copy makes
    // the right shifts bring in zeros whatever the sign of the id.
    const std::uint32_t id = static_cast<std::uint32_t>(body.Results().lineSegments[0].id);
    EXPECT_EQ(id & 0xFFFFu, 3538u);
    EXPECT_EQ((id >> 16) & 0xFFu, 7u);
    EXPECT_EQ(id >> 24, 4u);
}

struct StillCircleCase {
    const char* name;
    FrameCircle circle;
    std::vector<ExpectedPoint> points;
};

class StillAgainstStaticCircle : public ::testing::TestWithParam<StillCircleCase> {};

// The static circle has its centre at the origin and radius 5; the normal
// points from its centre towards the dynamic circle's.
TEST_P(StillAgainstStaticCircle, RecordsThePointsWithTheNormalFromTheStaticCentre) {
    const StillCircleCase& c = GetParam();
    ShapeBody body({}, {c.circle});
    body.Place({0, 0});
    StaticCircleShape target({0, 0}, 5);
    body.object.CollideWithStaticCircle(target, 0);
    if (c.points.empty()) {
        EXPECT_EQ(body.Results().currentCirclesNumber, 0);
        return;
    }
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    ExpectPoints(body.Results().circles[0], c.points);
}

// Two circles of radius 5 with centres 8 apart meet at x = 4 and y = -3 or 3, since 4, 3 and 5
// make a right triangle. Touching counts as one point both outside (5 + 5 = 10) and inside (5 - 1
// = 4). At distance 1 the small circle lies within the large one and the outlines do not meet.
// Identical circles have no direction between their centres and give no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, StillAgainstStaticCircle,
    ::testing::Values(
        StillCircleCase{"Overlapping", {{8, 0}, 5}, {{{4, -3}, {1, 0}}, {{4, 3}, {1, 0}}}},
        StillCircleCase{"TouchingOutside", {{10, 0}, 5}, {{{5, 0}, {1, 0}}}},
        StillCircleCase{"TouchingInside", {{4, 0}, 1}, {{{5, 0}, {1, 0}}}},
        StillCircleCase{"WhollyInside", {{1, 0}, 1}, {}},
        StillCircleCase{"Identical", {{0, 0}, 5}, {}}, StillCircleCase{"Apart", {{11, 0}, 5}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(CollisionStaticContact, ASegmentOnAStaticCircleTakesTheUnrotatedNegatedLeftNormal) {
    // Turned by 90 degrees the segment runs upward; its normal stays as in
    // the object's own coordinates: (d.y, -d.x) with d = (1, 0).
    ShapeBody body({{{-10, 0}, {10, 0}, 2}});
    body.Place({0, 0}, 90);
    StaticCircleShape target({0, 0}, 3);
    body.object.CollideWithStaticCircle(target, 0);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    // The turned segment runs along the y axis and cuts the circle of radius 3 at y = -3 and 3.
    // The normal is (0, -1) for both points; had it turned with the segment it would be (1, 0).
    ExpectPoints(body.Results().circles[0], {{{0, -3}, {0, -1}}, {{0, 3}, {0, -1}}});
    EXPECT_EQ(body.Results().circles[0].contactOrientation, 90.0f);
}

// --- Sweeps

TEST(CollisionStaticSweep, ASegmentEnteringACircleMiddleFirstReportsTheEntryOnTheCircle) {
    // Left normal up, moving up 10 units in 10 sub-steps; the circle's lowest
    // point (0, 7.5) is reached halfway through sub-step 8.
    ShapeBody body({{{-10, 0}, {10, 0}, 1}});
    body.Move({0, 0}, {0, 10});
    StaticCircleShape target({0, 10.5f}, 3, 12);
    body.object.SweepAgainstStaticCircle(target, 0);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const CIR_C& record = body.Results().circles[0];
    ExpectPoints(record, {{{0, 7.5f}, {0, -1}}});
    ExpectNear(record.contactPosition, {0, 7.5f});
    EXPECT_NEAR(record.penetrationDistance, 2.5f, 1e-4f); // the middle ends at y = 10
    EXPECT_EQ(record.userId, 12u);
    EXPECT_EQ(record.myLineSegmentUserId[0], 1);
    // The object is left at the end of sub-step 8, y = 8, while the record's contact position is
    // the exact pose at y = 7.5. The two must not be mixed up.
    ExpectNear(body.object.interpolatedPosition, {0, 8});
}

TEST(CollisionStaticSweep, ASegmentMovingWithItsBackTowardsACircleReportsNothing) {
    // The end points are swapped compared with the test above, so the left normal points down
    // while the segment moves up, and the circle it runs into is ignored.
    ShapeBody body({{{10, 0}, {-10, 0}}});
    body.Move({0, 0}, {0, 10});
    StaticCircleShape target({0, 10.5f}, 3);
    body.object.SweepAgainstStaticCircle(target, 0);
    EXPECT_EQ(body.Results().currentCirclesNumber, 0);
}

TEST(CollisionStaticSweep, ALineExactlyTangentOnTheSegmentGrazesAtTheSubStepEnd) {
    ShapeBody body({{{-10, 0}, {10, 0}}});
    body.Move({0, 0}, {0, 10});
    // The circle's lowest point is 13 - 3 = 10, just where the motion ends. The segment touches
    // without entering, and this still gives a record.
    StaticCircleShape target({0, 13}, 3);
    body.object.SweepAgainstStaticCircle(target, 0);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const CIR_C& record = body.Results().circles[0];
    ExpectPoints(record, {{{0, 10}, {0, -1}}});
    ExpectNear(record.contactPosition, {0, 10}); // T = m x i with i = n
}

// One motion and thickness for the same starting overlap, with whether a record is expected.
struct OverlapCase {
    const char* name;
    Point2D to; // from the origin
    float thickness;
    bool recorded;
};

class CircleOverlappingAStaticCircle : public ::testing::TestWithParam<OverlapCase> {};

// A circle of radius 2 at the origin overlaps the static circle at (3, 0)
// of radius 2 by 1 unit.
TEST_P(CircleOverlappingAStaticCircle, CountsOnlyBelowTheThicknessAndWhenApproaching) {
    const OverlapCase& c = GetParam();
    ShapeBody body({}, {{{0, 0}, 2, 4}}, c.thickness);
    body.Move({0, 0}, c.to);
    StaticCircleShape target({3, 0}, 2);
    body.object.SweepAgainstStaticCircle(target, 0);
    // The overlap is 2 + 2 - 3 = 1. It is kept with thickness 2 but not with 1, so the comparison
    // is strict, and thickness 0 turns overlaps off. Moving away gives nothing even with thickness
    // 5.
    ASSERT_EQ(body.Results().currentCirclesNumber, c.recorded ? 1 : 0);
    if (!c.recorded)
        return;
    const CIR_C& record = body.Results().circles[0];
    // The point is the static circle's nearest one, x = 3 - 2 = 1, and the normal points from the
    // static centre back to the moving circle.
    ExpectPoints(record, {{{1, 0}, {-1, 0}}});
    ExpectNear(record.contactPosition, {0, 0}); // fraction 0 of sub-step 1
    EXPECT_NEAR(record.penetrationDistance, 1.0f, 1e-5f);
    EXPECT_EQ(record.myCircleUserId[0], 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, CircleOverlappingAStaticCircle,
                         ::testing::Values(OverlapCase{"Approaching", {5, 0}, 2, true},
                                           OverlapCase{"AtTheThickness", {5, 0}, 1, false},
                                           OverlapCase{"WithoutThickness", {5, 0}, 0, false},
                                           OverlapCase{"MovingAway", {-5, 0}, 5, false}),
                         [](const auto& info) { return info.param.name; });

TEST(CollisionStaticSweep, ACircleFallingOntoASegmentInOneSubStepHasItsPoseAtTheFraction) {
    ShapeBody body({}, {{{0, 0}, 1, 2}});
    body.Move({0, 1.4f}, {0, 0.8f}); // 0.6 units: one sub-step
    // The single sub-step matters: its end is at y = 0.8, so a pose taken from there instead of
    // from the fraction would be caught below.
    ASSERT_EQ(body.object.interpolationSteps, 1);
    StaticSegmentShape floor({-10, 0}, {10, 0});
    body.object.SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const LNS_C& record = body.Results().lineSegments[0];
    ExpectPoints(record, {{{0, 0}, {0, 1}}});
    // The lowest point goes from 0.4 to -0.2 and reaches the floor after 0.4 of 0.6, or two
    // thirds, which puts the centre at 1.4 - 0.4 = 1. The depth is the 0.2 it would still sink by
    // the end of the motion.
    ExpectNear(record.contactPosition, {0, 1.0f});
    EXPECT_NEAR(record.penetrationDistance, 0.2f, 1e-5f);
}

TEST(CollisionStaticSweep, ASegmentFallingFlatGivesOneTwoPointRecord) {
    ShapeBody body({{{5, 0}, {-5, 0}, 6}}); // left normal down
    body.Move({0, 3.5f}, {0, -1.5f});
    StaticSegmentShape floor({-10, 0}, {10, 0});
    body.object.SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const LNS_C& record = body.Results().lineSegments[0];
    // Both ends arrive together and share one record, in the order of the segment's end points A
    // and B.
    ExpectPoints(record, {{{5, 0}, {0, 1}}, {{-5, 0}, {0, 1}}});
    ExpectNear(record.contactPosition, {0, 0});
    // Five units make five sub-steps, and the fourth runs from y = 0.5 to -0.5, so contact comes
    // halfway through it at y = 0. The depth is taken from there to the end of the whole motion at
    // -1.5, not to the end of the sub-step.
    EXPECT_NEAR(record.penetrationDistance, 1.5f, 1e-5f);
    // The sweep stopped in sub-step 4 of 5.
    ExpectNear(body.object.interpolatedPosition, {0, -0.5f});
    ExpectNear(body.object.interpolatedLineSegments[0].pointA, {5, -0.5f});
}

TEST(CollisionStaticSweep, ASegmentComingAtTheBackOfAStaticSegmentIsNotReported) {
    ShapeBody body({{{5, 0}, {-5, 0}}});
    body.Move({0, 3.5f}, {0, -1.5f});
    // The object comes from above and this segment faces down, so it is met from behind. Only its
    // direction differs from the floor of the test above.
    StaticSegmentShape ceiling({10, 0}, {-10, 0}); // left normal down
    body.object.SweepAgainstStaticLineSegment(ceiling, 0);
    EXPECT_EQ(body.Results().currentLineSegmentsNumber, 0);
}

TEST(CollisionStaticSweep, OnlyTheEarlierOfTwoSegmentsStaysInTheRecord) {
    // The second segment hangs 0.25 lower and lands when the object is at y = 0.25, the first at y
    // = 0. Both fall within sub-step 4, from 0.5 to -0.5, at fractions 0.25 and 0.5. Tested first,
    // segment 1 must therefore give way to the earlier contact of segment 2.
    ShapeBody body({{{5, 0}, {-5, 0}, 1}, {{5, -0.25f}, {-5, -0.25f}, 2}});
    body.Move({0, 3.5f}, {0, -1.5f});
    StaticSegmentShape floor({-10, 0}, {10, 0});
    body.object.SweepAgainstStaticLineSegment(floor, 0);
    const LNS_C& record = body.Results().lineSegments[0];
    ASSERT_EQ(record.numberOfIntersectedPoints, 2);
    EXPECT_EQ(record.myLineSegmentUserId[0], 2);
    EXPECT_EQ(record.myLineSegmentUserId[1], 2);
    ExpectNear(record.contactPosition, {0, 0.25f});
}

TEST(CollisionStaticSweep, TwoSegmentsAtTheSameFractionBothStay) {
    ShapeBody body({{{5, 0}, {1, 0}, 1}, {{-1, 0}, {-5, 0}, 2}});
    body.Move({0, 3.5f}, {0, -1.5f});
    StaticSegmentShape floor({-10, 0}, {10, 0});
    body.object.SweepAgainstStaticLineSegment(floor, 0);
    const LNS_C& record = body.Results().lineSegments[0];
    // Both segments lie at the same height and land at the same fraction, so neither displaces the
    // other. Their two points each fill the record's four entries, segment 1's first.
    ASSERT_EQ(record.numberOfIntersectedPoints, 4);
    EXPECT_EQ(record.myLineSegmentUserId[0], 1);
    EXPECT_EQ(record.myLineSegmentUserId[3], 2);
}

TEST(CollisionStaticSweep, ABoxFallingOntoAFloorRestsOnItWithTheFloorNormal) {
    // The box is given the raw pointer, so the actor is declared before it: locals are destroyed
    // in reverse order, and the actor outlives the box.
    auto actor = ActorPointer(MakeBoxActor(5, 5));
    DynamicObject box;
    box.AddCollisionData(actor.get(), 0, 0);
    box.SetCollisionType(1);
    box.SetCollisionThickness(4);
    box.SetOldPosition({0, 8.5f});
    box.SetPosition({0, 2.5f});
    // This comes after the type, thickness and both positions are set, and before the sweep that
    // works on the prepared motion.
    box.PrepareForCollision();
    StaticSegmentShape floor({-100, 0}, {100, 0});
    box.SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(box.collisionResults.currentLineSegmentsNumber, 1);
    const LNS_C& record = box.collisionResults.lineSegments[0];
    // Two bottom corners are the least a flat landing must give. Further points are allowed, but
    // each has to lie on the floor and carry the floor's normal, not one from the box's sides.
    ASSERT_GE(record.numberOfIntersectedPoints, 2);
    for (int k = 0; k < record.numberOfIntersectedPoints; ++k) {
        ExpectNear(record.normal[k], {0, 1});
        EXPECT_NEAR(record.contactPoint[k].y, 0.0f, 1e-4f);
    }
    // The box's bottom is 5 below its position, so it reaches the floor at y = 5 on the way from
    // 8.5 to 2.5.
    ExpectNear(record.contactPosition, {0, 5});
}

TEST(CollisionStaticSweep, ACircleSlidingAlongTheSegmentsLineMeetsItAtTheNearerEnd) {
    // The circle's lowest point slides along the floor's line (collinear): a
    // contact at the fraction where it reaches the nearer end, penetration 0.
    ShapeBody body({}, {{{0, 0}, 1}});
    body.Move({-13, 1}, {-7, 1});
    StaticSegmentShape floor({-10, 0}, {10, 0});
    body.object.SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const LNS_C& record = body.Results().lineSegments[0];
    // Six sub-steps of one unit; the lead point (-11, 0) at the start of
    // sub-step 3 is one unit from the end (-10, 0): fraction 1 of it.
    ExpectPoints(record, {{{-11, 0}, {0, 1}}});
    // The circle moves parallel to the floor at the height of its radius, so it never sinks below
    // the line.
    EXPECT_EQ(record.penetrationDistance, 0.0f);
    ExpectNear(record.normal[0], {0, 1});
    ExpectNear(record.contactPosition, {-10, 1}, 1e-3f);
}

TEST(CollisionStaticSweep, ADegenerateStaticSegmentNeverFacesAnything) {
    // Thickness 8 lets overlaps count as well, so the empty result does not come from a limit of
    // 0.
    ShapeBody body({{{5, 0}, {-5, 0}}}, {{{0, 0}, 1}}, 8);
    body.Move({0, 3}, {0, -3});
    // Both end points coincide, which leaves no direction and so no normal that the object could
    // approach.
    StaticSegmentShape point({0, 0}, {0, 0});
    body.object.SweepAgainstStaticLineSegment(point, 0);
    EXPECT_EQ(body.Results().currentLineSegmentsNumber, 0);
    StaticCircleShape dot({0, 0}, 0);
    body.object.SweepAgainstStaticCircle(dot, 0);
    // A circle of radius 0 may or may not give a contact. Only the numbers are checked: a record
    // must hold no infinity or NaN, even where a distance of 0 would have to be normalised.
    for (int k = 0; k < body.Results().currentCirclesNumber; ++k)
        EXPECT_TRUE(RecordIsFinite(body.Results().circles[k]));
}

TEST(CollisionStaticSweep, ACircleRunningIntoAStaticCircleMeetsItWhenTheCentresAreTheRadiiApart) {
    ShapeBody body({}, {{{0, 0}, 1, 3}});
    body.Move({0, 0}, {20, 0});
    StaticCircleShape target({10, 0}, 1);
    body.object.SweepAgainstStaticCircle(target, 0);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const CIR_C& record = body.Results().circles[0];
    ExpectPoints(record, {{{9, 0}, {-1, 0}}});
    // The radii add up to 2, so the circles touch with the moving centre at 10 - 2 = 8 and the
    // contact point at 10 - 1 = 9.
    ExpectNear(record.contactPosition, {8, 0}, 1e-3f);
    EXPECT_NEAR(record.penetrationDistance, 12.0f, 1e-3f); // its far side at the end of the frame
}

TEST(CollisionStaticSweep, ASegmentWhoseEndPointEntersAStaticCircleReportsWhereItEntered) {
    // The centre's foot lies beyond the segment's end B = (0, y): B enters
    // the circle of radius 4 about (3, 5) at y = 5 - sqrt(7).
    ShapeBody body({{{-10, 0}, {0, 0}, 1}});
    body.Move({0, 0}, {0, 5});
    StaticCircleShape target({3, 5}, 4);
    body.object.SweepAgainstStaticCircle(target, 0);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const CIR_C& record = body.Results().circles[0];
    const float entry = 5.0f - std::sqrt(7.0f);
    // The end B moves along x = 0, 3 to the left of the centre, and 4 * 4 - 3 * 3 = 7 gives the
    // height difference sqrt(7), so the entry is at about y = 2.354. The normal runs from the
    // circle's centre to that point rather than square to the segment.
    ExpectPoints(record, {{{0, entry}, Math::Normalized(Vector2D(-3, entry - 5))}});
    ExpectNear(record.contactPosition, {0, entry}, 1e-3f);
}

TEST(CollisionStaticContact, AStaticSegmentTooShortToHaveASideGivesNoContact) {
    // Shorter than the library's tolerance: no direction, so no normal.
    ShapeBody body({{{0, -5}, {0, 5}}}, {{{0, 0}, 2}});
    body.Place({0, 0});
    // The speck is 0.0002 long. The object's segment passes straight through it, so a record would
    // appear if the length were not checked.
    StaticSegmentShape speck({-0.0001f, 0}, {0.0001f, 0});
    body.object.CollideWithStaticLineSegment(speck, 0);
    EXPECT_EQ(body.Results().currentLineSegmentsNumber, 0);
}
