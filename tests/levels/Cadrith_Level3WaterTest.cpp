// level3's sea on the real engines, played by keys and drags as a player
// plays it: the selection box dragged over the water with the free look's
// help, the season's key, then A, D and Space. What summer dries, what the
// rain raises and the raft carries, and what kills the character there.

#include "levels/RouteWalk.h"

#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CharacterClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace Level3WaterTest {

using LevelRoutes::A;
using LevelRoutes::D;
using LevelRoutes::Goal;
using LevelRoutes::Step;
using LevelRoutes::Summer;
using LevelRoutes::Winter;

constexpr std::uint32_t Level3 = 8;
// The start's ledge (896 to 1152) lies at the full water's top; the
// gallery (544 to 1408) under the portal, 448 lower.
constexpr float SeaTop = 1696.0f;
constexpr float GalleryY = 1248.0f;
// The character's position stands this far above the floor it stands on.
constexpr float StandingHeight = 27.0f;

// Summer on the water between the ledge's east end and the gallery's,
// from the surface down to the gallery's floor (columns 36 to 43, rows 39
// to 52): a shaft beside the ledge, not reaching the water's first column.
constexpr Step DryTheShaftEastOfTheLedge{.what = "summer from the ledge's east end down to the gallery",
                                         .goal = Goal::Season, .x = 1280, .y = 1473, .reach = 222,
                                         .across = 126, .season = Summer, .wait = 30};

class Level3Water : public LevelTests::RouteWalk {
protected:
    void SetUp() override {
        Begin(Level3);
        ASSERT_NE(Character(), nullptr);
        Ticks(30);
    }
    // The steps in order; empty when each met its goal, else the first
    // failure.
    std::string PlaySteps(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            const std::string failure = Play(step, Level3);
            if (!failure.empty())
                return "\"" + std::string(step.what) + "\": " + failure;
        }
        return "";
    }
    BaseObject* Water() const {
        const auto found = ObjectsOf<BaseObject>("water");
        return found.empty() ? nullptr : found.front();
    }
    // The world y of the top of the water's column under x (its highest
    // visible cell's top edge); the water's foot when the column is dry.
    float WaterTopUnder(float x) const {
        const BaseObject* water = Water();
        const auto column = static_cast<std::uint32_t>(water->GetCell(x, 0.0f).x);
        std::uint32_t rows = water->GetRowsCount();
        while (rows > 0 && !water->GetVisibleTile(column, rows - 1))
            --rows;
        return water->GetPosition().y + 32.0f * static_cast<float>(rows);
    }
    // Frames in which the character stood, alive, with its feet at floorY;
    // stops at the first frame it did not.
    int FramesStandingAt(float floorY, int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            const CharacterClass* c = Character();
            if (c == nullptr || c->isDead != 0 || !OnGround() ||
                std::abs(c->GetPosition().y - StandingHeight - floorY) > 3.0f)
                return i;
        }
        return frames;
    }
};

// The deaths of the dried shaft. The drowning line is the water's of the
// character's own column: a shaft dried beside the ledge, which does not
// reach the water's first column, is dry all the way down.
TEST_F(Level3Water, AWalkOffTheLedgeDownADriedShaftLandsOnTheGalleryAlive) {
    ASSERT_EQ(PlaySteps({DryTheShaftEastOfTheLedge,
                         {.what = "walk right off the ledge", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
                          .value = 1165, .within = 300},
                         {.what = "drop down the shaft onto the gallery", .goal = Goal::Standing,
                          .within = 240}}),
              "");
    EXPECT_EQ(FramesStandingAt(GalleryY, 120), 120)
        << "at " << Character()->GetPosition().x << ", " << Character()->GetPosition().y;
}

// A jump off the ledge into the same shaft: the fall counts from the
// jump's top, about 170 over the ledge, so the 448 down to the gallery
// become more than 600, and the landing kills.
TEST_F(Level3Water, AJumpDownTheDriedShaftKillsOnLandingByTheFallFromItsTop) {
    ASSERT_EQ(PlaySteps({DryTheShaftEastOfTheLedge,
                         {.what = "walk right to the ledge's end", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
                          .value = 1130, .within = 300}}),
              "");
    WantOnly({A, D, LevelRoutes::W}, {-1, -1, -1});
    Settle();
    Tap(Input::KeySpace);
    Want(D, true);
    float highest = Character()->GetPosition().y;
    for (int i = 0; i < 300 && Character()->isDead == 0; ++i) {
        Tick();
        highest = std::max(highest, Character()->GetPosition().y);
        if (Character()->GetPosition().x > 1170.0f)
            Want(D, false);
    }
    const CharacterClass* c = Character();
    ASSERT_EQ(c->isDead, 1) << "the jump down the shaft was survived at " << c->GetPosition().y;
    // Dead on the gallery, where it landed: not in the water beside it.
    EXPECT_NEAR(c->GetPosition().y, GalleryY + StandingHeight, 3.0f);
    EXPECT_GT(highest - c->GetPosition().y, c->maxFallHeight);
}

// The raft carries the character on its logs. Autumn on the cloud rains on
// the sea, full from the start: the water level climbs through it row by
// row, and the raft, waiting on the sea's bed, climbs after it to the top,
// where it floats with its logs 48 under the water's top. Winter's ice
// bridges the water between the start's ledge and the raft; the character
// walks off the ice's end, drops onto the logs and stands there, alive, its
// feet on their top.
TEST_F(Level3Water, TheRainRaisesTheRaftAndTheCharacterStandsOnItsLogs) {
    ASSERT_EQ(PlaySteps({{.what = "autumn on the whole cloud", .goal = Goal::Season, .x = 2176, .y = 1856,
                          .reach = 170, .season = LevelRoutes::Fall, .wait = 60 * 60}}),
              "");
    const auto rafts = ObjectsOf<Orvane::Sprite>("floatBar");
    ASSERT_EQ(rafts.size(), 1u);
    const Orvane::Sprite& raft = *rafts.front();
    ASSERT_EQ(raft.GetPosition().y, SeaTop) << "the raft did not reach the top";
    // The segment the bar carries on: its rectangle's bottom edge.
    const float logs = raft.GetPosition().y - raft.GetCenter().y - 32.0f;
    ASSERT_EQ(PlaySteps({{.what = "winter on the water's top from the ledge to the raft", .goal = Goal::Season,
                          .x = 1432, .y = 1660, .reach = 30, .across = 262, .season = Winter, .wait = 10},
                         {.what = "walk right across the ice and off it onto the raft", .hold = {D, -1, -1},
                          .goal = Goal::ReachRight, .value = raft.GetPosition().x - 550.0f, .within = 600},
                         {.what = "stand on the raft", .goal = Goal::Standing, .within = 240}}),
              "");
    EXPECT_EQ(FramesStandingAt(logs, 120), 120)
        << "at " << Character()->GetPosition().x << ", " << Character()->GetPosition().y
        << ", the raft's logs at " << logs << ", the water's top at "
        << WaterTopUnder(Character()->GetPosition().x);
}

} // namespace Level3WaterTest
