#pragma once

// DrawnLevelRun: LevelRun with the level drawn on OpenGL through the
// screenshot renderer, for the checks that read the pictures the game
// draws. The frames run on the game session's own clock (no frame lock).

#include "LevelRun.h"

#include "tools/Cadrith_CapturingRenderer.h"
#include "tools/Cadrith_Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace LevelTests {

class DrawnLevelRun : public LevelRun {
protected:
    void StartDrawn(std::uint32_t index) {
        game.Reset();
        levels.Reset();
        levels = new MyLevelFactory();
        game.Make(levels.Get(), MakeStartupSettings(), index, &CadrithShots::CapturingRenderer::Create);
        game->LockFrameRate(false);
        Frames(3);
        ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(index));
    }
    // The next frame's picture, drawn as the main loop draws it.
    CadrithShots::Picture Take() {
        CadrithShots::Picture picture;
        CadrithShots::CapturingRenderer::GetInstance()->Arm(
            [&](CadrithShots::Picture&& taken) { picture = std::move(taken); });
        game.LoopFrame();
        EXPECT_FALSE(picture.IsEmpty());
        return picture;
    }
};

} // namespace LevelTests
