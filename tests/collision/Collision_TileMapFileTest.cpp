/*
 * Checks how the text of an exported tile map becomes a TileMapFile, and how that in turn fills a
 * TileMap. Most tests start from ValidFile and change, cut or extend it, so that a case differs
 * from readable text in one spot. Damage up to and including the cell count makes Parse return
 * false and keep nothing, while damage inside the cell list only ends that list and Parse still
 * returns true. The last test takes the text through disk and ReadInformation, where a failure is
 * recognised by the empty map.
 */
#include "collision/Collision_TileMap.h"
#include "collision/Collision_TileMapFile.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace Collision2D;

namespace {

// The export tool's layout: labels of exactly 3, 3, 5 and 12 characters,
// per tile a title line and labels of 5, 11, 13 and 4, then 12 for the
// cells.
const std::string ValidFile =
    "C: 3\n"
    "R: 2\n"
    "Size:32\n"
    "Tiles count:2\n"
    "\n"
    "Tile 0\n"
    "N:   2\n"
    "Durations: 0.25 1\n"
    "Images:      4 5\n"
    "Ids:1 300\n"
    "\n"
    "Tile 1\n"
    "N:   1\n"
    "Durations: 0.5\n"
    "Images:      9\n"
    "Ids:7\n"
    "\n"
    "Cells count:5\n"
    "(0,0,1)\n"
    "(2,1,0)\n"
    "(2,1,1)\n"
    "(5,0,0)\n"
    "(1,1,9)\n";

// Expects bare line feeds, as ValidFile has them; text already in CR LF form would end up with two
// carriage returns per line.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Changes the first match only, and `from` must occur in the text: without a match find gives npos
// and std::string::replace throws std::out_of_range. Rewording ValidFile therefore means adapting
// the cases that search it.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A file of its own for the reader, removed afterwards.
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        // The process id keeps test processes running side by side apart, the counter keeps
        // objects within one process apart.
        path = "/tmp/collision_tilemap_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".txt";
        // Binary mode writes the line ends exactly as given, which the CR LF text relies on.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;

private:
    static inline int counter = 0;
};

} // namespace

// Cell (2,1) is listed twice and both entries stay in the list, since Parse does not merge
// duplicates: five entries less the two skipped ones give three.
TEST(CollisionTileMapFile, AValidFileReadsAsWritten) {
    TileMapFile file;
    ASSERT_TRUE(file.Parse(ValidFile));
    EXPECT_EQ(file.numberOfColumns, 3);
    EXPECT_EQ(file.numberOfRows, 2);
    EXPECT_EQ(file.tileSize, 32);
    ASSERT_EQ(file.tiles.size(), 2u);
    EXPECT_EQ(file.tiles[0].durations[0], 0.25f);
    EXPECT_EQ(file.tiles[0].durations[1], 1.0f);
    EXPECT_EQ(file.tiles[0].images[1], 5);
    EXPECT_EQ(file.tiles[0].ids[1], 44); // 300 keeps its low 8 bits
    EXPECT_EQ(file.tiles[1].ids.size(), 1u);
    EXPECT_EQ(file.tiles[1].images[0], 9);
    // (5,0,0) lies outside the grid and (1,1,9) names no tile: skipped.
    ASSERT_EQ(file.cells.size(), 3u);
}

TEST(CollisionTileMapFile, CrLfReadsTheSameAsLf) {
    TileMapFile lf, crlf;
    ASSERT_TRUE(lf.Parse(ValidFile));
    ASSERT_TRUE(crlf.Parse(WithCrLf(ValidFile)));
    EXPECT_EQ(crlf.tiles[0].ids, lf.tiles[0].ids);
    EXPECT_EQ(crlf.tiles[1].durations, lf.tiles[1].durations);
    EXPECT_EQ(crlf.cells.size(), lf.cells.size());
}

// The entries (2,1,0) and (2,1,1) take effect in file order, so tile 1 with id 7 wins. The size
// follows from the grid: 3 x 32 = 96 wide and 2 x 32 = 64 high.
TEST(CollisionTileMapFile, AFilledMapShowsTheLaterEntryOfACell) {
    TileMap map;
    TileMapFile file;
    ASSERT_TRUE(file.Parse(ValidFile));
    map.Fill(file);
    EXPECT_EQ(map.width, 96);
    EXPECT_EQ(map.height, 64);
    EXPECT_EQ(map.tileCount, 2);
    EXPECT_EQ(map.GetCell(2, 1).myTileIndex, 1);
    EXPECT_EQ(map.GetCell(2, 1).GetId(), 7);
    EXPECT_EQ(map.GetCell(0, 0).GetId(), 7);
    EXPECT_FALSE(map.GetCellUsed(1, 1));
    EXPECT_EQ(map.tiles[0].isActivated, 1);
}

// Counts of zero are valid, unlike negative ones. The 4 x 5 grid still exists, 4 x 16 = 64 wide,
// with its 20 cells unused.
TEST(CollisionTileMapFile, NoTilesAndNoCellsGiveAnEmptyMapOfTheGivenSize) {
    TileMap map;
    TileMapFile file;
    ASSERT_TRUE(file.Parse("C: 4\nR: 5\nSize:16\nTiles count:0\n\nCells count:0\n"));
    map.Fill(file);
    EXPECT_EQ(map.numberOfColumns, 4);
    EXPECT_EQ(map.numberOfRows, 5);
    EXPECT_EQ(map.width, 64);
    EXPECT_TRUE(map.tiles.empty());
    for (std::int32_t c = 0; c < 4; ++c)
        for (std::int32_t r = 0; r < 5; ++r)
            EXPECT_FALSE(map.GetCellUsed(c, r));
}

// Some texts break only after good values were read, such as the tile list cut behind a valid
// header. The column count must be 0 even then, so a failed Parse leaves no partial result.
TEST(CollisionTileMapFile, MalformedHeadersAndTilesLeaveTheMapEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header cut", "C: 3\nR: 2\nSize:32\n"},
        {"tile size 0", Replace(ValidFile, "Size:32", "Size:0")},
        {"negative tile size", Replace(ValidFile, "Size:32", "Size:-32")},
        {"negative columns", Replace(ValidFile, "C: 3", "C: -3")},
        {"absurd columns", Replace(ValidFile, "C: 3", "C: 999999999")},
        {"negative tile count", Replace(ValidFile, "Tiles count:2", "Tiles count:-2")},
        {"absurd tile count", Replace(ValidFile, "Tiles count:2", "Tiles count:99999999")},
        {"negative cell count", Replace(ValidFile, "Cells count:5", "Cells count:-5")},
        {"absurd cell count", Replace(ValidFile, "Cells count:5", "Cells count:99999999")},
        {"number longer than its field", Replace(ValidFile, "R: 2", "R: 000000000002")},
        {"absurd frame count", Replace(ValidFile, "N:   2", "N:   99999")},
        {"tile list cut", ValidFile.substr(0, ValidFile.find("Ids:1"))},
        {"file ends before the cell count", ValidFile.substr(0, ValidFile.find("Cells"))},
    };
    for (const Case& c : cases) {
        TileMapFile file;
        EXPECT_FALSE(file.Parse(c.text)) << c.name;
        EXPECT_TRUE(file.tiles.empty()) << c.name;
        EXPECT_EQ(file.numberOfColumns, 0) << c.name;
    }
}

// Leading zeros count towards the field length: these eleven digits pass, while the twelve in the
// malformed "R:" case are refused, although both spell 2.
TEST(CollisionTileMapFile, AnElevenCharacterNumberStillFits) {
    TileMapFile file;
    EXPECT_TRUE(file.Parse(Replace(ValidFile, "R: 2", "R: 00000000002")));
    EXPECT_EQ(file.numberOfRows, 2);
}

TEST(CollisionTileMapFile, BrokenCellEntriesEndTheListAndKeepTheEarlierOnes) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t cells;
    };
    const std::string head = ValidFile.substr(0, ValidFile.find("Cells")) + "Cells count:3\n(0,0,1)\n";
    // Each text promises three entries and `head` already holds one good one. In "odd separators"
    // the column field is "2 1 0)", the line end and "(1", nine characters up to the comma; it
    // reads as 2, the row as 1 and the tile as 0, so two lines yield one more cell. After a broken
    // entry the reader does not resume, which is why the good (1,1,0) behind "comma far away" and
    // "overlong number" is not counted.
    const Case cases[] = {
        {"truncated inside an entry", head + "(2,1", 1},
        // The reader is positional: a column runs to the next comma, however
        // the entry looks, as long as the comma comes within 12 characters.
        {"comma far away", head + "(2;1;0)............\n(1,1,0)\n", 1},
        {"odd separators within the field", head + "(2 1 0)\n(1,1,0)\n", 2},
        {"overlong number", head + "(0000000000002,1,0)\n(1,1,0)\n", 1},
        {"last entry without line end", head + "(2,1,0)\n(1,1,1)", 3},
        {"fewer entries than counted", head, 1},
    };
    for (const Case& c : cases) {
        TileMapFile file;
        ASSERT_TRUE(file.Parse(c.text)) << c.name;
        EXPECT_EQ(file.cells.size(), c.cells) << c.name;
    }
}

// A leading plus sign is accepted and reading stops at the first character that is no digit, so
// "3a" gives 3.
TEST(CollisionTileMapFile, IntegersReadLikeAtoi) {
    TileMapFile file;
    ASSERT_TRUE(file.Parse(Replace(Replace(ValidFile, "Images:      4 5", "Images:      +4 x5"), "C: 3", "C: 3a")));
    EXPECT_EQ(file.numberOfColumns, 3);
    EXPECT_EQ(file.tiles[0].images[0], 4);
    EXPECT_EQ(file.tiles[0].images[1], 0); // no digits give 0
}

TEST(CollisionTileMapFile, ReadInformationFillsFromAFileAndSkipsAMissingOne) {
    TempFile valid(WithCrLf(ValidFile));
    TileMap map;
    map.ReadInformation(valid.path.c_str());
    EXPECT_EQ(map.numberOfColumns, 3);
    EXPECT_TRUE(map.GetCellUsed(2, 1));

    TileMap missing;
    missing.ReadInformation("/nonexistent/folder/collision_ground.txt");
    EXPECT_EQ(missing.numberOfColumns, 0);
    EXPECT_EQ(missing.numberOfRows, 0);
    EXPECT_EQ(missing.tileSize, 0);

    // The negative row count makes this file exist but not parse; a lookup in the resulting map
    // must still answer, with the id 255 for no tile.
    TempFile broken("C: 3\nR: -2\n");
    TileMap empty;
    empty.ReadInformation(broken.path.c_str());
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_EQ(empty.GetCollidedCellId({1, 1}, 1), 255);
}
