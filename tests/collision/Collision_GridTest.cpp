/*
 * Checks the uniform grid that sorts shapes and moving objects into square cells, so that possible
 * partners are found by sharing a cell. A position is turned into a column and row, ids are filed
 * in that cell's lists, and the lists are read back, emptied or saved. Static lists drop a
 * repeated id, while dynamic lists keep repeats and are emptied before the next filing. Loading
 * compares the stored counts with the capacity, the remaining bytes and a budget. The last test
 * joins these steps and compares the cells with a direct check of all pairs of boxes.
 */
#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_LoadBudget.h"

#include "CollisionTestSupport.h"
#include "support/CollisionScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Collision2D;
using namespace CollisionTest;

// Fixtures have external linkage, so that test classes derived from them
// stay clean when the folder is built as one unit.
namespace CollisionTest {
// The layer's default grid: 6 columns and 4 rows of 100 from (0, 0).
struct DefaultGrid : ::testing::Test {
    // Set takes rows before columns, whereas GetCell and At take the column first. The six columns
    // end at 600, short of the width 640, so positions beyond that fall into column 5.
    DefaultGrid() { grid.Set({0, 0}, 640, 480, 4, 6, 100); }
    CollisionGrid grid;
};
} // namespace CollisionTest

// The distance from the origin is divided by the cell size, truncated towards zero and clamped to
// the grid: -250 gives -2.5, then -2, then column 0. A value like 1e30 doesn't fit an integer, so
// it has to be limited before the conversion.
TEST_F(DefaultGrid, CellLookupTruncatesThenClamps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        std::int32_t column, row;
    };
    const Case cases[] = {
        {.x = 50, .y = 50, .column = 0, .row = 0},
        {.x = 100, .y = 100, .column = 1, .row = 1}, // origin + one cell size
        {.x = 599.9f, .y = 399.9f, .column = 5, .row = 3},
        {.x = -0.5f, .y = -0.5f, .column = 0, .row = 0},   // truncates to 0
        {.x = -250, .y = 150, .column = 0, .row = 1},      // left of the grid
        {.x = 600, .y = 400, .column = 5, .row = 3},       // just past the last cell
        {.x = 1e30f, .y = -1e30f, .column = 5, .row = 0},  // far outside, no overflow
        {.x = nan, .y = nan, .column = 0, .row = 0},
    };
    for (const Case& c : cases) {
        // Values that no lookup can return, so an output left unwritten would show. The call
        // answers true even for positions outside the grid.
        std::int32_t column = -7, row = -7;
        EXPECT_TRUE(grid.GetCell(c.x, c.y, column, row));
        EXPECT_EQ(column, c.column) << "x " << c.x;
        EXPECT_EQ(row, c.row) << "y " << c.y;
    }
}

TEST(CollisionGrid, CellLookupMeasuresFromTheOrigin) {
    CollisionGrid grid;
    grid.Set({-200, 300}, 1000, 1000, 10, 10, 100);
    std::int32_t column = 0, row = 0;
    // (-50 + 200) / 100 = 1.5 gives column 1, and (555 - 300) / 100 = 2.55 gives row 2.
    grid.GetCell(-50, 555, column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
}

TEST(CollisionGrid, AGridWithoutCellsAnswersCellZeroAndFilesNothing) {
    CollisionGrid grid;
    std::int32_t column = 3, row = 3;
    EXPECT_FALSE(grid.GetCell(10, 10, column, row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    grid.AddStaticCircle(0, 0, 1); // must not touch missing cells
    // Three columns with no rows still make a grid without cells.
    grid.Set({0, 0}, 0, 0, 0, 3, 100);
    EXPECT_FALSE(grid.HasCells());
}

TEST_F(DefaultGrid, EdgesRunRoundEachCellInGridCoordinates) {
    const CollisionGridCell& cell = grid.At(2, 1);
    // Cell (2, 1) covers x 200 to 300 and y 100 to 200. The edges run clockwise, so the left
    // normal (-d.y, d.x) of each points out of the cell: the top edge has direction (100, 0) and
    // normal (0, 100).
    const Math::LineSegment2D expected[4] = {
        {{200, 200}, {300, 200}}, // top
        {{200, 100}, {200, 200}}, // left
        {{300, 200}, {300, 100}}, // right
        {{300, 100}, {200, 100}}, // bottom
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cell.edges[i].pointA, expected[i].pointA) << "edge " << i;
        EXPECT_EQ(cell.edges[i].pointB, expected[i].pointB) << "edge " << i;
    }
}

TEST_F(DefaultGrid, StaticFilingClampsAndSkipsDuplicates) {
    grid.AddStaticCircle(2, 1, 7);
    grid.AddStaticCircle(2, 1, 7);
    grid.AddStaticLineSegment(99, -4, 3); // clamped to column 5, row 0
    EXPECT_EQ(grid.At(2, 1).staticCircles.GetCount(), 1);
    ASSERT_EQ(grid.At(5, 0).staticLineSegments.GetCount(), 1);
    EXPECT_EQ(grid.At(5, 0).staticLineSegments[0], 3);
}

// An object filed twice in a cell is listed twice, so whoever reads the list has to expect
// repeats. Emptying keeps the capacity of 10, which lets the next filing reuse the memory.
TEST_F(DefaultGrid, DynamicFilingKeepsDuplicatesAndEmptiesWithoutFreeing) {
    grid.AddDynamicObject(1, 1, 4);
    grid.AddDynamicObject(1, 1, 4);
    EXPECT_EQ(grid.At(1, 1).dynamicObjects.GetCount(), 2);
    grid.ClearDynamicObjects(1, 1);
    EXPECT_EQ(grid.At(1, 1).dynamicObjects.GetCount(), 0);
    EXPECT_EQ(grid.At(1, 1).dynamicObjects.GetCapacity(), 10);
}

// The pass visits and empties only the cells holding dynamic objects; a
// grid of 130 cells spreads them over three words of its bookkeeping.
TEST(CollisionGrid, FilledCellsAreVisitedInScanOrderAndAllEmptiedEvenAfterALoad) {
    CollisionGrid grid;
    grid.Set({0, 0}, 1000, 1300, 13, 10, 100);
    struct Cell {
        std::int32_t column, row;
        bool operator==(const Cell&) const = default;
    };
    // Counted column by column with 13 rows each, (4, 11) is cell 63, (4, 12) is 64 and (9, 12) is
    // 129. These lie on both sides of a 64-bit word boundary and in the third word. (0, 0) is
    // filed twice but must be visited once.
    const std::vector<Cell> filed = {{9, 12}, {0, 0}, {4, 11}, {4, 12}, {5, 0}, {0, 0}, {2, 7}};
    for (const Cell& cell : filed)
        grid.AddDynamicObject(cell.column, cell.row, 1);
    const auto visited = [](const CollisionGrid& g) {
        std::vector<Cell> cells;
        g.ForEachFilledCell([&](std::int32_t column, std::int32_t row, const CollisionGridCell& cell) {
            // Cells with an empty list are left out, so the comparison depends on the filled cells
            // and their order alone.
            if (cell.dynamicObjects.GetCount() > 0)
                cells.push_back({column, row});
        });
        return cells;
    };
    const std::vector<Cell> scanOrder = {{0, 0}, {2, 7}, {4, 11}, {4, 12}, {5, 0}, {9, 12}};
    EXPECT_EQ(visited(grid), scanOrder);

    CollisionGrid loaded;
    ReadStream stream(SavedBytes(grid));
    ASSERT_TRUE(loaded.Load(stream));
    // The loaded grid has to derive its record of filled cells from the lists it read; otherwise
    // the clearing below would leave old ids behind.
    EXPECT_EQ(visited(loaded), scanOrder);
    for (CollisionGrid* g : {&grid, &loaded}) {
        g->ClearAllDynamicObjects();
        for (std::int32_t column = 0; column < 10; ++column)
            for (std::int32_t row = 0; row < 13; ++row)
                EXPECT_EQ(g->At(column, row).dynamicObjects.GetCount(), 0) << column << ", " << row;
        EXPECT_TRUE(visited(*g).empty());
    }
}

TEST(CollisionIdList, TheEleventhIdGrowsTheListByTenKeepingTheOrder) {
    CollisionIdList list;
    EXPECT_EQ(list.GetCapacity(), 0);
    for (std::int32_t id = 0; id < 11; ++id) {
        list.Add(100 + id);
        // Space is added when an id finds the list full: the first id takes the capacity from 0 to
        // 10, the tenth still fits, and the eleventh raises it to 20.
        EXPECT_EQ(list.GetCapacity(), id < 10 ? 10 : 20) << "after id " << id;
    }
    for (std::int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(list[i], 100 + i);
}

TEST_F(DefaultGrid, SaveAndLoadReproduceSizesListsAndEdges) {
    grid.origin = {-10, 20};
    for (std::int32_t id = 1; id <= 12; ++id)
        grid.AddStaticCircle(3, 2, id);
    grid.AddStaticLineSegment(0, 3, 9);
    grid.AddDynamicObject(4, 0, 2);
    // Cleared and filled again before saving, so that the record must hold the one current id and
    // nothing of the earlier one.
    grid.ClearDynamicObjects(4, 0);
    grid.AddDynamicObject(4, 0, 5);

    const Bytes bytes = SavedBytes(grid);
    // The header has 28 bytes. Each of the 24 cells has 88: capacity and count for three lists,
    // 24, and four edges of 16, 64. Each stored id adds 4.
    EXPECT_EQ(bytes.size(), 28u + 24u * 88u + 4u * (12 + 1 + 1));
    CollisionGrid loaded;
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(loaded.origin, grid.origin);
    EXPECT_EQ(loaded.width, 640);
    EXPECT_EQ(loaded.height, 480);
    EXPECT_EQ(loaded.numberOfColumns, 6);
    EXPECT_EQ(loaded.numberOfRows, 4);
    EXPECT_EQ(loaded.cellSize, 100.0f);
    EXPECT_EQ(SavedBytes(loaded), bytes);
    EXPECT_EQ(loaded.At(3, 2).staticCircles.GetCapacity(), 20);
    EXPECT_EQ(loaded.At(3, 2).staticCircles[11], 12);
    EXPECT_EQ(loaded.At(4, 0).dynamicObjects.GetCount(), 1);
    EXPECT_EQ(loaded.At(4, 0).dynamicObjects.GetCapacity(), 10);
}

namespace {
// A 1 x 1 grid with one cell whose first list is (capacity, count, ids).
Bytes OneCellGrid(std::int32_t capacity, std::int32_t count, std::int32_t ids) {
    // The number of ids written is separate from the stored count, so a case can claim more ids
    // than follow. Two empty lists and the sixteen floats of the four edges complete the cell.
    ByteWriter w;
    w << 0.0f << 0.0f << std::int32_t{100} << std::int32_t{100} << std::int32_t{1} << std::int32_t{1} << 100.0f;
    w << capacity << count;
    for (std::int32_t i = 0; i < ids; ++i)
        w << i;
    w << std::int32_t{0} << std::int32_t{0} << std::int32_t{0} << std::int32_t{0};
    for (int i = 0; i < 16; ++i)
        w << 0.0f;
    return w.bytes;
}
} // namespace

TEST(CollisionGrid, AValidOneCellGridLoads) {
    CollisionGrid grid;
    ReadStream stream(OneCellGrid(10, 2, 2));
    EXPECT_TRUE(grid.Load(stream));
    EXPECT_EQ(grid.At(0, 0).dynamicObjects[1], 1);
}

TEST(CollisionGrid, LoadRefusesMalformedGridsCleanly) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    ByteWriter manyCells;
    // 100000 x 100000 cells is more than a 32-bit integer holds, so a product taken in that width
    // would wrap and could pass a size check. The stream ends right after this header.
    manyCells << 0.0f << 0.0f << std::int32_t{0} << std::int32_t{0} << std::int32_t{100000}
              << std::int32_t{100000} << 100.0f;
    ByteWriter negative;
    negative << 0.0f << 0.0f << std::int32_t{0} << std::int32_t{0} << std::int32_t{-1} << std::int32_t{4} << 1.0f;
    // In the third case 90 ids would need 360 bytes, but 80 remain: two empty lists and the edges.
    // The fourth has a valid count of 0, so its capacity alone must cause the refusal.
    const Case cases[] = {
        {"count over capacity", OneCellGrid(1, 2, 2)},
        {"negative count", OneCellGrid(10, -1, 0)},
        {"count beyond the bytes", OneCellGrid(100, 90, 0)},
        {"absurd capacity", OneCellGrid(2000000000, 0, 0)},
        {"more cells than the bytes can hold", manyCells.bytes},
        {"negative rows", negative.bytes},
        {"truncated edge", Truncated(OneCellGrid(10, 2, 2), 3)},
    };
    for (const Case& c : cases) {
        CollisionGrid grid;
        ReadStream stream(c.bytes);
        EXPECT_FALSE(grid.Load(stream)) << c.name;
        EXPECT_TRUE(stream.Failed()) << c.name;
        // A failure part of the way through must not leave half-read cells behind, since the grid
        // would then answer lookups from them.
        EXPECT_FALSE(grid.HasCells()) << c.name;
    }
}

TEST(CollisionGrid, SpareCapacityIsDrawnFromTheLoadBudget) {
    CollisionGrid grid;
    // The list stores no ids, so its capacity of 50 is backed by no bytes in the stream and the
    // budget is what bounds it: 30 is too little, while exactly 50 is enough.
    LoadBudget small(30);
    ReadStream stream(OneCellGrid(50, 0, 0));
    EXPECT_FALSE(grid.Load(stream, small));
    LoadBudget enough(50);
    ReadStream again(OneCellGrid(50, 0, 0));
    EXPECT_TRUE(grid.Load(again, enough));
}

TEST(CollisionGrid, EveryOverlappingPairOfMovingBoxesSharesACell) {
    // The benchmark's scene, in a grid as the engine sets one up for it;
    // boxes that leave the world are filed in the border cells.
    OrvaneTest::MovingBoxScene scene(300, 99);
    CollisionGrid grid;
    // Integer division drops the remainder and one cell is added to cover it: 4010 / 100 + 1 = 41
    // rows and 3760 / 100 + 1 = 38 columns.
    grid.Set({0, 0}, 3760, 4010, 4010 / 100 + 1, 3760 / 100 + 1, 100);
    std::vector<ZelRect> swept(scene.boxes.size());
    for (int frame = 0; frame < 10; ++frame) {
        scene.Step();
        // Has to come before the filing; otherwise boxes would still be listed in cells they left
        // in an earlier frame.
        grid.ClearAllDynamicObjects();
        for (std::size_t i = 0; i < scene.boxes.size(); ++i) {
            const ZelRect& r = swept[i] = OrvaneTest::MovingBoxScene::SweptRectangle(scene.boxes[i]);
            std::int32_t c0, r0, c1, r1;
            // The lower-left and upper-right corners give the lowest and highest cell, and the box
            // is filed in the whole block between them. Clamping keeps their order, so a box
            // outside the world still gets at least one border cell.
            grid.GetCell(r.left, r.bottom, c0, r0);
            grid.GetCell(r.right, r.top, c1, r1);
            for (std::int32_t c = c0; c <= c1; ++c)
                for (std::int32_t row = r0; row <= r1; ++row)
                    grid.AddDynamicObject(c, row, static_cast<std::int32_t>(i));
        }
        for (std::size_t a = 0; a < swept.size(); ++a) {
            for (std::size_t b = a + 1; b < swept.size(); ++b) {
                if (!RectanglesOverlap(swept[a], swept[b]))
                    continue;
                // Both rectangles hold the lower-left corner of their common part.
                std::int32_t c, row;
                // The larger left and the larger bottom give that corner. It lies within both
                // rectangles, so its cell lies within both filed blocks, and the pair must meet
                // there.
                grid.GetCell(std::max(swept[a].left, swept[b].left), std::max(swept[a].bottom, swept[b].bottom), c,
                             row);
                const CollisionIdList& list = grid.At(c, row).dynamicObjects;
                EXPECT_TRUE(list.Contains(static_cast<std::int32_t>(a)) && list.Contains(static_cast<std::int32_t>(b)))
                    << "boxes " << a << " and " << b << " in frame " << frame;
            }
        }
    }
}
