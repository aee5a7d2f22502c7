// Water, clouds and rain: the rain's timing on the game clock, the rising
// rows and their tiles, the rain that stops over full water, the raining
// columns a cloud counts, the cloud's spring, the float bar, summer's
// evaporation and water level, winter's ice and boxes, and the pause.

#include "SeasonTestSupport.h"

#include "core/Core_Random.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_WaterHandlers.h"
#include "game/Cadrith_WaterState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace WaterTest {

using CadrithTest::LevelBuilder;
using Orvane::TileBankEntry;
using SeasonTest::At;
using SeasonTest::Cell;
using SeasonTest::Filled;

// --- The raining columns and the interval, without a game.

class RainCountTest : public ::testing::Test {
protected:
    RainCountTest() { GetWaterState().Reset(); }
    ~RainCountTest() override { GetWaterState().Reset(); }
};

TEST_F(RainCountTest, TheIntervalShortensWithEachRainingColumnDownToOneSecond) {
    struct Step {
        bool add;
        std::int8_t clouds;
        float interval;
        std::uint8_t raining;
    };
    const Step steps[] = {
        {.add = true, .clouds = 1, .interval = 5.0f, .raining = 1},
        {.add = true, .clouds = 2, .interval = 4.0f, .raining = 1},
        {.add = true, .clouds = 3, .interval = 3.0f, .raining = 1},
        {.add = true, .clouds = 4, .interval = 2.0f, .raining = 1},
        {.add = true, .clouds = 5, .interval = 1.0f, .raining = 1},
        {.add = true, .clouds = 6, .interval = 1.0f, .raining = 1},
        {.add = false, .clouds = 5, .interval = 1.0f, .raining = 1},
        {.add = false, .clouds = 4, .interval = 2.0f, .raining = 1},
        {.add = false, .clouds = 3, .interval = 3.0f, .raining = 1},
        {.add = false, .clouds = 2, .interval = 4.0f, .raining = 1},
        {.add = false, .clouds = 1, .interval = 5.0f, .raining = 1},
        {.add = false, .clouds = 0, .interval = 5.0f, .raining = 0},
        {.add = false, .clouds = 0, .interval = 5.0f, .raining = 0},
    };
    const WaterState& state = GetWaterState();
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        step.add ? RainCloudAdded() : RainCloudRemoved();
        EXPECT_EQ(state.rainClouds, step.clouds);
        EXPECT_EQ(state.riseInterval, step.interval);
        EXPECT_EQ(state.isRaining, step.raining);
    }
}

TEST_F(RainCountTest, TheRainingColumnsStopCountingAt127) {
    for (int i = 0; i < 300; ++i)
        RainCloudAdded();
    EXPECT_EQ(GetWaterState().rainClouds, WaterState::MaxRainClouds);
    EXPECT_EQ(GetWaterState().riseInterval, 1.0f);
    RainCloudRemoved();
    EXPECT_EQ(GetWaterState().rainClouds, 126);
    EXPECT_EQ(GetWaterState().isRaining, 1);
}

// --- Water and clouds in a level.

// An 8 x 10 water at the origin (empty, or full of deep water), a 10 x 2
// cloud above it at (0, 400) whose cells all show spring tiles, and what the
// level content gives them: "floatBar", "colli1", the "rain" particles
// (hidden) and the looping "rain" sound.
class WaterFixture : public SeasonTest::SeasonFixture {
protected:
    static constexpr std::uint32_t Columns = 8;
    static constexpr std::uint32_t Rows = 10;

    void StartWater(bool full, std::function<void(LevelBuilder&)> more = {}) {
        Core::SeedRandom(7);
        StartLevel([this, full, more](LevelBuilder& level) {
            water = AddSeasonObject(level, "water", Columns, Rows,
                                    full ? Filled(Columns, Rows, TileBankEntry(2, 0))
                                         : std::vector<Cell>{});
            cloud = AddSeasonObject(level, "cloud", 10, 2, Filled(10, 2, TileBankEntry(1, 0)),
                                    {0, 400});
            bar =
                level.Add(new BasicSpriteClass(LevelBuilder::Animations()), "floatBar", {500, 500});
            level.Add(new BasicSpriteClass(LevelBuilder::Animations()), "colli1", {-300, -300});
            rain =
                level.Add(new Orvane::ParticleSystem("", 4, 64.0f, {0, -10}), "rain", {100, 400});
            rain->SetVisible(false);
            sound = level.AddSound("rain");
            sound->SetLooping(true);
            if (more)
                more(level);
        });
    }

    // The frames until the water level moves from its value now (at most
    // limit frames).
    int FramesUntilRise(int limit = 1000) {
        const std::int8_t start = GetWaterState().waterLevel;
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (GetWaterState().waterLevel != start)
                return frames;
        }
        return -1;
    }

    // Fall on the cloud's first six columns: the water rises a row a second.
    void RainARowASecond() { cloud->ApplySeason(Season::Fall, At(0, 0), At(6, 1)); }

    // Whether the water level moves rises times in a row, each within
    // FramesUntilRise's limit.
    bool WaterRises(int rises) {
        for (int rise = 0; rise < rises; ++rise)
            if (FramesUntilRise() <= 0)
                return false;
        return true;
    }

    // The bar stands at from and climbs one unit an update, to the surface
    // it then keeps.
    void ExpectBarClimbs(float from, float surface) {
        EXPECT_EQ(bar->GetPosition().y, from);
        Frame();
        EXPECT_EQ(bar->GetPosition().y, from + 1.0f);
        Frames(static_cast<int>(surface - from) - 1);
        EXPECT_EQ(bar->GetPosition().y, surface);
        Frames(10);
        EXPECT_EQ(bar->GetPosition().y, surface);
    }

    // The rain's particles show and its sound plays together.
    void ExpectRainSeenAndHeard(bool raining) {
        EXPECT_EQ(rain->GetVisible(), raining);
        EXPECT_EQ(sound->IsPlaying(), raining);
    }

    BaseObject* water = nullptr;
    BaseObject* cloud = nullptr;
    BasicSpriteClass* bar = nullptr;
    Orvane::ParticleSystem* rain = nullptr;
    Orvane::Sound* sound = nullptr;
};

// The bar waits at the water's base, where the water level (0 at the
// start) puts the surface, however much water the map shows.
class WaterStart : public WaterFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(WaterStart, PutsTheBarAtTheWaterBaseWhereItWaits) {
    StartWater(GetParam());
    EXPECT_EQ(GetWaterState().floatBar, bar);
    EXPECT_EQ(bar->GetPosition(), Math::Point2D(500.0f, 0.0f));
    EXPECT_EQ(bar->GetCenter().y, 16.0f);
    Frames(10);
    EXPECT_EQ(bar->GetPosition(), Math::Point2D(500.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Water, WaterStart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OverAFullWater" : "OverAnEmptyOne");
                         });

TEST_F(WaterFixture, RainFromMoreColumnsFillsRowsSooner) {
    StartWater(false);
    struct Step {
        float firstColumn, endColumn; // the columns the fall adds
        std::int8_t raining;          // raining columns afterwards
        float seconds;                // to the next rise
    };
    const Step steps[] = {
        {.firstColumn = 0, .endColumn = 1, .raining = 1, .seconds = 5.0f},
        {.firstColumn = 1, .endColumn = 3, .raining = 3, .seconds = 3.0f},
        {.firstColumn = 3, .endColumn = 6, .raining = 6, .seconds = 1.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.raining));
        cloud->ApplySeason(Season::Fall, At(step.firstColumn, 0), At(step.endColumn, 1));
        EXPECT_EQ(GetWaterState().rainClouds, step.raining);
        // Each step follows a rise (or the start of the rain) at once.
        EXPECT_NEAR(FramesUntilRise(), CadrithTest::FramesFor(step.seconds), 1);
    }
    EXPECT_NEAR(FramesUntilRise(), CadrithTest::FramesFor(1.0f), 1);
}

TEST_F(WaterFixture, OneRainingColumnFillsTheTenRowsOneEveryFiveSecondsThenStops) {
    StartWater(false);
    cloud->ApplySeason(Season::Fall, At(0, 0), At(1, 1));
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(GetWaterState().isRaining, 1);
        EXPECT_NEAR(FramesUntilRise(), CadrithTest::FramesFor(5.0f), 1);
        // The new surface row shows a surface tile, the row below deep water.
        for (std::uint32_t column = 0; column < Columns; ++column) {
            const TileBankEntry surface = water->GetTile(column, static_cast<std::uint32_t>(row));
            EXPECT_TRUE(water->GetVisibleTile(column, static_cast<std::uint32_t>(row)));
            EXPECT_LE(surface.Column, 1);
            EXPECT_EQ(surface.Row, 0);
            EXPECT_EQ(water->currentTiles[row][column], surface);
            EXPECT_EQ(water->initialTiles[row][column], surface);
            if (row > 0) {
                EXPECT_EQ(water->GetTile(column, static_cast<std::uint32_t>(row - 1)),
                          TileBankEntry(2, 0));
            }
        }
    }
    EXPECT_EQ(GetWaterState().waterLevel, 10);
    EXPECT_EQ(GetWaterState().isRaining, 0);
    EXPECT_EQ(GetWaterState().rainClouds, 0);
    EXPECT_EQ(FramesUntilRise(400), -1);
}

// The rain stopped over the full water; summer then dries it all. Nothing
// fills it again until fall on the cloud starts the rain again, which then
// fills it from its foot.
TEST_F(WaterFixture, FallOnTheCloudAgainRefillsTheWaterThatSummerDriedAfterTheRainStopped) {
    StartWater(false);
    RainARowASecond();
    ASSERT_TRUE(WaterRises(10));
    ASSERT_EQ(GetWaterState().isRaining, 0);
    water->ApplySeason(Season::Summer, At(0, 0), At(8, 10));
    EXPECT_EQ(GetWaterState().waterLevel, 0);
    EXPECT_EQ(FramesUntilRise(CadrithTest::FramesFor(6.0f)), -1);
    for (std::uint32_t column = 0; column < Columns; ++column)
        EXPECT_FALSE(water->GetVisibleTile(column, 0)) << column;

    RainARowASecond();
    EXPECT_EQ(GetWaterState().isRaining, 1);
    EXPECT_EQ(GetWaterState().rainClouds, 6);
    EXPECT_NEAR(FramesUntilRise(), CadrithTest::FramesFor(1.0f), 1);
    for (std::uint32_t column = 0; column < Columns; ++column)
        EXPECT_TRUE(water->GetVisibleTile(column, 0)) << column;
}

// A rise leaves the bar under the new surface: it climbs one unit in the
// update of the rise and in each update after, 32 in all.
TEST_F(WaterFixture, TheBarClimbsOneUnitAnUpdateBehindTheRisingWater) {
    StartWater(false);
    RainARowASecond();
    ASSERT_GT(FramesUntilRise(), 0);
    ExpectBarClimbs(1.0f, 32.0f);
}

TEST_F(WaterFixture, OnlyCloudColumnsOverTheWaterAndWithAVisibleCellRain) {
    StartWater(false);
    // Columns 8 and 9 of the cloud stand beyond the water's last column (x 224).
    cloud->ApplySeason(Season::Fall, At(8, 0), At(10, 1));
    EXPECT_EQ(GetWaterState().rainClouds, 0);
    EXPECT_EQ(GetWaterState().isRaining, 0);
    ExpectRainSeenAndHeard(true);

    cloud->SetVisibleTile(2, 0, false);
    cloud->ApplySeason(Season::Fall, At(2, 0), At(4, 1));
    EXPECT_EQ(GetWaterState().rainClouds, 1);
}

TEST_F(WaterFixture, SpringOnTheWholeCloudStopsTheRainPausesTheSoundAndHidesTheParticles) {
    StartWater(false);
    cloud->ApplySeason(Season::Fall, At(0, 0), At(8, 2));
    EXPECT_EQ(GetWaterState().rainClouds, 8);
    ExpectRainSeenAndHeard(true);

    cloud->ApplySeason(Season::Spring, At(0, 0), At(8, 2));
    EXPECT_EQ(GetWaterState().rainClouds, 0);
    EXPECT_EQ(GetWaterState().isRaining, 0);
    ExpectRainSeenAndHeard(false);
    EXPECT_EQ(FramesUntilRise(400), -1);
}

TEST_F(WaterFixture, SpringLooksForFallTilesOnlyUpToTheSelectionsRightEdge) {
    StartWater(false);
    cloud->ApplySeason(Season::Fall, At(0, 0), At(8, 2));
    // Columns 4 to 7 leave fall; 0 to 3 still show it: the rain goes on.
    cloud->ApplySeason(Season::Spring, At(4, 0), At(8, 2));
    EXPECT_EQ(GetWaterState().rainClouds, 4);
    EXPECT_EQ(GetWaterState().riseInterval, 2.0f);
    ExpectRainSeenAndHeard(true);
    // Columns 0 to 1 leave fall; 2 and 3 still show it but lie right of the
    // selection, where nothing looks.
    cloud->ApplySeason(Season::Spring, At(0, 0), At(2, 2));
    EXPECT_EQ(GetWaterState().rainClouds, 2);
    EXPECT_EQ(GetWaterState().isRaining, 1);
    ExpectRainSeenAndHeard(false);
}

// The rain has filled the water (its level 10); summer on the upper rows
// dries them and lowers the level to the selection's foot.
TEST_F(WaterFixture, SummerOnTheUpperRowsEvaporatesThemAndTheBarClimbsBackOneUnitAFrame) {
    StartWater(false);
    RainARowASecond();
    ASSERT_TRUE(WaterRises(10));
    Frames(40);
    ASSERT_EQ(bar->GetPosition().y, 320.0f);
    water->ApplySeason(Season::Summer, At(0, 4), At(8, 10));
    for (std::uint32_t row = 0; row < Rows; ++row)
        for (std::uint32_t column = 0; column < Columns; ++column)
            EXPECT_EQ(water->GetVisibleTile(column, row), row < 4) << column << "," << row;
    EXPECT_EQ(GetWaterState().waterLevel, 4);
    ExpectBarClimbs(96.0f, 128.0f);
}

TEST_F(WaterFixture, WinterFreezesTheTopRowOfEachColumnOnceAndSpringOnTheTopRowMeltsIt) {
    StartWater(true);
    water->ApplySeason(Season::Winter, At(0, 2), At(4, 5));
    std::vector<Math::Point2D> points;
    for (const BaseObject::CloneRecord& record : water->GetClones())
        points.emplace_back(record.x, record.y);
    EXPECT_EQ(points, std::vector<Math::Point2D>({{0, 288}, {32, 288}, {64, 288}, {96, 288}}));
    water->ApplySeason(Season::Winter, At(0, 0), At(4, 10));
    EXPECT_EQ(water->GetClones().size(), 4u);
    EXPECT_EQ(water->GetTile(0, 3), TileBankEntry(2, 3));

    water->ApplySeason(Season::Spring, At(0, 0), At(4, 9)); // short of the top
    EXPECT_EQ(water->GetClones().size(), 4u);
    water->ApplySeason(Season::Spring, At(1, 5), At(3, 10));
    EXPECT_EQ(water->GetClones().size(), 2u);
    water->ApplySeason(Season::Summer, At(0, 9), At(4, 10));
    EXPECT_TRUE(water->GetClones().empty());
}

// Winter's ice forms on the map's top row whatever water stands below it:
// over an empty water, and over a shaft summer dried from the top.
class WinterOverDryCells : public WaterFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(WinterOverDryCells, FreezesTheTopRowWhateverWaterStandsBelow) {
    const bool shaft = GetParam();
    StartWater(shaft);
    if (shaft)
        water->ApplySeason(Season::Summer, At(0, 6), At(2, 10));
    water->ApplySeason(Season::Winter, At(0, 2), At(3, 6));
    std::vector<Math::Point2D> points;
    for (const BaseObject::CloneRecord& record : water->GetClones())
        points.emplace_back(record.x, record.y);
    EXPECT_EQ(points, std::vector<Math::Point2D>({{0, 288}, {32, 288}, {64, 288}}));
}

INSTANTIATE_TEST_SUITE_P(Water, WinterOverDryCells, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AShaftSummerDried" : "AnEmptyWater");
                         });

TEST_F(WaterFixture, WinterLiftsTheBoxesInsideTheSelectionOntoTheIce) {
    Orvane::Sprite* inside = nullptr;
    Orvane::Sprite* outside = nullptr;
    StartWater(true, [&](LevelBuilder& level) {
        inside = level.AddSprite("box", {64, 100});
        outside = level.AddSprite("box", {300, 100});
    });
    water->ApplySeason(Season::Winter, At(0, 2), At(4, 5));
    EXPECT_EQ(inside->GetPosition(), Math::Point2D(64.0f, 208.0f));
    EXPECT_EQ(outside->GetPosition(), Math::Point2D(300.0f, 100.0f));
}

TEST_F(WaterFixture, APausedLevelHoldsTheWaterStillAndTheFirstFrameAfterRisesOnce) {
    StartWater(false);
    RainARowASecond();
    Level().paused = true;
    RunFor(3.5f);
    EXPECT_EQ(GetWaterState().waterLevel, 0);
    EXPECT_EQ(bar->GetPosition().y, 0.0f);
    Level().paused = false;
    Frame();
    EXPECT_EQ(GetWaterState().waterLevel, 1);
    EXPECT_NEAR(FramesUntilRise(), CadrithTest::FramesFor(1.0f), 1);
}

// A summer selection above the rising water (on the map's top edge, or over
// rows the rain has not reached) dries nothing and leaves the water level:
// the rain goes on filling the water row by row, and never fills a cell
// over a dry one.
struct SummerAboveCase {
    const char* what;
    float from, to; // the selection's rows
};

class SummerAboveTheWater : public WaterFixture,
                            public ::testing::WithParamInterface<SummerAboveCase> {};

TEST_P(SummerAboveTheWater, DuringRainDriesNothingAndTheRainFillsOnFromTheWaterLevel) {
    StartWater(false);
    RainARowASecond();
    ASSERT_TRUE(WaterRises(3));
    ASSERT_EQ(GetWaterState().waterLevel, 3);
    water->ApplySeason(Season::Summer, At(0, GetParam().from), At(8, GetParam().to));
    EXPECT_EQ(GetWaterState().waterLevel, 3);
    EXPECT_EQ(GetWaterState().isRaining, 1);
    ASSERT_GT(FramesUntilRise(), 0);
    for (std::uint32_t column = 0; column < Columns; ++column)
        for (std::uint32_t row = 0; row < Rows; ++row)
            EXPECT_EQ(water->GetVisibleTile(column, row), row < 4) << column << "," << row;
}

INSTANTIATE_TEST_SUITE_P(
    Water, SummerAboveTheWater,
    ::testing::Values(SummerAboveCase{.what = "OnTheTopEdge", .from = 10, .to = 10},
                      SummerAboveCase{.what = "OverRowsTheRainHasNotReached", .from = 6, .to = 10}),
    [](const ::testing::TestParamInfo<SummerAboveCase>& info) {
        return std::string(info.param.what);
    });

// Summer across the middle of the water dries the selected band only: the
// water above it stays where it is. The level drops to the band's foot, and
// the rain started again fills the band's cells from there.
TEST_F(WaterFixture, SummerAcrossTheMiddleOfTheWaterDriesTheSelectedRowsOnly) {
    StartWater(false);
    RainARowASecond();
    ASSERT_TRUE(WaterRises(10));
    water->ApplySeason(Season::Summer, At(0, 4), At(4, 7)); // rows 4 to 6 of columns 0 to 3
    for (std::uint32_t column = 0; column < Columns; ++column)
        for (std::uint32_t row = 0; row < Rows; ++row)
            EXPECT_EQ(water->GetVisibleTile(column, row), column >= 4 || row < 4 || row >= 7)
                << column << "," << row;
    EXPECT_EQ(GetWaterState().waterLevel, 4);

    RainARowASecond();
    ASSERT_TRUE(WaterRises(3));
    for (std::uint32_t column = 0; column < Columns; ++column)
        for (std::uint32_t row = 0; row < Rows; ++row)
            EXPECT_TRUE(water->GetVisibleTile(column, row)) << column << "," << row;
}

// Over a water full from the start (level 0, the bar at its base) summer on
// the upper rows dries them and puts the level at the selection's foot: the
// bar drops a row under that surface and climbs to it, and the rain started
// again fills the dried rows from there, the first of them at its first rise.
TEST_F(WaterFixture, SummerOverAWaterFullFromTheStartPutsItsLevelAtTheSelectionsFoot) {
    StartWater(true);
    water->ApplySeason(Season::Summer, At(0, 6), At(8, 10));
    for (std::uint32_t row = 0; row < Rows; ++row)
        EXPECT_EQ(water->GetVisibleTile(0, row), row < 6) << row;
    EXPECT_EQ(GetWaterState().waterLevel, 6);
    ExpectBarClimbs(160.0f, 192.0f);

    RainARowASecond();
    EXPECT_NEAR(FramesUntilRise(), CadrithTest::FramesFor(1.0f), 1);
    EXPECT_EQ(GetWaterState().waterLevel, 7);
    for (std::uint32_t column = 0; column < Columns; ++column)
        EXPECT_TRUE(water->GetVisibleTile(column, 6)) << column;
}

// Summer over part of a water full from the start: the level follows the
// water standing in the selected columns, whatever the rest holds.
TEST_F(WaterFixture, SummerOverSomeColumnsOfAFullWaterPutsItsLevelAtTheSelectionsFoot) {
    StartWater(true);
    water->ApplySeason(Season::Summer, At(2, 3), At(5, 8));
    EXPECT_EQ(GetWaterState().waterLevel, 3);
    // A second summer above the dried band, over the same columns: the foot
    // lies over the water standing there (rows 0 to 2), so the level stays.
    water->ApplySeason(Season::Summer, At(2, 8), At(5, 10));
    EXPECT_EQ(GetWaterState().waterLevel, 3);
}

// A water taller than its 8-bit level can count: summer high up in it
// holds the level at its limit, never wraps it below the water's foot.
TEST_F(WaterFixture, SummerHighInAWaterTallerThanTheLevelCountsHoldsItAtItsLimit) {
    StartLevel([this](LevelBuilder& level) {
        water = AddSeasonObject(level, "water", 2, 200, Filled(2, 200, TileBankEntry(2, 0)));
    });
    water->ApplySeason(Season::Summer, At(0, 150), At(2, 200));
    EXPECT_EQ(GetWaterState().waterLevel, 127);
}

// The rain filled the water and stopped; spring then fall on the cloud start
// it again, each time: a rise of the full water fills nothing and leaves the
// level, and the bar, at the top.
TEST_F(WaterFixture, RainStartedAgainOverAFullWaterLeavesTheLevelAndTheBarAtTheTop) {
    StartWater(false);
    RainARowASecond();
    ASSERT_TRUE(WaterRises(10));
    Frames(40);
    ASSERT_EQ(bar->GetPosition().y, 320.0f);
    for (int again = 0; again < 3; ++again) {
        SCOPED_TRACE(again);
        cloud->ApplySeason(Season::Spring, At(0, 0), At(10, 2));
        RainARowASecond();
        EXPECT_EQ(GetWaterState().isRaining, 1);
        RunFor(1.5f);
        EXPECT_EQ(GetWaterState().waterLevel, 10);
        EXPECT_EQ(GetWaterState().isRaining, 0);
    }
    Frames(40);
    EXPECT_EQ(bar->GetPosition().y, 320.0f);
}

// A water full from the start: the rain passes its full rows, one an
// interval, and stops at the top, where the level stays.
TEST_F(WaterFixture, RainOverAWaterFullFromTheStartClimbsItsLevelToTheTopAndStops) {
    StartWater(true);
    RainARowASecond();
    ASSERT_TRUE(WaterRises(10));
    EXPECT_EQ(GetWaterState().waterLevel, 10);
    EXPECT_EQ(GetWaterState().isRaining, 0);
    RainARowASecond();
    RunFor(1.5f);
    EXPECT_EQ(GetWaterState().waterLevel, 10);
}

// The ice melts only under a selection that reaches the top row, where it
// stands: summer across the middle of the water leaves it, whatever it
// dries below it; summer up to the top melts it.
TEST_F(WaterFixture, SummerShortOfTheTopRowLeavesTheIceAndSummerUpToItMeltsIt) {
    StartWater(true);
    water->ApplySeason(Season::Winter, At(0, 0), At(4, 10));
    ASSERT_EQ(water->GetClones().size(), 4u);
    water->ApplySeason(Season::Summer, At(0, 3), At(2, 9));
    EXPECT_EQ(water->GetClones().size(), 4u);
    water->ApplySeason(Season::Summer, At(0, 9), At(3, 10));
    std::vector<Math::Point2D> points;
    for (const BaseObject::CloneRecord& record : water->GetClones())
        points.emplace_back(record.x, record.y);
    EXPECT_EQ(points, std::vector<Math::Point2D>({{96, 288}}));
}

TEST_F(WaterFixture, PendingChangesOutsideTheMapAreDropped) {
    StartWater(false);
    WaterState& state = GetWaterState();
    state.pendingTileChanges.push_back(
        {.column = 8, .row = 0, .kind = WaterState::TileChange::NewSurface});
    state.pendingTileChanges.push_back(
        {.column = 0, .row = 10, .kind = WaterState::TileChange::BelowSurface});
    state.pendingTileChanges.push_back(
        {.column = -1, .row = 0, .kind = WaterState::TileChange::NewSurface});
    state.pendingTileChanges.push_back(
        {.column = 3, .row = 2, .kind = WaterState::TileChange::BelowSurface});
    ApplyPendingTileChanges(*water);
    EXPECT_TRUE(state.pendingTileChanges.empty());
    EXPECT_FALSE(water->GetVisibleTile(7, 0));
    EXPECT_FALSE(water->GetVisibleTile(0, 9));
    EXPECT_FALSE(water->GetVisibleTile(0, 0));
    EXPECT_TRUE(water->GetVisibleTile(3, 2));
    EXPECT_EQ(water->GetTile(3, 2), TileBankEntry(2, 0));
}

} // namespace WaterTest
