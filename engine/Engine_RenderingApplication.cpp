#include "engine/Engine_RenderingApplication.h"

#include "core/Core_Time.h"
#include "input/Input_PointerOnTheScreen.h"
#include "pal/PAL_ThreadManager.h"
#include "renderer/Internal_OGLRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine {

namespace {

RenderingApplication* applicationInstance = nullptr;

double DefaultClock() {
    return Core::GetTime();
}

// A sleep of 0 ms yields the processor (sched_yield).
void DefaultIdle() {
    PAL::ThreadManager::Sleep(0);
}

// The window's close ends the frame loop through the application.
void CloseRequested(PAL::Window*, bool&) {
    if (Application* application = Application::GetInstance())
        application->Exit();
}

} // namespace

Core::Ref<Renderer::IRenderer>
RenderingApplication::CreateOpenGLRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::OGLRenderer::Create(settings);
}

void RenderingApplication::FrameTimer::Start(double now) {
    if (running)
        return;
    start = now;
    running = true;
}

RenderingApplication::RenderingApplication(const ApplicationSettings& settings,
                                           RendererFactory createRenderer)
    : adapter(Renderer::FirstWindow{settings.width, settings.height, settings.multisampleSamples}),
      window(settings.width, settings.height, settings.multisampleSamples),
      fontCache(std::make_unique<FontCache>()), clock(&DefaultClock), idle(&DefaultIdle) {
    applicationInstance = this;

    if (settings.fullScreen) {
        window.SetBorder(false);
        window.SetPosition(0, 0);
        window.SetClientSize(settings.width, settings.height);
        window.SetTopMost(true);
    }
    window.SetResizable(false);
    window.SetMaximizeBox(false);
    window.SetVisible(true);
    window.SetCloseCallback(&CloseRequested);

    mouse = Input::Mouse::Create();
    mouse->SetWindow(window.GetHandle());
    // The renderer's picture: the mouse speaks its pixels however large the
    // window shows it.
    mouse->SetPictureSize(settings.width, settings.height);
    keyboard = Input::Keyboard::Create();

    Renderer::RendererSettings rendererSettings(settings.width, settings.height);
    rendererSettings.refreshRate = settings.refreshRate;
    rendererSettings.multisampleSamples = settings.multisampleSamples;
    rendererSettings.fullScreen = settings.fullScreen;
    rendererSettings.vsync = settings.vsync;
    rendererSettings.window = &window;
    if (createRenderer != nullptr)
        renderer = createRenderer(rendererSettings);
    if (auto* openGL = dynamic_cast<Renderer::OGLRenderer*>(renderer.Get())) {
        // A driver that cannot scale the picture shows it at its own size:
        // the mouse reads it where it really is.
        mouse->SetPictureScaled(openGL->CanScalePicture());
        // Through every full-screen switch the desktop pointer stays where
        // the player's hand left it (Input_PointerOnTheScreen.h), read and
        // moved through the source the mouse was made on.
        Input::DeviceSource& source = Input::GetDeviceSource();
        openGL->SetSwitchStepRunner([&source](PAL::Window& switched,
                                              const std::function<bool()>& changeDisplay,
                                              const std::function<void()>& placeWindow) {
            Input::KeepPointerThrough(source, switched.GetHandle(), changeDisplay, placeWindow);
        });
    }
}

RenderingApplication::~RenderingApplication() {
    // Fonts hold textures, which go before the renderer that made them.
    fontCache.reset();
    renderer.Reset();
    keyboard.Reset();
    mouse.Reset();
    window.Destory();
    if (applicationInstance == this)
        applicationInstance = nullptr;
    // The adapter goes with the members, last.
}

RenderingApplication* RenderingApplication::GetInstance() {
    return applicationInstance;
}

FontCache* RenderingApplication::GetGlobalFontCache() {
    return applicationInstance != nullptr ? applicationInstance->fontCache.get() : nullptr;
}

// --- Frame pacing

void RenderingApplication::SetDesiredFrameRate(double framesPerSecond) {
    if (!(framesPerSecond > 0.0) || !std::isfinite(framesPerSecond))
        return;
    desiredFrameRate = framesPerSecond;
    framePeriod = 1000.0 / framesPerSecond;
}

void RenderingApplication::SetFrameClock(Clock newClock) {
    ownClock = static_cast<bool>(newClock);
    clock = ownClock ? std::move(newClock) : Clock(&DefaultClock);
}

void RenderingApplication::SetSleepFunction(SleepFunction newSleep) {
    sleep = std::move(newSleep);
}

void RenderingApplication::SetIdleFunction(IdleFunction newIdle) {
    idle = newIdle ? std::move(newIdle) : IdleFunction(&DefaultIdle);
}

void RenderingApplication::BeginFrame() {
    frameTimer.Start(Now());
}

void RenderingApplication::EndFrame() {
    if (renderer && frameToPresent)
        renderer->Present();
    // A timer that never started has no frame to wait for.
    if (frameRateLocked && frameTimer.running) {
        const double deadline = NextDeadline(Now());
        // The test comes first: a frame that already reached its deadline
        // does not wait.
        if (deadline - Now() > SleepMargin) {
            if (sleep)
                sleep(deadline - SleepMargin);
            else if (!ownClock)
                Core::SleepUntil(deadline - SleepMargin);
        }
        while (Now() < deadline)
            Idle();
    }
    const double now = Now();
    const double elapsed = frameTimer.GetElapsed(now);
    // The rate of the frames drawn: from the end of the last drawn frame
    // (the time between frames included), or, before there was one, this
    // frame's time and that of the frames before it that drew nothing.
    if (frameToPresent) {
        const double sinceDrawn =
            drawnBefore && now >= lastDrawnEnd ? now - lastDrawnEnd : elapsed + undrawnMilliseconds;
        currentFrameRate = sinceDrawn > 0.0 ? 1000.0 / sinceDrawn : 0.0;
        undrawnMilliseconds = 0.0;
        lastDrawnEnd = now;
        drawnBefore = true;
    } else {
        undrawnMilliseconds += elapsed;
    }
    frameTimer.Reset();
}

double RenderingApplication::NextDeadline(double now) {
    // One period after the last deadline: a frame that ended a little late
    // leaves the next one a little less, so late wakes do not add up.
    double deadline = lastDeadline + framePeriod;
    // A new grid, from this frame's own period (or its end, when that has
    // passed), for the first locked frame; a frame more than a period
    // behind (a stall, a level built, the lock turned on again after a
    // while), which would otherwise run the frames it missed without a
    // pause; and a grid the clock left (it went back, or the period
    // shrank), whose deadline lies beyond this frame's own period.
    const double ownPeriod = frameTimer.start + framePeriod;
    if (!gridStarted || now - deadline > framePeriod || deadline > ownPeriod)
        deadline = std::max(ownPeriod, now);
    lastDeadline = deadline;
    gridStarted = true;
    return deadline;
}

void RenderingApplication::Idle() {
    idle();
}

// --- Display

void RenderingApplication::SetVSync(bool on) {
    if (renderer)
        renderer->SetVSync(on);
}

bool RenderingApplication::IsVSync() const {
    return renderer && renderer->GetVSync();
}

bool RenderingApplication::IsFullScreen() const {
    return renderer && renderer->GetSettings().fullScreen;
}

void RenderingApplication::ToggleFullScreen(bool wanted) {
    if (renderer && IsFullScreen() != wanted)
        renderer->ToggleFullScreen();
}

void RenderingApplication::AutoToggleFullScreen() {
    if (renderer)
        renderer->ToggleFullScreen();
}

} // namespace Engine
