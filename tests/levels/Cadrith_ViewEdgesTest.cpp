// The view never loses the character at a level's sides: the camera stays
// inside the level's bounds, so the ground must end where the view ends.
// Every floor of a play level that reaches into the last screen before
// either side bound is walked out to that side, with D or A held for two
// seconds on the real engines (walking off its end onto whatever lies
// beyond, as a player does), and the character's figure stays inside the
// camera's view all the while.

#include "levels/LevelRun.h"

#include "game/Cadrith_CameraClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace ViewEdgesTest {

using LevelTests::LevelRun;
using LevelTests::WorldLayer;

constexpr float HalfViewWidth = 400.0f;
// How far inside the view's edge the character's middle stays: the middle
// of its figure, with some of the figure on either side (walking into a
// wall, its feet stop it with its middle 10 from the wall).
constexpr float FigureHalfWidth = 8.0f;
constexpr int WalkFrames = 120;
// How far inside its end the walk starts on a floor.
constexpr float Inset = 48.0f;

class ViewEdges : public LevelRun, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    CameraClass* Camera() const {
        const auto found = ObjectsOf<CameraClass>("camera0");
        return found.empty() ? nullptr : found.front();
    }

    // Puts the character on the floor at x and walks it with key held;
    // empty when its figure stayed in view, else where it left the view.
    std::string WalkOut(float x, float floorY, int key) {
        Start(GetParam());
        PlaceAndLand(x, floorY + 40.0f);
        Hold(key);
        std::string left;
        for (int i = 0; i < WalkFrames && left.empty(); ++i) {
            Frame();
            if (Character() == nullptr)
                return "the character is gone";
            const float at = Character()->GetPosition().x;
            const float camera = CameraPosition().x;
            if (std::abs(at - camera) + FigureHalfWidth > HalfViewWidth)
                left = "frame " + std::to_string(i) + ": the character at x " + std::to_string(at) +
                       ", the view from " + std::to_string(camera - HalfViewWidth) + " to " +
                       std::to_string(camera + HalfViewWidth);
        }
        Release(key);
        return left;
    }
};

TEST_P(ViewEdges, WalkingOutToEitherSideKeepsTheCharacterInView) {
    Start(GetParam());
    const CameraClass* camera = Camera();
    ASSERT_NE(camera, nullptr);
    const float minX = static_cast<float>(camera->levelMinX);
    const float maxX = static_cast<float>(camera->levelMaxX);
    int walks = 0;
    for (const CadrithTerrain::FloorSpan& floor : WorldLayer(static_cast<int>(GetParam())).floors) {
        if (floor.deadly)
            continue;
        if (floor.x2 >= maxX - 2 * HalfViewWidth) {
            ++walks;
            const float from = std::min(floor.x2, maxX) - Inset;
            EXPECT_EQ(WalkOut(from, floor.y, Input::KeyD), "")
                << "D held from x " << from << " on \"" << floor.name << "\"";
        }
        if (floor.x1 <= minX + 2 * HalfViewWidth) {
            ++walks;
            const float from = std::max(floor.x1, minX) + Inset;
            EXPECT_EQ(WalkOut(from, floor.y, Input::KeyA), "")
                << "A held from x " << from << " on \"" << floor.name << "\"";
        }
    }
    EXPECT_GT(walks, 1);
}

std::string LevelName(const ::testing::TestParamInfo<std::uint32_t>& info) {
    std::string name = MyLevelFactory::GetLevelName(static_cast<std::int32_t>(info.param));
    std::erase(name, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, ViewEdges,
                         ::testing::Range(std::uint32_t{2}, std::uint32_t{9}), LevelName);

} // namespace ViewEdgesTest
