// The game's start-up record and the stand-in application the cadrith
// program runs until the game itself exists.

#include "game/Cadrith_StandInGame.h"
#include "game/Cadrith_StartupSettings.h"

#include "support/TestDisplay.h"

#include "pal/PAL_Main.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Renderer::Operation;
using Renderer::RecordingRenderer;

// The comma expression runs the installer while static objects are set up, before the tests here
// run, and then yields true so that there is a value to keep.
[[maybe_unused]] const bool hookInstalled = (OrvaneTest::InstallPrintingMessageBox(), true);

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    return RecordingRenderer::Create(settings);
}

TEST(CadrithStartup, RecordAsksForAWindowOf800By600) {
    const Engine::ApplicationSettings settings = MakeStartupSettings();
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    // This is the rate asked of the display. The lock at 60 frames checked in the next test is a
    // separate number.
    EXPECT_EQ(settings.refreshRate, 85);
    EXPECT_EQ(settings.multisampleSamples, 0);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_TRUE(settings.vsync);
}

TEST(CadrithStandInGame, ClearsEveryFrameAtALockedSixtyFrames) {
    OrvaneTest::KeepDisplayAdapter();
    Core::Ref<StandInGame> game(new StandInGame(MakeStartupSettings(), &MakeRecordingRenderer));
    // The static cast holds only because the function passed to the constructor makes a
    // RecordingRenderer.
    auto* recording = static_cast<RecordingRenderer*>(game->GetRenderer().Get());
    EXPECT_STREQ(game->GetWindow().GetTitle(), "Cadrith");
    EXPECT_TRUE(game->IsFrameRateLocked());
    EXPECT_DOUBLE_EQ(game->GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(game->IsVSync());
    EXPECT_FALSE(game->IsFullScreen());

    // Time moves only when the game idles, 0.5 a call, so no real waiting is involved. A frame at
    // 60 a second lasts about 16.67 milliseconds; 34 idle steps make 17.0, or 58.8 frames a
    // second, which the tolerance of 2 allows for.
    double now = 0.0;
    game->SetFrameClock([&] { return now; });
    game->SetIdleFunction([&] { now += 0.5; });
    for (int frame = 0; frame < 3; ++frame) {
        game->BeginFrame();
        game->Update();
        game->EndFrame();
    }
    EXPECT_EQ(recording->CountCalls(Operation::ClearBuffers), 3u);
    EXPECT_EQ(recording->GetPresentCount(), 3);
    EXPECT_EQ(recording->GetClearColor(), StandInGame::ClearColor);
    EXPECT_NEAR(game->GetCurrentFrameRate(), 60.0, 2.0);
}

TEST(CadrithStandInGame, CreateGameOpensTheGamesWindowWithOpenGL) {
    OrvaneTest::KeepDisplayAdapter();
    Core::Ref<Engine::Application> application = CreateGame(0, nullptr);
    auto* game = dynamic_cast<StandInGame*>(application.Get());
    ASSERT_NE(game, nullptr);
    const Core::Ref<Renderer::IRenderer>& renderer = game->GetRenderer();
    ASSERT_TRUE(renderer);
    const Renderer::RendererSettings settings = renderer->GetSettings();
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.refreshRate, 85);
    EXPECT_TRUE(settings.vsync);
    EXPECT_FALSE(settings.fullScreen);

    game->BeginFrame();
    game->Update();
    // Three bytes a pixel, 1,440,000 in all. The pixels are read after Update has cleared and
    // before EndFrame finishes the frame.
    std::vector<std::uint8_t> pixels(800 * 600 * 3);
    renderer->ReadPixels(pixels.data());
    // Row 300, column 400 is pixel 240,400, so its red byte is at 721,200.
    const std::uint8_t* centre = pixels.data() + 3 * (300 * 800 + 400);
    EXPECT_NEAR(centre[0], StandInGame::ClearColor.r * 255.0f, 1.0f);
    EXPECT_NEAR(centre[1], StandInGame::ClearColor.g * 255.0f, 1.0f);
    EXPECT_NEAR(centre[2], StandInGame::ClearColor.b * 255.0f, 1.0f);
    game->EndFrame();
}

} // namespace
