// Each play level walked from its start to its portal by a player's keys
// alone: walk, jump, climb, a drag of the selection and a season key where
// the level needs them, at 1/60 s a frame, the character never placed. A
// level the keys cannot finish fails here: the terrain is what to mend.
//
// A level's route is a table of steps. A step holds its keys (a jump is a
// press of Space in the step's first frame) until its goal is met, and
// fails when the goal is not met within its frames or the character dies.

#include "levels/LevelRun.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

namespace RouteByKeysTest {

using LevelTests::LevelRun;

enum class Goal {
    ReachRight,   // x at least value
    ReachLeft,    // x at most value
    Climbing,     // holding a vine
    TopOfTheVine, // on a vine and no higher for 20 frames
    Standing,     // on ground (after the step's first 5 frames)
    LevelEnds,    // the portal touched and the next level begun
};

struct Step {
    const char* what = "";
    std::array<int, 3> hold{-1, -1, -1}; // engine key codes; -1 for none
    Goal goal = Goal::Standing;
    float value = 0.0f;
    int within = 600;            // frames
    bool jump = false;           // Space pressed in the step's first frame
    bool jumpAtSteps = false;    // Space pressed whenever the walk stands still
};

constexpr int A = Input::KeyA, D = Input::KeyD, W = Input::KeyW;

// level_Tutorial1: right up the three steps to the portal's ledge.
constexpr Step tutorial1[] = {
    {.what = "walk right up the steps", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 960,
     .within = 1200, .jumpAtSteps = true},
    {.what = "stand on the portal", .goal = Goal::LevelEnds, .within = 300},
};

// level_Tutorial2: up two steps, over the spikes pit and the box, up the
// vine at 2745, across to the vine at 2603, up it and off to the left onto
// the portal's ledge.
constexpr Step tutorial2[] = {
    {.what = "walk right up the steps to the pit's edge", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 1672, .within = 900, .jumpAtSteps = true},
    {.what = "jump the spikes pit", .hold = {D, -1, -1}, .goal = Goal::Standing, .within = 120, .jump = true},
    {.what = "walk right past the box to the vine at 2745", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 2750, .within = 900, .jumpAtSteps = true},
    {.what = "jump onto the vine", .hold = {W, -1, -1}, .goal = Goal::Climbing, .within = 60, .jump = true},
    {.what = "climb to its top", .hold = {W, -1, -1}, .goal = Goal::TopOfTheVine, .within = 600},
    {.what = "jump off to the left", .hold = {A, -1, -1}, .goal = Goal::ReachLeft, .value = 2700, .within = 60,
     .jump = true},
    {.what = "catch the vine at 2603", .hold = {A, W, -1}, .goal = Goal::Climbing, .within = 120},
    {.what = "climb to its top", .hold = {W, -1, -1}, .goal = Goal::TopOfTheVine, .within = 600},
    {.what = "jump off to the left onto the ledge", .hold = {A, -1, -1}, .goal = Goal::Standing, .within = 120,
     .jump = true},
    {.what = "walk left to the portal", .hold = {A, -1, -1}, .goal = Goal::LevelEnds, .within = 600},
};

struct Route {
    std::uint32_t level;
    std::span<const Step> steps;
};

const Route routes[] = {
    {.level = 2, .steps = tutorial1},
    {.level = 3, .steps = tutorial2},
};

class RouteByKeys : public LevelRun, public ::testing::WithParamInterface<Route> {
protected:
    // Plays one step; empty when its goal was met, otherwise what happened.
    std::string Play(const Step& step, std::uint32_t level) {
        CharacterClass* c = Character();
        for (int key : {Input::KeyA, Input::KeyD, Input::KeyW, Input::KeyS, Input::KeySpace})
            Release(key);
        for (int key : step.hold)
            if (key >= 0)
                Hold(key);
        float lastX = c->GetPosition().x, highest = c->GetPosition().y;
        int stalled = 0, still = 0;
        for (int frame = 0; frame < step.within; ++frame) {
            const bool press = (step.jump && frame == 0) || (step.jumpAtSteps && stalled >= 6 && OnGround());
            if (press) {
                Hold(Input::KeySpace);
                stalled = 0;
            }
            Frame();
            Release(Input::KeySpace);
            if (game->GetCurrentLevelIndex() != static_cast<std::int32_t>(level))
                return step.goal == Goal::LevelEnds && sawTheEnd ? "" : "the level ended without its portal";
            c = Character();
            if (c == nullptr)
                return "the character is gone";
            if (c->isDead != 0)
                return "the character died";
            sawTheEnd = sawTheEnd || c->GetMovementSM()->GetCurrentStateName() == "END";
            const Math::Point2D at = c->GetPosition();
            stalled = std::abs(at.x - lastX) < 0.5f ? stalled + 1 : 0;
            lastX = at.x;
            still = at.y > highest + 0.5f ? 0 : still + 1;
            highest = std::max(highest, at.y);
            switch (step.goal) {
            case Goal::ReachRight:
                if (at.x >= step.value)
                    return "";
                break;
            case Goal::ReachLeft:
                if (at.x <= step.value)
                    return "";
                break;
            case Goal::Climbing:
                if (c->IsClimbing(0.0f))
                    return "";
                break;
            case Goal::TopOfTheVine:
                if (c->IsClimbing(0.0f) && still >= 20)
                    return "";
                break;
            case Goal::Standing:
                if (frame >= 5 && OnGround())
                    return "";
                break;
            case Goal::LevelEnds:
                break;
            }
        }
        return "not done within " + std::to_string(step.within) + " frames";
    }
    bool sawTheEnd = false;
};

TEST_P(RouteByKeys, TheLevelIsFinishedThroughItsPortalByKeysAlone) {
    const Route& route = GetParam();
    Start(route.level);
    ASSERT_NE(Character(), nullptr);
    Frames(30);
    for (const Step& step : route.steps) {
        const Math::Point2D from = Character()->GetPosition();
        const std::string failure = Play(step, route.level);
        ASSERT_EQ(failure, "") << "\"" << step.what << "\" from " << from.x << ", " << from.y << ": at "
                               << (Character() != nullptr ? Character()->GetPosition().x : 0.0f) << ", "
                               << (Character() != nullptr ? Character()->GetPosition().y : 0.0f);
    }
    EXPECT_TRUE(sawTheEnd);
    EXPECT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(route.level + 1));
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, RouteByKeys, ::testing::ValuesIn(routes),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

} // namespace RouteByKeysTest
