// Each play level walked from its start to its portal by a player's keys
// alone (the routes of LevelRoutes.h), at 1/60 s a frame, every key
// changing in the frame the walk decides it, the character never placed.
// A level the keys cannot finish fails here: the terrain is what to mend.

#include "levels/RouteWalk.h"

#include <string>

namespace RouteByKeysTest {

class RouteByKeys : public LevelTests::RouteWalk,
                    public ::testing::WithParamInterface<LevelRoutes::Route> {};

TEST_P(RouteByKeys, TheLevelIsFinishedThroughItsPortalByKeysAlone) {
    UseMachineHands();
    EXPECT_EQ(Walk(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, RouteByKeys, ::testing::ValuesIn(LevelRoutes::routes),
                         [](const ::testing::TestParamInfo<LevelRoutes::Route>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

} // namespace RouteByKeysTest
