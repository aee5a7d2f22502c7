// The rafts on the real engines, played by keys and drags as a player plays
// them: each raft's logs are drawn on the segment it carries things on; the
// 800-unit rafts of level_Tutorial4 and level2 let the character fall
// through their logs, and level_Tutorial4's route crosses its pool on
// winter's ice above the raft. (level3's long raft, which carries the
// character: Cadrith_Level3WaterTest.cpp.)

#include "levels/RouteWalk.h"

#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_WaterHandlers.h"
#include "game/Cadrith_WaterState.h"
#include "pal/PAL_ImageDecoder.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace RaftsTest {

using LevelRoutes::D;
using LevelRoutes::Fall;
using LevelRoutes::Goal;
using LevelRoutes::Step;
using LevelRoutes::Winter;

constexpr std::uint32_t Tutorial4 = 5;
constexpr std::uint32_t Level2 = 7;
constexpr std::uint32_t Level3 = 8;
// The character's position stands this far above the floor it stands on.
constexpr float StandingHeight = 27.0f;

// level_Tutorial4's way to the pool, and the rain that fills it: autumn on
// the whole cloud, then wait updates of it.
constexpr Step WalkToThePool = {.what = "walk right to the pool's edge",
                                .hold = {D, -1, -1},
                                .goal = Goal::ReachRight,
                                .value = 700,
                                .within = 600,
                                .jumpAtSteps = true};
constexpr Step AutumnOnTheCloud(int wait) {
    return {.what = "autumn on the whole cloud",
            .goal = Goal::Season,
            .x = 888,
            .y = 737,
            .reach = 120,
            .season = Fall,
            .wait = wait};
}

class Rafts : public LevelTests::RouteWalk {
protected:
    // The steps in order; empty when each met its goal, else the first
    // failure.
    std::string PlaySteps(std::uint32_t level, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            const std::string failure = Play(step, level);
            if (!failure.empty())
                return "\"" + std::string(step.what) + "\": " + failure;
        }
        return "";
    }
    const Orvane::Sprite& Raft() const {
        const auto rafts = ObjectsOf<Orvane::Sprite>("floatBar");
        EXPECT_EQ(rafts.size(), 1u);
        return *rafts.front();
    }
    // Where the raft's logs' top is drawn, in world units: the top of its
    // drawn quad lowered by the transparent rows at the top of its picture.
    float RaftTop() const {
        const Orvane::Sprite& raft = Raft();
        const Core::Ref<Engine::Sprite>& drawable = raft.GetDrawable();
        const Core::Ref<Engine::SpriteAnimation> animation = drawable->GetCurrentAnimation();
        const int height = static_cast<int>(animation->GetFrameHeight());
        const Math::BoundingBox box = drawable->GetWorldBoundingBox();
        float low = box.corners[0].y, high = box.corners[0].y;
        for (const Math::Vector3D& corner : box.corners) {
            low = std::min(low, corner.y);
            high = std::max(high, corner.y);
        }
        return high - static_cast<float>(ClearRowsOnTop(*animation)) * (high - low) /
                          static_cast<float>(height);
    }
    // The transparent rows at the top of animation's first frame (read once
    // from its picture file: the raft has one frame).
    int ClearRowsOnTop(const Engine::SpriteAnimation& animation) const {
        if (clearRows >= 0)
            return clearRows;
        const std::string file(Core::ToNativePath(animation.GetTexture()->GetFileName()));
        SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
        EXPECT_NE(source, nullptr) << file;
        SDL_Surface* picture = source != nullptr ? PAL::DecodeImage(source, 64u << 20) : nullptr;
        if (source != nullptr)
            SDL_RWclose(source);
        EXPECT_NE(picture, nullptr) << file;
        if (picture == nullptr)
            return 0;
        const int width = std::min(static_cast<int>(animation.GetFrameWidth()), picture->w);
        const int height = std::min(static_cast<int>(animation.GetFrameHeight()), picture->h);
        // The sheet's top row is the first row of the picture.
        int rows = height;
        for (int y = 0; y < height && rows == height; ++y)
            for (int x = 0; x < width; ++x)
                if (static_cast<const std::uint8_t*>(
                        picture->pixels)[y * picture->pitch + x * 4 + 3] != 0) {
                    rows = y;
                    break;
                }
        SDL_FreeSurface(picture);
        clearRows = rows;
        return rows;
    }
    mutable int clearRows = -1;
    // The world y of the top of the water's column under x (its highest
    // visible cell's top edge); the water's foot when the column is dry.
    float WaterTopUnder(float x) const {
        const auto found = ObjectsOf<BaseObject>("water");
        EXPECT_EQ(found.size(), 1u);
        const BaseObject* water = found.front();
        const auto column = static_cast<std::uint32_t>(water->GetCell(x, 0.0f).x);
        std::uint32_t rows = water->GetRowsCount();
        while (rows > 0 && !water->GetVisibleTile(column, rows - 1))
            --rows;
        return water->GetPosition().y + 32.0f * static_cast<float>(rows);
    }
    // Whether every column of the water is full to its top.
    bool PoolFull() const {
        const auto found = ObjectsOf<BaseObject>("water");
        if (found.size() != 1)
            return false;
        const BaseObject& water = *found.front();
        for (std::uint32_t column = 0; column < water.GetColumnsCount(); ++column)
            if (StandingWaterRows(water, column) != static_cast<std::int32_t>(water.GetRowsCount()))
                return false;
        return true;
    }
    // The world y of the bar's segment, where it carries what stands on it:
    // its rectangle's bottom edge, 32 under its origin (its position less
    // its centre).
    float SegmentY() const { return Raft().GetPosition().y - Raft().GetCenter().y - 32.0f; }
    float Feet() const { return Character()->GetPosition().y - StandingHeight; }
    std::string Where() const {
        return "the feet at " + std::to_string(Character()->GetPosition().x) + ", " +
               std::to_string(Feet()) + ", the raft's segment at " + std::to_string(SegmentY()) +
               ", the water's top at " +
               std::to_string(WaterTopUnder(Character()->GetPosition().x));
    }
};

// Every raft's logs are drawn with their top on the bar's segment, where
// the bar carries what stands on it: 48 under the bar's y (its centre 16
// over its frame's middle, the segment on its rectangle's bottom edge).
class RaftPicture : public Rafts, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RaftPicture, TheLogsTopIsDrawnOnTheBarsSegment) {
    Begin(GetParam());
    Ticks(30);
    const Orvane::Sprite& raft = Raft();
    EXPECT_NEAR(RaftTop(), SegmentY(), 0.5f);
    EXPECT_EQ(SegmentY(), raft.GetPosition().y - 48.0f);
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, RaftPicture, ::testing::Values(Tutorial4, Level2, Level3),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// level_Tutorial4 and level2: the rain raises the raft, and the character
// goes through its logs into the water (the bar rests on the character,
// never the character on the bar).
struct PassCase {
    const char* what;
    std::uint32_t level;
    Step rain;            // autumn on the level's cloud, and the rain's wait
    bool walkOffTheLedge; // else dropped from 100 over the logs
    friend void PrintTo(const PassCase& pass, std::ostream* out) { *out << pass.what; }
};

class RaftPassedThrough : public Rafts, public ::testing::WithParamInterface<PassCase> {};

TEST_P(RaftPassedThrough, TheCharacterFallsThroughTheRaisedRaftsLogs) {
    const PassCase& pass = GetParam();
    Begin(pass.level);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    if (pass.walkOffTheLedge) {
        ASSERT_EQ(PlaySteps(pass.level, {WalkToThePool}), "");
    }
    ASSERT_EQ(PlaySteps(pass.level, {pass.rain}), "");
    const float segment = SegmentY();
    ASSERT_GT(Raft().GetPosition().y,
              ObjectsOf<BaseObject>("water").front()->GetPosition().y + 128.0f)
        << "the raft was not raised";
    if (pass.walkOffTheLedge) {
        ASSERT_EQ(PlaySteps(pass.level, {{.what = "walk right off the ledge",
                                          .hold = {D, -1, -1},
                                          .goal = Goal::ReachRight,
                                          .value = 800,
                                          .within = 120}}),
                  "");
    } else {
        const Math::Point2D over(Raft().GetPosition().x + 200.0f,
                                 segment + StandingHeight + 100.0f);
        Character()->SetPosition(over);
        Character()->SetOldPosition(over);
        Character()->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }
    // Touching the logs' segment counts as ground, so the character may
    // stand on them for a moment; nothing holds it there, and the ground's
    // weak gravity takes it through (about 2 s in level_Tutorial4).
    float lowest = Feet();
    for (int i = 0; i < 4 * 60 && lowest >= segment - 16.0f; ++i) {
        Tick();
        lowest = std::min(lowest, Feet());
    }
    EXPECT_LT(lowest, segment - 16.0f) << Where();
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, RaftPassedThrough,
                         ::testing::Values(PassCase{.what = "Tutorial4",
                                                    .level = Tutorial4,
                                                    .rain = AutumnOnTheCloud(6 * 60),
                                                    .walkOffTheLedge = true},
                                           PassCase{.what = "Level2",
                                                    .level = Level2,
                                                    .rain = {.what = "autumn on the whole cloud",
                                                             .goal = Goal::Season,
                                                             .x = 768,
                                                             .y = 1760,
                                                             .reach = 150,
                                                             .season = Fall,
                                                             .wait = 40 * 60},
                                                    .walkOffTheLedge = false}),
                         [](const ::testing::TestParamInfo<PassCase>& info) {
                             return std::string(info.param.what);
                         });

// The route's ice: the rain fills the pool and stops, winter freezes its
// top row, and the character walks out onto the ice. It stands there, at
// the water's top, above the raft's logs, which let it be.
TEST_F(Rafts, Tutorial4sIceCarriesTheCharacterAboveTheRaft) {
    Begin(Tutorial4);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    ASSERT_EQ(
        PlaySteps(Tutorial4, {WalkToThePool,
                              AutumnOnTheCloud(12 * 60),
                              {.what = "winter on the water's top row",
                               .goal = Goal::Season,
                               .x = 896,
                               .y = 304,
                               .reach = 140,
                               .season = Winter,
                               .wait = 30},
                              {.what = "walk right onto the ice",
                               .hold = {D, -1, -1},
                               .goal = Goal::ReachRight,
                               .value = 880,
                               .within = 180},
                              {.what = "stand on the ice", .goal = Goal::Standing, .within = 60}}),
        "");
    ASSERT_TRUE(PoolFull());
    EXPECT_EQ(GetWaterState().isRaining, 0) << "the rain goes on over the full pool";
    Ticks(20); // the landing settles
    EXPECT_NEAR(SegmentY(), WaterTopUnder(880.0f) - 48.0f, 0.5f);
    for (int i = 0; i < 120; ++i) {
        Tick();
        ASSERT_EQ(Character()->isDead, 0) << Where();
        ASSERT_TRUE(OnGround()) << Where();
        EXPECT_NEAR(Feet(), WaterTopUnder(880.0f), 3.0f) << Where();
    }
}

} // namespace RaftsTest
