/*
 * Exercises one dynamic collision object through its cycle: bind it to an actor, choose a frame
 * and flips, set the old and new pose, then prepare it, which computes the sub-steps, the world
 * copies of the shapes and the swept rectangle. Preparation also empties the results and the
 * partner list, so tests that need them filled add them after moving. The cap on sub-steps is
 * static and so shared between objects, and loading a record writes it too. Further tests cover
 * cloning, objects without a frame, and the saved record, whose bytes are read and patched at
 * fixed offsets.
 */
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_DynamicObject.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

// Fixtures have external linkage, so that test classes derived from them
// stay clean when the folder is built as one unit.
namespace CollisionTest {

// A dynamic object bound to a 10 x 20 box as the level content sets one up,
// with the process-wide cap on sub-steps restored afterwards.
struct BoxObject : ::testing::Test {
    // The box reaches 5 to each side and 10 up and down from its origin, with hot spots at its two
    // lower corners.
    BoxObject() : actor(MakeBoxActor(5, 10, {{-5, -10}, {5, -10}})) {
        object.AddCollisionData(actor.get(), 0, 0);
        object.SetCollisionType(1);
        object.SetCollisionThickness(4);
        object.SetCanCollid(0, true);
    }
    // The cap is static and outlives the object, so a test that changes it, directly or by loading
    // a record, would otherwise alter the sub-step counts of later tests.
    ~BoxObject() override { DynamicObject::maximumInterpolationValue = DynamicObject::DefaultMaximumInterpolationValue; }

    // Moves from `from` to `to` (and turns by `turn`) and prepares.
    void Move(Point2D from, Point2D to, float turn = 0) {
        MoveAndPrepare(object, from, to, 0, turn);
    }

    // Declared before the object, which is bound to it through a raw pointer: members are
    // destroyed in reverse order, so the actor outlives the object.
    ActorPointer actor;
    DynamicObject object;
};

} // namespace CollisionTest

TEST(CollisionDynamicObject, ZLevel255IsStoredAs254) {
    DynamicObject object;
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{255, 254}, {254, 254}, {0, 0}};
    for (const auto& [given, stored] : cases) {
        object.SetZCollision(given);
        EXPECT_EQ(object.GetZCollision(), stored);
    }
}

// Levels 0 to 254 have an entry. Setting 255 hands the level back and changes nothing, and asking
// for it answers false.
TEST(CollisionDynamicObject, TheCanCollideTableHasNoEntryForLevel255) {
    DynamicObject object;
    EXPECT_EQ(object.SetCanCollid(255, true), 255);
    EXPECT_FALSE(object.GetCanCollid(255));
    object.SetCanCollid(254, true);
    EXPECT_TRUE(object.GetCanCollid(254));
    EXPECT_FALSE(object.GetCanCollid(253));
}

TEST(CollisionDynamicObject, PositionsExcludeTheOffset) {
    DynamicObject object;
    object.SetOffset({3, 4});
    object.SetPosition({10, 10});
    // The stored position is the given one minus the offset: (10, 10) - (3, 4) = (7, 6).
    EXPECT_EQ(object.position, Point2D(7, 6));
    // A new offset keeps the outward position (10, 10) and recomputes the stored one, (10, 10) -
    // (1, 1) = (9, 9). The old position is left alone by both setters.
    object.SetOffset({1, 1});
    EXPECT_EQ(object.position, Point2D(9, 9));
    EXPECT_EQ(object.oldPosition, Point2D(0, 0));
}

TEST_F(BoxObject, AStillObjectHasOneSubStepAndNoMotion) {
    Move({50, 50}, {50, 50});
    EXPECT_FALSE(object.hasMoved);
    EXPECT_EQ(object.interpolationSteps, 1);
    EXPECT_EQ(object.stepDisplacement, Math::Vector2D(0, 0));
    EXPECT_EQ(object.stepRotation, 0.0f);
}

// The travelled length or the turn in degrees, whichever is larger, is rounded by adding 0.5 and
// truncating, then held between 1 and the cap: 3.4 gives 3.9 and so 3, 3.6 gives 4.1 and so 4, and
// 0.2 gives 0.7 and so 0, raised to 1.
TEST_F(BoxObject, SubStepsFollowTheLargerOfTravelAndTurn) {
    struct Case {
        Point2D to;
        float turn;
        std::int32_t cap;
        std::int32_t steps;
    };
    // Neither NaN nor 1e30 has a valid integer value, so the limits have to act before the
    // conversion; NaN ends at one step and 1e30 at the cap.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {.to = {3.4f, 0}, .turn = 0, .cap = 20, .steps = 3},
        {.to = {0, 3.6f}, .turn = 0, .cap = 20, .steps = 4},
        {.to = {0, 0}, .turn = 90, .cap = 20, .steps = 20},   // 90.5 truncates to 90, then the cap
        {.to = {15, 20}, .turn = 0, .cap = 20, .steps = 20},  // length 25
        {.to = {15, 20}, .turn = 0, .cap = 5, .steps = 5},
        {.to = {0.2f, 0}, .turn = 0, .cap = 20, .steps = 1},
        {.to = {1e30f, 0}, .turn = 0, .cap = 20, .steps = 20},
        {.to = {nan, 0}, .turn = 0, .cap = 20, .steps = 1},
    };
    for (const Case& c : cases) {
        // Assigning the static directly gives each case the same start, whatever cap the case
        // before it left.
        DynamicObject::maximumInterpolationValue = 20;
        DynamicObject::SetMaximumInterpolationValue(c.cap);
        Move({0, 0}, c.to, c.turn);
        EXPECT_EQ(object.interpolationSteps, c.steps) << "to " << c.to.x << ", " << c.to.y << " turn " << c.turn;
        // A turn on the spot counts as motion, and so does a move too short for a second sub-step.
        EXPECT_TRUE(object.hasMoved);
    }
}

TEST(CollisionDynamicObject, TheSetterIgnoresCapsBelowTwo) {
    // A refused cap leaves the former one standing; it is not raised to 2. The expected 20 relies
    // on earlier tests having restored the default.
    DynamicObject::SetMaximumInterpolationValue(1);
    EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), 20);
    DynamicObject::SetMaximumInterpolationValue(2);
    EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), 2);
    // This test has no fixture to restore the shared cap, so it does so itself.
    DynamicObject::SetMaximumInterpolationValue(20);
}

// Parameter 0 is the old pose and 1 the new one. In between, the position moves on a straight line
// while the point turns about the object's origin by the same share of the angle.
TEST_F(BoxObject, InterpolationRunsFromTheOldPoseToTheNewOne) {
    Move({10, 20}, {30, 40}, 90);
    ExpectNear(object.InterpolatePoint(0, {0, 0}), {10, 20});
    ExpectNear(object.InterpolatePoint(1, {0, 0}), {30, 40});
    // Half way the point (10, 0) has turned by 45 degrees.
    const float h = 10 * std::sqrt(0.5f);
    ExpectNear(object.InterpolatePoint(0.5f, {10, 0}), {20 + h, 30 + h});
    // The motion form leaves out the old position: half the displacement, (10, 10), plus the
    // turned point (h, h).
    ExpectNear(object.InterpolateMotion(0.5f, {10, 0}), {10 + h, 10 + h});
    // The reverse form negates both parameters; it does not undo the motion.
    ExpectNear(object.InterpolateReverseMotion(0.5f, {10, 0}), {-10 + h, -10 - h});
}

TEST_F(BoxObject, PreparationPlacesShapesAboutTheOffset) {
    object.SetOffset({5, 0});
    MoveAndPrepare(object, {105, 0}, {105, 0}, 0, 90); // the old position stored as (100, 0)
    // The bottom segment runs from (5, -10) to (-5, -10) locally; turned 90
    // degrees about (5, 0) and placed at (100, 0) + offset.
    const Math::LineSegment2D& bottom = object.currentLineSegments[0];
    // Worked for (5, -10): relative to the offset it is (0, -10), a turn of 90 degrees makes that
    // (10, 0), and adding the offset (5, 0) and the position (100, 0) gives (115, 0).
    ExpectNear(bottom.pointA, {115, 0});
    ExpectNear(bottom.pointB, {115, -10});
    // Rectangles ignore the offset: the box turned about its own origin.
    EXPECT_NEAR(object.currentBoundingRectangle.left, 90, 1e-4f);
    // Turned by 90 degrees the box is 20 wide and 10 high, so about (100, 0) it spans 90 to 110
    // across and -5 to 5 upwards.
    EXPECT_NEAR(object.currentBoundingRectangle.top, 5, 1e-4f);
    // InterpolatePoint ignores the offset too.
    ExpectNear(object.InterpolatePoint(1, {0, 0}), {100, 0});
}

TEST_F(BoxObject, PreparationSweepsTheRectangleAndResetsResultsAndPartners) {
    // Leftovers from an earlier pass, put in before the move so that the preparation has something
    // to clear.
    object.collisionResults.CommitCircleResult();
    object.AddCollidedObject(4);
    Move({0, 0}, {20, 0});
    EXPECT_EQ(object.collisionResults.currentCirclesNumber, 0);
    EXPECT_EQ(object.collidedObjectsNumber, 0);
    EXPECT_EQ(object.oldBoundingRectangle, (ZelRect{10, -5, 5, -10}));
    EXPECT_EQ(object.currentBoundingRectangle, (ZelRect{10, 15, 25, -10}));
    // The swept rectangle is the union of the old and new ones: left from the old, -5, and right
    // from the new, 25. Testing the new one alone would miss whatever lies between them.
    EXPECT_EQ(object.sweptBoundingRectangle, (ZelRect{10, -5, 25, -10}));
    EXPECT_EQ(object.GetFrameLineSegmentCount(), 4u);
    ExpectNear(object.oldHotSpots[1], {5, -10});
    ExpectNear(object.currentHotSpots[1], {25, -10});
    // Committing makes the new position the start of the next move; until then the old one stays
    // at (0, 0).
    object.CommitPose();
    EXPECT_EQ(object.oldPosition, Point2D(20, 0));
}

TEST_F(BoxObject, TheFlipsChooseTheShapeAndRectangleVariants) {
    struct Case {
        bool horizontal, vertical;
        ZelRect rect;
    };
    // A frame whose rectangle is not symmetric shows the variants apart.
    object.GetCollisionActor()->GetFrame(0, 0)->SetBoundingRectangle({20, -10, 30, -5}, true);
    const Case cases[] = {
        {.horizontal = false, .vertical = false, .rect = {20, -10, 30, -5}},
        {.horizontal = true, .vertical = false, .rect = {20, -30, 10, -5}},
        {.horizontal = false, .vertical = true, .rect = {5, -10, 30, -20}},
        {.horizontal = true, .vertical = true, .rect = {5, -30, 10, -20}},
    };
    for (const Case& c : cases) {
        object.SetCurrentCollisionFrame(0, 0, c.horizontal, c.vertical);
        object.PrepareForCollision();
        EXPECT_EQ(object.boundingRectangle, c.rect) << c.horizontal << c.vertical;
        const DynamicCollisionLineSegment& shape = *object.GetCurrentCollisionFrame()->lineSegments[0];
        const Math::LineSegment2D* expected = c.horizontal ? (c.vertical ? &shape.lineSegmentHVFlip : &shape.lineSegmentHFlip)
                                                           : (c.vertical ? &shape.lineSegmentVFlip : &shape.lineSegmentNoFlip);
        // The addresses are compared, not the coordinates: the object points at the variant stored
        // in the frame, so the actor has to stay alive while the object is in use.
        EXPECT_EQ(object.frameLineSegments[0], expected);
    }
}

TEST(CollisionDynamicObject, WorldCopiesAreSizedForTheLargestFrame) {
    ActorPointer actor(new CollisionActor());
    auto* animation = new CollisionAnimation();
    // Point A of each segment carries the segment count of its frame and point B its own index, so
    // a world copy shows where it came from.
    for (int count : {2, 5, 3, 5}) {
        auto* frame = new CollisionFrame();
        frame->SetBoundingRectangle({1, -1, 1, -1}, true);
        for (int i = 0; i < count; ++i)
            frame->AddLineSegment({static_cast<float>(count), 0}, {static_cast<float>(i), 1}, i, true);
        animation->AddCollisionFrame(frame);
    }
    actor->AddCollisionAnimation(animation);
    DynamicObject object;
    object.AddCollisionData(actor.get(), 0, 0);
    ASSERT_EQ(object.currentLineSegments.size(), 5u);
    // The first frame with five segments (the second) gave the placeholders.
    EXPECT_EQ(object.currentLineSegments[0].pointA, Point2D(5, 0));
    EXPECT_TRUE(object.currentCircles.empty());

    object.SetPosition({100, 0});
    object.SetOldPosition({100, 0});
    object.PrepareForCollision(); // the two-segment frame
    // Preparation fills as many entries as the current frame has segments, here two: (2, 0) and
    // (1, 1), each moved by (100, 0). Entries beyond that count hold no world position, so a
    // reader has to stop at the frame's count.
    EXPECT_EQ(object.currentLineSegments[0].pointA, Point2D(102, 0));
    EXPECT_EQ(object.currentLineSegments[1].pointB, Point2D(101, 1));
    EXPECT_EQ(object.currentLineSegments[2].pointA, Point2D(5, 0)); // untouched

    // Binding once more through this call doubles the list to 5 + 5, although the actor is the
    // same; to replace a binding, use SetCollisionActor.
    object.AddCollisionData(actor.get(), 0, 0); // appends
    EXPECT_EQ(object.currentLineSegments.size(), 10u);
    object.SetCollisionActor(actor.get(), 0, 0); // starts over
    EXPECT_EQ(object.currentLineSegments.size(), 5u);
}

TEST(CollisionDynamicObject, PartnersAreListedOnceAndGrowByFive) {
    DynamicObject object;
    object.AddCollidedObject(7);
    object.AddCollidedObject(7);
    EXPECT_EQ(object.collidedObjectsNumber, 1);
    for (std::int32_t index : {1, 2, 3})
        object.AddCollidedObject(index);
    EXPECT_EQ(object.collidedObjectsCapacity, 5);
    // The list grows as soon as it becomes full and does not wait for the next index: the fifth
    // makes count and capacity both 5, so the capacity goes to 10. The count thus stays below the
    // capacity, and loading refuses records that break this.
    object.AddCollidedObject(4); // the fifth distinct index
    EXPECT_EQ(object.collidedObjectsNumber, 5);
    EXPECT_EQ(object.collidedObjectsCapacity, 10);
    EXPECT_EQ(object.collidedObjects[4], 4);
}

TEST(CollisionDynamicObject, AnObjectWithoutFrameIsSkippedAndTolerated) {
    ActorPointer actor(MakeBoxActor(5, 5));
    ActorPointer empty(new CollisionActor());
    struct Case {
        const char* name;
        CollisionActor* actor;
        std::uint32_t animation, frame;
    };
    const Case cases[] = {
        {"no actor", nullptr, 0, 0},
        {"actor without animations", empty.get(), 0, 0},
        {"animation past the list", actor.get(), 3, 0},
        {"frame past the list", actor.get(), 0, 9},
    };
    for (const Case& c : cases) {
        DynamicObject object;
        // Binding uses frame (0, 0) in each case; the indices of the case are applied by the next
        // call, so that one has to cope with numbers past the lists.
        object.AddCollisionData(c.actor, 0, 0);
        object.SetCurrentCollisionFrame(c.animation, c.frame, false, false);
        object.SetPosition({3, 3});
        object.PrepareForCollision();
        EXPECT_EQ(object.GetCurrentCollisionFrame(), nullptr) << c.name;
        object.ResetInterpolation();
        object.SetBoundingRectangle({1, 1, 1, 1}, true);
        // The position is (3, 3), yet the old one stays at (0, 0): without a frame the reset
        // returns before it copies the pose.
        EXPECT_EQ(object.oldPosition, Point2D(0, 0)) << c.name;
        EXPECT_EQ(object.GetLineSegments(), nullptr) << c.name;
        EXPECT_EQ(object.GetCurrentHotSpot(3), Point2D(0, 0)) << c.name;
        DynamicObject copy(object); // an unbound or frameless source copies
        EXPECT_EQ(copy.GetCollisionActor(), c.actor) << c.name;
    }
}

TEST_F(BoxObject, ResetInterpolationMovesWithoutASweep) {
    object.SetPosition({40, 30});
    object.SetOrientation(0);
    // Afterwards the old pose equals the new one, so a teleported object doesn't sweep across the
    // distance it jumped. The world rectangle is brought up to date in the same call: the box
    // about (40, 30).
    object.ResetInterpolation();
    EXPECT_EQ(object.oldPosition, Point2D(40, 30));
    EXPECT_EQ(object.currentBoundingRectangle, (ZelRect{40, 35, 45, 20}));
    EXPECT_EQ(object.displacement, Math::Vector2D(0, 0));
}

TEST_F(BoxObject, ACloneKeepsPoseAndSettingsWithEmptyResults) {
    object.SetZCollision(3);
    object.SetUpdateOnIdle(true);
    object.AddCollidedObject(9);
    object.SetCurrentCollisionFrame(0, 0, true, false);
    Move({1, 2}, {3, 4});
    // Added a second time because the preparation inside Move has emptied the list.
    object.AddCollidedObject(9);
    object.collisionResults.CommitLineSegmentResult();
    int gameObject = 0;
    object.SetOwner(&gameObject);
    object.objectIndex = 12;

    // The caller owns the clone. Owner, actor, pose, flips, settings and partners carry over,
    // while the index goes back to 0 and the collision results start empty.
    std::unique_ptr<DynamicObject> clone(object.Clone());
    EXPECT_EQ(clone->objectIndex, 0u);
    EXPECT_EQ(clone->GetOwner(), &gameObject);
    EXPECT_EQ(clone->position, Point2D(3, 4));
    EXPECT_EQ(clone->oldPosition, Point2D(1, 2));
    EXPECT_EQ(clone->GetZCollision(), 3);
    EXPECT_TRUE(clone->GetCanCollid(0));
    EXPECT_EQ(clone->collidedObjectsNumber, 1);
    EXPECT_EQ(clone->collidedObjects[0], 9);
    EXPECT_TRUE(clone->horizontalFlip);
    EXPECT_EQ(clone->collisionResults.currentLineSegmentsNumber, 0);
    // Both objects refer to the same frame of the same actor; the shapes themselves are not
    // duplicated.
    EXPECT_EQ(clone->GetCurrentCollisionFrame(), actor->GetFrame(0, 0));
    EXPECT_EQ(clone->currentLineSegments.size(), 4u);
    EXPECT_EQ(clone->GetFrameLineSegmentCount(), 0u); // filled by the next preparation
}

TEST_F(BoxObject, TheRecordRoundTripsAndComesBackUnbound) {
    object.SetOffset({2, 2});
    object.SetZCollision(6);
    object.SetCanCollid(5, true);
    object.reservedPosition = {7, 8};
    object.reservedOrientation = 9;
    Move({0, 0}, {12, 3}, 15);
    // Partners and results are added after the move, since its preparation would have cleared them
    // from the record.
    object.AddCollidedObject(2);
    object.collisionResults.NextCircle().userId = 77;
    object.collisionResults.CommitCircleResult();
    object.SetBoundingRectangleCheckingTileMap(false);

    const Bytes bytes = SavedBytes(object);
    // The first 404 bytes end with the partner capacity at 396 and the partner count at 400; the
    // next 4 are the one partner index.
    ASSERT_EQ(bytes.size(), 404u + 4 + 1 + 4 + (48 + 124) + 1);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 12), 20);    // the cap
    EXPECT_EQ(bytes[20], 6);                            // z level
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 90), 4u);    // frame segments
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 98), 2u);    // frame hot spots
    EXPECT_EQ(bytes[125 + 5], 1);                       // can collide with level 5
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 400), 1);     // partners

    DynamicObject loaded;
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_EQ(loaded.GetCollisionActor(), nullptr);
    // The offset isn't part of the record. The saved position already excludes it, so it comes
    // back as the stored (10, 1) and not as the given (12, 3).
    EXPECT_EQ(loaded.offset, Point2D(0, 0));
    EXPECT_EQ(loaded.position, object.position);
    EXPECT_EQ(loaded.reservedPosition, Point2D(7, 8));
    EXPECT_EQ(loaded.collisionResults.circles[0].userId, 77u);
    EXPECT_FALSE(loaded.GetBoundingRectangleCheckingTileMap());
    // Saved again, only the frame-list counts differ: an unbound object
    // shows no frame until its owner binds it and the pass prepares it.
    Bytes again = SavedBytes(loaded);
    // Bytes 90 to 101 are three counts of 4 bytes, for the segments, circles and hot spots of the
    // frame. They are copied over so that the comparison covers the remaining bytes.
    for (std::size_t i = 90; i < 102; ++i)
        again[i] = bytes[i];
    EXPECT_EQ(again, bytes);
}

namespace {
// Works on its own copy, so one valid record can serve several cases. The offset need not be a
// multiple of 4, hence memcpy; nothing checks that four bytes are left behind it.
Bytes WithInt(Bytes bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}
} // namespace

// Loading differs from the setter, which ignores a cap below 2: here the saved value is clamped to
// 2..1000, so 0 and -5 both become 2 and two billion becomes 1000.
TEST_F(BoxObject, LoadingSetsTheCapWithinTheSettersRange) {
    const Bytes bytes = SavedBytes(object);
    const std::pair<std::int32_t, std::int32_t> cases[] = {{7, 7}, {0, 2}, {-5, 2}, {1, 2}, {2000000000, 1000}};
    for (const auto& [saved, applied] : cases) {
        DynamicObject loaded;
        ReadStream stream(WithInt(bytes, 12, saved));
        ASSERT_TRUE(loaded.Load(stream));
        EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), applied) << "saved " << saved;
    }
}

TEST_F(BoxObject, LoadRefusesBrokenRecordsAndKeepsTheObject) {
    object.AddCollidedObject(3);
    const Bytes bytes = SavedBytes(object);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Offset 0 holds the record kind, 396 the partner capacity, which is 5 here, and 400 the
    // partner count. A count of 5 is already refused, because a live list would have grown on
    // reaching its capacity.
    const Case cases[] = {
        {"partner count at its capacity", WithInt(bytes, 400, 5)},
        {"partner count above its capacity", WithInt(bytes, 400, 9)},
        {"negative partner count", WithInt(bytes, 400, -1)},
        {"capacity 0", WithInt(WithInt(bytes, 400, 0), 396, 0)},
        {"absurd capacity", WithInt(bytes, 396, 2000000000)},
        {"another kind", WithInt(bytes, 0, TileMapKind)},
        {"results count over buffer", WithInt(bytes, 404 + 4 + 5 + 4, 7)},
        {"truncated head", Truncated(bytes, bytes.size() - 100)},
        {"truncated tail", Truncated(bytes, 1)},
    };
    for (const Case& c : cases) {
        DynamicObject loaded;
        loaded.SetZCollision(9);
        ReadStream stream(c.bytes);
        EXPECT_FALSE(loaded.Load(stream)) << c.name;
        EXPECT_TRUE(stream.Failed()) << c.name;
        // The level set before the load survives, so nothing may be written into the object until
        // the record has passed its checks.
        EXPECT_EQ(loaded.GetZCollision(), 9) << c.name;
        EXPECT_EQ(loaded.collidedObjectsCapacity, 5) << c.name;
    }
}

TEST_F(BoxObject, ALoadedLevel255BecomesTheDynamicMaximum) {
    Bytes bytes = SavedBytes(object);
    // The setter can't produce this value, so it is patched into the record; loading must apply
    // the same limit of 254 as the setter.
    bytes[20] = 255;
    DynamicObject loaded;
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(loaded.GetZCollision(), 254);
}
