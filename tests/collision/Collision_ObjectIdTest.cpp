/*
 * Checks how an object id is packed into 32 bits and routed back to a kind and slot, and how a
 * main collision object loads its saved record. The low 16 bits hold a kind's base plus the slot,
 * with the z level and the layer in the two bytes above. The kinds' ranges adjoin, so the tests
 * concentrate on their borders, where one step too far lands on a base that names nothing.
 */
#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_ObjectId.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using namespace CollisionTest;

TEST(CollisionObjectId, PackingPutsIndexZAndLayerInTheirBits) {
    // The three values differ, so swapped fields would show: the id is 0x01022542, with 0x2542
    // being 9538.
    const CollisionObjectId id = PackCollisionObjectId(9538, 1, 2);
    EXPECT_EQ(id >> 24, 1u);
    EXPECT_EQ((id >> 16) & 0xFFu, 2u);
    EXPECT_EQ(id & 0xFFFFu, 9538u);

    std::uint32_t index = 0;
    std::uint8_t layer = 0, z = 0;
    UnpackCollisionObjectId(id, index, layer, z);
    EXPECT_EQ(index, 9538u);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(z, 2);
}

TEST(CollisionObjectId, UnpackingTheHighestLayerAndLevelKeepsThemUnsigned) {
    std::uint32_t index = 0;
    std::uint8_t layer = 0, z = 0;
    // All 32 bits are set here; a byte read back as signed would give -1 instead of 255.
    UnpackCollisionObjectId(PackCollisionObjectId(65535, 255, 255), index, layer, z);
    EXPECT_EQ(index, 65535u);
    EXPECT_EQ(layer, 255);
    EXPECT_EQ(z, 255);
}

TEST(CollisionObjectId, RoutingFindsTheKindAndSlotOfEveryRange) {
    struct Case {
        std::uint32_t index;
        CollisionObjectKind kind;
        std::uint32_t slot;
    };
    // A slot is the index less its kind's base: 3534 - 535 = 2999, 9534 - 8535 = 999, 65535 - 9535
    // = 56000.
    const Case cases[] = {
        {.index = 0, .kind = NotSet, .slot = 0},      // the framework's "no collision object"
        {.index = 534, .kind = NotSet, .slot = 0},
        {.index = 535, .kind = NotSet, .slot = 0},    // a base names no object: slot 0 is unused
        {.index = 536, .kind = StaticCircle, .slot = 1},
        {.index = 3534, .kind = StaticCircle, .slot = 2999},
        {.index = 3535, .kind = NotSet, .slot = 0},
        {.index = 3536, .kind = StaticLineSegment, .slot = 1},
        {.index = 6534, .kind = StaticLineSegment, .slot = 2999},
        {.index = 6535, .kind = NotSet, .slot = 0},   // reserved kinds 4 and 5 hold nothing
        {.index = 7000, .kind = NotSet, .slot = 0},
        {.index = 7536, .kind = NotSet, .slot = 0},
        {.index = 8534, .kind = NotSet, .slot = 0},
        {.index = 8535, .kind = NotSet, .slot = 0},
        {.index = 8536, .kind = TileMapKind, .slot = 1},
        {.index = 9534, .kind = TileMapKind, .slot = 999},
        {.index = 9535, .kind = NotSet, .slot = 0},
        {.index = 9538, .kind = Dynamic, .slot = 3},
        {.index = 65535, .kind = Dynamic, .slot = 56000},
    };
    for (const Case& c : cases) {
        // Layer 7 and level 3 must come back even where the index names no object.
        const CollisionObjectRoute route = RouteCollisionObjectId(PackCollisionObjectId(c.index, 7, 3));
        EXPECT_EQ(route.kind, c.kind) << "index " << c.index;
        EXPECT_EQ(route.slot, c.slot) << "index " << c.index;
        EXPECT_EQ(route.NamesObject(), c.kind != NotSet) << "index " << c.index;
        EXPECT_EQ(route.layerIndex, 7);
        EXPECT_EQ(route.zCollision, 3);
    }
}

TEST(CollisionObjectId, TheLimitsAreTheHighestSlotsAnIdCanName) {
    // A limit is the gap to the next base less one, as in 3535 - 535 - 1 = 2999. The dynamic range
    // has no next base and ends with the 16 bits, at 65535.
    EXPECT_EQ(MaxStaticCircleSlot, 2999u);
    EXPECT_EQ(MaxStaticLineSegmentSlot, 2999u);
    EXPECT_EQ(MaxTileMapSlot, 999u);
    EXPECT_EQ(MaxDynamicObjectSlot, 56000u);
    EXPECT_EQ(RouteCollisionObjectId(StaticCircleBase + MaxStaticCircleSlot).slot, MaxStaticCircleSlot);
    EXPECT_EQ(RouteCollisionObjectId(TileMapBase + MaxTileMapSlot).kind, TileMapKind);
    // One past a limit lands in the next kind's base, which names nothing.
    EXPECT_FALSE(RouteCollisionObjectId(StaticCircleBase + MaxStaticCircleSlot + 1).NamesObject());
    // 8535 + 1000 is 9535, the dynamic base.
    EXPECT_FALSE(RouteCollisionObjectId(TileMapBase + MaxTileMapSlot + 1).NamesObject());
}

namespace {
// Overrides only PushToScript, which the tests below never call; saving, loading and ownership are
// the base class's own.
class TestObject : public MainCollisionObject {
public:
    int PushToScript(lua_State*) override { return 0; }
};
} // namespace

TEST(CollisionMainObject, LoadClearsTheOwnerWhateverWasSaved) {
    TestObject saved;
    saved.kind = TileMapKind;
    int gameObject = 0;
    saved.SetOwner(&gameObject);
    const Bytes bytes = SavedBytes(saved);
    // The record is the kind as one 32-bit integer and has no room for an owner.
    ASSERT_EQ(bytes.size(), 4u);

    TestObject loaded;
    // The owner is set beforehand so that the null below can only come from Load.
    loaded.SetOwner(&gameObject);
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(loaded.GetKind(), TileMapKind);
    EXPECT_EQ(loaded.GetOwner(), nullptr);
}

TEST(CollisionMainObject, LoadRefusesAShortRecordOrAnUnknownKind) {
    TestObject object;
    // Two bytes cannot fill the four-byte kind, so the stream itself fails.
    ReadStream shortStream(Bytes{0, 0});
    EXPECT_FALSE(object.Load(shortStream));
    EXPECT_TRUE(shortStream.Failed());

    ByteWriter unknown;
    unknown << std::int32_t{42};
    ReadStream unknownStream(unknown.bytes);
    EXPECT_FALSE(object.Load(unknownStream));
    // 42 was read without trouble but is no kind, and the object must not be left holding it.
    EXPECT_EQ(object.GetKind(), NotSet);
}
