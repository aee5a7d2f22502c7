// Season objects: the kind by name and the accepted seasons, the season
// rewrite of a rectangle of cells, the cell arithmetic and the spring-tile
// test, the placed clones, the pause query, and the handlers of vines,
// mushrooms and trees.

#include "SeasonTestSupport.h"
#include "support/Records.h"

#include "core/Core_File.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/Cadrith_WaterState.h"

#include <gtest/gtest.h>

namespace SeasonObjectTest {

using Orvane::TileBankEntry;
using SeasonTest::At;
using SeasonTest::Cell;
using SeasonTest::Filled;

// Adds nothing to SeasonFixture. gtest names a suite after its fixture class, so deriving keeps
// these tests apart from TreeTest, which builds on the same fixture.
class SeasonObjectTest : public SeasonTest::SeasonFixture {};

TEST(SeasonObjectRegistry, TheRegisteredNamesCreateASeasonObjectAndABasicSprite) {
    // The helper also compares GetSize with sizeof(T), so a class that merely inherits its base's
    // answer fails as soon as it has members of its own.
    CadrithTest::ExpectCreatedByRegisteredName<BaseObject>("BaseObject");
    CadrithTest::ExpectCreatedByRegisteredName<BasicSpriteClass>("BasicSpriteClass");
}

// --- The pause query

TEST(PauseQuery, OnlyALevelThatAnswersPausedReadsAsPaused) {
    // The query takes a null level and must read it as running, so callers need no check of their
    // own.
    EXPECT_FALSE(IsLevelPaused(nullptr));
    const Core::Ref<Orvane::Level> plain(new Orvane::Level());
    EXPECT_FALSE(IsLevelPaused(plain.Get()));
    const Core::Ref<SeasonTest::PausableTestLevel> pausable(new SeasonTest::PausableTestLevel());
    EXPECT_FALSE(IsLevelPaused(pausable.Get()));
    pausable->paused = true;
    EXPECT_TRUE(IsLevelPaused(pausable.Get()));
    EXPECT_FALSE(IsCurrentLevelPaused()); // no game
}

// No frame runs between setting the flag and asking again, so the query has to look at the level
// at the moment of the call.
TEST_F(SeasonObjectTest, TheCurrentLevelReadsAsPausedWhileItsFlagIsSet) {
    StartLevel({});
    EXPECT_FALSE(IsCurrentLevelPaused());
    Level().paused = true;
    EXPECT_TRUE(IsCurrentLevelPaused());
}

// --- Kinds and seasons

TEST_F(SeasonObjectTest, TheExactNameChoosesTheKindAndItsAcceptedSeasons) {
    // The four flags are in the order of seasonAllowed's indices: 0 spring, 1 summer, 2 fall, 3
    // winter.
    struct Case {
        const char* name;
        SeasonObjectKind kind;
        std::uint8_t spring, summer, fall, winter;
    };
    // The last two rows show that the whole name must match, case included: "Tree" is no tree, and
    // "waterfall" does not count as water for its first five letters. Both start as kind None and
    // accept no season.
    const Case cases[] = {
        {.name = "tree",
         .kind = SeasonObjectKind::Tree,
         .spring = 1,
         .summer = 0,
         .fall = 1,
         .winter = 0},
        {.name = "water",
         .kind = SeasonObjectKind::Water,
         .spring = 1,
         .summer = 1,
         .fall = 0,
         .winter = 1},
        {.name = "cloud",
         .kind = SeasonObjectKind::Cloud,
         .spring = 1,
         .summer = 0,
         .fall = 1,
         .winter = 0},
        {.name = "vine",
         .kind = SeasonObjectKind::Vine,
         .spring = 1,
         .summer = 1,
         .fall = 0,
         .winter = 0},
        {.name = "mushroom",
         .kind = SeasonObjectKind::Mushroom,
         .spring = 1,
         .summer = 1,
         .fall = 0,
         .winter = 0},
        {.name = "Tree",
         .kind = SeasonObjectKind::None,
         .spring = 0,
         .summer = 0,
         .fall = 0,
         .winter = 0},
        {.name = "waterfall",
         .kind = SeasonObjectKind::None,
         .spring = 0,
         .summer = 0,
         .fall = 0,
         .winter = 0},
    };
    // Filled in table order while the level is built, so objects[i] belongs to cases[i]. The
    // pointers own nothing; the level's layer keeps the objects alive.
    std::vector<BaseObject*> objects;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        for (const Case& c : cases)
            objects.push_back(
                AddSeasonObject(level, c.name, 2, 2, Filled(2, 2, TileBankEntry(1, 0))));
    });
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(objects[i]->GetKind(), c.kind);
        EXPECT_EQ(objects[i]->seasonAllowed[0], c.spring);
        EXPECT_EQ(objects[i]->seasonAllowed[1], c.summer);
        EXPECT_EQ(objects[i]->seasonAllowed[2], c.fall);
        EXPECT_EQ(objects[i]->seasonAllowed[3], c.winter);
        // A mushroom is the one kind here that opts out of the general tile rewrite, since its
        // handler sets its tiles. Kind None keeps the flag at 1 and still changes nothing, because
        // its four seasons are all refused.
        EXPECT_EQ(objects[i]->rewriteTiles, c.kind == SeasonObjectKind::Mushroom ? 0 : 1);
    }
}

TEST_F(SeasonObjectTest, ASeasonTheObjectDoesNotAcceptChangesNoTile) {
    struct Case {
        const char* name;
        Season season;
    };
    // Three reasons to refuse: the kind does not accept the season, the name gives no kind at all,
    // or the value lies outside the indices 0 to 3 of seasonAllowed, as 4 and -1 do.
    const Case cases[] = {
        {.name = "vine", .season = Season::Fall},
        {.name = "vine", .season = Season::Winter},
        {.name = "Tree", .season = Season::Fall},
        {.name = "cloud", .season = Season::Summer},
        {.name = "water", .season = Season::Fall},
        {.name = "vine", .season = static_cast<Season>(4)},
        {.name = "vine", .season = static_cast<Season>(-1)},
    };
    std::vector<BaseObject*> objects;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        for (const Case& c : cases)
            objects.push_back(
                AddSeasonObject(level, c.name, 3, 3, Filled(3, 3, TileBankEntry(2, 0))));
    });
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].name) + " " +
                     std::to_string(static_cast<int>(cases[i].season)));
        // The rectangle covers the whole 3 x 3 map and every cell has a tile of bank row 0, which
        // an accepted season could rewrite. An unchanged tile therefore means a refusal, not a
        // cell that was missed.
        objects[i]->ApplySeason(cases[i].season, At(0, 0), At(3, 3));
        for (std::uint32_t row = 0; row < 3; ++row)
            for (std::uint32_t column = 0; column < 3; ++column)
                EXPECT_EQ(objects[i]->GetTile(column, row), TileBankEntry(2, 0));
    }
}

// A vine of 1 x 12: row r shows bank column r in spring, except row 4
// (hidden) and row 5 (a tile of bank row 5, without seasons).
std::vector<Cell> VineCells() {
    std::vector<Cell> cells;
    for (std::uint32_t row = 0; row < 12; ++row) {
        if (row == 4)
            continue;
        // Using the map row as the bank column makes each row's tile distinct, so a tile written
        // to the wrong row shows up. Row 3 gets (3, 0), and row 5 gets (5, 5).
        const auto bankColumn = static_cast<std::uint8_t>(row);
        cells.push_back(
            {.column = 0, .row = row, .tile = TileBankEntry(bankColumn, row == 5 ? 5 : 0)});
    }
    return cells;
}

TEST_F(SeasonObjectTest, SummerOverRowsThreeToSixOfAVineMovesOnlyTheirSeasonalTiles) {
    BaseObject* vine = nullptr;
    // A twin with the same cells, 100 units to the right, to be given the same rectangle with its
    // corners swapped.
    BaseObject* reversed = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        vine = AddSeasonObject(level, "vine", 1, 12, VineCells());
        reversed = AddSeasonObject(level, "vine", 1, 12, VineCells(), {100, 0});
    });
    // A hidden cell still answers GetTile, so its tile is noted before the season to show that the
    // rewrite leaves it alone.
    const TileBankEntry hiddenTile = vine->GetTile(0, 4);
    // The upper corner is exclusive: (0, 3) to (1, 7) covers column 0 and rows 3 to 6. Swapped
    // corners must give the same cells.
    vine->ApplySeason(Season::Summer, At(0, 3), At(1, 7));
    reversed->ApplySeason(Season::Summer, At(1, 7), At(0, 3));

    for (std::uint32_t row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        const auto bankColumn = static_cast<std::uint8_t>(row);
        TileBankEntry expected(bankColumn, 0);
        // A season keeps the bank column and changes the bank row, which is 1 for summer: (3, 0)
        // becomes (3, 1) and (6, 0) becomes (6, 1). Rows 2 and 7 lie just outside and guard both
        // edges.
        if (row == 3 || row == 6)
            expected = TileBankEntry(bankColumn, 1);
        if (row == 5)
            expected = TileBankEntry(5, 5);
        if (row == 4) {
            EXPECT_FALSE(vine->GetVisibleTile(0, 4));
            EXPECT_EQ(vine->GetTile(0, 4), hiddenTile);
            // The season grid records a hidden cell as a default entry, whatever tile the map
            // itself still holds there.
            EXPECT_EQ(vine->currentTiles[4][0], TileBankEntry());
        } else {
            EXPECT_EQ(vine->GetTile(0, row), expected);
            EXPECT_EQ(vine->currentTiles[row][0], expected);
        }
        EXPECT_EQ(reversed->GetTile(0, row), vine->GetTile(0, row));
        EXPECT_EQ(reversed->GetVisibleTile(0, row), vine->GetVisibleTile(0, row));
    }
    // The start's record stays as it was read.
    EXPECT_EQ(vine->initialTiles[3][0], TileBankEntry(3, 0));
}

TEST_F(SeasonObjectTest, AVineCellIsClimbableOnlyWhileItShowsItsSpringTile) {
    BaseObject* vine = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        vine = AddSeasonObject(level, "vine", 1, 12, VineCells());
    });
    // The next line calls the handler directly, so the test stops here if the start did not set
    // it. IsSpringTile is the member that the remaining checks go through.
    ASSERT_NE(vine->isSpringTile, nullptr);
    EXPECT_TRUE(vine->isSpringTile(*vine, At(0, 3)));
    // Fractions are cut off: (0.9, 3.99) is still column 0, row 3.
    EXPECT_TRUE(vine->IsSpringTile(At(0.9f, 3.99f)));
    EXPECT_FALSE(vine->IsSpringTile(At(0, 4))); // hidden
    EXPECT_FALSE(vine->IsSpringTile(At(0, 5))); // bank row 5
    // GetCell's far edge (the counts) reads the last cell.
    EXPECT_TRUE(vine->IsSpringTile(At(1, 12)));
    // All seasonal tiles move to bank row 1, so row 3 shows (3, 1) and no longer counts as spring.
    vine->ApplySeason(Season::Summer, At(0, 0), At(1, 12));
    EXPECT_FALSE(vine->IsSpringTile(At(0, 3)));
    // A rectangle of one cell: row 3 returns to (3, 0) while its neighbour, row 2, keeps its
    // summer tile.
    vine->ApplySeason(Season::Spring, At(0, 3), At(1, 4));
    EXPECT_TRUE(vine->IsSpringTile(At(0, 3)));
    EXPECT_FALSE(vine->IsSpringTile(At(0, 2)));
}

TEST_F(SeasonObjectTest, GetCellTruncatesTowardZeroAndClampsToTheCounts) {
    BaseObject* object = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        // With cells of 32 units, a 4 x 3 map at (100, 50) spans x 100 to 228 and y 50 to 146, row
        // 0 being the lowest.
        object = AddSeasonObject(level, "vine", 4, 3, Filled(4, 3, TileBankEntry()), {100, 50});
    });
    struct Case {
        float x, y;
        float column, row;
    };
    // At x = 99 the quotient is -1 / 32, about -0.03, which truncates to 0 where rounding down
    // would give -1. At x = -500 it is about -15 or less, so the clamp to 0 is what holds it.
    const Case cases[] = {
        {.x = 100.0f, .y = 50.0f, .column = 0, .row = 0},
        {.x = 131.9f, .y = 81.9f, .column = 0, .row = 0},
        {.x = 132.0f, .y = 82.0f, .column = 1, .row = 1},
        {.x = 99.0f, .y = 49.0f, .column = 0, .row = 0}, // just left of and below
        {.x = -500.0f, .y = -500.0f, .column = 0, .row = 0},
        {.x = 227.9f, .y = 145.9f, .column = 3, .row = 2}, // the last cell
        {.x = 228.0f, .y = 146.0f, .column = 4, .row = 3}, // the far edge: the counts
        {.x = 5000.0f, .y = 5000.0f, .column = 4, .row = 3},
    };
    for (const Case& c : cases) {
        // The result may equal the counts, here (4, 3), which is one past the last cell. That
        // suits an exclusive corner, but code that uses it as an index must bring it back into
        // range first.
        const Math::Point2D cell = object->GetCell(c.x, c.y);
        EXPECT_EQ(cell.x, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.y, c.row) << c.x << "," << c.y;
    }
}

TEST_F(SeasonObjectTest, BeforeItStartsASeasonObjectIgnoresSeasonsAndAnswersCellZero) {
    // Never added to a layer, so it does not start: it has no kind, no season grids and no
    // handler, and each call below must cope with that.
    const Core::Ref<BaseObject> object(new BaseObject());
    EXPECT_EQ(object->GetKind(), SeasonObjectKind::None);
    EXPECT_EQ(object->GetCell(1000.0f, 1000.0f), At(0, 0));
    EXPECT_FALSE(object->IsSpringTile(At(0, 0)));
    object->ApplySeason(Season::Spring, At(0, 0), At(10, 10)); // nothing to do, no crash
    EXPECT_EQ(object->isSpringTile, nullptr);
}

TEST_F(SeasonObjectTest, ACloneIsASeasonObjectWhoseSeasonStateStartsEmpty) {
    BaseObject* vine = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        vine = AddSeasonObject(level, "vine", 1, 12, VineCells());
    });
    // The copy is not entered in a layer and so has not started. The map's tiles come across with
    // it, but the kind and the season grids do not.
    const Core::Ref<BaseObject> copy(vine->Clone());
    EXPECT_STREQ(copy->GetClassName(), "BaseObject");
    EXPECT_EQ(copy->GetKind(), SeasonObjectKind::None);
    EXPECT_TRUE(copy->currentTiles.empty());
    EXPECT_EQ(copy->GetTile(0, 3), TileBankEntry(3, 0));
    // The original vine would turn (3, 0) into (3, 1) here; the copy has no kind yet and ignores
    // the season.
    copy->ApplySeason(Season::Summer, At(0, 0), At(1, 12));
    EXPECT_EQ(copy->GetTile(0, 3), TileBankEntry(3, 0));
}

// --- Clones

TEST_F(SeasonObjectTest, AClonePointHoldsOneCloneUntilItIsRemoved) {
    BaseObject* water = nullptr;
    BasicSpriteClass* block = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        water = AddSeasonObject(level, "water", 4, 4, {});
        block = level.Add(new BasicSpriteClass(CadrithTest::LevelBuilder::Animations()), "colli1",
                          {-300, -300});
    });
    water->AddClone(block, 64.0f, 96.0f);
    // The point identifies the record, so adding a second clone at the same coordinates leaves the
    // first as the only one.
    water->AddClone(block, 64.0f, 96.0f);
    ASSERT_EQ(water->GetClones().size(), 1u);
    Orvane::GameObject* clone = water->GetClones()[0].object.Get();
    EXPECT_NE(dynamic_cast<BasicSpriteClass*>(clone), nullptr);
    EXPECT_EQ(clone->GetPosition(), Math::Point2D(64.0f, 96.0f));
    // 16 is half of the fixture's 32 x 32 frame.
    EXPECT_EQ(clone->GetCenter(), Math::Point2D(-16.0f, -16.0f));
    EXPECT_EQ(clone->GetLayer(), &Layer1());
    Frame();
    // Two are the source block and its clone; the source stays in the layer throughout.
    EXPECT_EQ(CountInLayer1("colli1"), 2u);

    // One unit off in y is enough to miss, so a caller must remove with the same coordinates it
    // added with.
    water->RemoveClone(64.0f, 97.0f); // no record there
    EXPECT_EQ(water->GetClones().size(), 1u);
    water->RemoveClone(64.0f, 96.0f);
    EXPECT_TRUE(water->GetClones().empty());
    // The record goes at once, but the layer is counted only after an update has let the removed
    // clone leave it.
    Frame();
    EXPECT_EQ(CountInLayer1("colli1"), 1u);
}

TEST_F(SeasonObjectTest, AClonePointIsFreeAgainOnceItsCloneWasDestroyedAnotherWay) {
    BaseObject* water = nullptr;
    BasicSpriteClass* block = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        water = AddSeasonObject(level, "water", 4, 4, {});
        block = level.Add(new BasicSpriteClass(CadrithTest::LevelBuilder::Animations()), "colli1",
                          {-300, -300});
    });
    water->AddClone(block, 0.0f, 96.0f);
    // Destroyed directly, not through RemoveClone, so the record is not told and stays in the
    // list.
    water->GetClones()[0].object->Destroy();
    Frame(); // the clone leaves the layer; the record still holds it
    EXPECT_TRUE(water->GetClones()[0].object->IsDestroyed());
    // A record whose object is destroyed does not block its point: the new clone takes its place,
    // and the list stays at one entry.
    water->AddClone(block, 0.0f, 96.0f);
    ASSERT_EQ(water->GetClones().size(), 1u);
    EXPECT_FALSE(water->GetClones()[0].object->IsDestroyed());
    water->RemoveClone(0.0f, 96.0f);
    EXPECT_TRUE(water->GetClones().empty());
}

// --- Mushrooms

TEST_F(SeasonObjectTest, AMushroomGrowsInSpringAndShrinksInSummer) {
    BaseObject* mushroom = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        // The small form: its top row hidden.
        mushroom = AddSeasonObject(level, "mushroom", 2, 2,
                                   {{.column = 0, .row = 0, .tile = TileBankEntry(0, 1)},
                                    {.column = 1, .row = 0, .tile = TileBankEntry(1, 1)}});
    });
    // The start works out the small form from the cells, here from the hidden top row; the steps
    // below depend on beginning small.
    ASSERT_EQ(mushroom->mushroomSmall, 1);
    // Summer while small: no rewrite (a mushroom's tiles are its own), no shrink.
    mushroom->ApplySeason(Season::Summer, At(0, 0), At(2, 2));
    EXPECT_EQ(mushroom->GetTile(0, 0), TileBankEntry(0, 1));
    EXPECT_FALSE(mushroom->GetVisibleTile(0, 1));

    // The rectangle covers one cell, yet all four change: a mushroom grows as a whole.
    mushroom->ApplySeason(Season::Spring, At(0, 0), At(1, 1));
    // Indexed [row][column] with row 0 at the bottom, as currentTiles is, while GetTile takes the
    // column first.
    const TileBankEntry big[2][2] = {{TileBankEntry(0, 0), TileBankEntry(1, 0)},
                                     {TileBankEntry(2, 0), TileBankEntry(3, 0)}};
    for (std::uint32_t row = 0; row < 2; ++row) {
        for (std::uint32_t column = 0; column < 2; ++column) {
            EXPECT_EQ(mushroom->GetTile(column, row), big[row][column]) << column << "," << row;
            EXPECT_EQ(mushroom->currentTiles[row][column], big[row][column]);
            EXPECT_TRUE(mushroom->GetVisibleTile(column, row));
        }
    }
    EXPECT_EQ(mushroom->mushroomSmall, 0);
    // The top left cell now shows (2, 0), a tile of bank row 0, and so reads as spring.
    EXPECT_TRUE(mushroom->IsSpringTile(At(0, 1)));

    mushroom->ApplySeason(Season::Spring, At(0, 0), At(2, 2)); // already big
    EXPECT_EQ(mushroom->GetTile(0, 1), TileBankEntry(2, 0));

    // The top right cell alone is touched this time, and again the whole mushroom follows.
    mushroom->ApplySeason(Season::Summer, At(1, 1), At(2, 2));
    // Both rows receive the same pair, so the expected tile depends on the column alone. Hiding
    // the top row is what makes the mushroom look small.
    const TileBankEntry small[2] = {TileBankEntry(0, 1), TileBankEntry(1, 1)};
    for (std::uint32_t row = 0; row < 2; ++row) {
        for (std::uint32_t column = 0; column < 2; ++column) {
            EXPECT_EQ(mushroom->GetTile(column, row), small[column]) << column << "," << row;
            EXPECT_EQ(mushroom->currentTiles[row][column], small[column]);
        }
    }
    EXPECT_TRUE(mushroom->GetVisibleTile(0, 0));
    EXPECT_FALSE(mushroom->GetVisibleTile(0, 1));
    EXPECT_FALSE(mushroom->GetVisibleTile(1, 1));
    EXPECT_EQ(mushroom->mushroomSmall, 1);
    EXPECT_FALSE(mushroom->IsSpringTile(At(0, 0)));
}

TEST_F(SeasonObjectTest, AMushroomSmallerThanTwoByTwoGrowsWithoutWritingPastItsRecords) {
    BaseObject* mushroom = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        // The big and small forms are 2 x 2, so on a single cell the handler must skip the cells
        // that the map does not have.
        mushroom = AddSeasonObject(level, "mushroom", 1, 1, Filled(1, 1, TileBankEntry(0, 1)));
    });
    mushroom->ApplySeason(Season::Spring, At(0, 0), At(1, 1));
    mushroom->ApplySeason(Season::Summer, At(0, 0), At(1, 1));
    // Neither change may add rows to the grid; the mushroom's state still follows the seasons and
    // ends small.
    EXPECT_EQ(mushroom->currentTiles.size(), 1u);
    EXPECT_EQ(mushroom->mushroomSmall, 1);
}

// --- Trees

// A tree of 5 x 2 cells at (100, 200): columns 0 and 1 and 4 carry tiles
// without seasons, columns 2 and 3 seasonal tiles. Under it two ground
// segments: y = 100 everywhere and y = 150 from x 150 to 300 (under the
// centres of columns 2 to 4); a third at y = 300 lies above the tree's top
// (264), where the downward search never looks.
class TreeTest : public SeasonTest::SeasonFixture {
protected:
    // Two rows of 32 put the top at 264. Column c starts at x = 100 + 32c and has its centre 16
    // further on: 180 for column 2, 212 for column 3.
    static constexpr Math::Point2D TreePosition{100.0f, 200.0f};

    // The flags leave out what a tree looks for, the ground under it or the "leaves" sprite that
    // its piles are cloned from. The emitter template is added in either case.
    void StartTree(bool withGround = true, bool withLeaves = true) {
        StartLevel([this, withGround, withLeaves](CadrithTest::LevelBuilder& level) {
            std::vector<Cell> cells;
            for (std::uint32_t row = 0; row < 2; ++row) {
                cells.push_back({.column = 0, .row = row, .tile = TileBankEntry(4, 4)});
                cells.push_back({.column = 1, .row = row, .tile = TileBankEntry(4, 5)});
                cells.push_back({.column = 2, .row = row, .tile = TileBankEntry(2, 0)});
                cells.push_back({.column = 3, .row = row, .tile = TileBankEntry(3, 0)});
                cells.push_back({.column = 4, .row = row, .tile = TileBankEntry(6, 6)});
            }
            tree = AddSeasonObject(level, "tree", 5, 2, cells, TreePosition);
            if (withGround) {
                level.AddFloor({0, 100}, {400, 100}, 1);
                level.AddFloor({150, 150}, {300, 150}, 2);
                level.AddFloor({0, 300}, {400, 300}, 3);
            }
            if (withLeaves)
                level.Add(new BasicSpriteClass(CadrithTest::LevelBuilder::Animations()), "leaves",
                          {-300, -300});
            template_ = level.Add(new Orvane::ParticleSystem("", 4, 64.0f, {0, 0}),
                                  "leavesParticle", {-300, -300});
        });
    }

    // Keeps the order of the records, so comparing with a list also checks the order in which
    // piles were placed.
    std::vector<Math::Point2D> ClonePoints() const {
        std::vector<Math::Point2D> points;
        for (const BaseObject::CloneRecord& record : tree->GetClones())
            points.emplace_back(record.x, record.y);
        return points;
    }

    // Both are set by StartTree and owned by the level; they are null until then.
    BaseObject* tree = nullptr;
    Orvane::ParticleSystem* template_ = nullptr;
};

TEST_F(TreeTest, StartPlacesAHiddenEmitterCloneAtTheLowestSeasonalRow) {
    StartTree();
    ASSERT_TRUE(tree->leavesEmitter);
    EXPECT_NE(tree->leavesEmitter.Get(), template_);
    // The lowest seasonal row here is row 0, so the emitter's y is 200 + 0 x 32, the same as the
    // tree's own.
    EXPECT_EQ(tree->leavesEmitter->GetPosition(), TreePosition);
    EXPECT_FALSE(tree->leavesEmitter->GetVisible());
    EXPECT_EQ(tree->leavesEmitter->GetLayer(), &Layer1());
    EXPECT_EQ(tree->leavesShown, 0);
}

TEST_F(TreeTest, FallPlacesOnePileOnTheHighestGroundUnderEachColumnWithFallTiles) {
    StartTree();
    // Covers columns 2 to 4 in both rows. Column 4 is inside but has no seasonal tile, so it keeps
    // (6, 6) and gets no pile.
    tree->ApplySeason(Season::Fall, At(2, 0), At(5, 2));
    EXPECT_EQ(tree->GetTile(2, 1), TileBankEntry(2, 2));
    EXPECT_EQ(tree->GetTile(4, 1), TileBankEntry(6, 6));
    // A pile stands at its column's left edge: 100 + 2 x 32 = 164 and 100 + 3 x 32 = 196. Its y is
    // 150 because that segment is higher than the one at 100.
    const std::vector<Math::Point2D> expected = {{164.0f, 150.0f}, {196.0f, 150.0f}};
    EXPECT_EQ(ClonePoints(), expected);
    EXPECT_EQ(tree->leavesShown, 1);
    EXPECT_TRUE(tree->leavesEmitter->GetVisible());
    for (const BaseObject::CloneRecord& record : tree->GetClones())
        EXPECT_NE(dynamic_cast<BasicSpriteClass*>(record.object.Get()), nullptr);

    // A second fall finds both points taken and adds nothing, so the layer ends with the source
    // sprite and two piles.
    tree->ApplySeason(Season::Fall, At(2, 0), At(5, 2));
    EXPECT_EQ(ClonePoints(), expected);
    Frame();
    EXPECT_EQ(CountInLayer1("leaves"), 3u);
}

TEST_F(TreeTest, SpringTakesAwayThePilesOfColumnsWithoutFallTilesAndHidesTheEmitterLast) {
    StartTree();
    tree->ApplySeason(Season::Fall, At(2, 0), At(5, 2));
    Frame();

    // Column 2 alone turns back and loses its pile at x = 164. Column 3 still has fall tiles, so
    // the emitter has to stay visible.
    tree->ApplySeason(Season::Spring, At(2, 0), At(3, 2));
    EXPECT_EQ(ClonePoints(), std::vector<Math::Point2D>({{196.0f, 150.0f}}));
    EXPECT_TRUE(tree->leavesEmitter->GetVisible());
    EXPECT_EQ(tree->leavesShown, 1);

    // Column 2 is included again although its pile is already gone, which must do no harm.
    // Removing the last pile is what hides the emitter.
    tree->ApplySeason(Season::Spring, At(2, 0), At(4, 2));
    EXPECT_TRUE(ClonePoints().empty());
    EXPECT_FALSE(tree->leavesEmitter->GetVisible());
    EXPECT_EQ(tree->leavesShown, 0);
    Frame();
    EXPECT_EQ(CountInLayer1("leaves"), 1u);
}

TEST_F(TreeTest, WithoutALeavesSpriteFallShowsTheEmitterAndPlacesNothing) {
    StartTree(true, false);
    // The emitter does not depend on the piles: it shows even when there is no sprite to clone.
    tree->ApplySeason(Season::Fall, At(0, 0), At(5, 2));
    EXPECT_TRUE(tree->leavesEmitter->GetVisible());
    EXPECT_TRUE(tree->GetClones().empty());
}

TEST_F(TreeTest, AColumnWithoutGroundBelowPutsItsPileAtTheOrigin) {
    StartTree(false);
    tree->ApplySeason(Season::Fall, At(2, 0), At(3, 2));
    // When the search finds no ground, x falls back to 0 along with y. Spring must arrive at the
    // same point, or it could not find the record to remove.
    EXPECT_EQ(ClonePoints(), std::vector<Math::Point2D>({{0.0f, 0.0f}}));
    tree->ApplySeason(Season::Spring, At(2, 0), At(3, 2));
    EXPECT_TRUE(ClonePoints().empty());
}

TEST_F(TreeTest, EveryStartResetsTheSharedWaterState) {
    // A reference to state that outlives a level. It is given non-zero values before the start so
    // that the reset can be seen, and a tree's level is enough to trigger it.
    WaterState& state = GetWaterState();
    state.isRaining = 1;
    state.rainClouds = 3;
    state.waterLevel = 4;
    state.riseInterval = 3.0f;
    StartTree();
    EXPECT_EQ(state.isRaining, 0);
    EXPECT_EQ(state.rainClouds, 0);
    EXPECT_EQ(state.waterLevel, 0);
    EXPECT_EQ(state.riseInterval, 0.0f);
}

// --- Records, each read back on its own as a saved game's load reads it
// (null when the record is refused).

TEST_F(TreeTest, ALoadedTreeKeepsItsSeasonStateItsPilesAndItsEmitter) {
    StartTree();
    tree->ApplySeason(Season::Fall, At(2, 0), At(5, 2));
    // Without piles the comparison loop below would pass without checking anything.
    ASSERT_FALSE(tree->GetClones().empty());
    const Core::Ref<BaseObject> loaded = OrvaneTest::ReadBack<BaseObject>(tree);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetKind(), SeasonObjectKind::Tree);
    EXPECT_TRUE(loaded->IsSeasonAllowed(Season::Spring));
    EXPECT_FALSE(loaded->IsSeasonAllowed(Season::Summer));
    EXPECT_EQ(loaded->currentTiles, tree->currentTiles);
    EXPECT_EQ(loaded->initialTiles, tree->initialTiles);
    EXPECT_EQ(loaded->leavesShown, 1);
    ASSERT_TRUE(loaded->leavesEmitter);
    EXPECT_TRUE(loaded->leavesEmitter->GetVisible());
    ASSERT_EQ(loaded->GetClones().size(), tree->GetClones().size());
    for (std::size_t i = 0; i < loaded->GetClones().size(); ++i) {
        EXPECT_EQ(loaded->GetClones()[i].x, tree->GetClones()[i].x);
        EXPECT_EQ(loaded->GetClones()[i].y, tree->GetClones()[i].y);
        EXPECT_NE(loaded->GetClones()[i].object, nullptr);
    }
    // It takes seasons at once.
    EXPECT_EQ(loaded->GetCell(TreePosition.x + 70.0f, TreePosition.y + 40.0f), At(2, 1));
    // The loaded tree has not gone through a level's start, so its kind, accepted seasons and
    // grids must all come from the record for spring to turn (2, 2) into (2, 0).
    EXPECT_EQ(loaded->GetTile(2, 1), TileBankEntry(2, 2));
    loaded->ApplySeason(Season::Spring, At(2, 0), At(3, 2));
    EXPECT_EQ(loaded->GetTile(2, 1), TileBankEntry(2, 0));
}

TEST_F(SeasonObjectTest, AnUnstartedObjectLoadsUnstarted) {
    const Core::Ref<BaseObject> object(new BaseObject());
    // The name alone would make it a vine, but the kind is chosen at the start and loading must
    // not choose it early.
    object->SetName("vine");
    const Core::Ref<BaseObject> loaded = OrvaneTest::ReadBack<BaseObject>(object);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetKind(), SeasonObjectKind::None);
    EXPECT_EQ(loaded->isSpringTile, nullptr);
}

TEST_F(SeasonObjectTest, ARecordWhoseKindOrGridsDoNotFitItsMapIsRefused) {
    BaseObject* vine = nullptr;
    BaseObject* water = nullptr;
    BaseObject* other = nullptr;
    StartLevel([&](CadrithTest::LevelBuilder& level) {
        vine = AddSeasonObject(level, "vine", 1, 12, VineCells());
        water = AddSeasonObject(level, "water", 4, 4, {});
        other = AddSeasonObject(level, "vine", 1, 12, VineCells(), {100, 0});
    });
    // Shows that the untouched record is accepted, so each refusal below comes from the one change
    // made before it. Every change is undone before the next.
    ASSERT_TRUE(OrvaneTest::ReadBack<BaseObject>(vine));
    // Started as a vine, named a tree since: the kind no longer fits.
    vine->SetName("tree");
    EXPECT_FALSE(OrvaneTest::ReadBack<BaseObject>(vine));
    vine->SetName("vine");
    // A thirteenth row, where the map has twelve.
    vine->currentTiles.emplace_back(1, TileBankEntry());
    EXPECT_FALSE(OrvaneTest::ReadBack<BaseObject>(vine));
    vine->currentTiles.pop_back();
    // A second cell in row 3, where the map is one column wide. The other grid is intact again, so
    // this tests initialTiles by itself.
    vine->initialTiles[3].emplace_back();
    EXPECT_FALSE(OrvaneTest::ReadBack<BaseObject>(vine));
    vine->initialTiles[3].pop_back();
    ASSERT_TRUE(OrvaneTest::ReadBack<BaseObject>(vine));

    // A clone record naming a season object is dropped.
    water->AddClone(other, 32.0f, 64.0f);
    // AddClone itself accepts a season object; the restriction applies on loading.
    ASSERT_EQ(water->GetClones().size(), 1u);
    const Core::Ref<BaseObject> loaded = OrvaneTest::ReadBack<BaseObject>(water);
    // An unsuitable clone costs its own entry and not the whole object, unlike the mismatched
    // grids above.
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->GetClones().empty());
}

} // namespace SeasonObjectTest
