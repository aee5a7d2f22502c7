/*
 * Drives the collision engine through adds, removals, clones and grid changes, then looks into the
 * layer's tables and grid to see what became of them. The fixture supplies one layer at index 0
 * and helpers that add objects there at position zero, so the slot a test expects follows from the
 * order of its adds. A kind's counter starts at 1 because slot 0 is unused, which makes a count
 * one more than the highest slot handed out. An add that is refused answers id 0.
 */
#include "collision/Collision_Engine.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Collision2D;
using namespace CollisionTest;

namespace CollisionTest {

// An engine with one new layer (default grid), cleared before and after so
// the library's counters start afresh.
struct OneLayer : ::testing::Test {
    OneLayer() {
        // Clear must come first: it drops the layers, and the one added after it gets index 0,
        // which the helpers pass.
        engine.Clear();
        engine.AddLayer();
    }
    CollisionLayer& layer() { return *engine.layers[0]; }
    // The object passes to the engine with the call, even when the add is refused, so the tests
    // delete nothing they add.
    CollisionObjectId AddDynamic() { return engine.AddObject(*new DynamicObject(), 0, {0, 0}); }
    CollisionObjectId AddCircle(Math::Point2D center, float radius) {
        auto* shape = new StaticCollisionCircle();
        shape->SetCircle(new Math::Circle2D(center, radius));
        return engine.AddObject(*shape, 0, {0, 0});
    }
    CollisionObjectId AddSegment(Math::Point2D a, Math::Point2D b) {
        auto* shape = new StaticCollisionLineSegment();
        shape->SetLineSegment(new Math::LineSegment2D(a, b));
        return engine.AddObject(*shape, 0, {0, 0});
    }
    // Tables and cell lists work with slots, while an id also carries the kind's base: 9536
    // becomes slot 1.
    static std::uint32_t SlotOf(CollisionObjectId id) { return RouteCollisionObjectId(id).slot; }

    // The cells (column, row) whose static lists hold slot.
    std::vector<std::pair<int, int>> CellsListing(bool circles, std::int32_t slot) {
        // Columns are the outer loop, so cells come out ordered by column and then by row;
        // expected lists must use the same order. An empty result means the slot is filed nowhere.
        std::vector<std::pair<int, int>> cells;
        const CollisionGrid& grid = layer().grid;
        for (int c = 0; c < grid.numberOfColumns; ++c)
            for (int r = 0; r < grid.numberOfRows; ++r) {
                const CollisionIdList& list =
                    circles ? grid.At(c, r).staticCircles : grid.At(c, r).staticLineSegments;
                if (list.Contains(slot))
                    cells.emplace_back(c, r);
            }
        return cells;
    }

    CollisionEngine engine;
};

} // namespace CollisionTest

TEST_F(OneLayer, FirstObjectsTakeSlotOneWithTheirKindsBase) {
    // The low 16 bits are the kind's base plus the slot: 9535 + 1 here, then 535 + 1, 3535 + 1 and
    // 8535 + 1. The kinds count their slots separately, so all four objects get slot 1.
    EXPECT_EQ(AddDynamic() & 0xFFFFu, 9536u);
    EXPECT_EQ(AddCircle({50, 50}, 10) & 0xFFFFu, 536u);
    EXPECT_EQ(AddSegment({0, 0}, {10, 0}) & 0xFFFFu, 3536u);
    auto* map = new TileMap();
    EXPECT_EQ(engine.AddObject(*map, 0, {0, 0}) & 0xFFFFu, 8536u);
}

TEST_F(OneLayer, TheIdCarriesLayerAndLevel) {
    engine.AddLayer();
    auto* object = new DynamicObject();
    // The level has to be set before the add, because the add packs it into the id.
    object->SetZCollision(5);
    const CollisionObjectId id = engine.AddObject(*object, 1, {0, 0});
    EXPECT_EQ(id, PackCollisionObjectId(9536, 1, 5));
    EXPECT_EQ(engine.GetObject(id), object);
}

TEST_F(OneLayer, The24thDynamicObjectGrowsTheTableTo50AtOnce) {
    for (int i = 0; i < 23; ++i)
        AddDynamic();
    // Slots 1 to 23 bring the count to 24, still below the capacity. The next add raises it to 25,
    // equal to the capacity, and the table grows within that add, not at the one after it.
    EXPECT_EQ(layer().dynamicObjectCapacity, 25);
    EXPECT_EQ(SlotOf(AddDynamic()), 24u);
    EXPECT_EQ(layer().dynamicObjectCount, 25);
    EXPECT_EQ(layer().dynamicObjectCapacity, 50);
    EXPECT_EQ(layer().dynamicObjectTable.size(), 50u);
}

TEST_F(OneLayer, FreedDynamicSlotsAreReusedOldestFirst) {
    std::vector<CollisionObjectId> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(AddDynamic());
    // The free slots are served in the order they were freed, 3 and then 1, not lowest first. Once
    // they are used up the next slot comes from the counter, which stands at 5.
    engine.RemoveObject(ids[2]); // slot 3
    engine.RemoveObject(ids[0]); // slot 1
    EXPECT_EQ(SlotOf(AddDynamic()), 3u);
    EXPECT_EQ(SlotOf(AddDynamic()), 1u);
    EXPECT_EQ(SlotOf(AddDynamic()), 5u);
}

TEST_F(OneLayer, RemovingADynamicSlotTwiceFreesItOnce) {
    const CollisionObjectId id = AddDynamic();
    engine.RemoveObject(id);
    // The second removal meets an empty slot and must not record it again, or two later adds would
    // both be given slot 1.
    engine.RemoveObject(id);
    EXPECT_EQ(layer().freeDynamicObjectSlots.size(), 1u);
    EXPECT_EQ(engine.GetObject(id), nullptr);
}

TEST_F(OneLayer, FreedStaticSlotsAreRecordedButNeverReused) {
    AddCircle({50, 50}, 10);
    const CollisionObjectId second = AddCircle({50, 50}, 10);
    engine.RemoveObject(second);
    // Slot 2 is free by now, yet the circle takes the next number, 3. The id of a removed circle
    // therefore does not come to name a later one.
    EXPECT_EQ(SlotOf(AddCircle({50, 50}, 10)), 3u);
    EXPECT_EQ(layer().freeStaticCircleSlots, (Core::Vector<std::int32_t>{2}));
    EXPECT_EQ(layer().GetStaticCircle(2), nullptr);
}

// Beyond its id range a kind's index would spill into the z and layer bits:
// the add is refused and the object deleted (the leak checker of the
// sanitizer build sees a kept one).
TEST_F(OneLayer, AddsBeyondTheIdRangesAreRefused) {
    // The circle table is really filled, slots 1 to 2999. ASSERT ends the test at the first wrong
    // slot instead of reporting thousands.
    for (std::uint32_t i = 1; i <= MaxStaticCircleSlot; ++i)
        ASSERT_EQ(SlotOf(AddCircle({50, 50}, 1)), i);
    EXPECT_EQ(AddCircle({50, 50}, 1), 0u);
    // The refused add took no slot: the count stays at 3000, one past the last.
    EXPECT_EQ(layer().staticCircleCount, static_cast<std::int32_t>(MaxStaticCircleSlot) + 1);

    // Dynamic objects and tile maps: the tables are put at the end of their
    // range rather than filled.
    layer().dynamicObjectCount = static_cast<std::int32_t>(MaxDynamicObjectSlot);
    layer().dynamicObjectCapacity = layer().dynamicObjectCount + 1;
    layer().dynamicObjectTable.resize(static_cast<std::size_t>(layer().dynamicObjectCapacity),
                                      nullptr);
    EXPECT_EQ(SlotOf(AddDynamic()), MaxDynamicObjectSlot);
    EXPECT_EQ(AddDynamic(), 0u);
    // Here the counter starts one past the last slot, 1000, so the first tile map is already
    // refused.
    layer().tileMapCount = static_cast<std::int32_t>(MaxTileMapSlot) + 1;
    layer().tileMapCapacity = layer().tileMapCount + 1;
    layer().tileMapTable.resize(static_cast<std::size_t>(layer().tileMapCapacity), nullptr);
    EXPECT_EQ(engine.AddObject(*new TileMap(), 0, {0, 0}), 0u);
}

TEST_F(OneLayer, KindsNoTableHoldsAreRefusedAndDeleted) {
    auto* object = new DynamicObject();
    // The engine goes by the kind field, not by the C++ type, so changing it is enough to have a
    // dynamic object refused.
    object->kind = External;
    EXPECT_EQ(engine.AddObject(*object, 0, {0, 0}), 0u);
}

TEST_F(OneLayer, OnlyTheLowEightBitsOfTheLayerIndexCount) {
    // 256 has zero in its low eight bits and reaches layer 0, while 1 names a layer that does not
    // exist.
    EXPECT_NE(engine.AddObject(*new DynamicObject(), 256, {0, 0}), 0u);
    EXPECT_EQ(engine.AddObject(*new DynamicObject(), 1, {0, 0}), 0u);
}

TEST_F(OneLayer, ClearRestartsLayerIndicesAtZero) {
    engine.AddLayer();
    engine.Clear();
    // Without the restart the new layer would be numbered 2 while standing at position 0 of
    // engine.layers, and its ids would lead elsewhere.
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.layers[0]->layerIndex, 0);
}

TEST_F(OneLayer, ADynamicCloneTakesTheFreeSlotAndTheNewOwner) {
    const CollisionObjectId first = AddDynamic();
    const CollisionObjectId second = AddDynamic();
    engine.RemoveObject(first);
    // Only the address of this int matters; it stands in for an owning game object.
    int owner = 0;
    const CollisionObjectId copy = engine.CloneObject(second, {30, 40}, &owner);
    EXPECT_EQ(SlotOf(copy), 1u);
    DynamicObject* object = engine.GetDynamicObject(copy);
    ASSERT_NE(object, nullptr);
    // objectIndex holds the bare slot, not 9536.
    EXPECT_EQ(object->objectIndex, 1u);
    EXPECT_EQ(object->GetOwner(), &owner);
    EXPECT_EQ(object->position, Math::Point2D(30, 40));
    engine.RemoveObject(second);
    EXPECT_EQ(engine.CloneObject(second, {0, 0}, nullptr), 0u); // empty slot
}

TEST_F(OneLayer, IdsNamingNothingDoNothing) {
    AddDynamic();
    // In order: no object at all, the dynamic base, a reserved range, a good slot on a missing
    // layer, a dynamic slot not handed out, and an index below the first base.
    const CollisionObjectId nothing[] = {0, 9535, 6540, 9536 | (7u << 24), 9600, 300};
    for (CollisionObjectId id : nothing) {
        EXPECT_EQ(engine.GetObject(id), nullptr) << id;
        EXPECT_FALSE(engine.ObjectInCollision(id));
        engine.SetObjectPosition(id, {1, 1});
        engine.RemoveObject(id);
    }
    // An id of no kind comes back unchanged, but 9600 routes to dynamic slot 65, finds nothing
    // there and gives 0.
    EXPECT_EQ(engine.SetObjectZCollision(300, 4), 300u);
    EXPECT_EQ(engine.SetObjectZCollision(9600, 4), 0u);
}

TEST_F(OneLayer, SetObjectZCollisionKeepsTheIdAndAnswersTheNewOne) {
    const CollisionObjectId id = AddDynamic();
    // A dynamic object's level is held to 254, while the circle below keeps 255. The old id still
    // finds the object afterwards, since lookup ignores the level bits.
    EXPECT_EQ(engine.SetObjectZCollision(id, 255), PackCollisionObjectId(9536, 0, 254));
    EXPECT_EQ(engine.GetDynamicObject(id)->zCollision, 254);
    const CollisionObjectId circle = AddCircle({50, 50}, 10);
    engine.SetObjectZCollision(circle, 255);
    EXPECT_EQ(engine.GetStaticCircle(circle)->zCollision, 255);
}

TEST(CollisionEngine, SetLayerGridRaisesTheCellAndAddsOneCellEachWay) {
    struct Case {
        std::int32_t cell, rows, columns;
        float size;
    };
    // A cell of 30 is raised to 50: 600 / 50 + 1 = 13 rows and 1000 / 50 + 1 = 21 columns. A cell
    // of 100 is kept, giving 7 and 11.
    const Case cases[] = {
        {.cell = 30, .rows = 13, .columns = 21, .size = 50},
        {.cell = 100, .rows = 7, .columns = 11, .size = 100},
    };
    for (const Case& c : cases) {
        CollisionEngine engine;
        engine.AddLayer();
        engine.SetLayerGrid(0, {0, 0}, 1000, 600, c.cell);
        engine.SetLayerGrid(5, {0, 0}, 1000, 600, c.cell); // no such layer
        const CollisionGrid& grid = engine.layers[0]->grid;
        EXPECT_EQ(grid.numberOfRows, c.rows);
        EXPECT_EQ(grid.numberOfColumns, c.columns);
        EXPECT_EQ(grid.cellSize, c.size);
    }
}

TEST_F(OneLayer, TheDefaultGridHasSixByFourCellsOf100) {
    std::int32_t column = 0, row = 0;
    // Dividing by 100 would give column 6 and row 4, one past the end both ways; the answer is
    // held to the last cell.
    layer().grid.GetCell(650, 470, column, row);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 3);
}

TEST_F(OneLayer, StaticShapesAreFiledWhereTheyPass) {
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(CellsListing(true, SlotOf(AddCircle({50, 50}, 10))), (Cells{{0, 0}}));
    // This circle spans x from 70 to 130 and so crosses the cell border at 100.
    EXPECT_EQ(CellsListing(true, SlotOf(AddCircle({100, 50}, 30))), (Cells{{0, 0}, {1, 0}}));
    // Columns 0 to 2, column 1 through its left edge.
    EXPECT_EQ(CellsListing(false, SlotOf(AddSegment({10, 10}, {290, 10}))),
              (Cells{{0, 0}, {1, 0}, {2, 0}}));
    // A segment wholly beyond the grid is filed nowhere; one crossing its
    // border only in the cells it reaches.
    EXPECT_EQ(CellsListing(false, SlotOf(AddSegment({700, 50}, {900, 50}))), Cells{});
    // The grid ends at x = 600, so only the stretch from 550 to 600 is filed.
    EXPECT_EQ(CellsListing(false, SlotOf(AddSegment({550, 350}, {800, 350}))), (Cells{{5, 3}}));
}

TEST_F(OneLayer, ACircleInsideOneCellSkipsTheCellsItCovers) {
    engine.SetLayerGrid(0, {0, 0}, 1000, 1000, 50);
    // Filing follows the outline. Cell (4, 4) covers 200 to 250 both ways, and its farthest corner
    // is about 71 from the centre, well within 120. The outline passes through (320, 200), in cell
    // (6, 4).
    const auto cells = CellsListing(true, SlotOf(AddCircle({200, 200}, 120)));
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(4, 4)), 0); // the centre cell
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(6, 4)), 1); // on the edge
}

TEST_F(OneLayer, ANewGridLeavesEarlierStaticShapesUnfiled) {
    const std::int32_t slot = static_cast<std::int32_t>(SlotOf(AddCircle({50, 50}, 10)));
    // The circle would fit cell (0, 0) of the new grid too, but it is not filed again. Set the
    // grid before adding static shapes.
    engine.SetLayerGrid(0, {0, 0}, 1000, 1000, 100);
    EXPECT_TRUE(CellsListing(true, slot).empty());
}

TEST_F(OneLayer, RemovingTheStaticObjectsReleasesBothTables) {
    AddCircle({50, 50}, 10);
    AddSegment({0, 0}, {10, 0});
    engine.RemoveStaticObjects(0);
    engine.RemoveStaticObjects(3); // no such layer
    EXPECT_EQ(layer().GetStaticCircles(), nullptr);
    EXPECT_EQ(layer().GetStaticLineSegments(), nullptr);
    // The count outlives the table: 2 is the unused slot 0 plus one circle. Code that loops up to
    // it must expect null shapes.
    EXPECT_EQ(layer().GetStaticCirclesNumber(), 2);
    EXPECT_EQ(layer().GetStaticCircle(1), nullptr);
}
