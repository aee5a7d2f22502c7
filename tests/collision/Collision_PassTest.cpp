// The layer pass and the pair dispatch, on small scenes of boxes.

#include "collision/Collision_Engine.h"

#include "CollisionTestSupport.h"
#include "support/AllocationCounter.h"

#include "core/Core_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Collision2D;
using namespace CollisionTest;

namespace CollisionTest {

// An engine with a layer over 1000 x 1000 in cells of 100, and boxes of 32
// x 32 that collide with level 0.
struct BoxScene : ::testing::Test {
    BoxScene() : actor(MakeBoxActor(16, 16)) {
        engine.Clear();
        engine.AddLayer();
        engine.SetLayerGrid(0, {0, 0}, 1000, 1000, 100);
    }
    ~BoxScene() override { engine.Clear(); }

    // Adds a box at the given centre. Type 1 pairs by shapes and type 0 by rectangles. The level
    // is left as constructed, so boxes accept one another unless a test changes a level or a
    // table.
    CollisionObjectId AddBox(Math::Point2D at, std::uint8_t type = 1, std::uint32_t layer = 0) {
        auto* object = new DynamicObject();
        object->AddCollisionData(actor.get(), 0, 0);
        object->SetCollisionType(type);
        object->SetCanCollid(0, true);
        const CollisionObjectId id = engine.AddObject(*object, layer, at);
        // Comes after AddObject has placed the box, so that a new box counts as still in the first
        // Update. StillObjectsAreTestedOnlyWhenOneUpdatesOnIdle depends on this.
        object->CommitPose();
        return id;
    }
    // Dereferences without a check, so the id must name a dynamic object that is still in the
    // engine.
    DynamicObject& Object(CollisionObjectId id) { return *engine.GetDynamicObject(id); }
    CollisionResults& Results(CollisionObjectId id) {
        return *engine.GetDynamicObjectCollisionData(id);
    }
    // The end points are world coordinates, hence the object position of zero. Their order
    // matters: the normal lies to the left of the direction from a to b.
    CollisionObjectId AddFloor(Math::Point2D a, Math::Point2D b) {
        auto* shape = new StaticCollisionLineSegment();
        shape->SetLineSegment(new Math::LineSegment2D(a, b));
        return engine.AddObject(*shape, 0, {0, 0});
    }

    // Outlives the engine, which is declared after it, because the boxes in the engine use it
    // through a plain pointer.
    ActorPointer actor;
    CollisionEngine engine;
};

} // namespace CollisionTest

// The box is 16 units from centre to edge, so it rests on the floor with its centre at y = 116.
// Falling 7 a frame from 200, it stands at exactly 116 after 12 frames and would be at 109 after
// 13, so the contact comes well within the 60 frames allowed.
TEST_F(BoxScene, AFallingBoxLandsOnAFloorSegmentAndStaysFinite) {
    AddFloor({0, 100}, {1000, 100}); // left normal up
    const CollisionObjectId box = AddBox({500, 200});
    float y = 200;
    bool landed = false;
    for (int frame = 0; frame < 60 && !landed; ++frame) {
        y -= 7;
        engine.SetObjectPosition(box, {500, y});
        engine.Update(1.0f / 60.0f);
        const CollisionResults& results = Results(box);
        if (results.currentLineSegmentsNumber > 0) {
            const LNS_C& record = results.lineSegments[0];
            EXPECT_NEAR(record.normal[0].x, 0.0f, 1e-4f);
            EXPECT_NEAR(record.normal[0].y, 1.0f, 1e-4f);
            EXPECT_GE(record.numberOfIntersectedPoints, 1);
            // The box stops where the sweep says it touched.
            EXPECT_NEAR(record.contactPosition.y, 116.0f, 1.0f);
            y = record.contactPosition.y;
            engine.SetObjectPosition(box, {500, y});
            // The old position is set as well, so that the next frame's motion starts at the
            // contact pose and not at the pose from before the landing.
            engine.SetObjectOldPosition(box, {500, y});
            landed = true;
        }
    }
    ASSERT_TRUE(landed);
    for (int frame = 0; frame < 30; ++frame) {
        // Pushes the resting box half a unit into the floor each frame. y changes only when a
        // record gives a new contact position, so a frame without contact repeats the same target
        // instead of sinking further.
        engine.SetObjectPosition(box, {500, y - 0.5f});
        engine.Update(1.0f / 60.0f);
        const DynamicObject& object = Object(box);
        ASSERT_TRUE(std::isfinite(object.position.y) &&
                    std::isfinite(object.interpolatedPosition.y));
        if (Results(box).currentLineSegmentsNumber > 0)
            y = Results(box).lineSegments[0].contactPosition.y;
        ASSERT_TRUE(std::isfinite(y));
        // The centre must stay above the floor line itself. This bound is looser than the resting
        // height of 116 and catches a box that drops through.
        EXPECT_GT(y, 100.0f);
    }
}

// The lower slot's table decides; the moving object runs the test.
TEST_F(BoxScene, PairsAreSelectedByTheLowerSlotsTableAndRunByTheMover) {
    const CollisionObjectId still = AddBox({300, 300}, 0);
    const CollisionObjectId mover = AddBox({340, 300}, 0);
    // The mover now sits on level 3, while the still box accepts level 0 but has not been told to
    // accept level 3. At x = 320 the boxes overlap by 12 units, yet there is no record, although
    // the mover's own table accepts level 0.
    Object(mover).SetZCollision(3);
    Object(mover).SetCanCollid(0, true);
    engine.SetObjectPosition(mover, {320, 300});
    engine.Update(0.0f);
    EXPECT_EQ(Results(still).currentBoundingRectanglesNumber, 0);
    EXPECT_EQ(Results(mover).currentBoundingRectanglesNumber, 0);

    // Opening level 3 in the still box's table is the one change of rule; the move that follows
    // gives the pair a motion to be tested on.
    Object(still).SetCanCollid(3, true);
    engine.SetObjectPosition(mover, {300, 300});
    engine.Update(0.0f);
    ASSERT_EQ(Results(still).currentBoundingRectanglesNumber, 1);
    ASSERT_EQ(Results(mover).currentBoundingRectanglesNumber, 1);
    EXPECT_EQ(static_cast<CollisionObjectId>(Results(mover).boundingRectangles[0].id), still);
    // The record carries the mover's present level, 3, so it is compared with a freshly packed id
    // and not with the value AddBox returned while the level was still 0. The first part, 9537, is
    // 9535 plus an index of 2.
    EXPECT_EQ(static_cast<CollisionObjectId>(Results(still).boundingRectangles[0].id),
              PackCollisionObjectId(9537, 0, 3));
    EXPECT_TRUE(engine.ObjectInCollision(still));
}

// The boxes overlap by 22 units from the start, but neither has moved, so the first Update leaves
// them alone. Setting the flag on b is enough to get the pair tested, and the record is then
// written on both sides.
TEST_F(BoxScene, StillObjectsAreTestedOnlyWhenOneUpdatesOnIdle) {
    const CollisionObjectId a = AddBox({300, 300});
    const CollisionObjectId b = AddBox({310, 300});
    engine.Update(0.0f);
    EXPECT_FALSE(engine.ObjectInCollision(a));
    EXPECT_FALSE(engine.ObjectInCollision(b));
    Object(b).SetUpdateOnIdle(true);
    engine.Update(0.0f);
    EXPECT_EQ(Results(a).currentDynamicGeometriesNumber, 1);
    EXPECT_EQ(Results(b).currentDynamicGeometriesNumber, 1);
    EXPECT_EQ(Results(a).dynamicGeometries[0].contactPosition, Math::Point2D(300, 300));
}

// After the move the centres are 20 apart, an overlap of 12. The object of type 1 is the one that
// moves, yet its partner's type 0 still turns the pair into a rectangle test, and no geometry
// record appears.
TEST_F(BoxScene, AnObjectOfTypeZeroPairsByRectanglesWhoeverRuns) {
    const CollisionObjectId shapes = AddBox({300, 300}, 1);
    const CollisionObjectId rectangle = AddBox({360, 300}, 0);
    engine.SetObjectPosition(shapes, {340, 300});
    engine.Update(0.0f);
    EXPECT_EQ(Results(shapes).currentBoundingRectanglesNumber, 1);
    EXPECT_EQ(Results(rectangle).currentBoundingRectanglesNumber, 1);
    EXPECT_EQ(Results(shapes).currentDynamicGeometriesNumber, 0);
}

TEST_F(BoxScene, TwoLayersDoNotSeeEachOther) {
    engine.AddLayer();
    engine.SetLayerGrid(1, {0, 0}, 1000, 1000, 100);
    const CollisionObjectId a = AddBox({300, 300}, 0, 0);
    const CollisionObjectId b = AddBox({320, 300}, 0, 1);
    // Both boxes update on idle, both move, and they end 5 units apart. On one layer that would be
    // a contact, so only the separate layers can keep them from having records.
    Object(a).SetUpdateOnIdle(true);
    Object(b).SetUpdateOnIdle(true);
    engine.SetObjectPosition(a, {310, 300});
    engine.SetObjectPosition(b, {305, 300});
    engine.Update(0.0f);
    EXPECT_FALSE(engine.ObjectInCollision(a));
    EXPECT_FALSE(engine.ObjectInCollision(b));
}

// An object whose current frame does not exist sits out the pass. Its old records and old pose
// stay, while its former partner is handled as usual and loses its own record.
TEST_F(BoxScene, AnObjectWithoutAFrameKeepsItsRecordsAndItsOldPose) {
    const CollisionObjectId a = AddBox({300, 300}, 0);
    const CollisionObjectId b = AddBox({330, 300}, 0);
    engine.SetObjectPosition(b, {310, 300});
    engine.Update(0.0f);
    ASSERT_TRUE(engine.ObjectInCollision(b));
    Object(b).SetCurrentCollisionFrame(7, 0, false, false); // names no frame
    // Far from a, so the record found on b afterwards cannot come from a new contact.
    engine.SetObjectPosition(b, {600, 600});
    engine.Update(0.0f);
    EXPECT_TRUE(engine.ObjectInCollision(b));
    // 310 is where b stood in the last pass it took part in; the move to 600 has not been
    // committed.
    EXPECT_EQ(Object(b).oldPosition, Math::Point2D(310, 300));
    EXPECT_FALSE(engine.ObjectInCollision(a));
}

TEST_F(BoxScene, AStaticShapeIsOfferedOncePerMovingObject) {
    // A circle filed in several cells that both boxes' ranges cover.
    auto* circle = new StaticCollisionCircle();
    // Spans 340 to 460 on both axes and so lies in four cells. Box a ends at x 334 to 366 and y
    // 384 to 416, sharing two of those cells, and box b does the same from the other side. One
    // record each shows that the second cell does not offer the circle again.
    circle->SetCircle(new Math::Circle2D({400, 400}, 60));
    engine.AddObject(*circle, 0, {0, 0});
    const CollisionObjectId a = AddBox({300, 400});
    const CollisionObjectId b = AddBox({500, 400});
    engine.SetObjectPosition(a, {350, 400});
    engine.SetObjectPosition(b, {450, 400});
    engine.Update(0.0f);
    EXPECT_EQ(Results(a).currentCirclesNumber, 1);
    EXPECT_EQ(Results(b).currentCirclesNumber, 1);
}

namespace CollisionTest {

// Two prepared objects (not in a layer) for the pair dispatch.
struct PreparedPair : BoxScene {
    // Gives the object the box actor, then its old pose (from) and current pose (to), and prepares
    // it, so that interpolationSteps is ready when a test calls the pair methods directly.
    void Prepare(DynamicObject& object, Math::Point2D from, Math::Point2D to, float turnFrom = 0,
                 float turnTo = 0) {
        object.AddCollisionData(actor.get(), 0, 0);
        MoveAndPrepare(object, from, to, turnFrom, turnTo);
    }
    // Derived members are destroyed before those of the base, so both objects go before the actor
    // they point to.
    DynamicObject a, b;
};

} // namespace CollisionTest

// A short mover paired with a long one: each rectangle is placed at the
// pair's fraction of its own motion, never beyond its end pose.
TEST_F(PreparedPair, TheRectangleWithFewerSubStepsStopsAtItsEndPose) {
    // The pair runs on the larger count, 10 sub-steps of a tenth each. At t = 0.8 the overlap is
    // 11 * 0.8 - 8 = 0.8, still too thin; at 0.9 it is 1.9. Nine whole steps of its own would have
    // carried a to 109, far past its end at 101.
    Prepare(a, {100, 100}, {101, 100});
    Prepare(b, {140, 100}, {130, 100});
    ASSERT_EQ(a.interpolationSteps, 1);
    ASSERT_EQ(b.interpolationSteps, 10);
    a.CollideBoundingRectangles(b, 0);
    ASSERT_EQ(a.collisionResults.currentBoundingRectanglesNumber, 1);
    const BRECT_C& mine = a.collisionResults.boundingRectangles[0];
    EXPECT_GE(mine.contactPosition.x, 100.0f);
    EXPECT_LE(mine.contactPosition.x, 101.0f);
    const BRECT_C& theirs = b.collisionResults.boundingRectangles[0];
    // The rectangles close 11 units over the frame from 8 apart: a whole
    // unit of overlap first at t = 0.9.
    EXPECT_NEAR(theirs.contactPosition.x, 131.0f, 1e-3f);
    EXPECT_NEAR(mine.contactPosition.x, 100.9f, 1e-3f);
}

// A turning rectangle far from the origin turns about its object.
TEST_F(PreparedPair, ATurningRectangleTurnsAboutItsObject) {
    // The turn of 90 degrees is split into 20 sub-steps of 4.5. The boxes overlap from the start,
    // so the first sub-step already gives the contact. A turn about the world's origin would swing
    // the box far away from its partner.
    Prepare(a, {1000, 1000}, {1000, 1000}, 0, 90);
    Prepare(b, {1010, 1000}, {1010, 1000});
    ASSERT_EQ(a.interpolationSteps, 20);
    a.CollideBoundingRectangles(b, 0);
    ASSERT_EQ(a.collisionResults.currentBoundingRectanglesNumber, 1);
    EXPECT_FLOAT_EQ(a.collisionResults.boundingRectangles[0].contactOrientation, 4.5f);
    EXPECT_EQ(a.collisionResults.boundingRectangles[0].contactPosition, Math::Point2D(1000, 1000));
}

TEST_F(PreparedPair, EqualStepsWithoutTurnsMoveByWholeSteps) {
    // Both move 10 units in 10 sub-steps, one unit per step. At sub-step 4 the edges just meet
    // with width 0, which is no contact; sub-step 5 overlaps by 2, with the boxes at 105 and 135.
    Prepare(a, {100, 100}, {110, 100});
    Prepare(b, {140, 100}, {130, 100});
    a.CollideBoundingRectangles(b, 0);
    ASSERT_EQ(a.collisionResults.currentBoundingRectanglesNumber, 1);
    // 8 apart, closing 2 a sub-step: a whole unit of overlap at sub-step 5.
    EXPECT_NEAR(a.collisionResults.boundingRectangles[0].contactPosition.x, 105.0f, 1e-4f);
    EXPECT_NEAR(b.collisionResults.boundingRectangles[0].contactPosition.x, 135.0f, 1e-4f);
}

TEST_F(PreparedPair, TouchingStillRectanglesGiveNoRecord) {
    Prepare(a, {100, 100}, {100, 100});
    // The centres are 32.5 apart and the half widths add up to 32, so a gap of 0.5 remains and
    // nothing moves to close it.
    Prepare(b, {132.5f, 100}, {132.5f, 100});
    a.CollideBoundingRectangles(b, 0);
    EXPECT_EQ(a.collisionResults.currentBoundingRectanglesNumber, 0);
}

// The call is made on a, so a's state decides. With neither object moving, the overlap of 22 units
// is ignored until a itself asks for updates on idle.
TEST_F(PreparedPair, AStillLeaderWithoutUpdateOnIdleTestsNothing) {
    Prepare(a, {100, 100}, {100, 100});
    Prepare(b, {110, 100}, {110, 100});
    a.CollideWithDynamicObject(b, 0);
    EXPECT_EQ(a.collisionResults.currentDynamicGeometriesNumber, 0);
    a.SetUpdateOnIdle(true);
    a.CollideWithDynamicObject(b, 0);
    EXPECT_EQ(a.collisionResults.currentDynamicGeometriesNumber, 1);
}

TEST_F(PreparedPair, AOneSidedContactGivesThePartnerItsOldPose) {
    int ownerA = 0, ownerB = 0;
    a.SetOwner(&ownerA);
    b.SetOwner(&ownerB);
    // These objects were never added to an engine, so their indices are set by hand. They come
    // back in the record ids checked below.
    a.objectIndex = 4;
    b.objectIndex = 9;
    b.SetZCollision(2);
    // The boxes start with a gap of 18 units and a travels 20, so the contact falls near the end
    // of its motion, while b has no motion of its own.
    Prepare(a, {100, 100}, {120, 100});
    Prepare(b, {150, 100}, {150, 100});
    a.CollideWithDynamicObject(b, 3);
    ASSERT_EQ(a.collisionResults.currentDynamicGeometriesNumber, 1);
    ASSERT_EQ(b.collisionResults.currentDynamicGeometriesNumber, 1);
    const DGEO_C& mine = a.collisionResults.dynamicGeometries[0];
    const DGEO_C& theirs = b.collisionResults.dynamicGeometries[0];
    // Each record names the other object: 9535 plus the partner's index, the layer 3 passed to the
    // call, and the partner's level. So a's record holds index 9 with level 2, and b's holds index
    // 4 with level 0.
    EXPECT_EQ(static_cast<CollisionObjectId>(mine.id), PackCollisionObjectId(9535 + 9, 3, 2));
    EXPECT_EQ(static_cast<CollisionObjectId>(theirs.id), PackCollisionObjectId(9535 + 4, 3, 0));
    EXPECT_EQ(mine.collidedOwner, &ownerB);
    EXPECT_EQ(theirs.collidedOwner, &ownerA);
    // b did not move, so the pose written into its record is the one it has held all along.
    EXPECT_EQ(theirs.contactPosition, Math::Point2D(150, 100));
    EXPECT_GT(mine.contactPosition.x, 100.0f);
    EXPECT_LE(mine.contactPosition.x, 120.0f);
}

// A scene whose motion repeats: after one period every buffer has the size
// the scene needs, and 100 further frames allocate nothing, neither from
// the pool nor from the heap.
TEST_F(BoxScene, ASteadySceneAllocatesNothingPerFrame) {
    AddFloor({0, 100}, {1000, 100});
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(new Math::Circle2D({500, 300}, 40));
    engine.AddObject(*circle, 0, {0, 0});
    std::vector<CollisionObjectId> boxes;
    // Boxes 32 wide stand 30 apart at three heights, so neighbours overlap along x. The types
    // alternate, which brings rectangle pairs and shape pairs into the same scene.
    for (int i = 0; i < 12; ++i)
        boxes.push_back(AddBox(
            {80.0f + 30.0f * static_cast<float>(i), 117.0f + 20.0f * static_cast<float>(i % 3)},
            static_cast<std::uint8_t>(i % 2)));
    // Box 3 is skipped by the motion below and stays in the test through this flag.
    Object(boxes[3]).SetUpdateOnIdle(true);
    const int period = 20;
    auto frame = [&](int f) {
        // A triangle wave: phase climbs from 0 to 10 over the first half of the period and falls
        // back to 1 before the next begins. At 10 the boxes have moved 40 to the right and 10
        // down, and the lowest, from 117 to 107, reach into the floor.
        const float phase =
            static_cast<float>(f % period < period / 2 ? f % period : period - f % period);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (i != 3)
                engine.SetObjectPosition(boxes[i],
                                         {80.0f + 30.0f * static_cast<float>(i) + 4.0f * phase,
                                          117.0f + 20.0f * static_cast<float>(i % 3) - phase});
        engine.Update(1.0f / 60.0f);
    };
    // Two full periods run before counting starts, so that the buffers have reached the size this
    // motion needs.
    for (int f = 0; f < 2 * period; ++f)
        frame(f);
    const std::uint64_t pool = Core::Allocator::GetThreadAllocationCount();
    const std::uint64_t heap = OrvaneTest::GlobalAllocationCount();
    int contacts = 0;
    // Starts at 40, a multiple of the period, so the motion carries on without a jump. The 100
    // frames cover five more periods.
    for (int f = 2 * period; f < 2 * period + 100; ++f) {
        frame(f);
        for (CollisionObjectId id : boxes)
            contacts += engine.ObjectInCollision(id) ? 1 : 0;
    }
    EXPECT_EQ(Core::Allocator::GetThreadAllocationCount() - pool, 0u);
    EXPECT_EQ(OrvaneTest::GlobalAllocationCount() - heap, 0u);
    EXPECT_GT(contacts, 100); // the scene does collide
}

// The rectangle pair test against the plain loop over every sub-step, on
// random motions (with and without turns): the same record, or none.
TEST_F(PreparedPair, RectangleContactsMatchTheSubStepLoop) {
    // A fixed seed gives the same 2000 rounds on each run, so a round number printed by a failure
    // can be found again.
    Core::SeedRandom(77);
    auto uniform = [](float low, float high) {
        return low + (high - low) * static_cast<float>(Core::Random()) /
                         static_cast<float>(Core::RandomMax);
    };
    int contacts = 0;
    for (int round = 0; round < 2000; ++round) {
        // Turns come in every fourth round, 500 in all, and only the first box turns.
        const bool turns = round % 4 == 0;
        DynamicObject first, second;
        first.AddCollisionData(actor.get(), 0, 0);
        second.AddCollisionData(actor.get(), 0, 0);
        const Math::Point2D start{uniform(0, 60), uniform(0, 60)};
        first.SetOldPosition(start);
        first.SetPosition({start.x + uniform(-20, 20), start.y + uniform(-20, 20)});
        second.SetOldPosition({uniform(0, 60), uniform(0, 60)});
        // Reads second.oldPosition, so it must follow SetOldPosition above.
        second.SetPosition(
            {second.oldPosition.x + uniform(-20, 20), second.oldPosition.y + uniform(-20, 20)});
        if (turns)
            first.SetOrientation(uniform(-30, 30));
        // Comes after all poses are set, since the loop below reads interpolationSteps and
        // rotationDelta, which depend on the old and the new pose.
        first.PrepareForCollision();
        second.PrepareForCollision();

        // The reference: every sub-step placed from the local rectangle.
        const std::int32_t n = std::max(first.interpolationSteps, second.interpolationSteps);
        const float s = 1.0f / static_cast<float>(n);
        bool expected = false;
        Math::Point2D expectedPosition;
        // Starts at 1, so an overlap in the start pose is reported at the first sub-step at the
        // earliest. The loop stops at the first contact, as the tested method should report that
        // one.
        for (std::int32_t i = 1; i <= n && !expected; ++i) {
            // Computed afresh from i, not by adding s repeatedly, so rounding errors do not build
            // up. The positions are later compared for exact equality, where even the last bit
            // counts.
            const float t = static_cast<float>(i) * s;
            const Math::Point2D pa = first.InterpolatePoint(t, {0, 0});
            const Math::Point2D pb = second.InterpolatePoint(t, {0, 0});
            ZelRect ra, rb, inter;
            TransformBoundingRectangle(first.boundingRectangle, ra, pa.x, pa.y,
                                       first.oldOrientation + first.rotationDelta * t);
            TransformBoundingRectangle(second.boundingRectangle, rb, pb.x, pb.y,
                                       second.oldOrientation + second.rotationDelta * t);
            if (GetRectangleIntersection(ra, rb, inter)) {
                expected = true;
                expectedPosition = pa;
            }
        }
        first.CollideBoundingRectangles(second, 0);
        ASSERT_EQ(first.collisionResults.currentBoundingRectanglesNumber, expected ? 1 : 0)
            << round;
        if (expected) {
            ++contacts;
            EXPECT_EQ(first.collisionResults.boundingRectangles[0].contactPosition,
                      expectedPosition)
                << round;
        } else {
            // Without a contact the object is left at the last sub-step. The fraction is written
            // as n * s because that product may differ from 1 in its last bit.
            EXPECT_EQ(first.interpolatedPosition,
                      first.InterpolatePoint(static_cast<float>(n) * s, {0, 0}));
        }
    }
    // Contact and no contact must each make up more than an eighth of the 2000 rounds; otherwise
    // one side of the comparison would hardly be tested.
    EXPECT_GT(contacts, 250);
    EXPECT_LT(contacts, 1750);
}
