// level3's sea on the real engines, played by keys and drags as a player
// plays it: the selection box dragged over the water with the free look's
// help, the season's key, then A, D and Space. What summer dries, what
// winter freezes and what the raft carries, and what kills the character
// there.

#include "levels/RouteWalk.h"

#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CharacterClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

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

// Winter on water that summer has cut. Summer dries a shaft west of the
// ledge, from the surface down to about 1300; winter on a band of the
// water below it, up into the shaft, freezes the water's top there:
// walking off the ledge's west end, the character drops down the shaft and
// stands on that ice, and no ice hangs over the shaft at the sea's old
// surface.
TEST_F(Level3Water, WinterUnderADriedShaftFreezesTheWatersTopThereAndItCarriesTheCharacter) {
    ASSERT_EQ(PlaySteps({{.what = "summer on a shaft west of the ledge", .goal = Goal::Season, .x = 834, .y = 1496,
                          .reach = 200, .across = 66, .season = Summer, .wait = 30},
                         {.what = "winter on the water under the shaft", .goal = Goal::Season, .x = 834, .y = 1248,
                          .reach = 40, .across = 66, .season = Winter, .wait = 10}}),
              "");
    const BaseObject* water = Water();
    ASSERT_NE(water, nullptr);
    ASSERT_FALSE(water->GetClones().empty());
    for (const BaseObject::CloneRecord& ice : water->GetClones()) {
        const Math::Point2D cell = water->GetCell(ice.x + 16.0f, ice.y + 16.0f);
        const auto column = static_cast<std::uint32_t>(cell.x), row = static_cast<std::uint32_t>(cell.y);
        EXPECT_TRUE(water->GetVisibleTile(column, row)) << "ice over a dried cell at " << ice.x << ", " << ice.y;
        EXPECT_TRUE(row + 1 == water->GetRowsCount() || !water->GetVisibleTile(column, row + 1))
            << "ice under the water's top at " << ice.x << ", " << ice.y;
    }
    ASSERT_EQ(PlaySteps({{.what = "walk left off the ledge", .hold = {A, -1, -1}, .goal = Goal::ReachLeft,
                          .value = 880, .within = 300},
                         {.what = "drop down the shaft onto its ice", .goal = Goal::Standing, .within = 240}}),
              "");
    const float top = WaterTopUnder(Character()->GetPosition().x);
    EXPECT_LT(top, SeaTop);
    EXPECT_EQ(FramesStandingAt(top, 120), 120)
        << "at " << Character()->GetPosition().x << ", " << Character()->GetPosition().y << ", the water's top at "
        << top;
}

// Summer across the middle of the water beside the ledge's east end, from
// 128 to 288 under the surface, then winter on the water below: the water
// above the dried band does not hang there, it drops with the rest to the
// band's foot, and winter freezes that top. Walking off the ledge, the
// character drops 288 onto that ice and stands there, alive: the water that
// drowns, the water that freezes and the water the player sees are one.
TEST_F(Level3Water, SummerAcrossTheMiddleOfTheWaterLowersItToTheBandsFootWhereWinterFreezesIt) {
    ASSERT_EQ(PlaySteps({{.what = "summer on a band from 1408 to 1568 east of the ledge", .goal = Goal::Season,
                          .x = 1280, .y = 1488, .reach = 80, .across = 126, .season = Summer, .wait = 30},
                         {.what = "winter on the water under the band", .goal = Goal::Season, .x = 1280,
                          .y = 1380, .reach = 30, .across = 126, .season = Winter, .wait = 10}}),
              "");
    const BaseObject* water = Water();
    ASSERT_NE(water, nullptr);
    constexpr float BandFoot = 1408.0f;
    for (float x = 1168.0f; x < 1400.0f; x += 32.0f)
        EXPECT_EQ(WaterTopUnder(x), BandFoot) << "at " << x;
    ASSERT_FALSE(water->GetClones().empty());
    for (const BaseObject::CloneRecord& ice : water->GetClones())
        EXPECT_EQ(ice.y + 32.0f, BandFoot) << "ice at " << ice.x << ", " << ice.y;
    ASSERT_EQ(PlaySteps({{.what = "walk right off the ledge", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
                          .value = 1165, .within = 300},
                         {.what = "drop onto the ice", .goal = Goal::Standing, .within = 240}}),
              "");
    EXPECT_EQ(FramesStandingAt(BandFoot, 120), 120)
        << "at " << Character()->GetPosition().x << ", " << Character()->GetPosition().y;
}

// The raft carries the character wherever it floats: on the sea's top from
// the start, level with the ice winter forms there, and on the highest
// water under it, which holds it up over a shaft summer dried under its
// west end. Winter's ice bridges the water between the start's ledge and
// the raft; the character walks across and off the ice onto the raft and
// stands on its logs' top, out of the water, as on a floor.
struct RaftCase {
    const char* what;
    std::vector<Step> steps;
    float raftTop; // where the raft's logs' top floats afterwards
};

class Level3Raft : public Level3Water, public ::testing::WithParamInterface<RaftCase> {
protected:
    // Where the raft's logs' top is drawn: a quarter of its picture's
    // height under the picture's top edge.
    static float RaftTop(const Orvane::Sprite& raft) {
        const auto animation = raft.GetDrawable()->GetCurrentAnimation();
        return raft.GetPosition().y - raft.GetCenter().y +
               static_cast<float>(animation->GetFrameHeight()) / 4.0f;
    }
};

TEST_P(Level3Raft, TheCharacterWalksOffTheIceOntoTheRaftAndStandsOnIt) {
    const RaftCase& raftCase = GetParam();
    for (const Step& step : raftCase.steps)
        ASSERT_EQ(PlaySteps({step}), "");
    const auto rafts = ObjectsOf<Orvane::Sprite>("floatBar");
    ASSERT_EQ(rafts.size(), 1u);
    const Orvane::Sprite& raft = *rafts.front();
    const float raftLeft = raft.GetPosition().x - 700.0f;
    Ticks(120);
    ASSERT_NEAR(RaftTop(raft), raftCase.raftTop, 1.0f);
    ASSERT_EQ(PlaySteps({{.what = "walk right across the ice onto the raft", .hold = {D, -1, -1},
                          .goal = Goal::ReachRight, .value = raftLeft + 150.0f, .within = 600},
                         {.what = "stand on the raft", .goal = Goal::Standing, .within = 240}}),
              "");
    EXPECT_EQ(FramesStandingAt(RaftTop(raft), 120), 120)
        << "at " << Character()->GetPosition().x << ", " << Character()->GetPosition().y
        << ", the raft's top at " << RaftTop(raft) << ", the water's under it at "
        << WaterTopUnder(Character()->GetPosition().x);
}

// Winter's ice from the ledge's east end to the raft's west end, on the
// sea's top.
constexpr Step IceFromTheLedgeToTheRaft{.what = "winter on the water's top from the ledge to the raft",
                                        .goal = Goal::Season, .x = 1432, .y = 1660, .reach = 30,
                                        .across = 262, .season = Winter, .wait = 10};

INSTANTIATE_TEST_SUITE_P(
    Level3, Level3Raft,
    ::testing::Values(
        RaftCase{"LevelWithTheIce", {IceFromTheLedgeToTheRaft}, SeaTop},
        RaftCase{"OverADriedShaft",
                 {{.what = "summer on the water under the raft's west end, down to 1440", .goal = Goal::Season,
                   .x = 2000, .y = 1568, .reach = 126, .across = 290, .season = Summer, .wait = 30},
                  IceFromTheLedgeToTheRaft},
                 SeaTop}),
    [](const ::testing::TestParamInfo<RaftCase>& info) { return std::string(info.param.what); });

} // namespace Level3WaterTest
