#pragma once

// Engine::RenderingApplication: the application with a window, a mouse, a
// keyboard, a renderer and a font cache, and the frame pacing that locks the
// frame rate. The game derives from it.
//
// A frame, as the main routine drives it: BeginFrame starts the frame timer;
// the game's Update draws; EndFrame presents and, while the frame rate is
// locked, idles until the frame's deadline, then measures the frame rate.
// The deadlines lie on a fixed grid, one frame period (1000 / desired rate
// milliseconds) apart: each is the last one plus the period, so a frame
// that ended late (a late wake, the message pump, a swap) leaves the next
// one that much less, and the frames keep the desired rate on average
// instead of running long by their lateness. A frame more than a period
// behind its deadline starts a new grid at its end. The wait sleeps to the
// deadline until SleepMargin milliseconds before it (a thread may wake
// late, never early), then yields the processor (sched_yield) for the
// rest, for a precise deadline without a core spent spinning.
//
// Tuned together with the game's update clock (Orvane::UpdateClock, in
// framework/): a game counts its fixed updates from the frame clock, so
// the frames the lock ends at the period plus each one's own lateness run
// one update each, and the grid keeps their sum on the clock: the game's
// time keeps real time at the lock, on a busy machine too.
//
// Tests replace the pieces a screen or a clock would decide: the renderer
// (a factory, the OpenGL renderer by default), the clock, the sleep and the
// idle.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_ApplicationSettings.h"
#include "engine/Engine_FontCache.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "pal/Engine_Application.h"
#include "pal/Engine_RenderingWindow.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "renderer/Renderer_IRenderer.h"

#include <functional>
#include <memory>

namespace Engine {

class RenderingApplication : public Application {
public:
    // Makes the renderer from its creation record (the window is set in it).
    using RendererFactory = Core::Ref<Renderer::IRenderer> (*)(const Renderer::RendererSettings&);
    // Milliseconds from a monotonic clock.
    using Clock = std::function<double()>;
    using IdleFunction = std::function<void()>;
    // Sleeps until the clock reads about the given millisecond, never less.
    using SleepFunction = std::function<void(double deadline)>;

    // Milliseconds before the end of a locked frame at which the sleep hands
    // over to the idle: several times a sleeping thread's usual lateness,
    // while the yields it leaves cost 3% of a core at 60 frames a second
    // (2 ms of them would cost 12%).
    static constexpr double SleepMargin = 0.5;

    // The OpenGL renderer.
    static Core::Ref<Renderer::IRenderer>
    CreateOpenGLRenderer(const Renderer::RendererSettings& settings);

    // In this order: the display adapter; the window of the settings' size
    // (borderless, at (0, 0) and top-most when fullScreen is set), not
    // resizable, without maximize box, shown, its close ending the frame
    // loop; the mouse (on the window, speaking the pixels of a picture of
    // the settings' size) and the keyboard; the renderer, whose creation
    // record takes the refresh rate, multisampling, full screen and
    // vertical sync from the settings. An OpenGL renderer's full-screen
    // switches keep the desktop pointer where the player's hand left it
    // (Input_PointerOnTheScreen.h), through the process-wide device source
    // as it stands now, the mouse's. The frame rate is not locked; the
    // desired rate is 1000 frames a second.
    explicit RenderingApplication(const ApplicationSettings& settings,
                                  RendererFactory createRenderer = &CreateOpenGLRenderer);
    // Releases the fonts, the renderer, the keyboard and the mouse, then the
    // window, then the adapter.
    ~RenderingApplication() override;

    // The single rendering application (the game), or null.
    static RenderingApplication* GetInstance();
    // The single application's font cache, or null.
    static FontCache* GetGlobalFontCache();

    RenderingWindow& GetWindow() { return window; }
    const Core::Ref<Renderer::IRenderer>& GetRenderer() const { return renderer; }
    const Core::Ref<Input::Keyboard>& GetKeyboard() const { return keyboard; }
    const Core::Ref<Input::Mouse>& GetMouse() const { return mouse; }
    FontCache& GetFontCache() { return *fontCache; }

    // --- Frame pacing

    // With the lock on, frames end on a grid one frame period apart (see
    // above): at the desired rate on average.
    void LockFrameRate(bool locked) { frameRateLocked = locked; }
    bool IsFrameRateLocked() const { return frameRateLocked; }
    // Sets the rate and the period, 1000 / fps milliseconds (60 gives
    // 16.67 ms). A rate that is not positive is ignored: it would make the
    // locked frame endless.
    void SetDesiredFrameRate(double framesPerSecond);
    double GetDesiredFrameRate() const { return desiredFrameRate; }
    double GetFramePeriod() const { return framePeriod; }
    // The rate of the frames drawn, as the last EndFrame of a frame that
    // drew measured it: 1000 / the milliseconds since the end of the drawn
    // frame before it (for the first, of that frame and of the frames
    // before it that drew nothing); 0 for no measurable time.
    double GetCurrentFrameRate() const { return currentFrameRate; }

    // The clock the frame timer reads (Core::GetTime by default), the sleep
    // the lock starts with (Core::SleepUntil by default) and the idle it
    // repeats after it (a yield of the processor by default). Empty functions
    // put the defaults back. The default sleep follows the default clock
    // only: with a clock of its own and no sleep of its own, the lock only
    // idles.
    void SetFrameClock(Clock clock);
    void SetSleepFunction(SleepFunction sleep);
    void SetIdleFunction(IdleFunction idle);

    // --- Display

    void SetVSync(bool on);
    bool IsVSync() const;
    // The full-screen flag of the renderer's settings.
    bool IsFullScreen() const;
    // Switches only when the state differs from wanted.
    void ToggleFullScreen(bool wanted);
    // Always switches.
    void AutoToggleFullScreen();

    // --- Application

    // Starts the frame timer.
    void BeginFrame() override;
    // Presents (unless the frame drew nothing: see frameToPresent); while
    // the frame rate is locked and the frame's deadline (above) has not
    // come, sleeps until SleepMargin before it and idles the rest; measures
    // the rate of the frames drawn and resets the timer.
    void EndFrame() override;
    // Gives up the rest of the processor's time slice.
    virtual void Idle();

    // The folder the tile-bank and sprite-animation loaders put, with a
    // backslash, before the image paths they read; empty at start. The
    // framework sets it before it loads tile maps and sprites.
    Core::String resourceFolder;

protected:
    // The frame clock's reading in milliseconds: derived applications time
    // their own work on it, so one injected clock drives everything.
    double Now() const { return clock(); }
    // Whether this frame drew a picture to present (true unless a derived
    // application's update says otherwise). A frame that drew nothing is not
    // presented: swapping an undrawn back buffer would show whatever it held
    // (black, or an older frame) instead of the last frame. A member, not a
    // virtual: the operations' order in the table is fixed.
    bool frameToPresent = true;

private:
    // This locked frame's deadline on the grid, the frame ending at now.
    double NextDeadline(double now);

    // The frame's stopwatch on the application's clock: like Core::Timer,
    // running from Start until Reset.
    struct FrameTimer {
        void Start(double now);
        double GetElapsed(double now) const { return running ? now - start : 0.0; }
        void Reset() {
            running = false;
            start = 0.0;
        }
        double start = 0.0;
        bool running = false;
    };

    // Declared first, released last: everything below may ask the adapter.
    // Told the window's shape, so that its probe window can become window.
    Renderer::AdapterReference adapter;
    FrameTimer frameTimer;
    RenderingWindow window;
    std::unique_ptr<FontCache> fontCache;
    Core::Ref<Input::Mouse> mouse;
    Core::Ref<Input::Keyboard> keyboard;
    Core::Ref<Renderer::IRenderer> renderer;
    double framePeriod = 1.0;
    double desiredFrameRate = 1000.0;
    double currentFrameRate = 0.0;
    // The time of the frames since the last drawn one that drew nothing.
    double undrawnMilliseconds = 0.0;
    // The clock's reading at the end of the last drawn frame, once there
    // was one.
    double lastDrawnEnd = 0.0;
    bool drawnBefore = false;
    // The last locked frame's deadline, once there was one.
    double lastDeadline = 0.0;
    bool gridStarted = false;
    bool frameRateLocked = false;
    Clock clock;
    bool ownClock = false;
    SleepFunction sleep; // empty: Core::SleepUntil, on the default clock only
    IdleFunction idle;
};

} // namespace Engine
