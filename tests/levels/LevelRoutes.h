#pragma once

// The key route of each play level: from its start to its portal by a
// player's keys alone (walk, jump, climb, a drag of the selection and a
// season key where the level needs them). Two tests walk them: at machine
// timing (Cadrith_RouteByKeysTest.cpp) and as a person presses keys
// (Cadrith_RouteByHumanKeysTest.cpp); RouteWalk.h plays them.
//
// A level's route is a table of steps. A step holds its keys (a jump is a
// tap of Space at the step's start) until its goal is met, and fails when
// the goal is not met within its frames or the character dies.

#include "input/Input_KeyCode.h"

#include <array>
#include <cstdint>
#include <span>

namespace LevelRoutes {

enum class Goal {
    ReachRight,   // x at least value
    ReachLeft,    // x at most value
    Climbing,     // holding a vine
    TopOfTheVine, // on a vine and no higher for 20 frames
    Standing,     // on ground (after the step's first 5 frames)
    Rising,       // fallen, then risen value above the lowest point: a bounce under way
    LevelEnds,    // the portal touched and the next level begun
    Season,       // a drag over the cell at (x, y) and the season's key
};

struct Step {
    const char* what = "";
    std::array<int, 3> hold{-1, -1, -1}; // engine key codes; -1 for none
    Goal goal = Goal::Standing;
    float value = 0.0f;
    int within = 600;            // frames
    bool jump = false;           // Space tapped as the step starts
    bool jumpAtSteps = false;    // Space tapped whenever the walk stands still on the ground
    // Goal::Season: the cell's world point and the season (0 spring to 3
    // winter, keys 1 to 4); the free look brings it on screen first.
    float x = 0.0f, y = 0.0f;
    float reach = 64.0f; // the drag's corners stand this far from the point on each axis
    float across = 0.0f; // along x instead, when set (near the level's edge)
    int season = 0;
    int wait = 0; // frames after the key, for what the season sets going
};

inline constexpr int A = Input::KeyA, D = Input::KeyD, W = Input::KeyW;
inline constexpr int Spring = 0, Summer = 1, Fall = 2, Winter = 3;

// level_Tutorial1: right up the steps to the portal's ledge and on into
// the portal.
inline constexpr Step tutorial1[] = {
    {.what = "walk right up the steps",
     .hold = {D, -1, -1},
     .goal = Goal::ReachRight,
     .value = 960,
     .within = 1200,
     .jumpAtSteps = true},
    {.what = "walk on into the portal",
     .hold = {D, -1, -1},
     .goal = Goal::LevelEnds,
     .within = 300},
};

// level_Tutorial2: up two steps, over the spikes pit and the box, up the
// vine at 2745, across to the vine at 2603, up it and off to the left onto
// the portal's ledge.
inline constexpr Step tutorial2[] = {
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

// level_Tutorial3: autumn on the lower tree, whose leaves soften the drop
// off the plateau; spring on the mushroom, whose bounce reaches the ledge
// before the portal's floor.
inline constexpr Step tutorial3[] = {
    {.what = "walk right to the plateau's edge", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 600,
     .within = 600},
    // The drag from (800, 304) to (928, 432) covers the tree's columns 2 to
    // 5: column 2's pile lies where the walk off the plateau lands.
    {.what = "autumn on the lower tree", .goal = Goal::Season, .x = 864, .y = 368, .season = Fall, .wait = 240},
    {.what = "walk off the plateau onto the leaves", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 760,
     .within = 300},
    {.what = "land on the leaves", .goal = Goal::Standing, .within = 300},
    {.what = "spring on the mushroom", .goal = Goal::Season, .x = 1307, .y = 112, .season = Spring, .wait = 30},
    {.what = "walk right to the mushroom", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 1240,
     .within = 600},
    {.what = "jump onto the mushroom, bounce and land on the ledge", .hold = {D, -1, -1},
     .goal = Goal::ReachRight, .value = 1400, .within = 240, .jump = true},
    {.what = "land on the ledge", .goal = Goal::Standing, .within = 180},
    {.what = "walk right to the portal floor's side", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 1440, .within = 300},
    {.what = "jump up toward the portal's floor", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 1490,
     .within = 120, .jump = true},
    {.what = "land short of the portal", .goal = Goal::Standing, .within = 120},
    {.what = "walk right to the portal", .hold = {D, -1, -1}, .goal = Goal::LevelEnds, .within = 600},
};

// level_Tutorial4: autumn on the cloud rains the pool full, winter freezes
// its top, and the character walks across the ice.
inline constexpr Step tutorial4[] = {
    {.what = "walk right to the pool's edge", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 700,
     .within = 600, .jumpAtSteps = true},
    {.what = "autumn on the whole cloud, whose rain fills the pool", .goal = Goal::Season, .x = 888, .y = 737,
     .reach = 120, .season = Fall, .wait = 60 * 60},
    {.what = "winter on the water's top row", .goal = Goal::Season, .x = 896, .y = 304, .reach = 140,
     .season = Winter, .wait = 30},
    {.what = "walk right across the ice to the portal", .hold = {D, -1, -1}, .goal = Goal::LevelEnds,
     .within = 900, .jumpAtSteps = true},
};

// "level3": summer over the water beside the start's ledge, from the
// surface down to the gallery's floor (the character drowns where the
// water of its own column stands more than a row and a half over it),
// then right off the ledge, down the dried shaft onto the gallery and on to
// the portal.
inline constexpr Step level3[] = {
    {.what = "summer on the water from the ledge's east end to past the portal, down to the gallery",
     .goal = Goal::Season, .x = 1280, .y = 1473, .reach = 222, .across = 126, .season = Summer, .wait = 60},
    {.what = "walk right off the start's ledge", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 1165,
     .within = 300},
    {.what = "drop down the shaft onto the gallery", .goal = Goal::Standing, .within = 240},
    {.what = "walk right to the portal", .hold = {D, -1, -1}, .goal = Goal::LevelEnds, .within = 600},
};

// "level1": off the start's ledge down the stair onto the box ledge and on
// into the trough; up the vine at 2262 (its cells start in spring) and off
// onto the east shelf; left up onto the shelf's foot and the box shelf
// and, by a running jump over the box, onto the vine's foot; up the vine
// at 1710 onto the high road, and right down onto the portal's floor.
inline constexpr Step level1[] = {
    {.what = "walk right off the start's ledge down the stair", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 1170, .within = 600},
    {.what = "land on the box ledge", .goal = Goal::Standing, .within = 180},
    {.what = "walk right into the trough, to the vine at 2262", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 2200, .within = 900, .jumpAtSteps = true},
    {.what = "walk right to the vine", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 2262,
     .within = 300},
    {.what = "jump onto the vine", .hold = {W, -1, -1}, .goal = Goal::Climbing, .within = 60, .jump = true},
    {.what = "climb to its top", .hold = {W, -1, -1}, .goal = Goal::TopOfTheVine, .within = 600},
    {.what = "jump off to the right onto the east shelf", .hold = {D, -1, -1}, .goal = Goal::Standing,
     .within = 120, .jump = true},
    {.what = "walk right along the east shelf for a run-up", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 2440, .within = 300},
    {.what = "walk left toward the east shelf's edge", .hold = {A, -1, -1}, .goal = Goal::ReachLeft, .value = 2380,
     .within = 300},
    {.what = "jump left up onto the shelf's foot", .hold = {A, -1, -1}, .goal = Goal::Standing, .within = 120,
     .jump = true},
    {.what = "walk left up onto the box shelf", .hold = {A, -1, -1}, .goal = Goal::ReachLeft, .value = 2080,
     .within = 300, .jumpAtSteps = true},
    {.what = "land on the box shelf", .goal = Goal::Standing, .within = 120},
    {.what = "walk left toward the box", .hold = {A, -1, -1}, .goal = Goal::ReachLeft, .value = 1950,
     .within = 600},
    {.what = "jump left over the box onto the vine's foot", .hold = {A, -1, -1}, .goal = Goal::ReachLeft,
     .value = 1640, .within = 120, .jump = true},
    {.what = "land on the vine's foot", .goal = Goal::Standing, .within = 120},
    {.what = "walk right to the vine", .hold = {D, -1, -1}, .goal = Goal::ReachRight, .value = 1690,
     .within = 300},
    {.what = "jump onto the vine", .hold = {W, -1, -1}, .goal = Goal::Climbing, .within = 60, .jump = true},
    {.what = "climb to its top", .hold = {W, -1, -1}, .goal = Goal::TopOfTheVine, .within = 600},
    {.what = "jump off to the right onto the high road", .hold = {D, -1, -1}, .goal = Goal::Standing,
     .within = 120, .jump = true},
    {.what = "walk right down to the portal", .hold = {D, -1, -1}, .goal = Goal::LevelEnds, .within = 900,
     .jumpAtSteps = true},
};

// "level2": east out of the cave over the boxes onto the terrace and up
// onto the mid shelf at its east end, back west up onto the upper terrace;
// spring on the three mushrooms, and a chain of bounces from each to the
// next up to the portal's floor. Each steer starts as the bounce begins: one
// started at the top of a bounce meets the next step's side below its edge.
inline constexpr Step level2[] = {
    {.what = "walk right over the boxes and the terrace up onto the mid shelf", .hold = {D, -1, -1},
     .goal = Goal::ReachRight, .value = 2920, .within = 1500, .jumpAtSteps = true},
    {.what = "land on the mid shelf", .goal = Goal::Standing, .within = 120},
    {.what = "walk left to the mid shelf's edge", .hold = {A, -1, -1}, .goal = Goal::ReachLeft, .value = 2900,
     .within = 300},
    {.what = "jump left up onto the upper terrace", .hold = {A, -1, -1}, .goal = Goal::Standing,
     .within = 120, .jump = true},
    {.what = "spring on the three mushrooms", .goal = Goal::Season, .x = 2450, .y = 1088, .reach = 232,
     .across = 120, .season = Spring, .wait = 30},
    {.what = "walk left to the upper terrace's edge", .hold = {A, -1, -1}, .goal = Goal::ReachLeft,
     .value = 2720, .within = 300},
    {.what = "jump left over the first mushroom", .hold = {A, -1, -1}, .goal = Goal::ReachLeft, .value = 2540,
     .within = 120, .jump = true},
    {.what = "drop onto it and bounce", .goal = Goal::Rising, .value = 10, .within = 180},
    {.what = "steer left over the second mushroom", .hold = {A, -1, -1}, .goal = Goal::ReachLeft,
     .value = 2371, .within = 120},
    {.what = "drop onto it and bounce", .goal = Goal::Rising, .value = 10, .within = 180},
    {.what = "steer right over the third mushroom's left half", .hold = {D, -1, -1}, .goal = Goal::ReachRight,
     .value = 2505, .within = 120},
    {.what = "drop onto it and bounce near the top", .goal = Goal::Rising, .value = 200, .within = 180},
    {.what = "steer left onto the portal's floor", .hold = {A, -1, -1}, .goal = Goal::Standing, .within = 180},
    {.what = "walk left to the portal", .hold = {A, -1, -1}, .goal = Goal::LevelEnds, .within = 900},
};

struct Route {
    std::uint32_t level;
    std::span<const Step> steps;
};

inline constexpr Route routes[] = {
    {.level = 2, .steps = tutorial1},
    {.level = 3, .steps = tutorial2},
    {.level = 4, .steps = tutorial3},
    {.level = 5, .steps = tutorial4},
    {.level = 6, .steps = level1},
    {.level = 7, .steps = level2},
    {.level = 8, .steps = level3},
};

} // namespace LevelRoutes
