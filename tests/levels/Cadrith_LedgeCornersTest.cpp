// The end of a ledge, walked off slowly, on the real engines: the character
// goes over the corner and falls on. Its round body once came to rest on
// the corner with its feet hanging beside the ledge's face, about 27 units
// under the floor, counted as standing there, and crept off only a second
// or so later (or at the next step).

#include "levels/LevelRun.h"

#include "input/Input_KeyCode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace LedgeCornersTest {

using LevelTests::LevelRun;

struct LedgeEnd {
    int level;
    float endX; // the floor's end
    float top;  // the floor's height
    int side;   // 1: the end is the floor's right end (walked off with D), -1: its left (A)
};

// The right ends of level1's and level3's start ledges.
constexpr LedgeEnd ledgeEnds[] = {
    {.level = 6, .endX = 896, .top = 1088, .side = 1},
    {.level = 8, .endX = 1152, .top = 1696, .side = 1},
};

class LedgeEnds : public LevelRun, public ::testing::WithParamInterface<LedgeEnd> {};

// Short taps of the walk key toward the end (2 or 5 frames, then a pause),
// from starting places a step apart: past the end and under the floor, the
// character never rests (a vertical speed under 3) for more than 6 frames
// in a row.
TEST_P(LedgeEnds, WalkedOffSlowlyTheCharacterFallsOnWithoutRestingOnTheCorner) {
    const LedgeEnd& end = GetParam();
    Start(static_cast<std::uint32_t>(end.level));
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    const int key = end.side > 0 ? Input::KeyD : Input::KeyA;
    for (const int tap : {2, 5})
        for (const int pause : {22, 40})
            for (int step = 0; step < 10; ++step) {
                Release(key);
                // The last try may have ended in level3's sea.
                ASSERT_TRUE(BackInPlay());
                const float startX =
                    end.endX - static_cast<float>(end.side) * (30.0f - 1.5f * step);
                ASSERT_TRUE(PlaceAndLand(startX, end.top + 40.0f));
                int resting = 0, longest = 0;
                Math::Point2D where;
                for (int i = 0; i < 300; ++i) {
                    if (i % (tap + pause) == 0)
                        Hold(key);
                    else if (i % (tap + pause) == tap)
                        Release(key);
                    Frame();
                    const Math::Point2D at = c->GetPosition();
                    if (at.y < end.top - 60.0f)
                        break; // fallen clear of the ledge
                    Math::Vector2D v;
                    c->GetVelocity(v);
                    const bool past = (at.x - end.endX) * static_cast<float>(end.side) > 0.0f;
                    // Standing on the floor the position is about 26 above it.
                    const bool low = at.y < end.top + 16.0f;
                    resting = past && low && std::abs(v.y) < 3.0f ? resting + 1 : 0;
                    if (resting > longest)
                        where = at;
                    longest = std::max(longest, resting);
                }
                EXPECT_LE(longest, 6)
                    << "taps of " << tap << " frames from x " << startX << ", pauses of " << pause
                    << " frames: rested " << longest << " frames at " << where.x << ", " << where.y;
            }
    Release(key);
}

INSTANTIATE_TEST_SUITE_P(Ledges, LedgeEnds, ::testing::ValuesIn(ledgeEnds),
                         [](const ::testing::TestParamInfo<LedgeEnd>& info) {
                             return "level" + std::to_string(info.param.level) + "x" +
                                    std::to_string(static_cast<int>(info.param.endX));
                         });

} // namespace LedgeCornersTest
