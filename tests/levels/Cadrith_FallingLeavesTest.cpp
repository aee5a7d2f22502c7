// Autumn on a tree shows its own falling leaves. The leaf system is drawn
// in front of the earth (its z order stands above the ground maps'), so a
// leaf that fell on past the ground under the tree would be seen sliding
// down the face of the earth for seconds: every leaf ends where it meets
// that ground. The ground is the level's floors, as its earth is drawn from
// them.

#include "levels/LevelRun.h"

#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_Season.h"

#include <cmath>
#include <optional>

namespace FallingLeavesTest {

using LevelTests::LevelRun;
using LevelTests::WorldLayer;

// The top of the highest floor of level under x at or below height y.
std::optional<float> FloorUnder(int level, float x, float y) {
    std::optional<float> top;
    for (const CadrithTerrain::FloorSpan& floor : WorldLayer(level).floors)
        if (floor.x1 <= x && x < floor.x2 && floor.y <= y && (!top || floor.y > *top))
            top = floor.y;
    return top;
}

class FallingLeaves : public LevelRun, public ::testing::WithParamInterface<int> {};

TEST_P(FallingLeaves, NoLeafOfATreeInAutumnFallsPastTheGroundUnderIt) {
    const int level = GetParam();
    Start(static_cast<std::uint32_t>(level));
    const std::vector<BaseObject*> trees = ObjectsOf<BaseObject>("tree");
    ASSERT_FALSE(trees.empty());
    for (BaseObject* tree : trees) {
        ASSERT_TRUE(tree->leavesEmitter);
        tree->ApplySeason(Season::Fall, Math::Point2D(0.0f, 0.0f),
                          Math::Point2D(static_cast<float>(tree->GetColumnsCount()),
                                        static_cast<float>(tree->GetRowsCount())));
        ASSERT_TRUE(tree->leavesEmitter->GetVisible());
    }
    // Six seconds: the old leaves, living eight, were metres past the
    // ground by then.
    int leavesSeen = 0;
    for (int frame = 0; frame < 360; ++frame) {
        Frame();
        for (BaseObject* tree : trees) {
            const Orvane::ParticleSystem& leaves = *tree->leavesEmitter;
            const Math::Point2D at = leaves.GetPosition();
            const float turn = leaves.GetRotationAngle() * 3.14159265f / 180.0f;
            for (const Orvane::ParticleState& leaf : leaves.GetParticles()) {
                if (leaf.alive == 0)
                    continue;
                // The system keeps its leaves in its own turned frame.
                const Math::Point2D p = leaf.position;
                const float x = at.x + p.x * std::cos(turn) - p.y * std::sin(turn);
                const float y = at.y + p.x * std::sin(turn) + p.y * std::cos(turn);
                const std::optional<float> ground = FloorUnder(level, x, at.y);
                if (!ground)
                    continue;
                ++leavesSeen;
                ASSERT_GE(y, *ground - 0.5f)
                    << "a leaf of the tree at (" << tree->GetPosition().x << ", "
                    << tree->GetPosition().y << ") is " << *ground - y
                    << " under the ground it fell onto, " << leaf.age << " s after it left, at frame "
                    << frame;
            }
        }
    }
    EXPECT_GT(leavesSeen, 100) << "too few leaves fell to tell";
}

// level_Tutorial3, level1 and level2: the levels with trees.
INSTANTIATE_TEST_SUITE_P(LevelsWithTrees, FallingLeaves, ::testing::Values(4, 6, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

} // namespace FallingLeavesTest
