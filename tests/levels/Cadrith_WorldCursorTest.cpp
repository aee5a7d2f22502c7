// The game's cursor in the world (MouseSprite) while the view scrolls under
// a still pointer: the camera follows the walking character, or the free
// look pans it, and in every frame the cursor must stand where the pointer
// is in the picture that frame draws: the camera's position in that frame
// plus the pointer's place on the screen. A cursor placed from the camera
// of the update before trails the pointer by the camera's step (about 4
// while walking, 6 in the free look).

#include "LevelRun.h"

#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_MouseSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace WorldCursorTest {

constexpr std::uint32_t LevelTutorial2 = 3;
// level_Tutorial2's floor from the pit's sign to the pit's edge (x 800 to
// 1696, its top at y 384): a second's walk either way from its middle stays
// on it, and the camera follows.
constexpr float FloorY = 400.0f;

struct Scroll {
    const char* what;
    float from = 0.0f; // where the character stands on the floor first
    bool freeLook = false;
    int key = -1; // held through the frames
};

class WorldCursor : public LevelTests::LevelRun {};

TEST_F(WorldCursor, TheCursorStaysOnAStillPointerWhileTheViewScrolls) {
    const Scroll scrolls[] = {
        {.what = "walking right", .from = 900.0f, .key = Input::KeyD},
        {.what = "walking left", .from = 1600.0f, .key = Input::KeyA},
        {.what = "the free look right", .from = 1250.0f, .freeLook = true, .key = Input::KeyD},
        {.what = "the free look up", .from = 1250.0f, .freeLook = true, .key = Input::KeyW},
        {.what = "the free look left", .from = 1250.0f, .freeLook = true, .key = Input::KeyA},
    };
    for (const Scroll& scroll : scrolls) {
        SCOPED_TRACE(scroll.what);
        Start(LevelTutorial2);
        ASSERT_TRUE(PlaceAndLand(scroll.from, FloorY));
        // The pointer still, right of and above the window's middle (client
        // pixels, y down).
        devices.pointerOverWindow = true;
        devices.cursorX = 530;
        devices.cursorY = 210;
        Frames(60);
        MouseSprite* cursor = FindMouseSpriteByName("mouse");
        CameraClass* camera = FindCameraByName("camera0");
        ASSERT_TRUE(cursor != nullptr && camera != nullptr);
        if (scroll.freeLook) {
            Hold(Input::KeyLeftControl);
            Frame();
            Release(Input::KeyLeftControl);
            Frames(2);
            ASSERT_NE(camera->isPanning, 0);
        }
        const Math::Point2D start = camera->GetPosition();
        Hold(scroll.key);
        int off = 0;
        std::string first;
        for (int frame = 0; frame < 60; ++frame) {
            Frame();
            // What the frame drew: the camera where it stands now, the
            // cursor where it stands.
            const Math::Point2D eye = camera->GetPosition();
            const Math::Point2D screen = MyGame::GetInstance()->GetMouseScreenPosition();
            const Math::Point2D at = cursor->GetPosition();
            const float dx = at.x - eye.x - screen.x, dy = at.y - eye.y - screen.y;
            if (std::abs(dx) > 0.01f || std::abs(dy) > 0.01f) {
                if (off++ == 0)
                    first = "frame " + std::to_string(frame) + ": " + std::to_string(dx) + ", " +
                            std::to_string(dy) + " from the pointer";
            }
        }
        Release(scroll.key);
        const Math::Point2D end = camera->GetPosition();
        EXPECT_GT(std::hypot(end.x - start.x, end.y - start.y), 100.0f) << "the view hardly moved";
        EXPECT_EQ(off, 0) << off << " of 60 frames drew the cursor off the pointer; " << first;
    }
}

} // namespace WorldCursorTest
