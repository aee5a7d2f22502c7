// Measures what the game's locked frame rate costs: the processor time per
// second while locked at 60 frames a second, beside the frame's own work
// (measured unlocked), and the intervals between presents.
//
//   xvfb-run -a -s "-screen 0 800x600x24" build/release/bin/frame_lock_probe [seconds]
//   [--spin|--sleep-only]
//
// --spin waits by yielding through the whole wait (no sleep), the way the
// lock waited before, for comparison; --sleep-only sleeps to the end of the
// period without the margin of yields, which shows what the yields cost and
// what sleeping alone would cost in precision. The probe opens the game's
// window (its start-up record, title and locked 60 frames a second) and
// clears it every frame: the lock's cost without a level's work.

#include "core/Core_Time.h"
#include "engine/Engine_RenderingApplication.h"
#include "game/Cadrith_StartupSettings.h"
#include "math/Math_Color.h"
#include "pal/PAL_Main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace FrameLockProbe {

double ProcessorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// One stretch of frames: wall and processor time from its first present.
struct Stretch {
    double wallStart = 0.0;
    double cpuStart = 0.0;
    std::vector<double> presents;

    void Begin() {
        wallStart = Core::GetTime();
        cpuStart = ProcessorMilliseconds();
        presents.clear();
    }
    double Wall() const { return Core::GetTime() - wallStart; }
    double Cores() const { return (ProcessorMilliseconds() - cpuStart) / Wall(); }
};

// The game's window, cleared every frame.
class ClearingWindow : public Engine::RenderingApplication {
public:
    ClearingWindow() : RenderingApplication(MakeStartupSettings()) {
        SetDesiredFrameRate(GameFrameRate);
        LockFrameRate(true);
        GetWindow().SetTitle(GameTitle);
    }
    void Update() override {
        if (const Core::Ref<Renderer::IRenderer>& renderer = GetRenderer())
            renderer->ClearBuffers(Math::Color{0.16f, 0.22f, 0.34f, 1.0f}, 1.0f, 0);
    }
};

class Probe : public ClearingWindow {
public:
    enum class Wait { Lock, Spin, SleepOnly };

    Probe(double lockedSeconds, Wait wait) : lockedSeconds(lockedSeconds) {
        if (wait == Wait::Spin)
            SetSleepFunction([](double) {});
        else if (wait == Wait::SleepOnly)
            SetSleepFunction([](double deadline) { Core::SleepUntil(deadline + SleepMargin); });
        vsync = IsVSync();
        LockFrameRate(false);
        SetVSync(false);
        stretch.Begin();
    }

    void EndFrame() override {
        // Present comes first in EndFrame: this is the present's time.
        stretch.presents.push_back(Core::GetTime());
        ClearingWindow::EndFrame();
        switch (phase) {
        case Phase::WarmUp:
            if (stretch.Wall() > 500.0) {
                phase = Phase::Unlocked;
                stretch.Begin();
            }
            break;
        case Phase::Unlocked:
            if (stretch.Wall() > 2000.0) {
                const double frames = static_cast<double>(stretch.presents.size());
                workPerFrame = stretch.Cores() * stretch.Wall() / frames;
                std::printf("unlocked: %.0f frames a second, %.3f ms of processor time a frame\n",
                            frames * 1000.0 / stretch.Wall(), workPerFrame);
                phase = Phase::Locked;
                LockFrameRate(true);
                SetVSync(vsync);
                stretch.Begin();
            }
            break;
        case Phase::Locked:
            if (stretch.Wall() > lockedSeconds * 1000.0) {
                Report();
                phase = Phase::Done;
                PAL::Quit();
            }
            break;
        case Phase::Done:
            break;
        }
    }

private:
    enum class Phase { WarmUp, Unlocked, Locked, Done };

    void Report() const {
        const double cores = stretch.Cores();
        const double work = workPerFrame * GetDesiredFrameRate() / 1000.0;
        std::vector<double> intervals;
        for (std::size_t i = 1; i < stretch.presents.size(); ++i)
            intervals.push_back(stretch.presents[i] - stretch.presents[i - 1]);
        if (intervals.empty())
            return;
        double sum = 0.0;
        int late = 0;
        for (double interval : intervals) {
            sum += interval;
            late += interval > 17.7 ? 1 : 0;
        }
        std::sort(intervals.begin(), intervals.end());
        const std::size_t p99 = std::min(intervals.size() - 1, intervals.size() * 99 / 100);
        std::printf("locked at %.0f: %.3f core (frame work %.3f core, the wait %.3f core)\n",
                    GetDesiredFrameRate(), cores, work, cores - work);
        std::printf("intervals over %zu presents: mean %.3f ms, p99 %.3f ms, max %.3f ms, "
                    "%d over 17.7 ms\n",
                    intervals.size() + 1, sum / static_cast<double>(intervals.size()),
                    intervals[p99], intervals.back(), late);
    }

    double lockedSeconds;
    bool vsync = true;
    Phase phase = Phase::WarmUp;
    Stretch stretch;
    double workPerFrame = 0.0;
};

} // namespace FrameLockProbe

Core::Ref<Engine::Application> CreateGame(int argc, char** argv) {
    using Wait = FrameLockProbe::Probe::Wait;
    double seconds = 10.0;
    Wait wait = Wait::Lock;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--spin") == 0)
            wait = Wait::Spin;
        else if (std::strcmp(argv[i], "--sleep-only") == 0)
            wait = Wait::SleepOnly;
        else if (std::atof(argv[i]) > 0.0)
            seconds = std::atof(argv[i]);
    }
    return Core::Ref<Engine::Application>(new FrameLockProbe::Probe(seconds, wait));
}
