// The rendering application: what it builds and in which state, the frame
// pacing on an injected clock, and the display operations it forwards.

#include "support/FakeDeviceSource.h"
#include "support/HiddenFramebufferObjects.h"
#include "support/TestDisplay.h"
#include "support/X11Screen.h"

#include "engine/Engine_RenderingApplication.h"

#include "core/Core_Time.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_ThreadManager.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

using Engine::ApplicationSettings;
using Engine::RenderingApplication;
using Renderer::Operation;
using Renderer::RecordingRenderer;

[[maybe_unused]] const bool hookInstalled = (OrvaneTest::InstallPrintingMessageBox(), true);

// What the renderer factory saw when the application called it.
struct FactoryCall {
    Renderer::RendererSettings settings{0, 0};
    bool windowVisible = false;
    bool windowBorder = true;
    bool windowResizable = true;
    int windowX = -1, windowY = -1;
    int calls = 0;
};
FactoryCall factoryCall;

Core::Ref<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RendererSettings& settings) {
    factoryCall.settings = settings;
    factoryCall.windowVisible = settings.window->IsVisible();
    factoryCall.windowBorder = settings.window->HasBorder();
    factoryCall.windowResizable = settings.window->IsResizable();
    settings.window->GetPosition(factoryCall.windowX, factoryCall.windowY);
    ++factoryCall.calls;
    return RecordingRenderer::Create(settings);
}

ApplicationSettings WindowedSettings() {
    return {.width = 320, .height = 240, .refreshRate = 85, .fullScreen = false, .vsync = true};
}

class RenderingApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvaneTest::KeepDisplayAdapter();
        factoryCall = FactoryCall();
    }
    void TearDown() override { application.Reset(); }

    void Make(const ApplicationSettings& settings = WindowedSettings()) {
        application = new RenderingApplication(settings, &MakeRecordingRenderer);
        recording = static_cast<RecordingRenderer*>(application->GetRenderer().Get());
    }

    // A clock that only moves when told to, and an idle that moves it on.
    void UseFakeClock(double idleStep) {
        application->SetFrameClock([this] { return now; });
        application->SetIdleFunction([this, idleStep] {
            ++idles;
            presentsBeforeIdle = recording->GetPresentCount();
            now += idleStep;
        });
    }

    Core::Ref<RenderingApplication> application;
    RecordingRenderer* recording = nullptr;
    double now = 1000.0;
    int idles = 0;
    int presentsBeforeIdle = -1;
};

// --- Construction

TEST_F(RenderingApplicationTest, BuildsItsPartsInState) {
    Make();
    EXPECT_EQ(RenderingApplication::GetInstance(), application.Get());
    EXPECT_EQ(Engine::Application::GetInstance(), application.Get());
    EXPECT_EQ(RenderingApplication::GetGlobalFontCache(), &application->GetFontCache());
    EXPECT_TRUE(application->resourceFolder.empty());

    // The window is styled before the renderer is made.
    ASSERT_EQ(factoryCall.calls, 1);
    EXPECT_TRUE(factoryCall.windowVisible);
    EXPECT_FALSE(factoryCall.windowResizable);
    EXPECT_TRUE(factoryCall.windowBorder);
    EXPECT_FALSE(application->GetWindow().HasMaximizeBox());
    int width = 0, height = 0;
    application->GetWindow().GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    // The renderer's creation record: the settings over the display's mode.
    const Renderer::RendererSettings& settings = factoryCall.settings;
    EXPECT_EQ(settings.width, 320);
    EXPECT_EQ(settings.height, 240);
    EXPECT_EQ(settings.refreshRate, 85);
    EXPECT_EQ(settings.multisampleSamples, 0);
    EXPECT_EQ(settings.colorBits, Renderer::QueryCurrentDisplayMode().colorBits);
    EXPECT_EQ(settings.depthBits, 24);
    EXPECT_EQ(settings.stencilBits, 8);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_TRUE(settings.vsync);
    EXPECT_EQ(settings.window, &application->GetWindow());

    EXPECT_EQ(application->GetRenderer().Get(), Renderer::GetRenderer().Get());
    EXPECT_EQ(application->GetKeyboard().Get(), Input::Keyboard::GetInstance());
    EXPECT_EQ(application->GetMouse().Get(), Input::Mouse::GetInstance());
    EXPECT_EQ(application->GetMouse()->GetWindow(), application->GetWindow().GetHandle());

    EXPECT_FALSE(application->IsFrameRateLocked());
    EXPECT_DOUBLE_EQ(application->GetDesiredFrameRate(), 1000.0);
    EXPECT_DOUBLE_EQ(application->GetFramePeriod(), 1.0);
    EXPECT_DOUBLE_EQ(application->GetCurrentFrameRate(), 0.0);
}

TEST_F(RenderingApplicationTest, FullScreenStartsBorderlessAtTheCorner) {
    ApplicationSettings settings = WindowedSettings();
    settings.fullScreen = true;
    Make(settings);
    EXPECT_FALSE(factoryCall.windowBorder);
    EXPECT_EQ(factoryCall.windowX, 0);
    EXPECT_EQ(factoryCall.windowY, 0);
    EXPECT_TRUE(factoryCall.settings.fullScreen);
    EXPECT_TRUE(application->IsFullScreen());
}

TEST_F(RenderingApplicationTest, DestructionLeavesNothingBehind) {
    Make();
    application.Reset();
    EXPECT_EQ(RenderingApplication::GetInstance(), nullptr);
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
    EXPECT_EQ(RenderingApplication::GetGlobalFontCache(), nullptr);
    EXPECT_FALSE(Renderer::GetRenderer());
    EXPECT_EQ(Input::Keyboard::GetInstance(), nullptr);
    EXPECT_EQ(Input::Mouse::GetInstance(), nullptr);
}

TEST_F(RenderingApplicationTest, ClosingTheWindowEndsTheFrameLoop) {
    Make();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_TRUE(PumpMessages());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(application->GetWindow().GetHandle());
    SDL_PushEvent(&close);
    EXPECT_FALSE(PumpMessages());
    // The window stays until the application goes.
    EXPECT_NE(application->GetWindow().GetHandle(), nullptr);
}

// --- Frame pacing

TEST_F(RenderingApplicationTest, LockedFrameIdlesToThePeriod) {
    Make();
    UseFakeClock(0.01);
    application->SetDesiredFrameRate(60.0);
    application->LockFrameRate(true);
    EXPECT_NEAR(application->GetFramePeriod(), 16.6667, 1e-4);

    application->BeginFrame();
    now += 5.0; // the frame's work
    application->EndFrame();
    EXPECT_GT(idles, 1000);
    EXPECT_EQ(presentsBeforeIdle, 1); // presented first, then idled
    EXPECT_GE(now - 1000.0, application->GetFramePeriod());
    EXPECT_LT(now - 1000.0, application->GetFramePeriod() + 0.011);
    EXPECT_NEAR(application->GetCurrentFrameRate(), 60.0, 0.05);

    // The next frame is timed from its own start.
    idles = 0;
    application->BeginFrame();
    now += 20.0; // longer than the period: the test comes first
    application->EndFrame();
    EXPECT_EQ(idles, 0);
    EXPECT_NEAR(application->GetCurrentFrameRate(), 50.0, 1e-9);
}

TEST_F(RenderingApplicationTest, LockedFrameSleepsToTheMarginThenIdlesTheRest) {
    Make();
    UseFakeClock(0.01);
    std::vector<double> sleeps;
    application->SetSleepFunction([&](double deadline) {
        sleeps.push_back(deadline);
        now = deadline; // a punctual wake-up
    });
    application->SetDesiredFrameRate(50.0);
    application->LockFrameRate(true);

    application->BeginFrame();
    now += 5.0;
    application->EndFrame();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_DOUBLE_EQ(sleeps[0], 1000.0 + 20.0 - RenderingApplication::SleepMargin);
    // The margin is yields, and the frame still ends on its period.
    EXPECT_NEAR(idles, RenderingApplication::SleepMargin / 0.01, 2);
    EXPECT_GE(now - 1000.0, 20.0);
    EXPECT_LT(now - 1000.0, 20.011);

    // With less than the margin left there is nothing to sleep through.
    sleeps.clear();
    const double start = now;
    application->BeginFrame();
    now += 20.0 - RenderingApplication::SleepMargin / 2.0;
    application->EndFrame();
    EXPECT_TRUE(sleeps.empty());
    // The frame ends on its deadline, a period after the last one.
    EXPECT_GE(now, 1000.0 + 2 * 20.0);
    EXPECT_LT(now, 1000.0 + 2 * 20.0 + 0.011);
    EXPECT_LT(now - start, 20.0);
}

// The frame loop as the main routine runs it, on the fake clock: each
// frame's work, then EndFrame, whose sleep wakes late by the frame's
// lateness; then the message pump until the next frame begins.
struct LoopFrame {
    double work; // ms before EndFrame
    double late; // how late the sleep wakes, ms
    double pump; // ms between frames
};

TEST_F(RenderingApplicationTest, LockedFramesEndOnAGridSoTheirLatenessDoesNotAddUp) {
    Make();
    UseFakeClock(0.01);
    const LoopFrame* frame = nullptr;
    application->SetSleepFunction([&](double deadline) {
        now = std::max(now, deadline + RenderingApplication::SleepMargin + frame->late);
    });
    application->SetDesiredFrameRate(60.0);
    application->LockFrameRate(true);
    const double period = application->GetFramePeriod();

    // A minute of frames on a busy machine: wakes up to 0.6 ms late, one in
    // fifty 2 to 8 ms late, the work and the pump between frames varying.
    std::mt19937 random(11);
    const auto drawn = [&](double low, double high) {
        return low + (high - low) * static_cast<double>(random()) / 4294967296.0;
    };
    std::vector<double> ends;
    const double first = now;
    while (now - first < 60000.0) {
        const LoopFrame here{.work = drawn(2.0, 9.0),
                             .late = drawn(0.0, 0.6) + (random() % 50 == 0 ? drawn(2.0, 8.0) : 0.0),
                             .pump = drawn(0.05, 0.4)};
        frame = &here;
        application->BeginFrame();
        now += here.work;
        application->EndFrame();
        ends.push_back(now);
        now += here.pump;
    }
    // 60 frames a second, not 60 less those the lateness added up to.
    EXPECT_NEAR(static_cast<double>(ends.size()), 3600.0, 2.0);
    // Frame i ends on its deadline, i + 1 periods after the first frame's
    // start, or as late after it as its wake: never early, never later for
    // the frames before it.
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const double late = ends[i] - (first + period * static_cast<double>(i + 1));
        ASSERT_GE(late, -1e-9) << i;
        ASSERT_LE(late, 8.6 + 0.01) << i;
    }
}

TEST_F(RenderingApplicationTest,
       AFrameLessThanAPeriodBehindLeavesTheNextOneLessAndOneFurtherBehindStartsANewGrid) {
    Make();
    UseFakeClock(0.01);
    application->SetDesiredFrameRate(50.0);
    application->LockFrameRate(true);
    const auto frame = [&](double work) {
        application->BeginFrame();
        now += work;
        application->EndFrame();
        return now;
    };
    EXPECT_NEAR(frame(5.0), 1020.0, 0.011);
    // 12 ms late: no wait, and the next frame ends on the grid all the same.
    EXPECT_NEAR(frame(32.0), 1052.0, 0.011);
    EXPECT_NEAR(frame(2.0), 1060.0, 0.011);
    // More than a period behind: the grid starts again at the frame's end,
    // rather than hurry the frames after it.
    const double newGrid = frame(45.0);
    EXPECT_NEAR(newGrid, 1105.0, 0.022);
    EXPECT_NEAR(frame(2.0), newGrid + 20.0, 0.011);
    EXPECT_NEAR(frame(2.0), newGrid + 40.0, 0.011);

    // Turned off for a while and back on: the first locked frame waits out
    // a period from its own start, as the very first one did.
    application->LockFrameRate(false);
    frame(2.0);
    now += 500.0;
    application->LockFrameRate(true);
    const double start = now;
    EXPECT_NEAR(frame(2.0), start + 20.0, 0.011);
}

TEST_F(RenderingApplicationTest, TheDefaultSleepNeverReachesIntoTheMargin) {
    Make();
    // On the real clock: the first yield comes no earlier than the margin
    // before the end of the period, since a sleep never wakes early.
    double firstIdle = 0.0;
    application->SetIdleFunction([&] {
        if (firstIdle == 0.0)
            firstIdle = Core::GetTime();
        PAL::ThreadManager::Sleep(0);
    });
    application->SetDesiredFrameRate(50.0);
    application->LockFrameRate(true);
    const double start = Core::GetTime();
    application->BeginFrame();
    application->EndFrame();
    const double end = Core::GetTime();
    EXPECT_GE(end - start, 20.0);
    if (firstIdle != 0.0) {
        EXPECT_GE(firstIdle - start, 20.0 - RenderingApplication::SleepMargin);
    }
}

TEST_F(RenderingApplicationTest, UnlockedFrameNeverIdles) {
    Make();
    UseFakeClock(1.0);
    application->SetDesiredFrameRate(60.0);
    application->BeginFrame();
    now += 5.0;
    application->EndFrame();
    EXPECT_EQ(idles, 0);
    EXPECT_NEAR(application->GetCurrentFrameRate(), 200.0, 1e-9);
    EXPECT_EQ(recording->GetPresentCount(), 1);
}

TEST_F(RenderingApplicationTest, FrameWithoutMeasurableTimeReportsZero) {
    Make();
    UseFakeClock(1.0);
    application->BeginFrame();
    application->EndFrame();
    EXPECT_EQ(application->GetCurrentFrameRate(), 0.0);
    EXPECT_FALSE(std::isinf(application->GetCurrentFrameRate()));
}

TEST_F(RenderingApplicationTest, RatesThatWouldLockForeverAreIgnored) {
    Make();
    application->SetDesiredFrameRate(50.0);
    for (double rate : {0.0, -30.0, std::nan(""), HUGE_VAL}) {
        application->SetDesiredFrameRate(rate);
        EXPECT_DOUBLE_EQ(application->GetDesiredFrameRate(), 50.0) << rate;
        EXPECT_DOUBLE_EQ(application->GetFramePeriod(), 20.0) << rate;
    }
}

TEST_F(RenderingApplicationTest, EndFrameWithoutBeginFrameDoesNotWait) {
    Make();
    UseFakeClock(1.0);
    application->LockFrameRate(true);
    application->SetDesiredFrameRate(60.0);
    application->EndFrame();
    EXPECT_EQ(idles, 0);
    EXPECT_EQ(application->GetCurrentFrameRate(), 0.0);
}

TEST_F(RenderingApplicationTest, RealClockAndYieldKeepTheLock) {
    Make();
    application->SetDesiredFrameRate(500.0);
    application->LockFrameRate(true);
    application->BeginFrame();
    application->EndFrame();
    // The frame lasted at least its 2 ms.
    EXPECT_GT(application->GetCurrentFrameRate(), 0.0);
    EXPECT_LE(application->GetCurrentFrameRate(), 500.0);
}

// --- Display

TEST_F(RenderingApplicationTest, DisplayOperationsGoToTheRenderer) {
    Make();
    application->SetVSync(false);
    EXPECT_FALSE(recording->GetVSync());
    EXPECT_FALSE(application->IsVSync());
    application->SetVSync(true);
    EXPECT_TRUE(application->IsVSync());

    EXPECT_FALSE(application->IsFullScreen());
    application->ToggleFullScreen(false); // already in a window
    EXPECT_EQ(recording->CountCalls(Operation::ToggleFullScreen), 0u);
    application->ToggleFullScreen(true);
    EXPECT_EQ(recording->CountCalls(Operation::ToggleFullScreen), 1u);
    EXPECT_TRUE(application->IsFullScreen());
    application->ToggleFullScreen(true); // already in full screen
    EXPECT_EQ(recording->CountCalls(Operation::ToggleFullScreen), 1u);
    application->AutoToggleFullScreen();
    application->AutoToggleFullScreen();
    EXPECT_EQ(recording->CountCalls(Operation::ToggleFullScreen), 3u);
    EXPECT_TRUE(application->IsFullScreen());
}

// --- With the OpenGL renderer

TEST_F(RenderingApplicationTest, OpenGLFrameClearsAndPresents) {
    application = new RenderingApplication(WindowedSettings());
    const Core::Ref<Renderer::IRenderer>& renderer = application->GetRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetSettings().width, 320);
    EXPECT_TRUE(renderer->GetVSync());
    application->BeginFrame();
    renderer->ClearColorBuffer({0.0f, 1.0f, 0.0f, 1.0f});
    std::vector<std::uint8_t> pixels(320 * 3 * 240);
    renderer->ReadPixels(pixels.data());
    EXPECT_EQ(pixels[3 * (120 * 320 + 160)], 0);
    EXPECT_EQ(pixels[3 * (120 * 320 + 160) + 1], 255);
    application->EndFrame();
    EXPECT_GT(application->GetCurrentFrameRate(), 0.0);
}

// A driver without framebuffer objects cannot scale the picture: in a
// window a window manager made larger it shows at its own size in the
// bottom-left corner, and the mouse reads the pointer there, not as if the
// picture filled the window.
TEST_F(RenderingApplicationTest, WithoutFramebufferObjectsTheMouseReadsThePictureWhereItShows) {
    const OrvaneTest::HiddenFramebufferObjects hidden;
    OrvaneTest::FakeDeviceSource devices;
    Input::SetDeviceSource(&devices);
    application = new RenderingApplication(WindowedSettings()); // 320 x 240
    SDL_SetWindowSize(application->GetWindow().GetHandle(), 640, 480);
    devices.clientArea = {100, 50, 640, 480};
    const auto pointerAt = [&](int clientX, int clientY) {
        devices.cursorX = 100 + clientX;
        devices.cursorY = 50 + clientY;
        application->GetMouse()->Update();
        int x = -1, y = -1;
        application->GetMouse()->GetPosition(x, y);
        return std::make_pair(x, y);
    };
    // Rows 240 to 479 of the window show the picture's rows, pixel for pixel.
    EXPECT_EQ(pointerAt(10, 479), std::make_pair(10, 0));
    EXPECT_TRUE(application->GetMouse()->IsInWindow());
    EXPECT_EQ(pointerAt(319, 240), std::make_pair(319, 239));
    EXPECT_TRUE(application->GetMouse()->IsInWindow());
    pointerAt(400, 100); // beside the picture
    EXPECT_FALSE(application->GetMouse()->IsInWindow());
    application.Reset();
    Input::SetDeviceSource(nullptr);
}

// --- On a player's desktop: a screen larger than the picture, without its
// mode (the entry RenderingApplicationOnALargerScreen.UnderXvfb, 1280 x
// 1024, where these tests must not be skipped)

class RenderingApplicationOnALargerScreen : public ::testing::Test {
protected:
    void SetUp() override {
        OrvaneTest::KeepDisplayAdapter();
        const bool required = OrvaneTest::X11Required("ENGINE_TEST_REQUIRE_X11");
        const SDL_Rect screen = OrvaneTest::ScreenBounds();
        if (!OrvaneTest::OnX11() || screen.w <= 800 || screen.h <= 600) {
            if (required)
                FAIL() << "needs SDL on X11 with a screen larger than 800 x 600";
            GTEST_SKIP() << "needs a window system (the UnderXvfb entry runs it)";
        }
    }
};

// Where the window only grows over the desktop and shrinks back, the
// pointer stays on the screen pixel the player's hand left it on, in and
// out of full screen, rather than moving with the window's corner: the
// application keeps it through the renderer's switch.
TEST_F(RenderingApplicationOnALargerScreen, FullScreenSwitchesLeaveThePointerWhereThePlayerLeftIt) {
    ApplicationSettings settings = WindowedSettings();
    settings.width = 800;
    settings.height = 600;
    const Core::Ref<RenderingApplication> application = new RenderingApplication(settings);
    OrvaneTest::SettleX11();
    int x = 0, y = 0;
    application->GetWindow().GetPosition(x, y);
    ASSERT_GT(x, 0); // centred, so the window's corner moves when it grows
    const SDL_Point held{x + 515, y + 350};
    SDL_WarpMouseGlobal(held.x, held.y);
    OrvaneTest::SettleX11();
    ASSERT_EQ(SDL_GetMouseFocus(), application->GetWindow().GetHandle());

    application->ToggleFullScreen(true);
    OrvaneTest::SettleX11();
    ASSERT_TRUE(Renderer::GetAdapter()->IsFullScreenOnDesktop());
    EXPECT_EQ(OrvaneTest::DesktopPointer().x, held.x);
    EXPECT_EQ(OrvaneTest::DesktopPointer().y, held.y);

    application->ToggleFullScreen(false);
    OrvaneTest::SettleX11();
    EXPECT_FALSE(application->IsFullScreen());
    EXPECT_EQ(OrvaneTest::DesktopPointer().x, held.x);
    EXPECT_EQ(OrvaneTest::DesktopPointer().y, held.y);
}

// The first application of a process (each case in a child process of its
// own): the adapter's probe window becomes the application's window, and its
// context the OpenGL renderer's. With a renderer that makes no context, the
// kept context goes with the window. Nothing is left after the application.
[[noreturn]] void FirstApplicationOfTheProcess(bool openGL) {
    bool holds = true;
    {
        RenderingApplication application(WindowedSettings(),
                                         openGL ? &RenderingApplication::CreateOpenGLRenderer
                                                : &MakeRecordingRenderer);
        holds = holds && PAL::Window::HasKept() == !openGL;
        if (openGL) {
            const Core::Ref<Renderer::IRenderer>& renderer = application.GetRenderer();
            renderer->ClearColorBuffer({0.0f, 1.0f, 0.0f, 1.0f});
            std::vector<std::uint8_t> pixels(320 * 3 * 240);
            renderer->ReadPixels(pixels.data());
            holds = holds && pixels[3 * (239 * 320 + 319) + 1] == 255;
        }
    }
    holds = holds && !PAL::Window::HasKept();
    std::_Exit(holds ? 0 : 1);
}

TEST(RenderingApplicationFirstInProcess, TakesTheAdaptersProbeWindowAndContext) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FirstApplicationOfTheProcess(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(FirstApplicationOfTheProcess(false), testing::ExitedWithCode(0), "");
}

TEST(RenderingApplicationDeathTest, DisplayWithoutOpenGLEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
            RenderingApplication application(WindowedSettings());
        },
        testing::ExitedWithCode(1),
        "message box \"Error\"[^\n]*\n"
        "The \"SDL_GL_CreateContext\" function failed");
}

} // namespace
