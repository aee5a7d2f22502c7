// The view never loses the character at a level's sides: the camera stays
// inside the level's bounds, so the ground must end where the view ends,
// far enough inside it that the whole figure stays in the picture. Every
// floor of a play level that reaches into the last screen before either
// side bound is walked out to that side, with D or A held for two seconds
// on the real engines (walking off its end onto whatever lies beyond, as a
// player does), then Space is tapped three times with the key still held,
// jumping at whatever stopped the walk; the character's whole figure stays
// inside the camera's view in every frame.

#include "levels/LevelRun.h"

#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "game/Cadrith_CameraClass.h"
#include "renderer/Renderer_Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace ViewEdgesTest {

using LevelTests::LevelRun;
using LevelTests::WorldLayer;

constexpr float HalfViewWidth = 400.0f;
constexpr int WalkFrames = 120;
// How far inside its end the walk starts on a floor.
constexpr float Inset = 48.0f;
// The jumps at the end of a walk: Space held this many frames (a tap of
// 0.1 s), then up to LandFrames for the character to come down again.
constexpr int Taps = 3;
constexpr int TapFrames = 6;
constexpr int LandFrames = 90;

// How far the character's drawn figure reaches from its middle, to either
// side: the widest opaque column of any frame of any of its animations, as
// the pictures the content tool wrote beside this program hold them, read
// through each animation's own frame cells. A frame is drawn centred on the
// character and mirrored when it faces left, so the wider of a frame's two
// sides counts on both (today the jump's pictures reach furthest, 19 from
// the middle; standing 8, walking 13). 0 when no picture could be read.
float FigureReach(const Orvane::Sprite& character) {
    const Core::Ref<Engine::Sprite>& drawable = character.GetDrawable();
    int reach = 0;
    for (std::uint32_t a = 0; drawable && a < drawable->GetAnimationsCount(); ++a) {
        const Core::Ref<Engine::SpriteAnimation> animation = drawable->GetAnimation(a);
        if (!animation || !animation->GetTexture())
            continue;
        Renderer::Surface sheet(0, 0, 0);
        if (!sheet.LoadImage(animation->GetTexture()->GetFileName().c_str()))
            continue;
        const int w = static_cast<int>(animation->GetFrameWidth());
        const int h = static_cast<int>(animation->GetFrameHeight());
        for (const Engine::SpriteAnimationFrame& frame : animation->GetFrames()) {
            // The cell's columns and rows in the surface (rows bottom-up, as
            // the frames count them).
            const int x0 = static_cast<int>(frame.column) * w, y0 = static_cast<int>(frame.row) * h;
            for (int y = y0; y < y0 + h && y < sheet.height; ++y)
                for (int x = x0; x < x0 + w && x < sheet.width; ++x)
                    if (sheet.pixels[static_cast<std::size_t>(y * sheet.width + x) * 4 + 3] != 0)
                        reach = std::max({reach, x - x0 + 1 - w / 2, w / 2 - (x - x0)});
        }
    }
    return static_cast<float>(reach);
}

class ViewEdges : public LevelRun, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    CameraClass* Camera() const {
        const auto found = ObjectsOf<CameraClass>("camera0");
        return found.empty() ? nullptr : found.front();
    }

    // One frame; empty when the whole figure (reach to either side of the
    // character's middle) is in view, else where it left the view.
    std::string FrameInView(int frame, float reach) {
        Frame();
        if (Character() == nullptr)
            return "the character is gone";
        const float at = Character()->GetPosition().x;
        const float camera = CameraPosition().x;
        if (std::abs(at - camera) + reach <= HalfViewWidth)
            return "";
        return "frame " + std::to_string(frame) + ": the figure from x " +
               std::to_string(at - reach) + " to " + std::to_string(at + reach) +
               ", the view from " + std::to_string(camera - HalfViewWidth) + " to " +
               std::to_string(camera + HalfViewWidth);
    }

    // Puts the character on the floor at x and walks it with key held, then
    // taps Space a few times with the key still held; empty when its figure
    // stayed in view all the while, else where it first left the view.
    std::string WalkOutAndJump(float x, float floorY, int key, float reach) {
        Start(GetParam());
        PlaceAndLand(x, floorY + 40.0f);
        Hold(key);
        std::string left;
        int frame = 0;
        while (frame < WalkFrames && left.empty())
            left = FrameInView(frame++, reach);
        for (int tap = 0; tap < Taps && left.empty(); ++tap) {
            Hold(Input::KeySpace);
            for (int i = 0; i < TapFrames && left.empty(); ++i)
                left = FrameInView(frame++, reach);
            Release(Input::KeySpace);
            for (int i = 0; i < LandFrames && left.empty() && (i < 10 || !OnGround()); ++i)
                left = FrameInView(frame++, reach);
        }
        Release(key);
        return left;
    }
};

TEST_P(ViewEdges, WalkingAndJumpingOutToEitherSideKeepsTheWholeFigureInView) {
    Start(GetParam());
    const CameraClass* camera = Camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(Character(), nullptr);
    const float reach = FigureReach(*Character());
    ASSERT_GT(reach, 0.0f) << "the character's pictures were not read";
    const float minX = static_cast<float>(camera->levelMinX);
    const float maxX = static_cast<float>(camera->levelMaxX);
    int walks = 0;
    for (const CadrithTerrain::FloorSpan& floor : WorldLayer(static_cast<int>(GetParam())).floors) {
        if (floor.deadly)
            continue;
        if (floor.x2 >= maxX - 2 * HalfViewWidth) {
            ++walks;
            const float from = std::min(floor.x2, maxX) - Inset;
            EXPECT_EQ(WalkOutAndJump(from, floor.y, Input::KeyD, reach), "")
                << "D held from x " << from << " on \"" << floor.name << "\"";
        }
        if (floor.x1 <= minX + 2 * HalfViewWidth) {
            ++walks;
            const float from = std::max(floor.x1, minX) + Inset;
            EXPECT_EQ(WalkOutAndJump(from, floor.y, Input::KeyA, reach), "")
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
