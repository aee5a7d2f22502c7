/*
 * Checks the mirrored variants that a collision frame stores when a rectangle, segment, circle or
 * hot spot is added, and the binary form of a whole actor. Shapes go into frames, frames into
 * animations and animations into an actor, which is saved, loaded into a fresh actor and saved
 * again, so that equal bytes stand for equal content. Damaged images must make the load return
 * false and leave the stream failed.
 */
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace {
// A failed check reports a location inside this helper, so the variant name is streamed to tell
// which call it came from.
void ExpectSegment(const Math::LineSegment2D& s, Point2D a, Point2D b, const char* variant) {
    EXPECT_EQ(s.pointA, a) << variant;
    EXPECT_EQ(s.pointB, b) << variant;
}
} // namespace

// ZelRect lists top, left, right, bottom. A horizontal flip negates left and right and swaps them,
// so -10..30 becomes -30..10; a vertical flip turns -5..20 into -20..5. Without the swap, left
// would exceed right.
TEST(CollisionFrame, MirroredRectanglesStayWellFormed) {
    CollisionFrame frame;
    frame.SetBoundingRectangle({20, -10, 30, -5}, true);
    EXPECT_EQ(frame.boundingRectangleNoFlip, (ZelRect{20, -10, 30, -5}));
    EXPECT_EQ(frame.boundingRectangleHFlip, (ZelRect{20, -30, 10, -5}));
    EXPECT_EQ(frame.boundingRectangleVFlip, (ZelRect{5, -10, 30, -20}));
    EXPECT_EQ(frame.boundingRectangleHVFlip, (ZelRect{5, -30, 10, -20}));

    // Symmetric about both axes, so negating and swapping the sides gives back the same numbers.
    frame.SetBoundingRectangle({222, -762, 762, -222}, true);
    EXPECT_EQ(frame.boundingRectangleHVFlip, frame.boundingRectangleNoFlip);
    EXPECT_EQ(frame.boundingRectangleHFlip, frame.boundingRectangleNoFlip);

    // With the flag false the variants are plain copies, which also replace the mirrored values of
    // the calls before.
    frame.SetBoundingRectangle({20, -10, 30, -5}, false);
    EXPECT_EQ(frame.boundingRectangleHVFlip, (ZelRect{20, -10, 30, -5}));
}

TEST(CollisionFrame, MirroredSegmentsSwapTheirEndPoints) {
    CollisionFrame frame;
    // Each mirrored variant starts at the image of the old end point: flipped horizontally, (3, 4)
    // becomes the start (-3, 4) and (1, 2) the end (-1, 2).
    frame.AddLineSegment({1, 2}, {3, 4}, 7, true);
    frame.AddLineSegment({1, 2}, {3, 4}, 8, false);
    ASSERT_EQ(frame.lineSegments.size(), 2u);
    const DynamicCollisionLineSegment& m = *frame.lineSegments[0];
    ExpectSegment(m.lineSegmentNoFlip, {1, 2}, {3, 4}, "NoFlip");
    ExpectSegment(m.lineSegmentHVFlip, {-3, -4}, {-1, -2}, "HVFlip");
    ExpectSegment(m.lineSegmentHFlip, {-3, 4}, {-1, 2}, "HFlip");
    ExpectSegment(m.lineSegmentVFlip, {3, -4}, {1, -2}, "VFlip");
    EXPECT_EQ(m.userId, 7u);
    const DynamicCollisionLineSegment& plain = *frame.lineSegments[1];
    ExpectSegment(plain.lineSegmentHVFlip, {1, 2}, {3, 4}, "HVFlip unmirrored");
    ExpectSegment(plain.lineSegmentVFlip, {1, 2}, {3, 4}, "VFlip unmirrored");
}

TEST(CollisionFrame, MirroredSegmentsKeepTheirLeftNormalOutward) {
    // The top edge of a box runs so that its left normal (-d.y, d.x) points
    // up, out of the box; mirrored vertically it becomes the bottom edge.
    CollisionFrame frame;
    frame.AddLineSegment({-10, 20}, {10, 20}, 0, true);
    const Math::Vector2D top = frame.lineSegments[0]->lineSegmentNoFlip.Direction();
    EXPECT_GT(top.x, 0.0f); // left normal (-0, 20): up
    // Mirroring alone would run from (-10, -20) to (10, -20), with the left normal still pointing
    // up, into the box. Swapping the ends makes the direction (-20, 0) and the normal (0, -20).
    const Math::LineSegment2D& v = frame.lineSegments[0]->lineSegmentVFlip;
    const Math::Vector2D d = v.Direction();
    const Math::Vector2D left(-d.y, d.x);
    EXPECT_LT(left.y, 0.0f); // mirrored to the bottom, its colliding side faces down, still outward
}

TEST(CollisionFrame, CirclesAndHotSpotsMirrorTheirPoints) {
    CollisionFrame frame;
    frame.AddCircle({5, -6}, 2, 4, true);
    frame.AddHotSpot({1, 2}, true);
    frame.AddHotSpot({1, 2}, false);
    const DynamicCollisionCircle& c = *frame.circles[0];
    EXPECT_EQ(c.circleHFlip.center, Point2D(-5, -6));
    EXPECT_EQ(c.circleVFlip.center, Point2D(5, 6));
    EXPECT_EQ(c.circleHVFlip.center, Point2D(-5, 6));
    EXPECT_EQ(c.circleHVFlip.radius, 2.0f);
    EXPECT_EQ(c.userId, 4u);
    EXPECT_EQ(frame.hotSpots[0]->hotSpotHVFlip, Point2D(-1, -2));
    EXPECT_EQ(frame.hotSpots[0]->hotSpotHFlip, Point2D(-1, 2));
    EXPECT_EQ(frame.hotSpots[1]->hotSpotHFlip, Point2D(1, 2));
}

TEST(CollisionActor, AnActorWithOneEmptyFrameSavesEightyFourBytes) {
    ActorPointer actor(new CollisionActor());
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle({1, 2, 3, 4}, false);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    // 4 bytes for the animation count, 4 for the frame count and 76 for the frame: four rectangles
    // of 16 and three shape counts of 4.
    EXPECT_EQ(SavedBytes(*actor).size(), 84u);
}

TEST(CollisionActor, FramesAreFoundByIndexAndNullPastTheLists) {
    ActorPointer actor(MakeTestActor());
    EXPECT_NE(actor->GetFrame(0, 1), nullptr);
    EXPECT_EQ(actor->GetFrame(0, 2), nullptr);
    EXPECT_EQ(actor->GetFrame(2, 0), nullptr);
    EXPECT_EQ(actor->GetFrame(1, 0)->lineSegments.size(), 0u);
}

TEST(CollisionActor, ALoadedActorKeepsEveryOrderAndVariant) {
    ActorPointer actor(MakeTestActor());
    const Bytes bytes = SavedBytes(*actor);
    // 4 + (4 + stand + crouch) + (4 + empty)
    EXPECT_EQ(bytes.size(), 4u + 4u + (76u + 2 * 68 + 52 + 2 * 32) + (76u + 3 * 68 + 32) + 4u + 76u);

    ActorPointer loaded(new CollisionActor());
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded->Load(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_EQ(SavedBytes(*loaded), bytes);
    ASSERT_EQ(loaded->collisionAnimations.size(), 2u);
    const CollisionFrame* crouch = loaded->GetFrame(0, 1);
    ASSERT_EQ(crouch->lineSegments.size(), 3u);
    EXPECT_EQ(crouch->lineSegments[1]->userId, 2u);
    ExpectSegment(crouch->lineSegments[1]->lineSegmentHFlip, {-12, 5}, {-12, -20}, "HFlip");
}

TEST(CollisionActor, LoadRefusesCountsThatTheBytesCannotHold) {
    ActorPointer source(MakeTestActor());
    const Bytes valid = SavedBytes(*source);

    // Offsets into the image: the animation count, the first frame count,
    // and the first frame's line-segment count.
    Bytes manyAnimations = valid;
    // The counts are little-endian and start at 2, so this makes 0x7F000002 animations and the
    // next patch 0x40000002 frames. Such a count has to be checked against the remaining bytes
    // before memory is reserved for it.
    manyAnimations[3] = 0x7F;
    Bytes manyFrames = valid;
    manyFrames[4 + 3] = 0x40;
    Bytes manySegments = valid;
    manySegments[8 + 64 + 2] = 0x01; // 65538 segments

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The last 80 bytes are the empty frame and its animation's frame count, so dropping 90 cuts
    // into the hot spot before them. Dropping 10 ends inside the three shape counts of the empty
    // frame.
    const Case cases[] = {
        {"animation count", manyAnimations},
        {"frame count", manyFrames},
        {"segment count", manySegments},
        {"truncated hot spot", Truncated(valid, 90)},
        {"truncated last rectangle", Truncated(valid, 10)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        ActorPointer loaded(new CollisionActor());
        ReadStream stream(c.bytes);
        EXPECT_FALSE(loaded->Load(stream)) << c.name;
        EXPECT_TRUE(stream.Failed()) << c.name;
    }
}

// Unlike an oversized count, a negative one is no error: it loads as an empty list.
TEST(CollisionActor, ANegativeAnimationCountLoadsAnEmptyActor) {
    ByteWriter w;
    w << std::int32_t{-3};
    ActorPointer loaded(new CollisionActor());
    ReadStream stream(w.bytes);
    EXPECT_TRUE(loaded->Load(stream));
    EXPECT_TRUE(loaded->collisionAnimations.empty());
}
