// The 800-unit rafts of level_Tutorial4 and level2 on the real engines,
// played by keys and drags as a player plays them: every raft carries the
// character on its logs' top wherever it floats, out of the water, and the
// character on winter's ice beside it is never drawn into its logs.
// (level3's long raft: Cadrith_Level3WaterTest.cpp.)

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
#include <string>

namespace RaftsTest {

using LevelRoutes::D;
using LevelRoutes::Fall;
using LevelRoutes::Goal;
using LevelRoutes::Step;
using LevelRoutes::Summer;
using LevelRoutes::Winter;

constexpr std::uint32_t Tutorial4 = 5;
constexpr std::uint32_t Level2 = 7;
// The character's position stands this far above the floor it stands on.
constexpr float StandingHeight = 27.0f;

// level_Tutorial4's way to the pool, and the rain that fills it: autumn on
// the whole cloud, then wait updates of it.
constexpr Step WalkToTheOverhang = {.what = "walk right to the overhang", .hold = {D, -1, -1},
                                    .goal = Goal::ReachRight, .value = 700, .within = 600,
                                    .jumpAtSteps = true};
constexpr Step AutumnOnTheCloud(int wait) {
    return {.what = "autumn on the whole cloud", .goal = Goal::Season, .x = 888, .y = 737, .reach = 120,
            .season = Fall, .wait = wait};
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
                if (static_cast<const std::uint8_t*>(picture->pixels)[y * picture->pitch + x * 4 + 3] != 0) {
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
        return found.size() == 1 &&
               LowestWaterRows(*found.front()) == static_cast<std::int32_t>(found.front()->GetRowsCount());
    }
    float Feet() const { return Character()->GetPosition().y - StandingHeight; }
    std::string Where() const {
        return "the feet at " + std::to_string(Character()->GetPosition().x) + ", " +
               std::to_string(Feet()) + ", the raft's top at " + std::to_string(RaftTop()) +
               ", the water's at " + std::to_string(WaterTopUnder(Character()->GetPosition().x));
    }
    // Frames the character stood alive on the raft's logs' top as the raft
    // moved (rose with the rain); stops at the first frame it did not.
    int FramesRiding(int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            const CharacterClass* c = Character();
            if (c == nullptr || c->isDead != 0 || !OnGround() || std::abs(Feet() - RaftTop()) > 3.0f)
                return i;
        }
        return frames;
    }
    // Frames the character stood alive on the raft's logs' top with its feet
    // at or over the water's top: drawn above the water's tint, not inside
    // the logs.
    int FramesStandingOutOfTheWater(int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            const CharacterClass* c = Character();
            if (c == nullptr || c->isDead != 0 || !OnGround() || std::abs(Feet() - RaftTop()) > 3.0f ||
                Feet() < WaterTopUnder(c->GetPosition().x) - 1.0f)
                return i;
        }
        return frames;
    }
};

// The rain tutorial: autumn on the cloud, about 6 s of rain, and a walk
// right off the start ledge onto the raft the rain has raised. The
// character lands on its logs, rides them up as the rain fills the pool,
// and stands there, out of the water, once the pool is full.
TEST_F(Rafts, Tutorial4sRaisedRaftCarriesTheCharacterOutOfTheWater) {
    Begin(Tutorial4);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    ASSERT_EQ(PlaySteps(Tutorial4,
                        {WalkToTheOverhang,
                         AutumnOnTheCloud(6 * 60),
                         {.what = "walk right off the ledge", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
                          .value = 800, .within = 120},
                         {.what = "land on the raft", .goal = Goal::Standing, .within = 180}}),
              "");
    Ticks(10); // the landing settles
    ASSERT_GT(RaftTop(), 100.0f) << "the raft was not raised";
    ASSERT_LT(RaftTop(), 300.0f) << "the pool was full already";
    // The pool fills for a few more seconds, and the raft rises with it.
    EXPECT_EQ(FramesRiding(6 * 60), 6 * 60) << Where();
    ASSERT_TRUE(PoolFull()) << "the pool did not fill";
    EXPECT_EQ(FramesStandingOutOfTheWater(120), 120) << Where();
}

// The rain that filled the pool goes on after a summer dried it to its
// floor (the raft dropped there, the character on it): the pool fills again
// from the floor up, the raft rises with it, and the character rides it up
// out of the pit. (The rain used to stop for good once the pool was full,
// while the cloud still rained: the pit held the character until a
// restart.)
TEST_F(Rafts, RainAfterASummerThatDriedThePoolFillsItFromTheFloorAndLiftsTheRaft) {
    Begin(Tutorial4);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    ASSERT_EQ(PlaySteps(Tutorial4,
                        {WalkToTheOverhang,
                         AutumnOnTheCloud(12 * 60),
                         {.what = "walk right onto the raft", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
                          .value = 880, .within = 180},
                         {.what = "stand on the raft", .goal = Goal::Standing, .within = 120},
                         {.what = "summer on the whole water", .goal = Goal::Season, .x = 896, .y = 160,
                          .reach = 150, .season = Summer, .wait = 10}}),
              "");
    ASSERT_FALSE(PoolFull());
    ASSERT_NEAR(WaterTopUnder(880.0f), 0.0f, 0.5f) << "summer left water in the pool";
    ASSERT_LT(RaftTop(), 40.0f) << "the raft did not drop to the pool's floor";
    ASSERT_EQ(Character()->isDead, 0);
    // The cloud still rains: ten rows at one a second, and some slack.
    for (int i = 0; i < 14 * 60 && !PoolFull(); ++i)
        Tick();
    EXPECT_TRUE(PoolFull()) << "the water's top under the raft stood at " << WaterTopUnder(880.0f);
    Ticks(60);
    EXPECT_NEAR(RaftTop(), WaterTopUnder(880.0f), 1.5f);
    EXPECT_EQ(FramesStandingOutOfTheWater(60), 60) << Where();
}

// While the rain raises the water, the raft floats at its top every update,
// carrying the character: never a row under the surface, climbing after it.
TEST_F(Rafts, Tutorial4sRaftStaysAtTheWatersTopWhileTheRainRaisesIt) {
    Begin(Tutorial4);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    ASSERT_EQ(PlaySteps(Tutorial4,
                        {WalkToTheOverhang,
                         AutumnOnTheCloud(0)}),
              "");
    int rises = 0;
    float last = WaterTopUnder(880.0f);
    for (int i = 0; i < 14 * 60 && !PoolFull(); ++i) {
        Tick();
        const float top = WaterTopUnder(880.0f);
        rises += top > last ? 1 : 0;
        last = top;
        ASSERT_NEAR(RaftTop(), top, 2.0f) << "update " << i << " after the rain began";
    }
    EXPECT_TRUE(PoolFull());
    EXPECT_GE(rises, 9);
}

// The route's ice: the rain fills the pool, winter freezes its top, and the
// character walks out onto the ice over the raft. It stands on the ice,
// level with the raft's logs' top, never with its legs in the logs.
TEST_F(Rafts, Tutorial4sIceLiesLevelWithTheRaftsLogs) {
    Begin(Tutorial4);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    ASSERT_EQ(PlaySteps(Tutorial4,
                        {WalkToTheOverhang,
                         AutumnOnTheCloud(12 * 60),
                         {.what = "winter on the water's top row", .goal = Goal::Season, .x = 896, .y = 304,
                          .reach = 140, .season = Winter, .wait = 30},
                         {.what = "walk right onto the ice", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
                          .value = 880, .within = 180},
                         {.what = "stand on the ice", .goal = Goal::Standing, .within = 60}}),
              "");
    Ticks(20); // the landing settles
    ASSERT_NEAR(RaftTop(), WaterTopUnder(880.0f), 1.5f); // to a pixel of the picture
    for (int i = 0; i < 120; ++i) {
        Tick();
        ASSERT_EQ(Character()->isDead, 0) << Where();
        ASSERT_TRUE(OnGround()) << Where();
        EXPECT_NEAR(Feet(), RaftTop(), 3.0f) << Where();
    }
}

// level2's pool is full from the start, and its raft floats on its top: the
// character dropped onto the logs stands there, out of the water.
TEST_F(Rafts, Level2sRaftFloatsOnThePoolsTopAndCarriesTheCharacter) {
    Begin(Level2);
    ASSERT_NE(Character(), nullptr);
    Ticks(30);
    const float logs = Raft().GetPosition().x + 200.0f;
    EXPECT_NEAR(RaftTop(), WaterTopUnder(logs), 1.5f); // to a pixel of the picture
    // Dropped from 100 over the logs, still, and let land.
    const Math::Point2D over(logs, RaftTop() + 100.0f);
    Character()->SetPosition(over);
    Character()->SetOldPosition(over);
    Character()->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    Ticks(60);
    EXPECT_EQ(FramesStandingOutOfTheWater(120), 120) << Where();
}

} // namespace RaftsTest
