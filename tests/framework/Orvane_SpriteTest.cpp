// Sprite animations cut from sheets, and sprites: the animation relay, the
// hand-off of the shown frame to the collision object before the frame
// clock moves, the debug display of collision shapes, records, network
// sync, the level save's collision state and the script table.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"
#include "support/CollisionActors.h"
#include "support/Records.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Lua_ScriptStartup.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orvane::Sprite;
using Orvane::SpriteAnimation;
using ScriptTest::Number;
using ScriptTest::RunLua;
using ScriptTest::True;

// Base fixture of the sprite tests. It builds sheets and sprites on the game that GameFixture
// supplies, with texture sizes declared to the recording renderer instead of read from image
// files, so a test picks a sheet's dimensions freely and can work out the expected frame sizes by
// hand.
class SpriteTest : public GameTest::GameFixture {
protected:
    // The cast is unchecked, so it holds only while the fixture's game runs on a
    // RecordingRenderer. With another renderer, the size calls below would act on an object of the
    // wrong type.
    Renderer::RecordingRenderer& Recording() {
        return static_cast<Renderer::RecordingRenderer&>(*game->GetRenderer());
    }

    Core::Ref<SpriteAnimation> Sheet(const char* path, int width, int height, int columns,
                                     int rows, Core::Vector<float> delays) {
        // The size has to be known before the animation is constructed, because the frame size is
        // the texture size divided by the columns and rows. A 256 x 128 sheet cut 4 x 2 gives
        // frames of 64 x 64.
        Recording().SetTextureSize(path, width, height);
        return Core::Ref<SpriteAnimation>(new SpriteAnimation(path, columns, rows, delays));
    }

    // Two animations: "walk" of three frames, "jump" of four.
    Core::Ref<Sprite> TwoAnimationSprite() {
        // The sheet has 4 x 2 = 8 cells, but the three delays make only three frames, each 64 x
        // 64. The delay of 0.1 is what the tests measure their time steps against.
        const Core::Ref<SpriteAnimation> walk =
            Sheet("\\Animations\\walk.png", 256, 128, 4, 2, {0.1f, 0.1f, 0.1f});
        walk->SetName("walk");
        // This sheet is full: 2 x 2 cells of 128 x 128 and four delays of 0.2. It differs from
        // walk in frame width, frame count and delay, so a query answered from the wrong animation
        // gives a wrong number.
        const Core::Ref<SpriteAnimation> jump =
            Sheet("\\Animations\\jump.png", 256, 256, 2, 2, {0.2f, 0.2f, 0.2f, 0.2f});
        jump->SetName("jump");
        // The order of the list gives the indices that the tests use: walk is 0 and jump is 1.
        return Core::Ref<Sprite>(new Sprite({walk, jump}));
    }
};

// --- Sprite animations.

TEST_F(SpriteTest, ASheetIsCutIntoFramesInReadingOrder) {
    struct Case {
        const char* what;
        int width, height, columns, rows;
        // The number of delays, not columns times rows, sets how many frames the animation gets,
        // so it must equal the number of cells listed below.
        std::size_t delays;
        std::int32_t frameWidth, frameHeight;
        // Cells of the frames, (column, row).
        std::vector<std::pair<std::uint32_t, std::uint32_t>> cells;
    };
    // Frame i lies in column i % columns and row i / columns. In the third case frame 4 of a
    // four-column sheet is column 0, row 1. A width of 100 over 3 columns gives 33, and the last
    // pixel column belongs to no frame. In the last case one column puts frame 1 in row 1,
    // although the sheet counts one row: the row count sets the frame height but does not limit
    // the frames.
    const Case cases[] = {
        {.what = "4 x 2 over 256 x 128",
         .width = 256, .height = 128, .columns = 4, .rows = 2, .delays = 3,
         .frameWidth = 64, .frameHeight = 64,
         .cells = {{0, 0}, {1, 0}, {2, 0}}},
        {.what = "remainders dropped",
         .width = 100, .height = 50, .columns = 3, .rows = 1, .delays = 1,
         .frameWidth = 33, .frameHeight = 50,
         .cells = {{0, 0}}},
        {.what = "frames beyond the first row",
         .width = 256, .height = 128, .columns = 4, .rows = 2, .delays = 6,
         .frameWidth = 64, .frameHeight = 64,
         .cells = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}},
        {.what = "zero columns and rows count as one",
         .width = 64, .height = 32, .columns = 0, .rows = 0, .delays = 2,
         .frameWidth = 64, .frameHeight = 32,
         .cells = {{0, 0}, {0, 1}}},
    };
    int sheet = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a path of its own, so the size declared for one sheet is never mixed with
        // that of another.
        const std::string path = "\\Animations\\sheet" + std::to_string(sheet++) + ".png";
        Core::Vector<float> delays;
        // The delays rise as 0.1, 0.2, 0.3 and so on, so a frame that got its neighbour's delay is
        // noticed.
        for (std::size_t i = 0; i < c.delays; ++i)
            delays.push_back(0.1f * static_cast<float>(i + 1));
        const Core::Ref<SpriteAnimation> animation =
            Sheet(path.c_str(), c.width, c.height, c.columns, c.rows, delays);
        EXPECT_EQ(animation->GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(animation->GetFrameHeight(), c.frameHeight);
        const Engine::SpriteAnimation& engine = *animation->GetEngineAnimation();
        EXPECT_EQ(engine.GetFrameWidth(), static_cast<std::uint32_t>(c.frameWidth));
        // This stops the test on a mismatch, because the loop below reads the frames by the
        // indices of the expected cells.
        ASSERT_EQ(engine.GetFramesCount(), c.cells.size());
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(engine.GetFrame(static_cast<std::uint32_t>(i)).column, c.cells[i].first);
            EXPECT_EQ(engine.GetFrame(static_cast<std::uint32_t>(i)).row, c.cells[i].second);
            EXPECT_FLOAT_EQ(engine.GetFrame(static_cast<std::uint32_t>(i)).delay, delays[i]);
        }
        EXPECT_EQ(std::string(animation->GetTextureFileName()), path);
        EXPECT_TRUE(engine.GetTexture()->HasMipmaps());
    }
}

// --- The relay.

TEST_F(SpriteTest, SettingTheCurrentIndexAgainDoesNothingEvenWithForce) {
    const Core::Ref<Sprite> sprite = TwoAnimationSprite();
    sprite->SetCurrentFrameIndex(2, false);
    sprite->GetDrawable()->Play(true);
    // Half of the 0.1 delay of a walk frame: the frame clock leaves zero, but the sprite stays on
    // frame 2. That gives the calls below something to lose.
    sprite->GetDrawable()->Update(0.05f);
    const float clock = sprite->GetDrawable()->GetFrameClock();
    sprite->SetCurrentFrameIndex(2, true);
    // Animation 0 is already current. If force restarted it, the frame index would fall from 2 to
    // 0 and the clock would change.
    sprite->SetCurrentAnimationIndex(0, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    EXPECT_FLOAT_EQ(sprite->GetDrawable()->GetFrameClock(), clock);
    // A real change of animation does start over: frame 2 of walk does not carry over to jump,
    // although jump has a frame 2 and force is false.
    sprite->SetCurrentAnimationIndex(1, false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
}

TEST_F(SpriteTest, ANegativeSpeedBecomesZeroAndFlipsAreRelayed) {
    const Core::Ref<Sprite> sprite = TwoAnimationSprite();
    sprite->SetAnimationSpeed(-3.0f);
    EXPECT_EQ(sprite->GetDrawable()->GetAnimationSpeed(), 0.0f);
    sprite->SetFlipHorizontal(true);
    EXPECT_TRUE(sprite->GetDrawable()->GetFlipHorizontal());
    // The queries take an animation index and answer for jump while walk is current: 256 / 2
    // columns = 128.
    EXPECT_EQ(sprite->GetFrameWidth(1), 128);
    EXPECT_EQ(sprite->GetFramesCount(1), 4u);
    EXPECT_FLOAT_EQ(sprite->GetFrameDelay(1, 3), 0.2f);
    // There is no animation 7. The count for an unknown index is 0, so a loop over its frames
    // simply does not run.
    EXPECT_EQ(sprite->GetFramesCount(7), 0u);
}

// --- Collision.

// Animation 0 of the actor: frame 0 with five segments and a circle, frame
// 1 with three segments.
Collision2D::CollisionActor* MakeActor() {
    auto* animation = new Collision2D::CollisionAnimation();
    // The first frame has more segments than the second, so a change from frame 0 to frame 1
    // leaves the display with more lines than it needs.
    for (int segments : {5, 3}) {
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle({16.0f, -16.0f, 16.0f, -16.0f}, true);
        // Segment i is a vertical line of length 10 at x = i with i as its id, so no two segments
        // start at the same point.
        for (int i = 0; i < segments; ++i)
            frame->AddLineSegment({static_cast<float>(i), 0.0f},
                                  {static_cast<float>(i), 10.0f}, i, true);
        // Only frame 0 gets a circle. Its radius of 4 is read back from the debug display.
        if (segments == 5)
            frame->AddCircle({0.0f, 0.0f}, 4.0f, 9, true);
        animation->AddCollisionFrame(frame);
    }
    // The actor is handed out as a bare pointer, and the caller must take it over; the collision
    // fixture puts it into its ActorPointer.
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

// Adds one collidable sprite in a layer to the sprite fixture. The actor describes the shapes, the
// box in the collision engine uses them, and the sprite shows them. The objects refer to each
// other by pointer and id, so the order of setup and teardown matters.
class SpriteCollisionTest : public SpriteTest {
protected:
    SpriteCollisionTest() : actor(MakeActor()) {
        // The layer comes first, because its collision id keys the grid set next and is the id
        // under which BoxSprite adds its box.
        layer = new Orvane::Layer(0.0f);
        game->GetCollisionEngine()->SetLayerGrid(layer->GetCollisionId(), {0, 0}, 1000, 1000,
                                                 100);
        sprite = BoxSprite({100.0f, 100.0f});
        // The fixture keeps a reference of its own besides the one handed to the layer, so tests
        // can go on using the sprite directly.
        EXPECT_TRUE(layer->AddGameObject(sprite.Get()));
    }

    // A sprite with a box of the actor in the layer's collision layer.
    Core::Ref<Sprite> BoxSprite(const Math::Point2D& at) {
        Core::Ref<Sprite> made = TwoAnimationSprite();
        made->SetPosition(at);
        auto* box = new Collision2D::DynamicObject();
        // The box gets the bare pointer of the actor that the fixture owns, with animation 0 and
        // frame 0 as its starting shape. The actor therefore has to outlive the box.
        box->AddCollisionData(actor.get(), 0, 0);
        // The call returns the id of the new collision object, and 0 means that it was not added.
        // Without that object, GetDynamicObject would have nothing to give to the tests.
        EXPECT_NE(made->AddCollision(box, layer->GetCollisionId()), 0u);
        // With the old position equal to the new one, the sprite does not start with a movement
        // from the origin to its place.
        made->SetOldPosition(at);
        // The debug display needs an actor index that is not negative; with -1 neither shapes nor
        // rectangle are drawn, as a test below shows.
        made->SetCollisionActorIndex(0);
        return made;
    }

    // Names other in a record as a pass does: the id and serial of its
    // collision object, and its owner.
    template <typename Record>
    static void Name(Record& record, Sprite& other) {
        // A template, because the rectangle results and the detailed results are records of
        // different types that share these three fields.
        record.id = static_cast<std::int32_t>(other.GetCollisionId());
        record.collidedSerial = other.GetDynamicObject()->GetSerial();
        record.collidedOwner = static_cast<Orvane::GameObject*>(&other);
    }
    ~SpriteCollisionTest() override {
        // The layer lets go of its objects first, then the fixture drops its references, and the
        // engine is cleared last. The actor is a member and is destroyed only after this body, so
        // it is still there while the boxes that point to it are removed.
        layer->Unload();
        layer.Reset();
        sprite.Reset();
        game->GetCollisionEngine()->Clear();
    }

    // One frame in the game's order: layer, collision pass.
    void Frame() {
        // The layer runs before the pass, so what a pass prepares is drawn by the layer one frame
        // later. That is why the display tests call Frame twice before they look at lines.
        layer->Update(1.0f / 60.0f);
        game->GetCollisionEngine()->Update(1.0f / 60.0f);
    }

    // Declared first and so destroyed last of the three members, after the sprite and the layer
    // that depend on its shapes.
    OrvaneTest::ActorPointer actor;
    Core::Ref<Orvane::Layer> layer;
    Core::Ref<Sprite> sprite;
};

TEST_F(SpriteCollisionTest, TheShownFrameIsHandedOverBeforeTheClockAdvances) {
    sprite->SetCurrentAnimationIndex(1, true);
    sprite->Play(true);
    sprite->SetFlipVertical(true);
    Collision2D::DynamicObject* box = sprite->GetDynamicObject();
    ASSERT_NE(box, nullptr);

    // A step of 0.25 is longer than jump's delay of 0.2, so the frame would change here if this
    // call moved the clock.
    sprite->FrameUpdate(0.25f);
    EXPECT_EQ(box->currentAnimationIndex, 1u);
    EXPECT_EQ(box->currentFrameIndex, 0u);
    EXPECT_TRUE(box->verticalFlip);
    EXPECT_FALSE(box->horizontalFlip);
    // The layer's driver did not move the frame clock; the scene-graph
    // update does, after the collision pass that used frame 0.
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    // Now the same 0.25 passes the delay of 0.2 and the sprite moves to frame 1. The box keeps
    // frame 0 until the next hand-over.
    sprite->GetDrawable()->Update(0.25f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(box->currentFrameIndex, 0u);
    // A step of zero is enough for the hand-over, which shows that it depends on the call and not
    // on elapsed time.
    sprite->FrameUpdate(0.0f);
    EXPECT_EQ(box->currentFrameIndex, 1u);
}

TEST_F(SpriteCollisionTest, TheDebugDisplayFollowsTheFrameAndKeepsSurplusObjectsInPlace) {
    sprite->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    sprite->SetVisibleCollisionData(true);
    // The display lines are drawn 0.1 above their sprite, so a z-order of 2.0 gives the 2.1
    // expected below.
    sprite->SetZOrder(2.0f);
    Frame(); // enters the sprite; the pass prepares frame 0
    Frame(); // draws frame 0
    ASSERT_EQ(sprite->GetCollisionLineObjects().size(), 5u);
    ASSERT_EQ(sprite->GetCollisionCircleObjects().size(), 1u);
    // The list holds the line objects that exist, while the shown count tells how many of them the
    // current frame uses. The two agree here and part once a frame with fewer segments is shown.
    EXPECT_EQ(sprite->GetShownLineSegmentCount(), 5u);
    EXPECT_EQ(sprite->GetShownCircleCount(), 1u);
    const Orvane::Line& fifth = *sprite->GetCollisionLineObjects()[4];
    // A copy of the point, so it can be compared after the sprite has moved. Frame 1 has only
    // three segments and no use for this fifth line.
    const Math::Point2D fifthStart = fifth.GetStart();
    EXPECT_FLOAT_EQ(fifth.GetZOrder(), 2.1f);
    EXPECT_EQ(fifth.GetModulationColor(), Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(fifth.GetLayer(), layer.Get());
    EXPECT_FLOAT_EQ(sprite->GetCollisionCircleObjects()[0]->GetRadius(), 4.0f);

    sprite->SetCurrentFrameIndex(1, true);
    const Math::Point2D firstStart = sprite->GetCollisionLineObjects()[0]->GetStart();
    // Moving the sprite by 50 separates lines in use from surplus ones: a line that is updated
    // must follow, and one that is not must stay where frame 0 left it.
    sprite->SetPosition(150.0f, 100.0f);
    Frame(); // hands frame 1 over; the pass prepares it
    Frame(); // draws frame 1
    EXPECT_EQ(sprite->GetCollisionLineObjects().size(), 5u);
    EXPECT_EQ(sprite->GetShownLineSegmentCount(), 3u);
    EXPECT_NE(sprite->GetCollisionLineObjects()[0]->GetStart(), firstStart);
    EXPECT_EQ(sprite->GetCollisionLineObjects()[4]->GetStart(), fifthStart);

    // These references keep the line objects alive after the sprite has emptied its list, so their
    // state can still be read.
    std::vector<Core::Ref<Orvane::Line>> shown(sprite->GetCollisionLineObjects().begin(),
                                               sprite->GetCollisionLineObjects().end());
    sprite->SetVisibleCollisionData(false);
    EXPECT_TRUE(sprite->GetCollisionLineObjects().empty());
    EXPECT_EQ(sprite->GetShownLineSegmentCount(), 0u);
    // Either state will do: the sprite has asked for the destruction, and it is not the point here
    // whether it has been carried out yet.
    for (const auto& line : shown)
        EXPECT_TRUE(line->IsPendingDestruction() || line->IsDestroyed());
}

TEST_F(SpriteCollisionTest, TheBoundingRectangleIsFourEdgesInItsOwnColour) {
    sprite->SetVisibleBoundingRectangle(true);
    sprite->SetBoundingRectangleColor(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    // The first frame enters the sprite and lets the pass work out the rectangle; the second one
    // draws it.
    Frame();
    Frame();
    // The sprite stands still, so the rectangle of the latest pass is also the one the lines were
    // drawn from a pass earlier.
    const Collision2D::ZelRect r = sprite->GetDynamicObject()->GetCurrentBoundingRectangle();
    for (int edge = 0; edge < 4; ++edge)
        ASSERT_NE(sprite->GetBoundingRectangleLine(edge), nullptr);
    // The edges form a closed loop: edge 0 starts at the top left corner, edge 1 ends at the
    // bottom right and edge 3 returns to the top left.
    EXPECT_EQ(sprite->GetBoundingRectangleLine(0)->GetStart(), Math::Point2D(r.left, r.top));
    EXPECT_EQ(sprite->GetBoundingRectangleLine(1)->GetEnd(), Math::Point2D(r.right, r.bottom));
    EXPECT_EQ(sprite->GetBoundingRectangleLine(3)->GetEnd(), Math::Point2D(r.left, r.top));
    EXPECT_EQ(sprite->GetBoundingRectangleLine(2)->GetModulationColor(),
              Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    sprite->SetVisibleBoundingRectangle(false);
    EXPECT_EQ(sprite->GetBoundingRectangleLine(0), nullptr);
}

TEST_F(SpriteCollisionTest, ASpriteWithoutAnActorIndexNeverDrawsCollisionData) {
    // The box keeps its collision data; only the sprite's index is taken away. Both displays are
    // switched on, so the index alone is what keeps them empty.
    sprite->SetCollisionActorIndex(-1);
    sprite->SetVisibleCollisionData(true);
    sprite->SetVisibleBoundingRectangle(true);
    Frame();
    Frame();
    EXPECT_TRUE(sprite->GetCollisionLineObjects().empty());
    EXPECT_EQ(sprite->GetBoundingRectangleLine(0), nullptr);
}

TEST_F(SpriteCollisionTest, ADisplayObjectAScriptDestroyedLeavesNothingDangling) {
    sprite->SetVisibleCollisionData(true);
    Frame();
    Frame();
    ASSERT_EQ(sprite->GetCollisionLineObjects().size(), 5u);
    // A script can get at a display line like any other object and destroy it behind the sprite's
    // back, while the sprite still has it in its list.
    sprite->GetCollisionLineObjects()[0]->Destroy();
    Frame(); // the layer lets go of the destroyed line
    Frame();
    // Switching the display off goes through a list whose first line was destroyed from outside,
    // and must still leave it empty.
    sprite->SetVisibleCollisionData(false);
    EXPECT_TRUE(sprite->GetCollisionLineObjects().empty());
}

TEST_F(SpriteCollisionTest, TheCollisionStateOfTheLevelSaveFindsTheOtherSprites) {
    // The sprites stand 800 apart on each axis, far beyond the size of their boxes, so the pass
    // finds no contact of its own and the results hold just what the test writes.
    const Core::Ref<Sprite> other = BoxSprite({900.0f, 900.0f});
    ASSERT_TRUE(layer->AddGameObject(other.Get()));
    const Core::Ref<Orvane::Level> level(new Orvane::Level());
    level->AddLayer(layer.Get());
    Orvane::SetRunningLevel(level.Get());
    Frame(); // enters both sprites
    // The last pass met the other sprite twice, and a third object that has
    // left since.
    Collision2D::CollisionResults& results = sprite->GetDynamicObject()->GetCollisionResults();
    // NextBoundingRectangle gives the free slot and the commit counts it, so a record has to be
    // filled in before its commit. The detailed results below work the same way.
    Name(results.NextBoundingRectangle(), *other);
    results.CommitBoundingRectangleResult();
    results.NextBoundingRectangle().collidedOwner = nullptr;
    results.CommitBoundingRectangleResult();
    Name(results.NextDynamicGeometry(), *other);
    results.CommitDynamicGeometryResult();

    Core::MemoryFile out;
    sprite->SaveCollisionState(out);
    // Two rectangle records and one detailed record are saved as one four-byte id each, 3 x 4 = 12
    // bytes, with no count in front. The reader takes the counts from the results that the
    // collision object already has.
    EXPECT_EQ(out.GetBuffer().GetSize(), 3u * 4u);
    EXPECT_EQ(Sprite::FindSprite(other->GetID()), other.Get());
    EXPECT_EQ(Sprite::FindSprite(999), nullptr);

    // Forget the other objects, then restore them from the record.
    results.boundingRectangles[0].collidedOwner = nullptr;
    // The record without an owner gets a wrong one here. The load must set it back to null;
    // leaving unknown ids alone would not be enough.
    results.boundingRectangles[1].collidedOwner = sprite.Get();
    results.dynamicGeometries[0].collidedOwner = nullptr;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    sprite->LoadCollisionState(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    const Orvane::CollisionQuery query = sprite->GetCollisionQuery();
    // The second argument picks the list: false reads the rectangle results, true the detailed
    // ones.
    EXPECT_EQ(query.GetCollidedSprite(0, false), other.Get());
    EXPECT_EQ(query.GetCollidedSprite(1, false), nullptr);
    EXPECT_EQ(query.GetCollidedSprite(0, true), other.Get());
    // The running level is global state, so it is reset before this test's own reference to the
    // level ends.
    Orvane::SetRunningLevel(nullptr);
}

// The game writes the collision world before the level and reads it back
// into a cleared world, where no level runs yet; each sprite's collision
// state rides in the level's record, after its layers.
class SpriteLevelSaveTest : public SpriteCollisionTest {
protected:
    SpriteLevelSaveTest() {
        // Loading creates new objects, so the tests cannot use these pointers to find the sprites
        // again and search by name instead.
        sprite->SetName("hero");
        other->SetName("crate");
        EXPECT_TRUE(layer->AddGameObject(other.Get()));
        level->AddLayer(layer.Get());
        Orvane::SetRunningLevel(level.Get());
        Frame(); // enters both sprites
        // The last pass met the crate twice (once by rectangle, once in
        // detail) and a third object that has left since.
        Collision2D::CollisionResults& results = sprite->GetDynamicObject()->GetCollisionResults();
        Name(results.NextBoundingRectangle(), *other);
        results.CommitBoundingRectangleResult();
        results.NextBoundingRectangle().collidedOwner = nullptr;
        results.CommitBoundingRectangleResult();
        Name(results.NextDynamicGeometry(), *other);
        results.CommitDynamicGeometryResult();
        // Remembered now because the unload and the clear below end the sprite's collision object,
        // while the id still finds its results in a world loaded from the save.
        heroCollisionId = sprite->GetCollisionId();

        // The order is part of the format: collision world first, level second. Read follows the
        // same order.
        game->GetCollisionEngine()->Save(saved);
        saved.WriteObject(level);
        // The world is cleared before a saved game is read.
        level->Unload();
        Orvane::SetRunningLevel(nullptr);
        game->GetCollisionEngine()->Clear();
    }
    // Clears the global again, so that a level a test made current does not stay so for the next
    // test.
    ~SpriteLevelSaveTest() override { Orvane::SetRunningLevel(nullptr); }

    // Reads the collision world and then the level from the first length
    // bytes of the save; the loaded level when the record was whole.
    Core::Ref<Orvane::Level> Read(std::uint32_t length, bool& failed) {
        // Cleared on each call, because the cut test reads many times in a row and the world of
        // the previous attempt must not remain.
        game->GetCollisionEngine()->Clear();
        Core::MemoryFile in(saved.GetBuffer().GetData(), length);
        Core::Ref<Orvane::Level> read;
        // The level is read only after a successful load of the collision world, since its sprites
        // get their results from there. After a failed load the returned reference is empty.
        if (game->GetCollisionEngine()->Load(in))
            read = in.ReadObjectAs<Orvane::Level>();
        failed = in.Failed();
        // A whole record must be used up to the last byte. After a failure the read position says
        // nothing, so it is not checked.
        if (!failed) {
            EXPECT_EQ(in.GetRemaining(), 0u);
        }
        return read;
    }

    static Sprite* Named(const Orvane::Level& of, const char* name) {
        Core::Vector<Orvane::GameObject*> found;
        of.CollectGameObjects(name, found);
        // A name must fit exactly one object. No match, several matches or an object that is not a
        // sprite all give null, which the callers check.
        return found.size() == 1 ? dynamic_cast<Sprite*>(found[0]) : nullptr;
    }

    // Members are initialised after the base fixture and before this constructor's body, so
    // BoxSprite can already use the layer and the actor, and the body finds this sprite ready.
    Core::Ref<Sprite> other = BoxSprite({900.0f, 900.0f});
    Core::Ref<Orvane::Level> level{new Orvane::Level()};
    Core::MemoryFile saved;
    std::uint32_t heroCollisionId = 0;
};

TEST_F(SpriteLevelSaveTest, ALoadedLevelGivesItsSpritesTheirCollidedSpritesBack) {
    // Starts as true, so the assertion below can pass only if Read has really written it.
    bool failed = true;
    const Core::Ref<Orvane::Level> read = Read(saved.GetBuffer().GetSize(), failed);
    ASSERT_FALSE(failed);
    ASSERT_TRUE(read);
    Sprite* hero = Named(*read, "hero");
    Sprite* crate = Named(*read, "crate");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(crate, nullptr);
    // The fixture still holds the old crate, so a different address shows that the contact was
    // resolved to the sprite of the loaded level.
    EXPECT_NE(crate, other.Get());
    const Orvane::CollisionQuery query = hero->GetCollisionQuery();
    ASSERT_EQ(query.GetNumberOfCollidedSprites(false), 2);
    ASSERT_EQ(query.GetNumberOfCollidedSprites(true), 1);
    EXPECT_EQ(query.GetCollidedSprite(0, false), crate);
    // The contact with the object that had left keeps its place with a null sprite, so the count
    // stays 2 and the later indices do not shift.
    EXPECT_EQ(query.GetCollidedSprite(1, false), nullptr);
    EXPECT_EQ(query.GetCollidedSprite(0, true), crate);
    // Reading did not leave the level running: the game decides that.
    EXPECT_EQ(Orvane::GetRunningLevel(), nullptr);
    read->Unload();
}

TEST_F(SpriteLevelSaveTest, ALevelRecordCutInTheCollisionStateIsRefusedBeforeAnyIsApplied) {
    // The three ids are the record's last twelve bytes.
    const std::uint32_t size = saved.GetBuffer().GetSize();
    // With 1 byte missing, two ids are whole and the third has three bytes; with 12 missing, no id
    // is left. Even the whole ids must not be applied, so the sprite never ends up with half of
    // its state.
    for (std::uint32_t missing = 1; missing <= 12; ++missing) {
        bool failed = false;
        const Core::Ref<Orvane::Level> read = Read(size - missing, failed);
        EXPECT_TRUE(failed) << missing;
        // The hero's results came back with the collision world, without
        // their pointers, and the short record gave them none.
        Collision2D::CollisionResults* results =
            game->GetCollisionEngine()->GetDynamicObjectCollisionData(heroCollisionId);
        ASSERT_NE(results, nullptr) << missing;
        // The counts come from the collision world's own record, which lies before the cut and is
        // whole in each round.
        ASSERT_EQ(results->currentBoundingRectanglesNumber, 2) << missing;
        EXPECT_EQ(results->boundingRectangles[0].collidedOwner, nullptr) << missing;
        EXPECT_EQ(results->dynamicGeometries[0].collidedOwner, nullptr) << missing;
        if (read)
            read->Unload();
    }
}

// --- Records.

TEST_F(SpriteTest, ASavedAndLoadedSpriteKeepsItsPlayState) {
    // Play and pause are separate steps, since a paused sprite is one that was started and then
    // paused.
    struct Case {
        const char* what;
        bool play, pause;
    };
    const Case cases[] = {
        {.what = "playing", .play = true, .pause = false},
        {.what = "paused", .play = true, .pause = true},
        {.what = "stopped", .play = false, .pause = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Core::Ref<Sprite> sprite = TwoAnimationSprite();
        // The animation is set before the frame, because a change of animation returns the frame
        // index to 0.
        sprite->SetCurrentAnimationIndex(1, false);
        sprite->SetCurrentFrameIndex(2, false);
        sprite->SetFlipHorizontal(true);
        sprite->SetLoop(false);
        sprite->SetAnimationSpeed(2.5f);
        if (c.play)
            sprite->Play(true);
        if (c.pause)
            sprite->Pause();
        if (!c.play)
            sprite->SetCurrentFrameIndex(2, false); // stopping rewound it
        sprite->SetHUDObject(true);
        sprite->SetCollisionActorIndex(3);
        sprite->SetCollisionDataColor(Math::Color(0.5f, 0.25f, 0.125f, 1.0f));
        sprite->SetBoundingRectangleColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));

        const Core::Ref<Sprite> read = OrvaneTest::ReadBack<Sprite>(sprite.Get());
        ASSERT_TRUE(read);
        const Engine::Sprite& drawable = *read->GetDrawable();
        EXPECT_EQ(read->GetAnimationsCount(), 2u);
        EXPECT_EQ(read->GetCurrentAnimationIndex(), 1u);
        EXPECT_EQ(read->GetCurrentFrameIndex(), 2u);
        EXPECT_TRUE(read->GetFlipHorizontal());
        EXPECT_FALSE(read->GetFlipVertical());
        EXPECT_FALSE(drawable.GetLoop());
        EXPECT_FLOAT_EQ(drawable.GetAnimationSpeed(), 2.5f);
        EXPECT_EQ(drawable.IsPlaying(), sprite->GetDrawable()->IsPlaying());
        EXPECT_EQ(drawable.IsPaused(), sprite->GetDrawable()->IsPaused());
        EXPECT_TRUE(read->IsHUDObject());
        EXPECT_EQ(read->GetCollisionActorIndex(), 3);
        EXPECT_EQ(read->GetCollisionDataColor(), Math::Color(0.5f, 0.25f, 0.125f, 1.0f));
        // The record does not carry this colour: the sprite was given white, and the loaded one
        // has opaque black.
        EXPECT_EQ(read->GetBoundingRectangleColor(), Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(std::string(drawable.GetCurrentAnimationName()), "jump");
        // The loaded drawable has to hang from the loaded sprite's own node; otherwise it would
        // not follow that sprite.
        EXPECT_EQ(drawable.GetParent(), read->GetNode().Get());
        // The sheets were looked for under the animations folder.
        const std::string folder =
            std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Animations";
        EXPECT_EQ(std::string(game->resourceFolder), folder);
        EXPECT_EQ(std::string(drawable.GetAnimation(1)->GetTexture()->GetFileName()),
                  folder + "\\jump.png");
    }
}

TEST_F(SpriteTest, ADamagedRecordIsRefused) {
    const Core::Ref<Sprite> sprite = TwoAnimationSprite();
    OrvaneTest::ExpectCutRecordsRefused<Sprite>(sprite.Get(), {.step = 5});
}

TEST_F(SpriteTest, AReplicaShowsTheReceivedFrameAndDoesNotAnimate) {
    const Core::Ref<Sprite> owner = TwoAnimationSprite();
    owner->SetCurrentAnimationIndex(1, false);
    owner->SetCurrentFrameIndex(3, false);
    owner->SetFlipVertical(true);
    const Core::Ref<Sprite> replica = TwoAnimationSprite();
    // The replica is playing before it receives anything, so the sync itself has to stop it.
    replica->Play(true);

    Core::MemoryFile out;
    owner->NetworkSyncSend(out);
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    replica->NetworkSyncReceive(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(replica->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(replica->GetCurrentFrameIndex(), 3u);
    EXPECT_TRUE(replica->GetFlipVertical());
    EXPECT_FALSE(replica->GetDrawable()->IsPlaying());
    // A whole second is five times jump's delay of 0.2. A replica that still animated would leave
    // frame 3 here.
    replica->GetDrawable()->Update(1.0f);
    EXPECT_EQ(replica->GetCurrentFrameIndex(), 3u);
}

TEST_F(SpriteTest, AClonedSpriteKeepsItsSettingsButNoDisplayObjects) {
    const Core::Ref<Sprite> sprite = TwoAnimationSprite();
    sprite->SetCollisionActorIndex(2);
    sprite->SetCurrentAnimationIndex(1, false);
    const Core::Ref<Sprite> copy(sprite->Clone());
    EXPECT_EQ(copy->GetCollisionActorIndex(), 2);
    EXPECT_EQ(copy->GetCurrentAnimationIndex(), 1u);
    // Each sprite needs a drawable of its own under its own node. With a shared one, a change of
    // frame on the copy would show on the original too.
    EXPECT_NE(copy->GetDrawable(), sprite->GetDrawable());
    EXPECT_EQ(copy->GetDrawable()->GetParent(), copy->GetNode().Get());
}

// --- Scripts.

class SpriteScriptTest : public SpriteTest {
protected:
    lua_State* Main() const { return mainScriptState; }
    void Expose(Core::Object& object, const char* name) {
        // The push leaves the object on top of the Lua stack, and lua_setglobal takes it off
        // again, so the stack is as high afterwards as before.
        object.PushToScript(Main());
        lua_setglobal(Main(), name);
    }
    // As a member, the scope keeps the script engine up for the whole test, including the calls to
    // Main that read the global state pointer.
    ScriptEngineScope engine;
};

TEST_F(SpriteScriptTest, RowsRelayToTheDrawable) {
    const Core::Ref<Sprite> sprite = TwoAnimationSprite();
    Expose(*sprite, "sprite");
    // The animation is chosen before the frame, as the change of animation would set the frame
    // back to 0. The speed of -1 must come out as 0, as it does from C++.
    ASSERT_EQ(RunLua(Main(), "sprite:Play()\n"
                             "sprite:SetCurrentAnimationName('jump')\n"
                             "sprite:SetCurrentFrameIndex(2)\n"
                             "sprite:SetAnimationSpeed(-1)\n"
                             "sprite:SetCollisionDataColor(CreateColor(0.5, 0.5, 1, 1))"),
              "");
    EXPECT_TRUE(sprite->GetDrawable()->IsPlaying());
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    EXPECT_EQ(Number(Main(), "sprite:GetAnimationSpeed()"), 0.0);
    EXPECT_EQ(Number(Main(), "sprite:GetCollisionDataColor().B"), 1.0);
    EXPECT_EQ(Number(Main(), "sprite:GetFrameWidth(0)"), 64.0);
    EXPECT_TRUE(True(Main(), "sprite:GetCurrentAnimationName() == 'jump'"));
    // A missing argument and a valid but false answer are told apart: nil gives nil back, a number
    // gives a boolean.
    EXPECT_TRUE(True(Main(), "sprite:IsInViewport(nil) == nil"));
    EXPECT_TRUE(True(Main(), "sprite:IsInViewport(0) == false"));
    // Stopping ends the playing and also rewinds, from frame 2 to frame 0.
    ASSERT_EQ(RunLua(Main(), "sprite:Stop()"), "");
    EXPECT_FALSE(sprite->GetDrawable()->IsPlaying());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
}

TEST_F(SpriteScriptTest, ANewAnimationLoopsOverAllItsFrames) {
    // Three delays on a sheet of 2 x 1 cells still make three frames, so the loop ends at index 3
    // - 1 = 2.
    const Core::Ref<SpriteAnimation> animation =
        Sheet("\\Animations\\loop.png", 128, 64, 2, 1, {0.1f, 0.1f, 0.1f});
    Expose(*animation, "animation");
    EXPECT_EQ(Number(Main(), "animation:GetLoopEndingFrame()"), 2.0);
    EXPECT_EQ(Number(Main(), "animation:GetFrameWidth()"), 64.0);
    ASSERT_EQ(RunLua(Main(), "animation:SetName('run') animation:SetLoopEndingFrame(1)"), "");
    EXPECT_EQ(animation->GetEngineAnimation()->GetLoopEndingFrame(), 1u);
    EXPECT_TRUE(True(Main(), "animation:GetName() == 'run'"));
}

TEST(FrameworkRegistry, TileMapsAndSpritesAreCreatedByTheirRegisteredNames) {
    for (const char* name : {"Orvane::TileMap", "Orvane::Sprite"}) {
        // The name is the only link to the class here, so this fails when a class is not
        // registered or is registered under another name. Objects in saved records need such a
        // lookup too.
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

TEST(SpriteTable, HasTheGameObjectsRowsThenItsOwn) {
    std::vector<std::string> names;
    // The table has no stored length; a row with a null name ends it and is not counted.
    for (const ScriptMethod* row = Sprite::scriptBindings.methods; row->name != nullptr; ++row)
        names.push_back(row->name);
    // The checks fix positions as well as names: a row put in or taken out moves the rows behind
    // it. With 153 rows the last index is 152, so Clone directly follows GetBoundingRectangleColor
    // at 151.
    ASSERT_EQ(names.size(), 153u);
    EXPECT_EQ(names[0], "ObjectFunction");
    EXPECT_EQ(names[1], "Mount");
    EXPECT_EQ(names[108], "RunScript");
    EXPECT_EQ(names[109], "AddManagedObject");
    EXPECT_EQ(names[110], "SaveNetworkData");
    EXPECT_EQ(names[112], "SetFlipHorizontal");
    EXPECT_EQ(names[151], "GetBoundingRectangleColor");
    EXPECT_EQ(names.back(), "Clone");
    EXPECT_EQ(std::count(names.begin(), names.end(), "ChangeNetworkOwner"), 0);
}

} // namespace
