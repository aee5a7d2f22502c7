// The collision world in a saved game: the engine's and the layers' records,
// a world that comes back with the same ids and the same next frame, and
// damaged worlds that are refused cleanly.

#include "collision/Collision_Engine.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Collision2D;
using namespace CollisionTest;

namespace CollisionTest {

inline Bytes SavedWorld(const CollisionEngine& engine) {
    return SavedBytes(engine);
}

// Three dynamic objects in the one layer of a cleared engine, the second
// removed again: the world's record holds one free dynamic slot, 2. The
// three ids.
inline std::vector<CollisionObjectId> ThreeObjectsTheSecondRemoved(CollisionEngine& engine) {
    engine.Clear();
    engine.AddLayer();
    std::vector<CollisionObjectId> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(engine.AddObject(*new DynamicObject(), 0, {0, 0}));
    engine.RemoveObject(ids[1]);
    return ids;
}

// A world of one layer with a floor, a circle, a tile map and boxes that
// move towards each other and down onto the floor.
struct SavedScene : ::testing::Test {
    SavedScene() : actor(MakeBoxActor(16, 16, {{0, -16}})) {
        engine.Clear();
        engine.AddLayer();
        engine.SetLayerGrid(0, {0, 0}, 1000, 1000, 100);
        auto* floor = new StaticCollisionLineSegment();
        floor->SetLineSegment(new Math::LineSegment2D({0, 100}, {1000, 100}));
        floor->SetUserId(7);
        engine.AddObject(*floor, 0, {0, 0});
        auto* circle = new StaticCollisionCircle();
        circle->SetCircle(new Math::Circle2D({700, 140}, 30));
        engine.AddObject(*circle, 0, {0, 0});
        auto* map = new TileMap(); // without cells: placed, never touched
        map->SetBoundingRectangle(50, 0, 50, 0);
        engine.AddObject(*map, 0, {900, 900});
        for (int i = 0; i < 5; ++i) {
            auto* object = new DynamicObject();
            object->AddCollisionData(actor.get(), 0, 0);
            object->SetCollisionType(static_cast<std::uint8_t>(i == 4 ? 0 : 1));
            object->SetCanCollid(0, true);
            ids.push_back(
                engine.AddObject(*object, 0, {300.0f + 60.0f * static_cast<float>(i), 140}));
            object->CommitPose();
        }
        engine.RemoveObject(ids[1]);
        ids.erase(ids.begin() + 1);
    }
    ~SavedScene() override { engine.Clear(); }

    // Boxes close in and fall by frame-dependent steps.
    static void Move(CollisionEngine& world, const std::vector<CollisionObjectId>& boxes,
                     int frame) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const float x = 300.0f + 60.0f * static_cast<float>(i) -
                            7.0f * static_cast<float>(frame) * (i % 2 == 0 ? 1.0f : -1.0f);
            world.SetObjectPosition(boxes[i], {x, 140.0f - 4.0f * static_cast<float>(frame)});
        }
        world.Update(1.0f / 60.0f);
    }

    Bytes ResultsOf(const CollisionEngine& world) const {
        Bytes all;
        for (CollisionObjectId id : ids) {
            const Bytes results = SavedBytes(*world.GetDynamicObjectCollisionData(id));
            all.insert(all.end(), results.begin(), results.end());
        }
        return all;
    }

    ActorPointer actor;
    CollisionEngine engine;
    std::vector<CollisionObjectId> ids;
};

} // namespace CollisionTest

TEST(CollisionWorld, AnEngineWithoutLayersSavesAZeroCount) {
    CollisionEngine engine;
    EXPECT_EQ(SavedWorld(engine), (Bytes{0, 0, 0, 0}));
    ReadStream stream(Bytes{0, 0, 0, 0});
    EXPECT_TRUE(engine.Load(stream));
    EXPECT_EQ(engine.GetLayerCount(), 0u);
}

TEST(CollisionWorld, ANewLayerWrites74BytesBeforeItsGrid) {
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    const Bytes bytes = SavedWorld(engine);
    ByteWriter expected;
    expected << std::uint32_t{1} << std::uint32_t{0} << std::uint32_t{0} << std::uint32_t{0}
             << std::uint32_t{0};
    expected << 25 << 1 << 10 << 1 << 10 << 1 << 10 << 1;
    expected << std::uint8_t{1} << std::uint8_t{0};
    ASSERT_GE(bytes.size(), 4u + 74u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4 + 50), expected.bytes);
    for (std::size_t k = 54; k < 78; ++k)
        EXPECT_EQ(bytes[k], 0) << k; // rectangle and point
    engine.Clear();
}

TEST(CollisionWorld, FreedSlotsStayFreeAndAreTakenNextAfterALoad) {
    CollisionEngine engine;
    const std::vector<CollisionObjectId> ids = ThreeObjectsTheSecondRemoved(engine);
    const Bytes bytes = SavedWorld(engine);
    EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 4), 1u); // one free dynamic slot
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 8), 2);
    engine.Clear();
    ReadStream stream(bytes);
    ASSERT_TRUE(engine.Load(stream));
    ASSERT_EQ(engine.GetLayerCount(), 1u);
    EXPECT_EQ(engine.layers[0]->dynamicObjectCount, 4);
    EXPECT_EQ(engine.GetObject(ids[1]), nullptr);
    EXPECT_NE(engine.GetObject(ids[2]), nullptr);
    EXPECT_EQ(engine.GetDynamicObject(ids[2])->objectIndex, 3u);
    EXPECT_EQ(engine.AddObject(*new DynamicObject(), 0, {0, 0}), ids[1]);
    engine.Clear();
}

TEST_F(SavedScene, ALoadedWorldKeepsItsIdsAndGivesTheSameNextFrame) {
    for (int frame = 1; frame <= 3; ++frame)
        Move(engine, ids, frame);
    const Bytes saved = SavedWorld(engine);
    Move(engine, ids, 4);
    const Bytes expected = ResultsOf(engine);
    ASSERT_GT(expected.size(), 0u);
    bool anyContact = false;
    for (CollisionObjectId id : ids)
        anyContact = anyContact || engine.ObjectInCollision(id);
    EXPECT_TRUE(anyContact);

    engine.Clear();
    CollisionEngine loaded;
    ReadStream stream(saved);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    for (CollisionObjectId id : ids) {
        DynamicObject* object = loaded.GetDynamicObject(id);
        ASSERT_NE(object, nullptr) << id;
        object->AddCollisionData(actor.get(), 0, 0); // the owner binds it again
    }
    const StaticCollisionLineSegment* floor =
        loaded.GetStaticLineSegment(PackCollisionObjectId(3536, 0, 0));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetUserId(), 7u);
    EXPECT_NE(loaded.GetTileMap(PackCollisionObjectId(8536, 0, 0)), nullptr);
    Move(loaded, ids, 4);
    EXPECT_EQ(ResultsOf(loaded), expected);
    loaded.Clear();
}

// Every cut of a saved world is refused, and the refusal leaves the engine
// and the library's counters as they were.
TEST_F(SavedScene, EveryTruncatedWorldIsRefusedCleanly) {
    Move(engine, ids, 1);
    const Bytes saved = SavedWorld(engine);
    engine.Clear();
    const std::uint32_t circleNumber = StaticCollisionCircle::nextShapeNumber;
    const std::int32_t cap = DynamicObject::maximumInterpolationValue;
    for (std::size_t length = 0; length < saved.size(); length += 7) {
        CollisionEngine world;
        ReadStream stream(
            Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(world.Load(stream)) << length;
        EXPECT_EQ(world.GetLayerCount(), 0u);
        EXPECT_EQ(StaticCollisionCircle::nextShapeNumber, circleNumber);
        EXPECT_EQ(CollisionLayer::nextLayerIndex, 0);
        EXPECT_EQ(DynamicObject::maximumInterpolationValue, cap);
    }
}

TEST(CollisionWorld, DamagedCountsAndSlotsAreRefused) {
    CollisionEngine engine;
    ThreeObjectsTheSecondRemoved(engine);
    const Bytes saved = SavedWorld(engine);
    engine.Clear();
    // Offsets: 0 layer count; 4 free dynamic count, 8 its slot; 12, 16, 20
    // the other free counts; 24 dynamic capacity, 28 dynamic count.
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    const Case cases[] = {
        {.what = "more layers than an engine has", .offset = 0, .value = 300},
        {.what = "a free count beyond the bytes", .offset = 4, .value = 1 << 30},
        {.what = "free slot 0", .offset = 8, .value = 0},
        {.what = "a free slot at the count", .offset = 8, .value = 4},
        {.what = "a negative free slot", .offset = 8, .value = -2},
        {.what = "a count above the capacity", .offset = 28, .value = 30},
        {.what = "a count of 0", .offset = 28, .value = 0},
        {.what = "a capacity far above the count", .offset = 24, .value = 1 << 30},
        {.what = "a capacity at the count", .offset = 24, .value = 4},
    };
    for (const Case& c : cases) {
        Bytes damaged = saved;
        std::memcpy(damaged.data() + c.offset, &c.value, sizeof c.value);
        CollisionEngine world;
        ReadStream stream(damaged);
        EXPECT_FALSE(world.Load(stream)) << c.what;
        EXPECT_TRUE(stream.Failed()) << c.what;
        EXPECT_EQ(world.GetLayerCount(), 0u) << c.what;
    }
    // A slot listed twice.
    ByteWriter twice;
    twice << std::uint32_t{1} << std::uint32_t{2} << 2 << 2;
    twice.Append(Bytes(saved.begin() + 12, saved.end()));
    CollisionEngine world;
    ReadStream stream(twice.bytes);
    EXPECT_FALSE(world.Load(stream));
}

TEST(CollisionWorld, ObjectsSavedWithDifferentStepCapsLoadIntoAWorldThatSavesBackTheSame) {
    // Two objects with 10 sub-steps under a cap of 20; the second record
    // then says the cap was 2. The last object read sets the world's cap,
    // and the first must not keep more steps than that cap allows.
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    DynamicObject::SetMaximumInterpolationValue(20);
    std::vector<CollisionObjectId> ids;
    for (int i = 0; i < 2; ++i) {
        ids.push_back(engine.AddObject(*new DynamicObject(), 0, {10.0f * static_cast<float>(i), 0}));
        engine.GetDynamicObject(ids.back())->interpolationSteps = 10;
    }
    Bytes bytes = SavedWorld(engine);
    // The count, four empty free lists, the dynamic table's capacity and
    // count, then the records; the cap is a record's fourth value.
    const std::size_t second = 4 + 16 + 8 + SavedBytes(*engine.GetDynamicObject(ids[0])).size();
    ASSERT_EQ(ReadAt<std::int32_t>(bytes, second + 12), 20);
    const std::int32_t lowCap = 2;
    std::memcpy(bytes.data() + second + 12, &lowCap, sizeof lowCap);
    engine.Clear();

    ReadStream stream(bytes);
    ASSERT_TRUE(engine.Load(stream));
    EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), 2);
    for (CollisionObjectId id : ids)
        EXPECT_LE(engine.GetDynamicObject(id)->interpolationSteps, 2);
    const Bytes first = SavedWorld(engine);
    CollisionEngine again;
    ReadStream copy(first);
    ASSERT_TRUE(again.Load(copy));
    EXPECT_EQ(SavedWorld(again), first);
    again.Clear();
    engine.Clear();
    DynamicObject::SetMaximumInterpolationValue(DynamicObject::DefaultMaximumInterpolationValue);
}
