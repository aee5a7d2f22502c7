/*
 * Checks tiles, cells and the tile map that joins them: animation by elapsed time, finding the
 * cell of a point, placement, copying, and saving and loading. Cells refer to tiles of their map,
 * so advancing a tile changes the id its cells report. The maps are built from MapFile, with cells
 * then assigned one by one. Sequence numbers come from a static counter shared by every map in the
 * process, so tests that expect particular numbers must reset it before they construct a map.
 */
#include "collision/Collision_TileMap.h"
#include "collision/Collision_TileMapFile.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Collision2D;
using namespace CollisionTest;

namespace {

// Gives each frame its own image and id so that a test can tell which one is current: two
// durations yield images 10 and 11 and, by default, ids 1 and 2.
Tile MakeTile(std::initializer_list<float> durations, std::uint8_t firstId = 1) {
    Core::Vector<std::int32_t> images;
    Core::Vector<std::uint8_t> ids;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        images.push_back(static_cast<std::int32_t>(10 + i));
        ids.push_back(static_cast<std::uint8_t>(firstId + i));
    }
    Tile tile;
    tile.SetFrames(static_cast<std::int32_t>(durations.size()), images.data(), durations.begin(), ids.data());
    return tile;
}

// A map of columns x rows cells of 32 at position, with tiles 0 (id 1) and 1
// (id 7), no cell used.
TileMapFile MapFile(std::int32_t columns, std::int32_t rows) {
    TileMapFile file;
    file.numberOfColumns = columns;
    file.numberOfRows = rows;
    file.tileSize = 32;
    file.tiles.resize(2);
    // The lists are durations, images and ids, in that order. With a single frame the tile does
    // not animate, so its id stays fixed unless a test swaps in more frames.
    file.tiles[0] = {{0.5f}, {4}, {1}};
    file.tiles[1] = {{0.5f}, {5}, {7}};
    return file;
}

} // namespace

TEST(CollisionTile, AnimationAdvancesAtMostOneFrameAndDropsTheExcess) {
    Tile tile = MakeTile({0.5f, 0.5f});
    tile.Update(0.3f);
    EXPECT_EQ(tile.currentFrame, 0);
    tile.Update(0.3f); // 0.6 >= 0.5
    EXPECT_EQ(tile.currentFrame, 1);
    // The 0.1 left over from 0.6 - 0.5 is dropped, not carried into the next frame.
    EXPECT_EQ(tile.elapsedTime, 0.0f);
    // Catching up would take 200 steps of 0.5 and end on frame 1 again; the single step allowed
    // per call wraps to frame 0.
    tile.Update(100.0f);
    EXPECT_EQ(tile.currentFrame, 0);
    EXPECT_EQ(tile.CurrentId(), 1);
    EXPECT_EQ(tile.CurrentImage(), 10);
}

TEST(CollisionTile, OneFrameOrInactiveTilesNeverChange) {
    Tile single = MakeTile({0.1f});
    single.Update(1.0f);
    EXPECT_EQ(single.currentFrame, 0);
    // Two frames, so that only the cleared flag can be what holds the animation.
    Tile inactive = MakeTile({0.1f, 0.1f});
    inactive.isActivated = 0;
    inactive.Update(1.0f);
    EXPECT_EQ(inactive.currentFrame, 0);
}

TEST(CollisionCell, ACellWithoutTileOrFramesHasId255AndImage0) {
    Cell cell;
    EXPECT_EQ(cell.GetId(), 255);
    EXPECT_EQ(cell.GetImage(), 0);
    Tile empty;
    cell.MyTile = &empty;
    cell.myTileIndex = 0;
    EXPECT_EQ(cell.GetId(), 255);
    EXPECT_EQ(cell.GetImage(), 0);
}

// With the map at x 100, 69 gives -31 / 32, which truncates to 0, and 68 gives exactly -1. Points
// less than one cell left of the map thus count as column 0. NaN and 1e30 must land outside the
// grid as well; a plain cast of either to an integer is undefined in C++.
TEST(CollisionTileMap, CellsOfPointsTruncateTowardZero) {
    TileMap map;
    map.Fill(MapFile(4, 4));
    map.SetPosition({100, 0});
    EXPECT_EQ(map.ColumnOf(99), 0);
    EXPECT_EQ(map.ColumnOf(69), 0);
    EXPECT_EQ(map.ColumnOf(68), -1);
    EXPECT_EQ(map.ColumnOf(164), 2);
    EXPECT_LT(map.ColumnOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_GE(map.ColumnOf(1e30f), 4);
    TileMap empty; // tile size 0: every point far outside
    EXPECT_FALSE(empty.IsCellInRange(empty.ColumnOf(5), 0));
}

TEST(CollisionTileMap, NeighbourIdsByDirection) {
    TileMap map;
    map.Fill(MapFile(3, 3));
    map.SetCellTile(1, 2, 1); // above the middle
    map.SetCellTile(2, 1, 0); // right of the middle
    map.SetCellUsed(0, 0, true); // used without tile
    const Math::Point2D middle(48, 48);
    struct Case {
        Math::Point2D point;
        std::int32_t direction;
        std::uint8_t id;
    };
    // The point (48, 48) lies in cell (1, 1), since 48 / 32 truncates to 1, and y grows upwards,
    // so direction 1 leads to row 2. From (48, 80), already in row 2, the same direction leaves
    // the three rows.
    const Case cases[] = {
        {.point = middle, .direction = 1, .id = 7},
        {.point = middle, .direction = 4, .id = 1},
        {.point = middle, .direction = 8, .id = 255}, // used, no tile
        {.point = middle, .direction = 2, .id = 255}, // unused
        {.point = middle, .direction = 9, .id = 255},
        {.point = {48, 80}, .direction = 1, .id = 255}, // top row: outside the map
        {.point = {-40, 48}, .direction = 4, .id = 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.GetCollidedCellId(c.point, c.direction), c.id) << "direction " << c.direction;
}

TEST(CollisionTileMap, UpdateAnimatesTilesAndPlacesTheRectangle) {
    TileMapFile file = MapFile(2, 2);
    file.tiles[0] = {{0.5f, 0.5f}, {4, 6}, {1, 2}};
    TileMap map;
    map.Fill(file);
    map.SetCellTile(0, 0, 0);
    map.SetBoundingRectangle(64, 0, 64, 0);
    map.SetPosition({10, 20});
    map.Update(0.5f);
    EXPECT_EQ(map.GetCell(0, 0).GetId(), 2);
    // The values are top, left, right and bottom: 20 + 64 = 84, 10, 10 + 64 = 74 and 20.
    EXPECT_EQ(map.GetCurrentBoundingRectangle(), (ZelRect{84, 10, 74, 20}));
}

// The stored position is the given one less the offset, 50 - 5 = 45 and 60 - 5 = 55. Setting the
// same position again must not subtract the offset a second time.
TEST(CollisionTileMap, PlacementKeepsPositionPlusOffset) {
    TileMap map;
    map.SetPosition({50, 60});
    map.SetOffset({5, 5});
    EXPECT_EQ(map.position, Math::Point2D(45, 55));
    map.SetPosition({50, 60});
    EXPECT_EQ(map.position, Math::Point2D(45, 55));
}

TEST(CollisionTileMap, ACopyHasTheSameSizesButNoUsedCell) {
    TileMap::ResetSequenceNumbers();
    TileMap map;
    map.Fill(MapFile(3, 2));
    map.SetCellTile(1, 1, 1);
    map.SetPosition({5, 6});
    map.SetZCollision(255);
    // Clone hands over ownership, hence the unique_ptr. The copy draws a sequence number of its
    // own, 2 after the original's 1.
    std::unique_ptr<TileMap> copy(map.Clone());
    EXPECT_EQ(map.sequenceNumber, 1);
    EXPECT_EQ(copy->sequenceNumber, 2);
    EXPECT_EQ(copy->numberOfColumns, 3);
    EXPECT_EQ(copy->numberOfRows, 2);
    EXPECT_EQ(copy->tileCount, 2);
    EXPECT_EQ(copy->position, Math::Point2D(5, 6));
    EXPECT_EQ(copy->GetZCollision(), 255);
    EXPECT_FALSE(copy->GetCellUsed(1, 1));
    EXPECT_EQ(copy->GetCell(1, 1).MyTile, nullptr);
}

TEST(CollisionTileMap, SaveAndLoadRestoreTilesCellsAndTheCounter) {
    TileMap::ResetSequenceNumbers();
    TileMapFile file = MapFile(3, 2);
    file.tiles[1] = {{0.25f, 1.0f}, {5, 9}, {7, 8}};
    TileMap map;
    map.Fill(file);
    map.SetCellTile(2, 1, 1);
    map.SetCellUsed(0, 0, true);
    map.SetOffset({1, 1});
    map.SetBoundingRectangle(64, 0, 96, 0);
    // 0.3 passes the first duration of 0.25, so tile 1 is saved on its second frame, and the
    // loaded cell must report id 8 instead of 7.
    map.tiles[1].Update(0.3f);
    map.tiles[0].isActivated = 0;
    const Bytes bytes = SavedBytes(map);

    TileMap::ResetSequenceNumbers();
    TileMap loaded;
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_EQ(TileMap::GetNextSequenceNumber(), 2);
    EXPECT_EQ(loaded.sequenceNumber, 1);
    // The offset is not saved: it was (1, 1) in the source map, and the byte comparison at the end
    // holds without it.
    EXPECT_EQ(loaded.offset, Math::Point2D(0, 0));
    // The cell must point into the loaded map's own tile array, so the pointer has to be rebuilt
    // from the saved tile index.
    EXPECT_EQ(loaded.GetCell(2, 1).MyTile, &loaded.tiles[1]);
    EXPECT_EQ(loaded.GetCell(2, 1).GetId(), 8);
    EXPECT_TRUE(loaded.GetCellUsed(0, 0));
    EXPECT_EQ(loaded.GetCell(0, 0).MyTile, nullptr);
    EXPECT_EQ(loaded.tiles[0].isActivated, 0);
    // Saving again compares the remaining saved fields too, such as the rectangle.
    EXPECT_EQ(SavedBytes(loaded), bytes);
}

TEST(CollisionTileMap, LoadRefusesBrokenRecordsAndKeepsTheMap) {
    TileMap map;
    map.Fill(MapFile(2, 2));
    map.SetCellTile(1, 1, 1);
    const Bytes bytes = SavedBytes(map);
    // Offsets: kind 0, counter 4, sequence 8, rectangle 12, position 28,
    // z 36, tile size 37, width 41, height 45, rows 49, columns 53, tiles 57,
    // then the two tile records (4 + 9 + 9 each) and the cells (5 each).
    const std::size_t firstTile = 61, cellsStart = firstTile + 2 * 22;
    // Overwrites four bytes in a fresh copy, so each case has a single changed field. The offset
    // must leave four bytes before the end, and any change to the saved layout shifts the offsets
    // used below.
    auto with = [&](std::size_t offset, std::int32_t value) {
        Bytes changed = bytes;
        std::memcpy(changed.data() + offset, &value, 4);
        return changed;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // With one frame, a tile's current frame follows its count and frame data, at 4 + 9. The four
    // cells start at 105, so cellsStart + 15 is the tile index of the last one, and 2 is just past
    // tiles 0 and 1. Two rows of 1 << 28 columns at 5 bytes a cell need more bytes than a signed
    // 32-bit number can hold, so the size check must not overflow.
    const Case cases[] = {
        {"negative rows", with(49, -1)},
        {"more cells than bytes", with(53, 1 << 28)},
        {"more tiles than bytes", with(57, 1 << 28)},
        {"negative frame count", with(firstTile, -1)},
        {"current frame past the frames", with(firstTile + 4 + 9, 3)},
        {"cell naming a tile outside the array", with(cellsStart + 15, 2)},
        {"cell naming tile -2", with(cellsStart, -2)},
        {"another kind", with(0, Dynamic)},
        {"truncated", Truncated(bytes, 1)},
    };
    for (const Case& c : cases) {
        TileMap loaded;
        ReadStream stream(c.bytes);
        EXPECT_FALSE(loaded.Load(stream)) << c.name;
        EXPECT_TRUE(stream.Failed()) << c.name;
        EXPECT_TRUE(loaded.cells.empty()) << c.name;
    }
}

// The first map takes the maximum and the counter moves on to the minimum. Incrementing a signed
// integer at its maximum is undefined in C++, so the wrap has to be made explicitly.
TEST(CollisionTileMap, ASequenceCounterAtTheTopOfItsRangeWraps) {
    TileMap::nextSequenceNumber = std::numeric_limits<std::int32_t>::max(); // as a loaded save may set it
    TileMap last;
    TileMap wrapped;
    EXPECT_EQ(last.sequenceNumber, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(wrapped.sequenceNumber, std::numeric_limits<std::int32_t>::min());
    // The counter outlives this test, so it is put back for the maps constructed after it.
    TileMap::ResetSequenceNumbers();
}
