#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMap.h"
#include "collision/Collision_TileMapFile.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

// Fixtures have external linkage, so that test classes derived from them
// stay clean when the folder is built as one unit.
namespace CollisionTest {

// A 10 x 10 map of 32-unit cells at `corner`, tile 0 with id 1 and tile 1
// with id 7, and a 20 x 40 box (hot spot at its centre) moving over it.
struct TileMapContact : ::testing::Test {
    explicit TileMapContact(Point2D corner = {0, 0}) : actor(MakeBoxActor(10, 20, {{0, 0}})) {
        TileMap::ResetSequenceNumbers();
        TileMapFile file;
        file.numberOfColumns = 10;
        file.numberOfRows = 10;
        file.tileSize = 32;
        file.tiles.resize(2);
        file.tiles[0] = {{0.5f}, {4}, {1}};
        file.tiles[1] = {{0.5f}, {5}, {7}};
        map.Fill(file);
        map.SetBoundingRectangle(320, 0, 320, 0);
        map.SetPosition(corner);
        map.Update(0);
        map.SetOwner(&mapOwner);
        object.AddCollisionData(actor.get(), 0, 0);
    }

    // Moves from `from` to `to` (and turns by `turn`) and prepares.
    void Move(Point2D from, Point2D to, float turn = 0) {
        MoveAndPrepare(object, from, to, 0, turn);
    }

    TMAP_C& Record() { return object.collisionResults.tileMaps[0]; }

    ActorPointer actor;
    TileMap map;
    DynamicObject object;
    int mapOwner = 0;
};

struct Contact {
    std::int32_t column, row, side;
    Point2D position;
};

void ExpectContacts(const TMAP_C& record, std::initializer_list<Contact> expected) {
    ASSERT_EQ(record.currentNewIdsNumber, expected.size());
    std::size_t i = 0;
    for (const Contact& c : expected) {
        const TMAP_DATA& entry = record.newEntries[i++];
        EXPECT_EQ(entry.cellX, c.column) << "contact " << i;
        EXPECT_EQ(entry.cellY, c.row) << "contact " << i;
        EXPECT_EQ(entry.collisionSide, c.side) << "contact " << i;
        EXPECT_NEAR(entry.position.x, c.position.x, 1e-3f) << "contact " << i;
        EXPECT_NEAR(entry.position.y, c.position.y, 1e-3f) << "contact " << i;
    }
}

struct Touch {
    std::int32_t column, row, side;
};

void ExpectTouches(const TMAP_C& record, std::initializer_list<Touch> expected) {
    ASSERT_EQ(record.currentStaticIdsNumber, expected.size());
    std::size_t i = 0;
    for (const Touch& t : expected) {
        const TMAP_DATA_BASE& entry = record.staticEntries[i++];
        EXPECT_EQ(entry.cellX, t.column) << "cell entry " << i;
        EXPECT_EQ(entry.cellY, t.row) << "cell entry " << i;
        EXPECT_EQ(entry.collisionSide, t.side) << "cell entry " << i;
    }
}

} // namespace CollisionTest

TEST_F(TileMapContact, ARectangleMovingRightStopsAtTheWallAndTouchesTheRest) {
    map.SetCellTile(5, 2, 1);
    map.SetCellTile(5, 3, 0);
    // Right side from x 150 (column 4) to 165 (column 5); rows 2 and 3.
    Move({140, 96}, {155, 96});
    map.TestDynamicObject(object, 3);

    ASSERT_EQ(object.collisionResults.currentTileMapsNumber, 1);
    const TMAP_C& record = Record();
    EXPECT_EQ(record.id, static_cast<std::int32_t>(PackCollisionObjectId(1 + TileMapBase, 3, 0)));
    EXPECT_EQ(record.collidedOwner, &mapOwner);
    // The right side went 5 past the cell's left edge at 160: x = 155 - 5.
    ExpectContacts(record, {{5, 2, SideRight, {150, 96}}, {5, 3, SideRight, {150, 96}}});
    EXPECT_EQ(record.newEntries[0].normal, Math::Vector2D(-1, 0));
    EXPECT_EQ(record.newEntries[0].id, 7);
    EXPECT_EQ(record.newEntries[1].id, 1);
    EXPECT_EQ(record.newEntries[0].zAngle, 0.0f);
    // Then the top, left and bottom sides.
    ExpectTouches(record, {{5, 3, SideUp}, {5, 2, SideDown}});
}

TEST_F(TileMapContact, ARectangleThatStaysInItsCellsOnlyTouchesThem) {
    for (std::int32_t c = 0; c < 10; ++c)
        for (std::int32_t r = 0; r < 10; ++r)
            map.SetCellTile(c, r, 0);
    Move({140, 96}, {141, 97});
    map.TestDynamicObject(object, 0);
    const TMAP_C& record = Record();
    EXPECT_EQ(record.currentNewIdsNumber, 0u);
    // Bottom, top, left, right.
    ExpectTouches(record, {{4, 2, SideDown}, {4, 3, SideUp}, {4, 2, SideLeft}, {4, 3, SideLeft},
                           {4, 2, SideRight}, {4, 3, SideRight}});
}

TEST_F(TileMapContact, ARectangleFallingOntoAFloorStopsOnIt) {
    for (std::int32_t c = 0; c < 10; ++c)
        map.SetCellTile(c, 1, 0); // a floor: row 1, y 32 to 64
    // Bottom from y 70 (row 2) to 60 (row 1), drifting right within column 4.
    Move({140, 90}, {142, 80});
    map.TestDynamicObject(object, 0);
    const TMAP_C& record = Record();
    // Class 6 (down): row newB, columns newL to newR; y puts the bottom on 64.
    ExpectContacts(record, {{4, 1, SideDown, {142, 84}}});
    EXPECT_EQ(record.newEntries[0].normal, Math::Vector2D(0, 1));
}

TEST_F(TileMapContact, NothingTouchedLeavesTheRecordOpen) {
    Move({140, 96}, {155, 96});
    map.TestDynamicObject(object, 0);
    EXPECT_EQ(object.collisionResults.currentTileMapsNumber, 0);
    EXPECT_EQ(Record().id, 0);
}

TEST_F(TileMapContact, AHotSpotThroughACornerHitsTheCornerExactly) {
    object.SetBoundingRectangleCheckingTileMap(false);
    map.SetCellTile(1, 1, 1);
    Move({30, 30}, {40, 40});
    map.TestDynamicObject(object, 0);
    const TMAP_C& record = Record();
    ExpectContacts(record, {{1, 1, SideRightUp, {32, 32}}});
    EXPECT_EQ(record.newEntries[0].normal, Math::Vector2D(-1, -1));
    EXPECT_EQ(record.newEntries[0].hotSpotIndex, 0);
}

TEST_F(TileMapContact, AHotSpotMovingUpLeftCrossesTheHorizontalLineFirst) {
    object.SetBoundingRectangleCheckingTileMap(false);
    map.SetCellTile(1, 1, 0);
    map.SetCellTile(0, 1, 0);
    Move({40, 30}, {20, 36});
    map.TestDynamicObject(object, 0);
    // Through y = 32 at x 33.3 (into cell (1, 1) from below), then through
    // x = 32 at y 32.4 (into (0, 1) from its right).
    ExpectContacts(Record(), {{1, 1, SideUp, {40 - 20.0f / 3, 32}}, {0, 1, SideLeft, {32, 32.4f}}});
}

TEST_F(TileMapContact, AHotSpotMovingStraightStopsAtTheEdge) {
    object.SetBoundingRectangleCheckingTileMap(false);
    map.SetCellTile(3, 2, 0);
    Move({90, 80}, {100, 80});
    map.TestDynamicObject(object, 0);
    ExpectContacts(Record(), {{3, 2, SideRight, {96, 80}}});
}

TEST_F(TileMapContact, AHotSpotRestingInAUsedCellTouchesItEveryFrame) {
    object.SetBoundingRectangleCheckingTileMap(false);
    map.SetCellTile(2, 2, 1);
    for (int frame = 0; frame < 2; ++frame) {
        Move({80, 80}, {81, 80});
        map.TestDynamicObject(object, 0);
        EXPECT_EQ(object.collisionResults.currentTileMapsNumber, 1);
        ExpectTouches(Record(), {{2, 2, SideNone}});
        EXPECT_EQ(Record().staticEntries[0].id, 7);
    }
}

TEST_F(TileMapContact, AHotSpotTurnedIntoACellWithoutTravelStaysFinite) {
    // The hot spot at the centre cannot move by turning; one off-centre can,
    // across a corner, while the object itself stays: no path to divide.
    ActorPointer turning(MakeBoxActor(10, 20, {{20, 0}}));
    object.SetCollisionActor(turning.get(), 0, 0);
    object.SetBoundingRectangleCheckingTileMap(false);
    map.SetCellTile(1, 2, 0);
    map.SetCellTile(2, 2, 0);
    map.SetCellTile(1, 1, 0);
    Move({45, 60}, {45, 60}, 90); // (65, 60) turns to (45, 80)
    map.TestDynamicObject(object, 0);
    const TMAP_C& record = Record();
    ASSERT_GT(record.currentNewIdsNumber, 0u);
    for (std::uint32_t i = 0; i < record.currentNewIdsNumber; ++i) {
        EXPECT_TRUE(std::isfinite(record.newEntries[i].position.x));
        EXPECT_TRUE(std::isfinite(record.newEntries[i].position.y));
    }
}

namespace CollisionTest {
struct ShiftedMap : TileMapContact {
    ShiftedMap() : TileMapContact({100, 0}) {}
};
} // namespace CollisionTest

TEST_F(ShiftedMap, AHotSpotLeftOfTheMapCountsAsInTheBorderCell) {
    object.SetBoundingRectangleCheckingTileMap(false);
    map.SetCellTile(0, 0, 0);
    // Columns -2 and -1 both clamp to 0: no horizontal move.
    Move({10, 10}, {50, 10});
    map.TestDynamicObject(object, 0);
    ExpectTouches(Record(), {{0, 0, SideNone}});
    EXPECT_EQ(Record().currentNewIdsNumber, 0u);
}

TEST_F(TileMapContact, IdsAlongTheRectangleAndUnderTheHotSpots) {
    map.SetCellTile(4, 4, 1);
    map.SetCellTile(5, 4, 0);
    map.SetCellTile(5, 3, 1);
    Move({150, 110}, {150, 110}); // rectangle 140..160 x 90..130: columns 4 and 5, rows 2 to 4
    Core::Vector<std::uint8_t> ids;
    map.GetCollidedCellsIDWithBoundingRectangle(object, 1, ids);
    EXPECT_EQ(ids, (Core::Vector<std::uint8_t>{7, 1}));
    map.GetCollidedCellsIDWithBoundingRectangle(object, 5, ids);
    EXPECT_EQ(ids, (Core::Vector<std::uint8_t>{7, 1, 7, 1, 1}));
    map.GetCollidedCellsIDWithBoundingRectangle(object, 0, ids);
    EXPECT_TRUE(ids.empty());
    map.GetCollidedCellsIDWithHotSpots(object, 6, ids); // the centre (150, 110): cell (4, 3), down-right (5, 2)
    EXPECT_TRUE(ids.empty());
    map.GetCollidedCellsIDWithHotSpots(object, 5, ids); // up-right (5, 4)
    EXPECT_EQ(ids, (Core::Vector<std::uint8_t>{1}));
}
