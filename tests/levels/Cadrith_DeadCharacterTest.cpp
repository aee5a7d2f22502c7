// A dead character is out of play, on the real engines: from its death
// until it stands again at the flag no portal, landing, leaf pile,
// mushroom, sign or box reacts to it. level3's start ledge lies at the top
// of the sea: walked off either end, the character drowns, and its body
// goes on sinking during the fade; off the east end it sinks onto the
// gallery, where the portal stands. It once finished the level from there.

#include "levels/LevelRun.h"

#include "input/Input_KeyCode.h"

#include <cmath>
#include <ostream>
#include <string>

namespace DeadCharacterTest {

using LevelTests::LevelRun;

constexpr std::uint32_t Level3 = 8;
// level3's flag; the character stands about 27 above the floor it stands
// on, and the flag stands 34 above the ledge.
constexpr float FlagX = 1026.0f;
constexpr float LedgeTop = 1696.0f, StandingHeight = 27.0f;

struct LedgeWalk {
    const char* what;
    int key;    // the walk key held from the start
    int frames; // how long it is held: about 0.8 s takes the character past the ledge's end
};

void PrintTo(const LedgeWalk& walk, std::ostream* out) {
    *out << "the " << walk.what << " end";
}

constexpr LedgeWalk walks[] = {
    {.what = "east", .key = Input::KeyD, .frames = 48},
    {.what = "west", .key = Input::KeyA, .frames = 48},
};

class WalkOffLevel3sStartLedge : public LevelRun, public ::testing::WithParamInterface<LedgeWalk> {};

// The walk key held for 0.8 s and let go: the character walks off the
// ledge into the sea and drowns; the level goes on, the movement machine
// never leaves the level, and after the fade the character stands alive on
// the ledge at the flag.
TEST_P(WalkOffLevel3sStartLedge, DrownsAndStandsAgainAtTheFlagWithoutEndingTheLevel) {
    const LedgeWalk& walk = GetParam();
    Start(Level3);
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    Frames(30);
    Hold(walk.key);
    int update = 0, diedAt = -1, standingAgainAt = -1;
    for (; update < 600 && standingAgainAt < 0; ++update) {
        if (update == walk.frames)
            Release(walk.key);
        Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(Level3))
            << "the level ended at update " << update << " (dead from update " << diedAt << ")";
        ASSERT_FALSE(game->IsLevelSwitchPending()) << "at update " << update;
        c = Character();
        const std::string movement = c->GetMovementSM()->GetCurrentStateName().c_str();
        ASSERT_TRUE(movement == "OnGround" || movement == "InTheAir")
            << movement << " at update " << update << " (dead from update " << diedAt << ")";
        if (diedAt < 0 && c->isDead != 0)
            diedAt = update;
        // Back at the flag it drops the few units onto the ledge: it stands
        // once a floor under its feet holds it.
        if (diedAt >= 0 && c->isDead == 0 && c->GetDeadSM()->GetCurrentStateName() == "Alive" &&
            OnGround() && c->IsOnGround(0.0f))
            standingAgainAt = update;
    }
    ASSERT_GE(diedAt, 0) << "the walk off the " << walk.what << " end never drowned";
    ASSERT_GE(standingAgainAt, 0) << "dead from update " << diedAt << ", never standing again";
    const Math::Point2D at = c->GetPosition();
    EXPECT_NEAR(at.x, FlagX, 1.0f) << "dead from update " << diedAt << ", standing at update "
                                   << standingAgainAt;
    EXPECT_NEAR(at.y, LedgeTop + StandingHeight, 3.0f);
    // And it stays there, alive, in the level.
    Frames(60);
    EXPECT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(Level3));
    EXPECT_EQ(Character()->isDead, 0);
    EXPECT_TRUE(OnGround());
}

INSTANTIATE_TEST_SUITE_P(Level3, WalkOffLevel3sStartLedge, ::testing::ValuesIn(walks),
                         [](const ::testing::TestParamInfo<LedgeWalk>& info) {
                             return std::string(info.param.what) + "End";
                         });

} // namespace DeadCharacterTest
