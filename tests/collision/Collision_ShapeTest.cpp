/*
 * Checks the collision shapes one at a time, without running a collision test. Static shapes draw
 * their numbers from a counter kept per class, so the fixture resets both counters before a test
 * looks at numbers, clones or records. Saving turns a shape into bytes, and loading is checked by
 * comparing the fields or by saving the copy again. Short or foreign records must be refused. The
 * last test pushes shapes to a Lua state and reads their addresses back.
 */
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

using namespace Collision2D;
using namespace CollisionTest;

// Fixtures have external linkage, so that test classes derived from them
// stay clean when the folder is built as one unit.
namespace CollisionTest {
// The counters belong to the classes and outlive a test. Without the reset, the numbers expected
// below would depend on which shapes earlier tests in the same program had made.
struct StaticShapes : ::testing::Test {
    StaticShapes() {
        StaticCollisionCircle::ResetShapeNumbers();
        StaticCollisionLineSegment::ResetShapeNumbers();
    }
};
} // namespace CollisionTest

TEST_F(StaticShapes, EachClassNumbersItsShapesFromOne) {
    StaticCollisionCircle a, b, c;
    StaticCollisionLineSegment segment;
    EXPECT_EQ(a.GetShapeNumber(), 1u);
    EXPECT_EQ(b.GetShapeNumber(), 2u);
    EXPECT_EQ(c.GetShapeNumber(), 3u);
    EXPECT_EQ(segment.GetShapeNumber(), 1u);
    EXPECT_EQ(a.GetKind(), StaticCircle);
    EXPECT_EQ(segment.GetKind(), StaticLineSegment);
}

// The counter gives first 1, source 2 and the clone 3, so a clone that copied its source's number
// would show 2.
TEST_F(StaticShapes, ACloneOwnsEqualGeometryAndANewNumber) {
    StaticCollisionCircle first;
    auto* source = new StaticCollisionCircle();
    source->SetCircle(new Math::Circle2D({3, 4}, 5));
    source->SetZCollision(255);
    // The largest 32-bit unsigned value shows that the id is not narrowed or made signed on the
    // way.
    source->SetUserId(4294967295u);
    source->visited = 1;
    StaticCollisionCircle* clone = source->Clone();
    // The source goes before the clone is read, so a clone that merely shared the circle would be
    // left with a dangling pointer.
    delete source;

    EXPECT_EQ(clone->GetShapeNumber(), 3u);
    ASSERT_NE(clone->GetCircle(), nullptr);
    EXPECT_EQ(clone->GetCircle()->center, Math::Point2D(3, 4));
    EXPECT_EQ(clone->GetCircle()->radius, 5.0f);
    EXPECT_EQ(clone->GetZCollision(), 255);
    EXPECT_EQ(clone->GetUserId(), 4294967295u);
    EXPECT_EQ(clone->visited, 1);
    delete clone;
}

TEST_F(StaticShapes, RecordsAreThirtyAndThirtyFourBytesAndRestoreTheCounter) {
    StaticCollisionLineSegment segment;
    segment.SetLineSegment(new Math::LineSegment2D({1, 2}, {3, 4}));
    segment.SetUserId(77);
    segment.SetZCollision(9);
    segment.visited = 1;
    const Bytes bytes = SavedBytes(segment);
    ASSERT_EQ(bytes.size(), 34u);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 0), StaticLineSegment);
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 20), 2u); // the counter at save time

    // After the reset, loaded takes 1 and another takes 2, which leaves the counter at 3. Load
    // must bring it back to the 2 held in the record.
    StaticCollisionLineSegment::ResetShapeNumbers();
    StaticCollisionLineSegment loaded;
    StaticCollisionLineSegment another; // moves the counter on
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(StaticCollisionLineSegment::GetNextShapeNumber(), 2u);
    EXPECT_EQ(loaded.GetShapeNumber(), 1u);
    EXPECT_EQ(loaded.GetUserId(), 77u);
    EXPECT_EQ(loaded.GetZCollision(), 9);
    EXPECT_EQ(loaded.visited, 1);
    EXPECT_EQ(loaded.GetLineSegment()->pointB, Math::Point2D(3, 4));

    StaticCollisionCircle circle;
    circle.SetCircle(new Math::Circle2D({0, 0}, 2));
    EXPECT_EQ(SavedBytes(circle).size(), 30u);
}

TEST_F(StaticShapes, LoadRefusesAShortRecordOrAnotherKind) {
    StaticCollisionCircle circle;
    circle.SetCircle(new Math::Circle2D({0, 0}, 2));
    const Bytes bytes = SavedBytes(circle);

    StaticCollisionCircle shortLoad;
    ReadStream cut(Truncated(bytes, 1));
    EXPECT_FALSE(shortLoad.Load(cut));
    // A refused load leaves the shape without geometry, as it was constructed.
    EXPECT_EQ(shortLoad.GetCircle(), nullptr);

    StaticCollisionLineSegment wrongKind;
    Bytes padded = bytes;
    // Zeros bring the circle's 30 bytes up to the 34 of a segment record, so the length is right
    // and only the kind can cause the refusal.
    padded.resize(34, 0);
    ReadStream stream(padded);
    EXPECT_FALSE(wrongKind.Load(stream));
    EXPECT_EQ(wrongKind.GetLineSegment(), nullptr);
}

TEST(CollisionFrameShapes, RecordSizesAndRoundTrips) {
    DynamicCollisionCircle circle;
    // Each shape gets a value in one flip variant only. If Save and Load disagreed about the order
    // of the variants, it would land elsewhere and the second save would differ.
    circle.circleHFlip = {{-5, -6}, 2};
    circle.userId = 4294967295u;
    DynamicCollisionLineSegment segment;
    segment.lineSegmentVFlip = {{3, -4}, {1, -2}};
    segment.userId = 7;
    DynamicCollisionHotSpot hotSpot;
    hotSpot.hotSpotHVFlip = {-1, -2};

    const Bytes circleBytes = SavedBytes(circle);
    const Bytes segmentBytes = SavedBytes(segment);
    const Bytes hotSpotBytes = SavedBytes(hotSpot);
    EXPECT_EQ(circleBytes.size(), 52u);
    EXPECT_EQ(segmentBytes.size(), 68u);
    EXPECT_EQ(hotSpotBytes.size(), 32u);

    DynamicCollisionCircle circleCopy;
    DynamicCollisionLineSegment segmentCopy;
    DynamicCollisionHotSpot hotSpotCopy;
    ReadStream s1(circleBytes), s2(segmentBytes), s3(hotSpotBytes);
    ASSERT_TRUE(circleCopy.Load(s1));
    ASSERT_TRUE(segmentCopy.Load(s2));
    ASSERT_TRUE(hotSpotCopy.Load(s3));
    EXPECT_EQ(SavedBytes(circleCopy), circleBytes);
    EXPECT_EQ(SavedBytes(segmentCopy), segmentBytes);
    EXPECT_EQ(SavedBytes(hotSpotCopy), hotSpotBytes);
    EXPECT_EQ(circleCopy.userId, 4294967295u);

    DynamicCollisionCircle untouched;
    ReadStream cut(Truncated(circleBytes, 4));
    EXPECT_FALSE(untouched.Load(cut));
    // The id is still the default 0, not the saved 4294967295: a short record must not leave its
    // values behind.
    EXPECT_EQ(untouched.userId, 0u);
}

TEST_F(StaticShapes, PushToScriptHandsTheScriptTheObjectsAddress) {
    lua_State* state = luaL_newstate();
    StaticCollisionCircle circle;
    DynamicCollisionHotSpot hotSpot;
    CollisionBase* asBase = &hotSpot;
    EXPECT_EQ(circle.PushToScript(state), 1);
    EXPECT_EQ(asBase->PushToScript(state), 1); // through the collision root's slot
    EXPECT_EQ(asBase->GetScript(), nullptr);
    ASSERT_EQ(lua_gettop(state), 2);
    // lua_touserdata returns the address of the userdata block, and the block holds the object's
    // address, hence the one extra dereference.
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(state, 1)), static_cast<void*>(&circle));
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(state, 2)), static_cast<void*>(&hotSpot));
    // Closing here destroys the userdata while both shapes are still alive.
    lua_close(state);
}
