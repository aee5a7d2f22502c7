// Tile-bank entries, tile banks, tile maps and the tile-map rendering file:
// the two tile numberings, clamping, the collision cells that follow the
// drawn ones, the reader on LF and CR LF fixtures, records and scripts.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"
#include "support/Records.h"

#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "collision/Collision_TileMapFile.h"
#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptStartup.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMap.h"
#include "framework/Orvane_TileMapRenderingFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Orvane::TileBank;
using Orvane::TileBankEntry;
using Orvane::TileMap;
using Orvane::TileMapRenderingFile;
using ScriptTest::Number;
using ScriptTest::RunLua;
using ScriptTest::True;

// Checks the tile classes from plain values up to the script interface. The first tests parse
// rendering text in memory, either produced by the reader's own Write or typed out by hand. The
// later ones run inside a game fixture that owns a temporary folder and one tile bank, shared by
// the maps a test makes; there a rendering file is written first and the map built on its path
// afterwards. Collision cells, saved records and clones are then compared with the drawn cells,
// and the script fixture adds a Lua engine so that the same maps and bank can be driven as
// globals.
TEST(TileBankEntry, NamesItsTileInBothNumberings) {
    struct Case {
        std::uint8_t column, row;
        std::uint8_t tileByte;
        std::int32_t collisionTile;
    };
    // The tile byte is column * 16 + row and the collision tile is row * 16 + column, so (2, 5)
    // gives 2 * 16 + 5 = 37 and 5 * 16 + 2 = 82. The pairs with unequal column and row are the
    // ones that catch a swap: (0, 0) and (15, 15) give the same number both ways.
    const Case cases[] = {
        {.column = 0, .row = 0, .tileByte = 0, .collisionTile = 0},
        {.column = 2, .row = 5, .tileByte = 37, .collisionTile = 82},
        {.column = 15, .row = 0, .tileByte = 240, .collisionTile = 15},
        {.column = 15, .row = 15, .tileByte = 255, .collisionTile = 255},
    };
    for (const Case& c : cases) {
        const TileBankEntry entry(c.column, c.row);
        EXPECT_EQ(entry.TileByte(), c.tileByte) << int(c.column) << "," << int(c.row);
        EXPECT_EQ(entry.CollisionTile(), c.collisionTile) << int(c.column) << "," << int(c.row);
        EXPECT_EQ(TileBankEntry::FromTileByte(c.tileByte), entry);
    }
}

// --- The rendering file, on text.

Core::Vector<TileMapRenderingFile::Cell> Cells(
    std::initializer_list<TileMapRenderingFile::Cell> cells) {
    return Core::Vector<TileMapRenderingFile::Cell>(cells);
}

// Two blocks: tile (1, 2) alone, then tile (3, 4) cycling through itself
// and block 0's tile.
Core::Vector<TileMapRenderingFile::Block> TwoBlocks() {
    Core::Vector<TileMapRenderingFile::Block> blocks(2);
    blocks[0].tile = TileBankEntry(1, 2);
    // Frame numbers are indexes into the block list, not tile numbers: block 0 names itself, and
    // {1, 0} below means tile (3, 4) and then tile (1, 2). The durations run parallel to the
    // frames, one for each.
    blocks[0].frameBlocks = {0};
    blocks[0].durations = {0.5f};
    blocks[1].tile = TileBankEntry(3, 4);
    blocks[1].frameBlocks = {1, 0};
    blocks[1].durations = {0.25f, 0.75f};
    return blocks;
}

// Puts a carriage return before each line feed. The input must have plain LF ends, since a text
// that already has CR LF would come out with two carriage returns in a row.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST(TileMapRenderingFile, ReadsFilesWithZeroAndTwoAnimatedBlocksInBothLineEnds) {
    // The second cell sits in the last column and row of the 4 x 2 map, and its column, row and
    // tile numbers all differ, so a reader that mixes up the order of the fields fails on it.
    const auto cells = Cells({{.column = 0, .row = 0, .tile = TileBankEntry(1, 2)},
                              {.column = 3, .row = 1, .tile = TileBankEntry(15, 14)}});
    struct Case {
        const char* what;
        Core::Vector<TileMapRenderingFile::Block> blocks;
        bool crlf;
    };
    const Case cases[] = {
        {.what = "no blocks, LF", .blocks = {}, .crlf = false},
        {.what = "no blocks, CR LF", .blocks = {}, .crlf = true},
        {.what = "two blocks, LF", .blocks = TwoBlocks(), .crlf = false},
        {.what = "two blocks, CR LF", .blocks = TwoBlocks(), .crlf = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text(TileMapRenderingFile::Write(4, 2, 16, c.blocks, cells));
        if (c.crlf)
            text = WithCrLf(text);
        TileMapRenderingFile file;
        ASSERT_TRUE(file.Parse(text)) << text;
        EXPECT_EQ(file.width, 4);
        EXPECT_EQ(file.height, 2);
        EXPECT_EQ(file.tileSize, 16);
        ASSERT_EQ(file.cells.size(), 2u);
        EXPECT_EQ(file.cells[1].column, 3u);
        EXPECT_EQ(file.cells[1].row, 1u);
        EXPECT_EQ(file.cells[1].tile, TileBankEntry(15, 14));
        EXPECT_FALSE(file.truncated);
        // Blocks and animations are counted apart: the two-block file declares two tiles but
        // yields one animation. The number of declared tiles therefore follows the blocks written,
        // whatever their frame counts.
        ASSERT_EQ(file.declaredTiles.size(), c.blocks.size());
        if (c.blocks.empty()) {
            EXPECT_TRUE(file.animations.empty());
            continue;
        }
        // The one-frame block declares its tile but animates nothing.
        ASSERT_EQ(file.animations.size(), 1u);
        const TileMapRenderingFile::Animation& animation = file.animations[0];
        EXPECT_EQ(animation.tile, TileBankEntry(3, 4));
        ASSERT_EQ(animation.frames.size(), 2u);
        // Frames come back already resolved from block indexes to tiles, in the order they were
        // listed: index 1 became (3, 4) and index 0 became (1, 2).
        EXPECT_EQ(animation.frames[0], TileBankEntry(3, 4));
        EXPECT_EQ(animation.frames[1], TileBankEntry(1, 2));
        EXPECT_FLOAT_EQ(animation.durations[0], 0.25f);
        EXPECT_FLOAT_EQ(animation.durations[1], 0.75f);
    }
}

TEST(TileMapRenderingFile, ABlockWhoseFrameNamesALaterBlockSetsNoAnimation) {
    Core::Vector<TileMapRenderingFile::Block> blocks = TwoBlocks();
    blocks[0].frameBlocks = {0, 1}; // block 1 is not read yet
    blocks[0].durations = {0.1f, 0.1f};
    // Index -1 names no block at all, while the 1 before it is valid. One bad frame is enough to
    // drop the whole animation, so both blocks count as skipped, yet their tiles stay declared.
    blocks[1].frameBlocks = {1, -1};
    TileMapRenderingFile file;
    ASSERT_TRUE(file.Parse(std::string(TileMapRenderingFile::Write(1, 1, 16, blocks, {}))));
    EXPECT_TRUE(file.animations.empty());
    EXPECT_EQ(file.skippedAnimations, 2u);
    EXPECT_EQ(file.declaredTiles.size(), 2u);
}

// Frames are emptied once in the first block and once in the last, because what follows differs:
// another block in one case, the cell list in the other. If the reader took too many or too few
// lines for an empty block, the single cell after the blocks would be lost or read wrongly, which
// is why the test looks at that cell's tile.
TEST(TileMapRenderingFile, ABlockWithoutFramesKeepsTheFileInStep) {
    Core::Vector<TileMapRenderingFile::Block> blocks = TwoBlocks();
    blocks[0].frameBlocks.clear();
    blocks[0].durations.clear();
    Core::Vector<TileMapRenderingFile::Block> lastEmpty = TwoBlocks();
    lastEmpty[1].frameBlocks.clear();
    lastEmpty[1].durations.clear();
    for (const auto& set : {blocks, lastEmpty}) {
        TileMapRenderingFile file;
        ASSERT_TRUE(file.Parse(std::string(TileMapRenderingFile::Write(
            1, 1, 16, set, Cells({{.column = 0, .row = 0, .tile = TileBankEntry(5, 6)}})))));
        ASSERT_EQ(file.cells.size(), 1u);
        EXPECT_EQ(file.cells[0].tile, TileBankEntry(5, 6));
        EXPECT_EQ(file.declaredTiles.size(), 2u);
    }
}

TEST(TileMapRenderingFile, NumbersAreCutAtTheBufferAndTilesKeepTheirLowNibble) {
    // A 20-digit column is cut to its first 11 characters, which atoi reads
    // as a value beyond the int range: clamped, then the map's clamp makes
    // it the last column. Tile column 17 and row -1 keep their low 4 bits.
    const std::string text = "W: 2\nH: 2\nSize:16\nAnimations: 0\n\nCell count: 2\n"
                             "(12345678901234567890,1,17,-1)\n"
                             "( 1,0,  3x,4)\n";
    TileMapRenderingFile file;
    ASSERT_TRUE(file.Parse(text));
    ASSERT_EQ(file.cells.size(), 2u);
    // The reader itself does not clamp to the map: the file says it is 2 wide, yet the column
    // stays 2147483647. Code that uses the cells directly has to bound them first. The tile's
    // parts are masked at this stage, 17 & 15 = 1 and -1 & 15 = 15.
    EXPECT_EQ(file.cells[0].column, 2147483647u);
    EXPECT_EQ(file.cells[0].row, 1u);
    EXPECT_EQ(file.cells[0].tile, TileBankEntry(1, 15));
    // Leading blanks and trailing garbage as atoi treats them.
    EXPECT_EQ(file.cells[1].column, 1u);
    EXPECT_EQ(file.cells[1].tile, TileBankEntry(3, 4));
}

// The reader converts without the C library's locale-dependent calls, so a
// point is the decimal separator whatever locale the process runs in.
TEST(TileMapRenderingFile, DurationsAreReadWithAPointAndAnExponent) {
    // The two durations use different notations, and 2.5e-1 must come out as 0.25. Both frames
    // name block 0, the only block, which is allowed because a block may refer to itself.
    const std::string text = "W: 1\nH: 1\nSize:16\nAnimations: 1\nBlock\nPos 0 0\nNum: 2\n"
                             "Durations: 0.125 2.5e-1\nFrame tiles: 0 0\nIds 0 1\n\n"
                             "Cell count: 0\n";
    TileMapRenderingFile file;
    ASSERT_TRUE(file.Parse(text));
    ASSERT_EQ(file.animations.size(), 1u);
    EXPECT_FLOAT_EQ(file.animations[0].durations[0], 0.125f);
    EXPECT_FLOAT_EQ(file.animations[0].durations[1], 0.25f);
}

TEST(TileMapRenderingFile, TruncatedFilesAreRefusedOrKeepTheCellsBeforeTheCut) {
    const std::string whole(TileMapRenderingFile::Write(
        2, 2, 16, TwoBlocks(),
        Cells({{.column = 0, .row = 0, .tile = TileBankEntry(1, 1)},
               {.column = 1, .row = 1, .tile = TileBankEntry(2, 2)}})));
    // This offset splits the prefixes into two groups. A prefix with fewer than 12 bytes from the
    // start of the heading cannot hold the cell count yet and must be refused. From there on
    // either outcome is accepted, but a successful read may never give more than the two cells
    // written.
    const std::size_t cellList = whole.find("Cell count");
    for (std::size_t length = 0; length < whole.size(); ++length) {
        TileMapRenderingFile file;
        const bool read = file.Parse(std::string_view(whole).substr(0, length));
        if (length < cellList + 12) {
            EXPECT_FALSE(read) << length;
        } else if (read) {
            EXPECT_LE(file.cells.size(), 2u);
        }
    }
    TileMapRenderingFile cut;
    // Dropping the last four bytes cuts into the second cell's line. The first cell is kept, and
    // the truncated flag is what tells the caller that the list was not complete.
    ASSERT_TRUE(cut.Parse(std::string_view(whole).substr(0, whole.size() - 4)));
    EXPECT_EQ(cut.cells.size(), 1u);
    EXPECT_TRUE(cut.truncated);
}

// --- Tile maps in a game.

class TileMapTest : public GameTest::GameFixture {
protected:
    TileMapTest() {
        // The process id keeps test processes that run at the same time apart, and the counter
        // keeps the fixtures within one process apart, so no test sees another's rendering file.
        root = std::filesystem::temp_directory_path() /
               ("orvane_tilemap_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        bank = new TileBank("\\TileMaps\\test\\tileBank_test.png");
    }
    ~TileMapTest() override {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor, which would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Writes a rendering file and returns its engine path.
    Core::String WriteRendering(const std::string& text) {
        const std::filesystem::path path = root / "rendering_test.txt";
        // Binary mode keeps the line ends exactly as given, which the LF and CR LF variants depend
        // on. The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is returned. The name is fixed: a second call in the same
        // test replaces the first file's content.
        std::ofstream(path, std::ios::binary) << text;
        return Core::ToEnginePath(path.string());
    }

    // The default path is for tests that need no rendering file; their maps keep the initial
    // cells. All maps made here share the fixture's bank, so an animation set through the bank is
    // seen by each of them.
    Core::Ref<TileMap> MakeMap(std::uint32_t columns, std::uint32_t rows,
                               const Core::String& rendering = "\\nowhere.txt") {
        return Core::Ref<TileMap>(new TileMap(columns, rows, bank, rendering));
    }

    // A collision tile map of columns x rows cells and tileCount tiles,
    // handed to map's object in a new collision layer.
    Collision2D::TileMap* AddCollisionMap(TileMap& map, std::int32_t columns, std::int32_t rows,
                                          std::int32_t tileCount) {
        // Only the number of tiles matters here, not their content. With 256 tiles each collision
        // tile number from 0 to 255 has an entry; a smaller count lets a test use numbers that
        // have none.
        Collision2D::TileMapFile file;
        file.numberOfColumns = columns;
        file.numberOfRows = rows;
        file.tileSize = 16;
        file.tiles.resize(static_cast<std::size_t>(tileCount));
        auto* collision = new Collision2D::TileMap();
        collision->Fill(file);
        const std::uint32_t layer =
            static_cast<std::uint32_t>(game->GetCollisionEngine()->AddLayer());
        EXPECT_NE(map.AddCollision(collision, layer), 0u);
        // Returns the object the map reports rather than the local pointer, so tests look at the
        // one the map updates. The expectation above does not stop the test, so callers check the
        // result for null before using it.
        return map.GetTileMapCollisionObject();
    }

    Core::Ref<TileBank> bank;
    std::filesystem::path root;
    static inline int counter = 0;
};

TEST_F(TileMapTest, CoordinatesBeyondTheMapAreClampedToTheLastColumnAndRow) {
    const Core::Ref<TileMap> map = MakeMap(10, 8);
    map->SetTile(99, 99, TileBankEntry(2, 5));
    // On a 10 x 8 map the last cell is (9, 7), and (2, 5) is drawn as tile byte 2 * 16 + 5 = 37.
    // Each coordinate is clamped by itself: the flip at (50, 3) further down moves only the column
    // and lands on (9, 3).
    EXPECT_EQ(map->GetDrawable()->GetCell(9, 7).tile, 37);
    EXPECT_TRUE(map->GetVisibleTile(9, 7));
    EXPECT_EQ(map->GetTile(9, 7), TileBankEntry(2, 5));
    EXPECT_EQ(map->GetTile(1000, 7), TileBankEntry(2, 5));
    map->SetFlipHorizontal(50, 3, true);
    EXPECT_TRUE(map->GetDrawable()->GetFlipHorizontal(9, 3));
}

// With 0 columns there is no last column to clamp to, and 0 - 1 on an unsigned count would wrap to
// a huge index. Setters must therefore do nothing, and getters must return a default entry and
// false, even though the map has 5 rows.
TEST_F(TileMapTest, AMapWithoutCellsIgnoresEveryCell) {
    const Core::Ref<TileMap> map = MakeMap(0, 5);
    map->SetTile(0, 0, TileBankEntry(1, 1));
    map->SetVisibleTile(3, 3, true);
    map->ShowAllTiles();
    EXPECT_EQ(map->GetTile(0, 0), TileBankEntry());
    EXPECT_FALSE(map->GetVisibleTile(0, 0));
}

TEST_F(TileMapTest, SetTileResetsVisibilityAndFlips) {
    const Core::Ref<TileMap> map = MakeMap(4, 4);
    map->SetVisibleTile(1, 1, false);
    map->SetFlipVertical(1, 1, true);
    map->SetFlipHorizontal(1, 1, true);
    // Setting a tile starts the cell afresh: it becomes visible and loses both flips. Code that
    // wants a hidden or flipped tile has to set those states after the tile, not before.
    map->SetTile(1, 1, TileBankEntry(3, 3));
    EXPECT_TRUE(map->GetVisibleTile(1, 1));
    EXPECT_FALSE(map->GetFlipVertical(1, 1));
    EXPECT_FALSE(map->GetFlipHorizontal(1, 1));
}

TEST_F(TileMapTest, CollisionCellsFollowTilesAndVisibilityButNotFlips) {
    const Core::Ref<TileMap> map = MakeMap(10, 8);
    Collision2D::TileMap* collision = AddCollisionMap(*map, 10, 8, 256);
    ASSERT_NE(collision, nullptr);
    map->SetTile(3, 4, TileBankEntry(2, 5));
    EXPECT_EQ(collision->GetCell(3, 4).myTileIndex, 82);
    // The cell holds both the number 82 (5 * 16 + 2) and a pointer into the collision map's own
    // tile list, and the two must agree. The pointer is only good while that list is not
    // reallocated.
    EXPECT_EQ(collision->GetCell(3, 4).MyTile, &collision->tiles[82]);
    EXPECT_TRUE(collision->GetCellUsed(3, 4));

    map->SetFlipHorizontal(3, 4, true);
    map->SetVisibleTile(3, 4, false);
    EXPECT_FALSE(collision->GetCellUsed(3, 4));
    // The cell is hidden at this point. Clearing a flip must not mark it as used again, which
    // would happen if a flip refreshed the collision cell as though the tile had just been set.
    map->SetFlipHorizontal(3, 4, false);
    EXPECT_FALSE(collision->GetCellUsed(3, 4));

    map->ShowAllTiles();
    for (std::int32_t c = 0; c < 10; ++c)
        for (std::int32_t r = 0; r < 8; ++r)
            EXPECT_TRUE(collision->GetCellUsed(c, r)) << c << "," << r;
    map->HideAllTiles();
    for (std::int32_t c = 0; c < 10; ++c)
        for (std::int32_t r = 0; r < 8; ++r)
            EXPECT_FALSE(collision->GetCellUsed(c, r)) << c << "," << r;
}

TEST_F(TileMapTest, ATileTheCollisionMapLacksGivesAUsedCellWithoutATile) {
    const Core::Ref<TileMap> map = MakeMap(4, 4);
    // With 20 tiles the valid collision numbers are 0 to 19, so number 255 has no tile to point
    // to. The cell is still marked used and keeps its number, so a reader of MyTile has to allow
    // for null even in a used cell.
    Collision2D::TileMap* collision = AddCollisionMap(*map, 4, 4, 20);
    ASSERT_NE(collision, nullptr);
    map->SetTile(1, 1, TileBankEntry(15, 15)); // collision tile 255 of 20
    EXPECT_TRUE(collision->GetCellUsed(1, 1));
    EXPECT_EQ(collision->GetCell(1, 1).MyTile, nullptr);
    EXPECT_EQ(collision->GetCell(1, 1).GetId(), 255);
}

TEST_F(TileMapTest, CellsOutsideASmallerCollisionMapLeaveItAlone) {
    const Core::Ref<TileMap> map = MakeMap(10, 8);
    // The collision map covers only columns 0 to 2 and rows 0 to 1 of the 10 x 8 drawn map. Cells
    // (9, 7) and (5, 1) fall outside it, and hiding all tiles passes over many more; none of them
    // may be clamped into it or written past its end. Cell (2, 1) is its last cell and must still
    // follow.
    Collision2D::TileMap* collision = AddCollisionMap(*map, 3, 2, 256);
    ASSERT_NE(collision, nullptr);
    map->SetTile(9, 7, TileBankEntry(1, 0));
    map->SetVisibleTile(5, 1, true);
    map->HideAllTiles();
    map->SetTile(2, 1, TileBankEntry(1, 0));
    EXPECT_TRUE(collision->GetCellUsed(2, 1));
    EXPECT_EQ(collision->GetCell(2, 1).myTileIndex, 1);
}

TEST_F(TileMapTest, TheRenderingFileFillsCellsAndTheBanksAnimations) {
    const std::string text(TileMapRenderingFile::Write(
        4, 3, 16, TwoBlocks(),
        Cells({{.column = 1, .row = 2, .tile = TileBankEntry(3, 4)},
               {.column = 7, .row = 0, .tile = TileBankEntry(1, 2)}})));
    for (const std::string& variant : {text, WithCrLf(text)}) {
        // Each variant gets a new bank. With a shared one, the animation set by the LF pass would
        // still be there and could hide a failure to read the CR LF text.
        const Core::Ref<TileBank> fresh(new TileBank("\\TileMaps\\test\\other.png"));
        const Core::Ref<TileMap> map(new TileMap(4, 3, fresh, WriteRendering(variant)));
        EXPECT_EQ(map->GetTile(1, 2), TileBankEntry(3, 4));
        EXPECT_TRUE(map->GetVisibleTile(1, 2));
        // Column 7 is clamped to the last column.
        EXPECT_EQ(map->GetTile(3, 0), TileBankEntry(1, 2));
        EXPECT_FALSE(map->GetVisibleTile(0, 0));
        const Engine::TileBank::Animation& animation =
            fresh->GetEngineBank()->GetAnimation(TileBankEntry(3, 4).TileByte());
        // Both frames of tile (3, 4) reach the engine's bank under its tile byte, 3 * 16 + 4 = 52.
        // The count of one animated tile shows that the single-frame block for (1, 2) added
        // nothing.
        ASSERT_EQ(animation.size(), 2u);
        EXPECT_EQ(animation[1].tile, TileBankEntry(1, 2).TileByte());
        EXPECT_FLOAT_EQ(animation[1].duration, 0.75f);
        EXPECT_EQ(fresh->GetEngineBank()->GetAnimatedTileCount(), 1);
    }
}

TEST_F(TileMapTest, ARenderingFileLongerThanTheLimitIsRefusedUnread) {
    // The same cells, the file padded (sparsely, with zero bytes the reader
    // never reaches) to the limit and one byte past it.
    const std::string text(TileMapRenderingFile::Write(
        4, 3, 16, {}, Cells({{.column = 1, .row = 2, .tile = TileBankEntry(3, 4)}})));
    const struct {
        std::uint64_t size;
        bool read;
    } cases[] = {
        {.size = TileMapRenderingFile::MaxFileBytes, .read = true},
        {.size = TileMapRenderingFile::MaxFileBytes + 1, .read = false},
    };
    for (const auto& c : cases) {
        // The file is written again for each size, which undoes the resizing of the pass before.
        // The limit itself is still accepted; one byte more makes Read fail with no cells kept,
        // and a map built on that path leaves cell (1, 2) hidden.
        const Core::String path = WriteRendering(text);
        std::filesystem::resize_file(std::string(Core::ToNativePath(path)), c.size);
        TileMapRenderingFile file;
        EXPECT_EQ(file.Read(path), c.read) << c.size;
        EXPECT_EQ(file.cells.size(), c.read ? 1u : 0u) << c.size;
        const Core::Ref<TileMap> map = MakeMap(4, 3, path);
        EXPECT_EQ(map->GetVisibleTile(1, 2), c.read) << c.size;
    }
}

TEST_F(TileMapTest, AMissingRenderingFileLeavesTheInitialCells) {
    // Adding to the returned path gives a name that does not exist in a folder that does. The
    // cells then stay hidden, and each carries the tile of its own coordinates: (2, 1) holds 2 *
    // 16 + 1 = 33.
    const Core::Ref<TileMap> map = MakeMap(3, 3, WriteRendering("") + "missing");
    EXPECT_FALSE(map->GetVisibleTile(0, 0));
    EXPECT_EQ(map->GetDrawable()->GetCell(2, 1).tile, 2 * 16 + 1);
}

TEST_F(TileMapTest, BankAnimationsAreSharedAndReplaced) {
    const Core::Ref<TileMap> first = MakeMap(2, 2);
    const Core::Ref<TileMap> second = MakeMap(2, 2);
    EXPECT_EQ(first->GetDrawable()->GetTileBank(), second->GetDrawable()->GetTileBank());
    bank->SetAnimation(TileBankEntry(0, 1), {TileBankEntry(0, 2), TileBankEntry(0, 3)},
                       {0.1f, 0.2f});
    // The second call replaces the two frames instead of adding to them. It passes one frame and
    // two durations, and the result has one entry, so the surplus duration is ignored. Empty
    // lists, as in the last call, remove the animation.
    bank->SetAnimation(TileBankEntry(0, 1), {TileBankEntry(4, 4)}, {0.5f, 0.6f});
    const auto& animation = bank->GetEngineBank()->GetAnimation(1);
    ASSERT_EQ(animation.size(), 1u);
    EXPECT_EQ(animation[0].tile, 0x44);
    bank->SetAnimation(TileBankEntry(0, 1), {}, {});
    EXPECT_TRUE(bank->GetEngineBank()->GetAnimation(1).empty());
}

TEST_F(TileMapTest, ASavedAndLoadedMapKeepsItsCellsFlagsAndCollisionCells) {
    const Core::Ref<TileMap> map = MakeMap(5, 4);
    map->SetTile(0, 0, TileBankEntry(1, 2));
    map->SetTile(4, 3, TileBankEntry(15, 0));
    map->SetFlipHorizontal(4, 3, true);
    map->SetTile(2, 2, TileBankEntry(3, 3));
    map->SetFlipVertical(2, 2, true);
    map->SetVisibleTile(2, 2, false);
    map->SetHUDObject(true);
    // The collision map comes from a file of its own, as a level's do: its
    // cells need not be the drawn ones.
    Collision2D::TileMap* collision = AddCollisionMap(*map, 5, 4, 256);
    ASSERT_NE(collision, nullptr);
    // The drawn cell (1, 1) was never shown, so this makes the two grids disagree on purpose. If
    // loading rebuilt the collision cells from the drawn ones, the flag would be lost and the
    // comparison with the copy taken next would fail.
    collision->SetCellUsed(1, 1, true);
    const std::vector<Collision2D::Cell> cellsBefore(collision->cells.begin(),
                                                     collision->cells.end());

    // The loaded map takes the collision object over, as a loaded level's
    // objects do with the restored collision engine, whose record holds the
    // collision cells: the map's own record leaves them as they are.
    const Core::Ref<TileMap> read = OrvaneTest::ReadBack<TileMap>(map.Get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetColumnsCount(), 5u);
    EXPECT_EQ(read->GetRowsCount(), 4u);
    for (std::uint32_t c = 0; c < 5; ++c)
        for (std::uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(read->GetDrawable()->GetCell(c, r), map->GetDrawable()->GetCell(c, r))
                << c << "," << r;
    ASSERT_EQ(collision->cells.size(), cellsBefore.size());
    for (std::size_t i = 0; i < cellsBefore.size(); ++i) {
        EXPECT_EQ(collision->cells[i].myTileIndex, cellsBefore[i].myTileIndex) << i;
        EXPECT_EQ(collision->cells[i].isUsed, cellsBefore[i].isUsed) << i;
    }
    EXPECT_TRUE(read->IsHUDObject());
    // The loaded drawable must hang from the loaded map's own node; a parent left unset or
    // pointing at the saved map's node would fail here.
    EXPECT_EQ(read->GetDrawable()->GetParent(), read->GetNode().Get());
    // The bank's image was looked for under the resources folder.
    const std::string expectedFolder = std::string(PAL::GetExecutableDirectory()) + "\\Resources";
    EXPECT_EQ(std::string(game->resourceFolder), expectedFolder);
    EXPECT_EQ(std::string(read->GetDrawable()->GetTileBank()->GetTexture()->GetFileName()),
              expectedFolder + "\\TileMaps\\test\\tileBank_test.png");
}

TEST_F(TileMapTest, ADamagedRecordIsRefused) {
    const Core::Ref<TileMap> map = MakeMap(6, 6);
    OrvaneTest::ExpectCutRecordsRefused<TileMap>(map.Get(), {.step = 7});
}

TEST_F(TileMapTest, ARecordWithAHugeSideButNoCellsLoadsAsAnEmptyMap) {
    const Core::Ref<TileMap> map = MakeMap(0, 0);
    Core::MemoryFile out;
    map->Save(out);
    // Patch the column count (after the game object's part and the bank's
    // reference) to the largest value: the rows stay 0.
    const std::uint32_t size = out.GetBuffer().GetSize();
    std::vector<std::uint8_t> bytes(out.GetBuffer().GetData(), out.GetBuffer().GetData() + size);
    // With no cells the record ends in 4 bytes of columns, 4 bytes of rows and the HUD byte, 9 in
    // all. The column count is thus at size - 9 up to size - 6, and the check keeps that
    // subtraction from wrapping.
    ASSERT_GE(bytes.size(), 9u);
    for (std::size_t i = bytes.size() - 9; i < bytes.size() - 5; ++i)
        bytes[i] = 0xFF;
    Core::MemoryFile in(bytes.data(), size);
    TileMap read;
    read.Load(in);
    ASSERT_FALSE(in.Failed());
    // A huge side times 0 rows is still 0 cells, so the record is not short and loading succeeds.
    // Both sides must then read as 0, so that no later code loops over or allocates for the
    // 4294967295 columns.
    EXPECT_EQ(read.GetColumnsCount(), 0u);
    EXPECT_EQ(read.GetRowsCount(), 0u);
}

// A fuzz finding: a record of 3137339392 columns and no rows once made one
// chunk column per 16 columns (a 4.7 GB table) before a cell was read.
TEST_F(TileMapTest, TheRecordWithAHugeSideFromTheFuzzerLoadsWithoutAGrid) {
    std::ifstream file(std::string(ORVANE_REGRESSION_DIR) + "/tilemap-record-huge-chunks.bin",
                       std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    Core::MemoryFile in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    TileMap read;
    read.Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(read.GetColumnsCount(), 0u);
    EXPECT_EQ(read.GetRowsCount(), 0u);
    ASSERT_TRUE(read.GetDrawable());
    // The sides alone would not show whether a table had been built, so the chunk columns are
    // checked as well.
    EXPECT_EQ(read.GetDrawable()->GetChunkColumnsCount(), 0u);
}

TEST_F(TileMapTest, ARecordNamingMoreCellsThanItHoldsIsRefusedAndTheMapKeepsItsGrid) {
    const Core::Ref<TileMap> saved = MakeMap(2, 2);
    Core::MemoryFile out;
    saved->Save(out);
    const std::vector<std::uint8_t> record(out.GetBuffer().GetData(),
                                           out.GetBuffer().GetData() + out.GetBuffer().GetSize());
    // The sides sit before the four 5-byte cells and the HUD byte.
    const std::size_t sides = record.size() - 1 - 4 * 5 - 8;
    struct Case {
        std::uint32_t columns;
        std::uint32_t rows;
    };
    // In the first case the product taken modulo 2^32 is 1, a count the four cells present would
    // satisfy. The size check therefore has to work in a wider type or by division.
    const Case cases[] = {
        {.columns = 0xFFFFFFFFu, .rows = 0xFFFFFFFFu}, // the cell count wraps in 32 bits
        {.columns = 0xBB000000u, .rows = 1},           // one row, a huge chunk table
        {.columns = 1, .rows = 0xBB000000u},
        {.columns = 2, .rows = 3},                     // one cell past the record
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = record;
        std::memcpy(bytes.data() + sides, &c.columns, 4);
        std::memcpy(bytes.data() + sides + 4, &c.rows, 4);
        const Core::Ref<TileMap> map = MakeMap(3, 3);
        map->SetTile(1, 1, TileBankEntry(4, 4));
        // The address is kept to show that a refused load leaves the very same drawable in place.
        // The map is 3 x 3 while the record came from a 2 x 2 one, so even a partly applied load
        // would show in the sides or in cell (1, 1).
        const Engine::TileMap* drawable = map->GetDrawable().Get();
        Core::MemoryFile in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        map->Load(in);
        EXPECT_TRUE(in.Failed()) << c.columns << " x " << c.rows;
        EXPECT_EQ(map->GetDrawable().Get(), drawable) << c.columns << " x " << c.rows;
        EXPECT_EQ(map->GetColumnsCount(), 3u);
        EXPECT_EQ(map->GetRowsCount(), 3u);
        EXPECT_EQ(map->GetTile(1, 1), TileBankEntry(4, 4));
    }
}

TEST_F(TileMapTest, AClonedMapHasItsOwnCells) {
    const Core::Ref<TileMap> map = MakeMap(3, 3);
    map->SetTile(1, 1, TileBankEntry(4, 4));
    const Core::Ref<TileMap> copy(map->Clone());
    EXPECT_EQ(copy->GetTile(1, 1), TileBankEntry(4, 4));
    copy->SetTile(1, 1, TileBankEntry(5, 5));
    EXPECT_EQ(map->GetTile(1, 1), TileBankEntry(4, 4));
    // The copy's drawable must belong to the copy's node, or it would move and be drawn with the
    // original.
    EXPECT_EQ(copy->GetDrawable()->GetParent(), copy->GetNode().Get());
}

TEST_F(TileMapTest, PostFrameUpdateHandsOpacityAndColourToTheDrawable) {
    const Core::Ref<TileMap> map = MakeMap(2, 2);
    map->SetOpacity(0.25f);
    map->SetModulationColor(Math::Color(0.5f, 0.25f, 1.0f, 1.0f));
    // The setters act on the map; the drawable is checked only after a frame update has passed the
    // values on. Green differs from red and blue, so swapped channels would be noticed.
    map->FrameUpdate(0.01f);
    EXPECT_FLOAT_EQ(map->GetDrawable()->GetOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(map->GetDrawable()->GetModulationColor().g, 0.25f);
}

// --- Scripts.

class TileMapScriptTest : public TileMapTest {
protected:
    lua_State* Main() const { return mainScriptState; }
    void Expose(Core::Object& object, const char* name) {
        // lua_setglobal pops the value pushed just before it, so the Lua stack is left as it was
        // found.
        object.PushToScript(Main());
        lua_setglobal(Main(), name);
    }
    // As a member of the derived fixture, the engine is created after the base fixture's bank and
    // folder and destroyed before them.
    ScriptEngineScope engine;
};

TEST_F(TileMapScriptTest, ScriptCoordinatesAreClampedAndMinusOneIsTheLast) {
    const Core::Ref<TileMap> map = MakeMap(10, 8);
    map->SetTile(0, 0, TileBankEntry(2, 5));
    Expose(*map, "map");
    ASSERT_EQ(RunLua(Main(), "local t = map:GetTile(0, 0)\n"
                             "t.Column = 7\n"
                             "map:SetTile(-1, -1, t)\n"
                             "map:SetVisibleTile(0, 0, false)\n"
                             "map:SetFlipVertical(-1, 0, true)"),
              "");
    // The script took tile (2, 5) from cell (0, 0), changed its column to 7 and stored it at (-1,
    // -1), which is the last cell, (9, 7).
    EXPECT_EQ(map->GetTile(9, 7), TileBankEntry(7, 5));
    EXPECT_FALSE(map->GetVisibleTile(0, 0));
    EXPECT_TRUE(map->GetFlipVertical(9, 0));
    EXPECT_EQ(Number(Main(), "map:GetTile(99, 99).Row"), 5.0);
    EXPECT_EQ(Number(Main(), "map:GetColumnsCount()"), 10.0);
    EXPECT_TRUE(True(Main(), "map:GetFlipVertical(9, 0)"));
    // Too few arguments do nothing.
    EXPECT_EQ(RunLua(Main(), "map:SetTile(1, 1)"), "");
    // The call had no tile argument, so the cell still has its initial tile, which equals its
    // coordinates.
    EXPECT_EQ(map->GetTile(1, 1), TileBankEntry(1, 1));
}

TEST_F(TileMapScriptTest, TheBanksScriptRowSetsAnAnimationOnlyFromEntries) {
    const Core::Ref<TileMap> map = MakeMap(4, 4);
    Expose(*map, "map");
    Expose(*bank, "bank");
    // The arguments are the animated tile, the frame count, that many frames and then that many
    // durations. The frames are fetched from untouched cells, whose tiles match their coordinates,
    // so (0, 2) has tile byte 2.
    ASSERT_EQ(RunLua(Main(), "bank:SetAnimation(map:GetTile(0, 1), 2, map:GetTile(0, 2), "
                             "map:GetTile(0, 3), 0.1, 0.2)"),
              "");
    const auto& animation = bank->GetEngineBank()->GetAnimation(1);
    ASSERT_EQ(animation.size(), 2u);
    EXPECT_EQ(animation[0].tile, 2);
    EXPECT_FLOAT_EQ(animation[1].duration, 0.2f);
    // A number in place of a frame changes nothing; nor does a count beyond
    // the arguments.
    ASSERT_EQ(RunLua(Main(), "bank:SetAnimation(map:GetTile(0, 1), 2, map:GetTile(0, 2), "
                             "5, 0.3, 0.3)\n"
                             "bank:SetAnimation(map:GetTile(0, 1), 9, map:GetTile(0, 2), 0.3)"),
              "");
    // The animation is fetched again after the refused calls rather than read through the earlier
    // reference, which a replacement could have left stale. A value of 0.3 here would mean that
    // one of those calls had taken effect.
    EXPECT_FLOAT_EQ(bank->GetEngineBank()->GetAnimation(1)[1].duration, 0.2f);
}

TEST(TileMapTable, HasTheGameObjectsRowsThenItsOwn) {
    std::vector<std::string> names;
    // The table ends with a row whose name is null; that row stops the loop and is not counted
    // among the 123.
    for (const ScriptMethod* row = TileMap::scriptBindings.methods; row->name != nullptr; ++row)
        names.push_back(row->name);
    // This check must stop the test when the size is wrong, because the fixed indexes below would
    // otherwise run past the end. A row added or removed ahead of them shifts those indexes, so
    // they have to be updated together with the count.
    ASSERT_EQ(names.size(), 123u);
    EXPECT_EQ(names.front(), "ObjectFunction");
    EXPECT_EQ(names[1], "AddManagedObject");
    EXPECT_EQ(std::count(names.begin(), names.end(), "ChangeNetworkOwner"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GetCollidedSpriteData"), 0);
    EXPECT_EQ(names[106], "SaveNetworkData");
    EXPECT_EQ(names[108], "GetColumnsCount");
    EXPECT_EQ(names[121], "IsHUDObject");
    EXPECT_EQ(names.back(), "Clone");
    EXPECT_STREQ(TileMap::scriptBindings.scriptName, "TileMap");
}

} // namespace
