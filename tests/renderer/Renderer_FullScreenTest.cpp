// Full screen on a real window system. These tests run once more under an X
// server of their own, where they must not be skipped: RendererUnderX11 on
// an 800 x 600 screen (the CTest entry RendererUnderX11.UnderXvfb), the
// picture's own size, and RendererOnALargerScreen on a 1280 x 1024 one
// without that mode (RendererOnALargerScreen.UnderXvfb), as most players'
// desktops are. SDL's offscreen driver has no full screen, so there they are
// skipped.

#include "OGLTestSupport.h"
#include "support/HiddenFramebufferObjects.h"
#include "support/X11Screen.h"

#include "renderer/Renderer_AdapterInformation.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using namespace Renderer;

using OrvaneTest::OnX11;
using OrvaneTest::ScreenBounds;

bool X11Required() {
    return OrvaneTest::X11Required("RENDERER_TEST_REQUIRE_X11");
}

void Settle() {
    OrvaneTest::SettleX11();
}

// What a switch handed to the step runner, as the runner saw it.
struct StepsSeen {
    int runs = 0;
    PAL::Window* window = nullptr;
    // What the display's change answered: screen pixels keep what they show.
    bool keepScreenPixel = false;
    // The window between the two steps.
    bool fullScreenBetween = false;
    bool borderBetween = false;
};

void RunStepsSeeing(OGLRenderer& renderer, StepsSeen& seen) {
    renderer.SetSwitchStepRunner([&seen](PAL::Window& window,
                                         const std::function<bool()>& changeDisplay,
                                         const std::function<void()>& placeWindow) {
        ++seen.runs;
        seen.window = &window;
        seen.keepScreenPixel = changeDisplay();
        seen.fullScreenBetween =
            (SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_FULLSCREEN) != 0;
        seen.borderBetween = window.HasBorder();
        placeWindow();
    });
}

class RendererUnderX11 : public ::testing::Test {
public:
    // Out of full screen: a bordered window of the client size at the place.
    static void ExpectWindowedAt(const OGLRenderer& renderer, const PAL::Window& window,
                                 SDL_Rect place) {
        EXPECT_FALSE(renderer.GetSettings().fullScreen);
        EXPECT_FALSE(GetAdapter()->IsFullScreenActive());
        const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
        EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN, 0u);
        EXPECT_EQ(flags & SDL_WINDOW_BORDERLESS, 0u);
        EXPECT_TRUE(window.HasBorder());
        int width = 0, height = 0;
        window.GetClientSize(width, height);
        EXPECT_EQ(width, place.w);
        EXPECT_EQ(height, place.h);
        int x = 0, y = 0;
        window.GetPosition(x, y);
        EXPECT_EQ(x, place.x);
        EXPECT_EQ(y, place.y);
    }
    // Shows window and lets it settle: the settings of a renderer for it,
    // of its client size, windowed unless fullScreen.
    static RendererSettings ShownIn(PAL::Window& window, bool fullScreen = false) {
        window.SetVisible(true);
        Settle();
        int width = 0, height = 0;
        window.GetClientSize(width, height);
        RendererSettings settings(width, height);
        settings.fullScreen = fullScreen;
        settings.window = &window;
        return settings;
    }

protected:
    void SetUp() override {
        OrvaneTest::KeepDisplayAdapter();
        if (!OnX11()) {
            if (X11Required())
                FAIL() << "SDL runs on " << SDL_GetCurrentVideoDriver() << ", not on X11";
            GTEST_SKIP() << "needs a window system (the UnderXvfb entry runs it)";
        }
    }
};

TEST_F(RendererUnderX11, FullScreenToggledTwiceRestoresPositionAndBorder) {
    PAL::Window window(640, 480);
    ASSERT_NE(window.GetHandle(), nullptr);
    RendererSettings settings = ShownIn(window);
    settings.refreshRate = 85;
    settings.vsync = true;
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
    // Xvfb's GLX has no swap control: the vertical-sync wish is kept and
    // nothing more happens.
    EXPECT_TRUE(renderer->GetVSync());

    int x = 0, y = 0;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 80); // centred on the 800 x 600 screen
    EXPECT_EQ(y, 60);

    renderer->ToggleFullScreen();
    Settle();
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreenActive());
    EXPECT_NE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(window.HasBorder());
    // The best mode is the screen's 800 x 600: SDL's window takes it, while
    // the renderer keeps drawing 640 x 480 at the bottom left.
    int width = 0, height = 0;
    SDL_GetWindowSize(window.GetHandle(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{0, 0, 640, 480, 0.0f, 1.0f}));
    renderer->ClearColorBuffer({1.0f, 0.0f, 0.0f, 1.0f});
    renderer->Present();

    renderer->ToggleFullScreen();
    Settle();
    ExpectWindowedAt(*renderer, window, {x, y, 640, 480});
}

TEST_F(RendererUnderX11, StartsInFullScreenWhenAsked) {
    PAL::Window window(800, 600);
    window.SetBorder(false);
    window.SetPosition(0, 0);
    const RendererSettings settings = ShownIn(window, true);
    {
        const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
        Settle();
        EXPECT_TRUE(renderer->GetSettings().fullScreen);
        EXPECT_TRUE(GetAdapter()->IsFullScreenActive());
    }
    // The renderer leaves full screen as it goes.
    EXPECT_FALSE(GetAdapter()->IsFullScreenActive());
    EXPECT_EQ(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_FULLSCREEN, 0u);
}

// A display that switches its mode to the window's size shows the same
// thing on the same window pixel, in and out: the runner is told so.
TEST_F(RendererUnderX11, AcrossAModeSwitchTheRunnerIsToldWindowPixelsKeepWhatTheyShow) {
    PAL::Window window(800, 600);
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(ShownIn(window));
    StepsSeen seen;
    RunStepsSeeing(*renderer, seen);

    renderer->ToggleFullScreen();
    ASSERT_TRUE(GetAdapter()->IsFullScreenActive());
    ASSERT_FALSE(GetAdapter()->IsFullScreenOnDesktop());
    EXPECT_EQ(seen.runs, 1);
    EXPECT_FALSE(seen.keepScreenPixel);
    renderer->ToggleFullScreen();
    EXPECT_EQ(seen.runs, 2);
    EXPECT_FALSE(seen.keepScreenPixel);
}

class RendererOnALargerScreen : public RendererUnderX11 {
protected:
    void SetUp() override {
        RendererUnderX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const SDL_Rect screen = ScreenBounds();
        if (screen.w <= 800 || screen.h <= 600) {
            if (X11Required())
                FAIL() << "the screen is " << screen.w << " x " << screen.h;
            GTEST_SKIP() << "needs a screen larger than 800 x 600";
        }
    }
};

TEST_F(RendererOnALargerScreen, FullScreenTakesTheDesktopAndShowsThePictureScaled) {
    PAL::Window window(800, 600);
    ASSERT_NE(window.GetHandle(), nullptr);
    window.SetResizable(false);
    RendererSettings settings = ShownIn(window);
    settings.refreshRate = 85;
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
    int x = 0, y = 0;
    window.GetPosition(x, y);

    // The frame under way when the switch comes is drawn into the window;
    // it is shown scaled, and the next one is drawn off the window.
    renderer->ClearColorBuffer({1.0f, 0.0f, 0.0f, 1.0f});
    renderer->ToggleFullScreen();
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreenOnDesktop());
    EXPECT_FALSE(GetAdapter()->HasWantedSize());
    renderer->Present();
    Settle();
    const SDL_Rect screen = ScreenBounds();
    const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    int width = 0, height = 0;
    SDL_GetWindowSize(window.GetHandle(), &width, &height);
    EXPECT_EQ(width, screen.w);
    EXPECT_EQ(height, screen.h);
    EXPECT_TRUE(renderer->IsDrawingOffWindow());
    const Math::Letterbox placement = renderer->PlacePicture();
    EXPECT_EQ(placement.width * 600, placement.height * 800); // the aspect kept
    EXPECT_TRUE(placement.width == screen.w || placement.height == screen.h);
    // The picture keeps its size for everything above the renderer.
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{0, 0, 800, 600, 0.0f, 1.0f}));
    renderer->ClearColorBuffer({0.0f, 0.0f, 1.0f, 1.0f});
    std::vector<std::uint8_t> pixels(RendererTest::PaddedRowBytes(800) * 600);
    renderer->ReadPixels(pixels.data());
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[2], 255);
    renderer->Present();

    renderer->ToggleFullScreen();
    renderer->Present();
    Settle();
    ExpectWindowedAt(*renderer, window, {x, y, 800, 600});
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
}

// Whoever keeps something of the desktop through a switch (the rendering
// application keeps the pointer) runs its two steps: the window system's
// change, which answers that screen pixels keep what they show where the
// window only grows over the desktop as it is and shrinks back, then the
// window's placement.
TEST_F(RendererOnALargerScreen, ASwitchHandsItsTwoStepsToTheRunnerGiven) {
    PAL::Window window(800, 600);
    ASSERT_NE(window.GetHandle(), nullptr);
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(ShownIn(window));
    int x = 0, y = 0;
    window.GetPosition(x, y);
    StepsSeen seen;
    RunStepsSeeing(*renderer, seen);

    renderer->ToggleFullScreen();
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.window, &window);
    EXPECT_TRUE(seen.keepScreenPixel);
    EXPECT_TRUE(seen.fullScreenBetween);
    EXPECT_TRUE(seen.borderBetween) << "the border went before the placement";
    EXPECT_FALSE(window.HasBorder());
    EXPECT_TRUE(renderer->GetSettings().fullScreen);

    renderer->ToggleFullScreen();
    Settle();
    EXPECT_EQ(seen.runs, 2);
    EXPECT_TRUE(seen.keepScreenPixel);
    EXPECT_FALSE(seen.fullScreenBetween);
    EXPECT_FALSE(seen.borderBetween) << "the border came back before the placement";
    ExpectWindowedAt(*renderer, window, {x, y, 800, 600});
}

TEST_F(RendererOnALargerScreen, StartingInFullScreenTakesTheDesktopToo) {
    PAL::Window window(800, 600);
    {
        const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(ShownIn(window, true));
        Settle();
        EXPECT_TRUE(renderer->GetSettings().fullScreen);
        EXPECT_TRUE(GetAdapter()->IsFullScreenOnDesktop());
        EXPECT_TRUE(renderer->IsDrawingOffWindow());
    }
    EXPECT_FALSE(GetAdapter()->IsFullScreenActive());
}

// A driver without framebuffer objects cannot scale the picture up to a
// display that keeps its own size: full screen is refused there, as on a
// display without full screen at all, and the game stays in its window of
// the picture's size, where the mouse reads it pixel for pixel.
TEST_F(RendererOnALargerScreen, WithoutFramebufferObjectsFullScreenKeepsTheWindow) {
    const OrvaneTest::HiddenFramebufferObjects hidden;
    PAL::Window window(800, 600);
    ASSERT_NE(window.GetHandle(), nullptr);
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(ShownIn(window));
    EXPECT_FALSE(renderer->CanScalePicture());
    int x = 0, y = 0;
    window.GetPosition(x, y);

    renderer->ToggleFullScreen();
    Settle();
    ExpectWindowedAt(*renderer, window, {x, y, 800, 600});
    EXPECT_TRUE(renderer->PlacePicture().IsIdentity());
    renderer->ClearColorBuffer({1.0f, 0.0f, 0.0f, 1.0f});
    renderer->Present();
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
}

TEST_F(RendererOnALargerScreen, WithoutFramebufferObjectsAFullScreenStartStaysInTheWindow) {
    const OrvaneTest::HiddenFramebufferObjects hidden;
    PAL::Window window(800, 600);
    const RendererSettings settings = ShownIn(window, true);
    int x = 0, y = 0;
    window.GetPosition(x, y);
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
    Settle();
    ExpectWindowedAt(*renderer, window, {x, y, 800, 600});
    EXPECT_TRUE(renderer->PlacePicture().IsIdentity());
}

} // namespace
