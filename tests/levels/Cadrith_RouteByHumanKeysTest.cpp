// Each play level's key route (LevelRoutes.h) walked 20 times as a person
// plays it: every press and release through SDL's event queue and the
// game's own SDL device source, 60 ms +- 60 ms after the moment the walk
// decides it, taps held 40 to 400 ms, on the game's fixed 1/60 s frame
// clock. Every walk must reach the portal: a route that only machine timing
// finishes (a vine's top left in the one frame it holds, a jump pressed in
// the one frame it counts) fails here. The seeds are fixed, so a failing
// walk plays again the same way.

#include "levels/RouteWalk.h"

#include <string>

namespace RouteByHumanKeysTest {

// Walks per level; each starts the level afresh. The build sets how many
// (tests/levels/CMakeLists.txt: 20, the first 2 of them under the
// sanitizers).
#ifdef CADRITH_HUMAN_WALKS
constexpr int WalksPerLevel = CADRITH_HUMAN_WALKS;
#else
constexpr int WalksPerLevel = 20;
#endif

class RouteByHumanKeys : public LevelTests::RouteWalk,
                         public ::testing::WithParamInterface<LevelRoutes::Route> {};

TEST_P(RouteByHumanKeys, EveryWalkWithAPersonsTimingReachesThePortal) {
    const LevelRoutes::Route& route = GetParam();
    int reached = 0;
    for (int walk = 0; walk < WalksPerLevel; ++walk) {
        const auto seed = static_cast<std::uint32_t>(route.level * 1000 + walk);
        UseHumanHands({.seed = seed});
        const std::string failure = Walk(route);
        EXPECT_EQ(failure, "") << "walk " << walk << " (seed " << seed << ")";
        reached += failure.empty() ? 1 : 0;
    }
    EXPECT_EQ(reached, WalksPerLevel);
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, RouteByHumanKeys, ::testing::ValuesIn(LevelRoutes::routes),
                         [](const ::testing::TestParamInfo<LevelRoutes::Route>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

} // namespace RouteByHumanKeysTest
