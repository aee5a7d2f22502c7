// The game's 64 collision actors: built before every level, registered in
// index order, with the shapes the sprites rely on.

#include "game/generated/Cadrith_MyLevelFactory.h"

#include "framework/GameTestSupport.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"

#include <gtest/gtest.h>

#include <utility>

#include <vector>

namespace CollisionActorsTest {

using Collision2D::CollisionActor;
using Collision2D::CollisionFrame;
using Collision2D::ZelRect;

// Two bare levels, each built after the actors, as the game's levels are.
class ActorLevels : public MyLevelFactory {
public:
    std::int32_t GetLevelsCount() override { return 2; }
    Orvane::Level* CreateLevel(std::uint32_t index) override {
        // The index is unsigned, so a negative value passed in arrives as a huge number and is
        // refused here too. Only 0 and 1 pass, matching GetLevelsCount.
        if (index >= 2)
            return nullptr;
        // Runs on each level creation, not once per factory, so a switch from level 0 to level 1
        // loads the actors a second time. The level switch test depends on this.
        LoadCollisionActors();
        auto* level = new Orvane::Level();
        level->SetName(index == 0 ? "first" : "second");
        auto* layer = new Orvane::Layer(0.0f);
        layer->SetName("layer1");
        level->AddLayer(layer);
        return level;
    }
    void ClearLevelObjects() override {}
    bool GetLevelIndex(const Core::String&, std::int32_t&) override { return false; }
};

class CollisionActorsTest : public ::testing::Test {
protected:
    CollisionActorsTest() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        // The fixture hands the factory to the game and never deletes it. The raw pointer is kept
        // only so the tests can read collisionActors.
        factory = new ActorLevels();
        game = new GameTest::TestGame(factory);
        // The lambda reads now through this at each call, so the fixture must outlive the game's
        // last use of the clock.
        game->SetFrameClock([this] { return now; });
        Frame();
    }
    // Dropping the game in the destructor body releases it while now and the clock's captured
    // fixture still exist.
    ~CollisionActorsTest() override { game.Reset(); }

    // Frames of 1/60 s until one runs an update (the frame after a switch
    // runs none).
    void Frame() {
        // The cap of three keeps a game that never updates from hanging the test. Running out of
        // tries reports nothing, so callers check the resulting state themselves, as the level
        // switch test does with the level index.
        for (int i = 0; i < 3; ++i) {
            // Time is in milliseconds and has to move before Update, which would otherwise see the
            // old time. The first pass goes from 1000 to about 1016.67.
            now += 1000.0 / 60.0;
            game->Update();
            if (game->GetUpdatesInLastFrame() > 0)
                return;
        }
    }
    // Reads the factory's array rather than the game's asset list; ExpectSameAssets is what ties
    // the two together. k is used unchecked, so it must be a valid actor index.
    const CollisionActor& Actor(int k) const {
        const CollisionActor* actor = factory->collisionActors[k];
        EXPECT_NE(actor, nullptr) << "actor " << k;
        return *actor;
    }
    // Unlike the overload without arguments, this one advances nothing: it looks up one frame of
    // actor k.
    const CollisionFrame& Frame(int k, std::uint32_t animation, std::uint32_t frame) const {
        const CollisionFrame* f = Actor(k).GetFrame(animation, frame);
        EXPECT_NE(f, nullptr) << "actor " << k << " animation " << animation << " frame " << frame;
        return *f;
    }
    // Yields one entry per animation, in order, so a single vector comparison checks both the
    // number of animations and the length of each. {2, 4} means two animations, of two and four
    // frames.
    static std::vector<std::size_t> FrameCounts(const CollisionActor& actor) {
        std::vector<std::size_t> counts;
        for (const Collision2D::CollisionAnimation* animation : actor.collisionAnimations)
            counts.push_back(animation->collisionFrames.size());
        return counts;
    }

    double now = 1000.0;
    ActorLevels* factory = nullptr;
    Core::Ref<GameTest::TestGame> game;
};

// Compares pointers, not contents: an equal but stale actor left from an earlier build fails. The
// size assertion comes first because the loop would otherwise index past the end of a short list.
void ExpectSameAssets(const Orvane::Game& game, const MyLevelFactory& factory) {
    const auto& assets = game.GetCollisionAssets();
    ASSERT_EQ(assets.size(), 64u);
    for (int k = 0; k < MyLevelFactory::CollisionActorCount; ++k)
        EXPECT_EQ(assets[k], factory.collisionActors[k]) << "actor " << k;
}

TEST_F(CollisionActorsTest, TheAssetListHoldsTheSixtyFourActorsInIndexOrder) {
    ExpectSameAssets(*game, *factory);
}

TEST_F(CollisionActorsTest, ALevelSwitchRebuildsTheActorsInsteadOfAddingSixtyFourMore) {
    game->GoToLevel(1);
    Frame();
    ASSERT_EQ(game->GetCurrentLevelIndex(), 1);
    // Had the second load appended to the list, its size would be 128 and the helper would stop at
    // its size check.
    ExpectSameAssets(*game, *factory);

    game->RestartLevel();
    Frame();
    ExpectSameAssets(*game, *factory);
}

// Totals catch a shape added or lost in an actor that no other test looks at. Actor 38 accounts
// for 6 animations and 18 frames, actor 63 for 2 and 6, which leaves 62 animations and 125 frames
// to the other 62 actors.
TEST_F(CollisionActorsTest, TheActorsHoldSeventyAnimations149FramesAnd22SegmentsAnd39Circles) {
    std::size_t animations = 0, frames = 0, segments = 0, circles = 0;
    for (const CollisionActor* actor : game->GetCollisionAssets()) {
        animations += actor->collisionAnimations.size();
        for (const Collision2D::CollisionAnimation* animation : actor->collisionAnimations) {
            frames += animation->collisionFrames.size();
            for (const CollisionFrame* frame : animation->collisionFrames) {
                segments += frame->lineSegments.size();
                circles += frame->circles.size();
                EXPECT_TRUE(frame->hotSpots.empty());
            }
        }
    }
    EXPECT_EQ(animations, 70u);
    EXPECT_EQ(frames, 149u);
    EXPECT_EQ(segments, 22u);
    EXPECT_EQ(circles, 39u);
}

TEST_F(CollisionActorsTest, TheCharacterHasSixAnimationsOfItsSpritesFrameCounts) {
    EXPECT_EQ(FrameCounts(Actor(38)), (std::vector<std::size_t>{2, 4, 4, 4, 2, 2}));
    // The end screen's walking figure: STAND and WALK only.
    EXPECT_EQ(FrameCounts(Actor(63)), (std::vector<std::size_t>{2, 4}));
    // The last animation has two frames but no shapes in either, so a frame that exists may still
    // be empty.
    for (std::uint32_t frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(Frame(38, 5, frame).lineSegments.empty());
        EXPECT_TRUE(Frame(38, 5, frame).circles.empty());
    }
}

TEST_F(CollisionActorsTest, AHorizontallyFlippedCharacterFrameMirrorsItsCircles) {
    const CollisionFrame& standing = Frame(38, 0, 0);
    ASSERT_EQ(standing.circles.size(), 2u);
    const Collision2D::DynamicCollisionCircle& foot = *standing.circles[0];
    // Flips mirror about the actor's origin: horizontal negates x, vertical negates y, and both
    // together negate both. The radius is unaffected.
    EXPECT_EQ(foot.circleNoFlip.center, Math::Point2D(3, -20));
    EXPECT_EQ(foot.circleHFlip.center, Math::Point2D(-3, -20));
    EXPECT_EQ(foot.circleVFlip.center, Math::Point2D(3, 20));
    EXPECT_EQ(foot.circleHVFlip.center, Math::Point2D(-3, 20));
    EXPECT_EQ(foot.circleHFlip.radius, 7.0f);
    EXPECT_EQ(standing.circles[1]->circleHFlip.center, Math::Point2D(1, 13));
    // This rectangle is symmetric about the origin, so its mirror image equals itself.
    EXPECT_EQ(standing.boundingRectangleHFlip, ZelRect(32, -32, 32, -32));
}

TEST_F(CollisionActorsTest, ThePushingFramesCarryTheArmEdgeBeforeTheirCircles) {
    for (std::uint32_t frame = 0; frame < 4; ++frame) {
        const CollisionFrame& pushing = Frame(38, 2, frame);
        ASSERT_EQ(pushing.lineSegments.size(), 1u);
        EXPECT_EQ(pushing.lineSegments[0]->lineSegmentNoFlip.pointA, Math::Point2D(12, 18));
        EXPECT_EQ(pushing.lineSegments[0]->lineSegmentNoFlip.pointB, Math::Point2D(12, -27));
        ASSERT_EQ(pushing.circles.size(), 2u);
        // The first circle has two positions over the cycle: frames 0 and 3 share one, frames 1
        // and 2 the other. The second circle and the segment stay put in all four.
        const bool outer = frame == 0 || frame == 3;
        EXPECT_EQ(pushing.circles[0]->circleNoFlip.center,
                  outer ? Math::Point2D(-3, 11) : Math::Point2D(-4, 9));
        EXPECT_EQ(pushing.circles[1]->circleNoFlip.center, Math::Point2D(-14, -21));
    }
    EXPECT_EQ(Frame(38, 1, 0).circles.size(), 2u);
    EXPECT_EQ(Frame(38, 1, 3).circles.size(), 1u);
    EXPECT_EQ(Frame(38, 3, 3).circles[0]->circleNoFlip.center, Math::Point2D(3, 14));
}

TEST_F(CollisionActorsTest, TheWalkingFigureHasTheCharactersFirstTwoAnimations) {
    for (std::uint32_t animation = 0; animation < 2; ++animation) {
        // Frame counts are taken from actor 38; that actor 63 has the same 2 and 4 is checked in
        // the frame count test.
        const auto& frames = Actor(38).GetAnimation(animation)->collisionFrames;
        for (std::uint32_t f = 0; f < frames.size(); ++f) {
            const CollisionFrame& a = Frame(38, animation, f);
            const CollisionFrame& b = Frame(63, animation, f);
            EXPECT_EQ(a.boundingRectangleNoFlip, b.boundingRectangleNoFlip);
            // Must stop the test on a mismatch, since the loop below indexes both lists with one
            // counter.
            ASSERT_EQ(a.circles.size(), b.circles.size());
            for (std::size_t i = 0; i < a.circles.size(); ++i) {
                EXPECT_EQ(a.circles[i]->circleNoFlip.center, b.circles[i]->circleNoFlip.center);
                EXPECT_EQ(a.circles[i]->circleNoFlip.radius, b.circles[i]->circleNoFlip.radius);
            }
        }
    }
}

// Rectangles where a frame differs from its neighbours, and the degenerate
// one of the fade and the selection box.
struct RectangleCase {
    int actor;
    std::uint32_t animation = 0;
    std::uint32_t frame = 0;
    // Ordered top, left, right, bottom, with y pointing up: {30, -67, 68, -30} spans x from -67 to
    // 68 and y from -30 to 30.
    ZelRect rectangle;
};

TEST_F(CollisionActorsTest, FramesCarryTheirOwnBoundingRectangles) {
    // Some neighbours differ by a single unit, such as actor 8, whose right edge is 112 in frame 0
    // and 113 in frame 1, so a mixed-up frame index shows.
    const RectangleCase cases[] = {
        {.actor = 0, .rectangle = {222, -762, 762, -222}},
        {.actor = 3, .rectangle = {0, 0, 1, -1}},
        {.actor = 47, .rectangle = {0, 0, 1, -1}},
        {.actor = 6, .frame = 2, .rectangle = {30, -67, 68, -30}},
        {.actor = 8, .frame = 0, .rectangle = {30, -112, 112, -30}},
        {.actor = 8, .frame = 1, .rectangle = {30, -112, 113, -30}},
        {.actor = 27, .frame = 0, .rectangle = {30, -112, 112, -30}},
        {.actor = 27, .frame = 2, .rectangle = {30, -112, 113, -30}},
        {.actor = 20, .frame = 1, .rectangle = {30, -67, 68, -30}},
        {.actor = 20, .frame = 2, .rectangle = {30, -67, 67, -30}},
        {.actor = 19, .frame = 0, .rectangle = {30, -67, 67, -30}},
        {.actor = 43, .frame = 6, .rectangle = {150, -150, 150, -150}},
        {.actor = 54, .rectangle = {16, -32, 32, -16}},
        {.actor = 61, .rectangle = {32, -700, 700, -32}},
        {.actor = 63, .animation = 1, .frame = 3, .rectangle = {32, -32, 32, -32}},
    };
    for (const RectangleCase& c : cases)
        EXPECT_EQ(Frame(c.actor, c.animation, c.frame).boundingRectangleNoFlip, c.rectangle)
            << "actor " << c.actor << " animation " << c.animation << " frame " << c.frame;
}

TEST_F(CollisionActorsTest, AnAsymmetricButtonMirrorsItsRectangle) {
    const CollisionFrame& button = Frame(6, 0, 0);
    // Mirroring negates left and right and also exchanges them, keeping left below right: -67 and
    // 68 become -68 and 67.
    EXPECT_EQ(button.boundingRectangleHFlip, ZelRect(30, -68, 67, -30));
    EXPECT_EQ(button.boundingRectangleVFlip, ZelRect(30, -67, 68, -30));
    // With both flips, {0, 0, 1, -1} gives top 1 from the old bottom, left -1 from the old right,
    // and zeros for the other two.
    EXPECT_EQ(Frame(3, 0, 0).boundingRectangleHVFlip, ZelRect(1, -1, 0, 0));
}

TEST_F(CollisionActorsTest, SegmentsKeepTheirUserIds) {
    const CollisionFrame& box = Frame(45, 0, 0);
    ASSERT_EQ(box.lineSegments.size(), 3u);
    // The ids are checked by position, so reordering the segments fails here even if the shapes
    // stay the same.
    EXPECT_EQ(box.lineSegments[0]->userId, 2u);
    EXPECT_EQ(box.lineSegments[1]->userId, 0u);
    EXPECT_EQ(box.lineSegments[2]->userId, 2u);
    EXPECT_EQ(box.lineSegments[1]->lineSegmentNoFlip.pointA, Math::Point2D(-40, 40));
    ASSERT_EQ(box.circles.size(), 1u);
    EXPECT_EQ(box.circles[0]->circleNoFlip.radius, 27.0f);

    const CollisionFrame& start = Frame(34, 0, 0);
    ASSERT_EQ(start.lineSegments.size(), 4u);
    for (const auto* segment : start.lineSegments)
        EXPECT_EQ(segment->userId, 4u);
    ASSERT_EQ(Frame(54, 0, 0).lineSegments.size(), 1u);
    EXPECT_EQ(Frame(54, 0, 0).lineSegments[0]->userId, 1u);
    // A mirrored segment swaps its end points.
    EXPECT_EQ(Frame(52, 0, 0).lineSegments[0]->lineSegmentHFlip.pointA, Math::Point2D(-400, -32));
}

// The floating bars carry what stands on them on their rectangle's bottom
// edge.
TEST_F(CollisionActorsTest, TheFloatingBarsSegmentsLieOnTheirRectanglesBottomEdge) {
    // half is half the bar's width, so the segment runs the full width from -half to half.
    for (const auto& [actor, half] : {std::pair{52, 400.0f}, std::pair{61, 700.0f}}) {
        SCOPED_TRACE(actor);
        const CollisionFrame& bar = Frame(actor, 0, 0);
        ASSERT_EQ(bar.lineSegments.size(), 1u);
        // For actor 52 the ends are (-400, -32) and (400, -32). Negating x alone would put pointA
        // at 400 when flipped; the exchange of ends brings it back to -400, as the user id test
        // expects.
        EXPECT_EQ(bar.lineSegments[0]->lineSegmentNoFlip.pointA, Math::Point2D(-half, -32));
        EXPECT_EQ(bar.lineSegments[0]->lineSegmentNoFlip.pointB, Math::Point2D(half, -32));
        EXPECT_EQ(bar.lineSegments[0]->userId, 0u);
    }
}

// A plain TEST without the fixture, so this test creates no game to take the actors.
TEST(CollisionActorsWithoutGame, NothingIsBuiltThatNoGameWouldOwn) {
    ActorLevels factory;
    // The factory lives on the stack, so the test holds a reference it never gives back; balanced
    // releases elsewhere then cannot bring the count to zero.
    factory.AddReference();
    factory.LoadCollisionActors();
    for (Collision2D::CollisionActor* actor : factory.collisionActors)
        EXPECT_EQ(actor, nullptr);
}

} // namespace CollisionActorsTest
