// Autumn on a tree shows its own copy of the level's falling leaves, and
// the copy's leaves live as long as the level's particle settings say
// (8 s): they fall on past the ground under the tree, fading as they go.
// The copies once lived only until their fastest leaf met that ground.

#include "levels/LevelRun.h"

#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_Season.h"

#include <algorithm>
#include <string>
#include <vector>

namespace FallingLeavesTest {

using LevelTests::LevelRun;

// The life of a leaf in every level with trees, seconds.
constexpr float LeafLife = 8.0f;

class FallingLeaves : public LevelRun, public ::testing::WithParamInterface<int> {};

TEST_P(FallingLeaves, ATreesLeavesLiveAsLongAsTheLevelsParticleSettingsSay) {
    const int level = GetParam();
    Start(static_cast<std::uint32_t>(level));
    const Orvane::ParticleSystem* leaves = nullptr;
    for (Orvane::ParticleSystem* system : ObjectsOf<Orvane::ParticleSystem>("leavesParticle"))
        if (leaves == nullptr)
            leaves = system;
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(leaves->GetLifeTimeMin(), LeafLife);
    EXPECT_EQ(leaves->GetLifeTimeMax(), LeafLife);
    const std::vector<BaseObject*> trees = ObjectsOf<BaseObject>("tree");
    ASSERT_FALSE(trees.empty());
    for (BaseObject* tree : trees) {
        ASSERT_TRUE(tree->leavesEmitter);
        EXPECT_EQ(tree->leavesEmitter->GetLifeTimeMin(), LeafLife);
        EXPECT_EQ(tree->leavesEmitter->GetLifeTimeMax(), LeafLife);
        tree->ApplySeason(Season::Fall, Math::Point2D(0.0f, 0.0f),
                          Math::Point2D(static_cast<float>(tree->GetColumnsCount()),
                                        static_cast<float>(tree->GetRowsCount())));
        ASSERT_TRUE(tree->leavesEmitter->GetVisible());
    }
    // Ten seconds of autumn: the oldest leaf of each tree is past 7.5 s.
    std::vector<float> oldest(trees.size(), 0.0f);
    for (int frame = 0; frame < 600; ++frame) {
        Frame();
        for (std::size_t i = 0; i < trees.size(); ++i)
            for (const Orvane::ParticleState& leaf : trees[i]->leavesEmitter->GetParticles())
                if (leaf.alive != 0)
                    oldest[i] = std::max(oldest[i], leaf.age);
    }
    for (std::size_t i = 0; i < trees.size(); ++i)
        EXPECT_GT(oldest[i], 7.5f) << "the tree at (" << trees[i]->GetPosition().x << ", "
                                   << trees[i]->GetPosition().y << ")";
}

// level_Tutorial3, level1 and level2: the levels with trees.
INSTANTIATE_TEST_SUITE_P(LevelsWithTrees, FallingLeaves, ::testing::Values(4, 6, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

} // namespace FallingLeavesTest
