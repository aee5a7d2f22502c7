// level1's stone backdrop as the game draws it on OpenGL (SDL's offscreen
// driver, Mesa's software rasteriser): the stone map stands behind the
// world (z = -1), so the perspective camera draws it a little smaller than
// one texel a pixel, and the camera follows the character to any float
// position. Drawn a hair smaller than its texels, a column of texels is
// now and then shown twice, so a line may gain a pixel; but no mortar line
// may be twice as wide as another: that one reads as a crack in the wall.

#include "DrawnLevelRun.h"

#include "tools/Cadrith_CapturingRenderer.h"
#include "tools/Cadrith_Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace BackdropPictureTest {

constexpr std::uint32_t Level1 = 6;
// A row of the view that shows stone with the character at StandY: the
// stone stands above the ground the character stands on.
constexpr float StandY = 300.0f;
constexpr int StoneRow = 50; // from the top, below the cursor's corner

class BackdropPicture : public LevelTests::DrawnLevelRun {
protected:
    // The character held at (x, StandY) long enough for the camera to
    // settle on it.
    void StandAt(float x) {
        for (int i = 0; i < 90; ++i) {
            Character()->SetPosition(Math::Point2D(x, StandY));
            Character()->SetOldPosition(Math::Point2D(x, StandY));
            Character()->SetVelocity(Math::Vector2D(0.0f, 0.0f));
            Frame();
        }
        Character()->SetPosition(Math::Point2D(x, StandY));
        Character()->SetOldPosition(Math::Point2D(x, StandY));
    }
};

// The widths of the runs of mortar-dark pixels along a row of stone (each
// width with how many runs had it); false when the row is not stone.
bool DarkRuns(const CadrithShots::Picture& picture, int row, std::map<int, int>& widths) {
    int run = 0;
    int stone = 0;
    for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(row) * picture.width + x) * 3];
        // The stone's grey carries a little more blue than red and green.
        stone += p[2] > p[0] && p[0] == p[1] ? 1 : 0;
        const bool dark = p[0] < 110;
        if (dark) {
            ++run;
            continue;
        }
        // A run cut by the view's edges has no width to compare.
        if (run > 0 && run != x)
            ++widths[run];
        run = 0;
    }
    return stone == picture.width;
}

TEST_F(BackdropPicture, Level1sStoneShowsNoMortarLineTwiceAsWideAsAnother) {
    StartDrawn(Level1);
    // Whole, half and odd fractions of a pixel: the lines' places under the
    // pixels drift with the camera.
    for (const float x : {1700.0f, 1800.5f, 1820.75f, 1857.0f, 1857.3f}) {
        StandAt(x);
        const CadrithShots::Picture picture = Take();
        ASSERT_FALSE(picture.IsEmpty());
        std::map<int, int> widths;
        ASSERT_TRUE(DarkRuns(picture, StoneRow, widths))
            << "row " << StoneRow << " of the view is not all stone, the camera at x " << x;
        ASSERT_GE(widths.size(), 1u) << "no mortar line in view, the camera at x " << x;
        std::string seen;
        for (const auto& [width, count] : widths)
            seen += " " + std::to_string(count) + " of " + std::to_string(width) + " px;";
        const int narrowest = widths.begin()->first;
        const int widest = widths.rbegin()->first;
        EXPECT_LT(widest, 2 * narrowest) << "the camera at x " << x << ", the lines:" << seen;
    }
}

} // namespace BackdropPictureTest
