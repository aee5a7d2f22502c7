// Each play level's key route (LevelRoutes.h) walked on machines that do
// not draw 60 frames a second: the game's frame clock moving 16.7, 20, 25,
// 33.3 or 50 ms a frame, by lengths jittered between 12 and 40 ms (a loaded
// machine, five seeds), and at 1/60 s with one stall of 100, 250 or 500 ms
// at the level's start, mid-jump, mid-fall, on a vine and on ice. The clock
// is the game session's, so a walk runs faster than real time.
//
// Every walk must reach the portal, and every Space it presses must start a
// jump in the update that reads it: the game is the one tuned at 60 frames
// a second, whatever the frames. At a vine's top, where the character bobs
// in and out of the vine's last cell, the walk presses as a person does
// when the picture shows it hanging (the frame's last update). Machine
// hands: every key changes in the frame the walk decides it.

#include "levels/RouteWalk.h"

#include <string>
#include <tuple>
#include <vector>

namespace RouteAtFrameLengthsTest {

using LevelTests::RouteWalk;

struct Clock {
    const char* name;
    double fixed = 0.0;
    double low = 0.0, high = 0.0;
    std::uint32_t seed = 0;
};

// Under the sanitizers, where a walk costs five times as much, a subset:
// 50 ms frames and one jittered walk of every route but level_Tutorial4's,
// whose minute of rain the optimised build walks (tests/levels/CMakeLists.txt
// sets CADRITH_FRAME_WALKS_SUBSET there).
#ifndef CADRITH_FRAME_WALKS_SUBSET
constexpr Clock clocks[] = {
    {.name = "f16_7ms", .fixed = 16.7},
    {.name = "f20ms", .fixed = 20.0},
    {.name = "f25ms", .fixed = 25.0},
    {.name = "f33_3ms", .fixed = 100.0 / 3.0},
    {.name = "f50ms", .fixed = 50.0},
    {.name = "jitter12to40seed1", .low = 12.0, .high = 40.0, .seed = 1},
    {.name = "jitter12to40seed2", .low = 12.0, .high = 40.0, .seed = 2},
    {.name = "jitter12to40seed3", .low = 12.0, .high = 40.0, .seed = 3},
    {.name = "jitter12to40seed4", .low = 12.0, .high = 40.0, .seed = 4},
    {.name = "jitter12to40seed5", .low = 12.0, .high = 40.0, .seed = 5},
};
constexpr auto& walkedRoutes = LevelRoutes::routes;
#else
constexpr Clock clocks[] = {
    {.name = "f50ms", .fixed = 50.0},
    {.name = "jitter12to40seed1", .low = 12.0, .high = 40.0, .seed = 1},
};
constexpr LevelRoutes::Route walkedRoutes[] = {
    LevelRoutes::routes[0], LevelRoutes::routes[1], LevelRoutes::routes[2],
    LevelRoutes::routes[4], LevelRoutes::routes[5], LevelRoutes::routes[6],
};
#endif

// What a walk must show beside reaching the portal.
::testing::AssertionResult EverySpaceJumped(const std::vector<std::string>& lost) {
    if (lost.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << lost.size() << " Space(s) started no jump:";
    for (const std::string& where : lost)
        failure << "\n  " << where;
    return failure;
}

class RouteAtFrameLengths
    : public RouteWalk,
      public ::testing::WithParamInterface<std::tuple<LevelRoutes::Route, Clock>> {};

TEST_P(RouteAtFrameLengths, ReachesThePortalAndEverySpaceJumps) {
    const auto& [route, clock] = GetParam();
    UseMachineHands();
    UseFrames({.fixed = clock.fixed,
               .jitterLow = clock.low,
               .jitterHigh = clock.high,
               .seed = clock.seed});
    EXPECT_EQ(Walk(route), "");
    EXPECT_TRUE(EverySpaceJumped(SpacesWithoutAJump()));
}

INSTANTIATE_TEST_SUITE_P(
    PlayLevels, RouteAtFrameLengths,
    ::testing::Combine(::testing::ValuesIn(walkedRoutes), ::testing::ValuesIn(clocks)),
    [](const ::testing::TestParamInfo<std::tuple<LevelRoutes::Route, Clock>>& info) {
        return "level" + std::to_string(std::get<0>(info.param).level) + "_" +
               std::get<1>(info.param).name;
    });

// --- One stall.

using LevelTests::Stall;
using LevelTests::StallAt;

struct StallCase {
    std::uint32_t level;
    StallAt at;
};

// The places the routes pass: every route starts and falls, six walk on
// the ground, five jump, two climb vines, and level_Tutorial4 crosses ice.
// level_Tutorial4, whose route waits a minute for the rain, is walked for
// its ice alone. Under the sanitizers the 500 ms stalls walking, on the
// vines and on the ice.
#ifndef CADRITH_FRAME_WALKS_SUBSET
constexpr StallCase stallPlaces[] = {
    {2, StallAt::LevelStart}, {3, StallAt::LevelStart}, {4, StallAt::LevelStart},
    {6, StallAt::LevelStart}, {7, StallAt::LevelStart}, {8, StallAt::LevelStart},
    {2, StallAt::Walking},    {3, StallAt::Walking},    {4, StallAt::Walking},
    {6, StallAt::Walking},    {7, StallAt::Walking},    {8, StallAt::Walking},
    {2, StallAt::MidJump},    {3, StallAt::MidJump},    {4, StallAt::MidJump},
    {6, StallAt::MidJump},    {7, StallAt::MidJump},    {2, StallAt::MidFall},
    {3, StallAt::MidFall},    {4, StallAt::MidFall},    {6, StallAt::MidFall},
    {7, StallAt::MidFall},    {8, StallAt::MidFall},    {3, StallAt::OnVine},
    {6, StallAt::OnVine},     {5, StallAt::OnIce},
};
constexpr double stallLengths[] = {100.0, 250.0, 500.0};
#else
constexpr StallCase stallPlaces[] = {
    {2, StallAt::Walking},
    {3, StallAt::OnVine},
    {6, StallAt::OnVine},
    {5, StallAt::OnIce},
};
constexpr double stallLengths[] = {500.0};
#endif

const char* PlaceName(StallAt at) {
    switch (at) {
    case StallAt::Nowhere:
        return "Nowhere";
    case StallAt::LevelStart:
        return "AtTheStart";
    case StallAt::Walking:
        return "Walking";
    case StallAt::MidJump:
        return "MidJump";
    case StallAt::MidFall:
        return "MidFall";
    case StallAt::OnVine:
        return "OnAVine";
    case StallAt::OnIce:
        return "OnIce";
    }
    return "";
}

const LevelRoutes::Route& RouteOf(std::uint32_t level) {
    for (const LevelRoutes::Route& route : LevelRoutes::routes)
        if (route.level == level)
            return route;
    ADD_FAILURE() << "no route for level " << level;
    return LevelRoutes::routes[0];
}

class RouteWithAStall : public RouteWalk,
                        public ::testing::WithParamInterface<std::tuple<StallCase, double>> {};

TEST_P(RouteWithAStall, ReachesThePortalAndEverySpaceJumps) {
    const auto& [place, milliseconds] = GetParam();
    UseMachineHands();
    const Stall stall{.at = place.at, .milliseconds = milliseconds};
    UseStall(stall);
    EXPECT_EQ(Walk(RouteOf(place.level)), "");
    EXPECT_TRUE(Stalled()) << "the walk never came to its stall's place";
    EXPECT_TRUE(EverySpaceJumped(SpacesWithoutAJump()));
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, RouteWithAStall,
                         ::testing::Combine(::testing::ValuesIn(stallPlaces),
                                            ::testing::ValuesIn(stallLengths)),
                         [](const ::testing::TestParamInfo<std::tuple<StallCase, double>>& info) {
                             return "level" + std::to_string(std::get<0>(info.param).level) + "_" +
                                    PlaceName(std::get<0>(info.param).at) + "_" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param))) +
                                    "ms";
                         });

} // namespace RouteAtFrameLengthsTest
