// The real game's frame intervals with its frame lock on: the game started
// straight at one level (the level menu by default), its presents timed
// after five seconds of warm-up, and the share of intervals longer than
// 17.7 ms reported, to set beside frame_lock_probe's bare window of the same
// size, run at the same time; then the processor time a frame over the same
// stretch, the renderer's shortcut counts, and which mipmapped pictures a
// draw needed below level 0 by then. The lock presents first and then waits
// for the frame's deadline on its grid (one period after the last), so an
// interval between presents is the period plus how much longer this
// frame's work before its present took than the last one's (plus the
// difference in the message pump between frames and the wake from the
// wait): the report says how many late intervals followed such a rise by
// more than the bound's margin over the period. It also counts the game
// updates each measured frame ran (at 60 frames a second every frame on
// time must run exactly one, none empty and none doubled) and the updates
// a second, which keep real time (60) when the game runs at its speed.
//
//   xvfb-run -a -s "-screen 0 800x600x24" build/release/bin/game_frame_probe [level] [seconds]
//
// level is the factory's index (1 the level menu, 8 level3); seconds the
// measured stretch (120 unless given). Run from anywhere: the game reads its
// content beside the executable.

#include "core/Core_Time.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "pal/PAL_Main.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace GameFrameProbe {

constexpr double WarmUpMilliseconds = 5000.0;
constexpr double LateMilliseconds = 17.7;

// The whole process's, the rasteriser's threads included.
double ProcessorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

class Probe : public MyGame {
public:
    Probe(std::uint32_t level, double seconds)
        : MyGame(new ("Tool_GameFrameProbe", __LINE__) MyLevelFactory(), MakeStartupSettings(),
                 level),
          measuredMilliseconds(seconds * 1000.0), started(Core::GetTime()) {}

    void BeginFrame() override {
        frameBegun = Core::GetTime();
        MyGame::BeginFrame();
    }

    void EndFrame() override {
        // Present comes first in EndFrame: this is the present's time.
        const double now = Core::GetTime();
        if (now - started > WarmUpMilliseconds) {
            if (presents.empty())
                processorStart = ProcessorMilliseconds();
            presents.push_back(now);
            beforePresent.push_back(now - frameBegun);
            updates.push_back(GetUpdatesInLastFrame());
        }
        MyGame::EndFrame();
        if (!presents.empty() && presents.back() - presents.front() > measuredMilliseconds &&
            !reported) {
            Report();
            reported = true;
            PAL::Quit();
        }
    }

private:
    void Report() const {
        std::vector<double> intervals;
        for (std::size_t i = 1; i < presents.size(); ++i)
            intervals.push_back(presents[i] - presents[i - 1]);
        if (intervals.empty())
            return;
        const auto late = std::count_if(intervals.begin(), intervals.end(),
                                        [](double interval) { return interval > LateMilliseconds; });
        // Late intervals that follow a rise in the work before the present
        // by more than the bound's margin over the period.
        const double margin = LateMilliseconds - 1000.0 / GetDesiredFrameRate();
        std::size_t lateAfterRise = 0;
        for (std::size_t i = 1; i < presents.size(); ++i)
            if (presents[i] - presents[i - 1] > LateMilliseconds &&
                beforePresent[i] - beforePresent[i - 1] > margin)
                ++lateAfterRise;
        const double processor = ProcessorMilliseconds() - processorStart;
        std::sort(intervals.begin(), intervals.end());
        const double frames = static_cast<double>(intervals.size());
        std::printf("level %d: %zu intervals, %.1f frames a second, median %.3f ms, p99 %.3f ms, "
                    "%.1f%% over %.1f ms\n",
                    GetCurrentLevelIndex(), intervals.size(),
                    frames * 1000.0 / (presents.back() - presents.front()),
                    intervals[intervals.size() / 2],
                    intervals[std::min(intervals.size() - 1, intervals.size() * 99 / 100)],
                    100.0 * static_cast<double>(late) / frames, LateMilliseconds);
        // The updates of the frames after the first measured one (whose
        // interval is the first), and of those among them that came on
        // time (an interval of at most LateMilliseconds after the last).
        std::size_t byCount[5] = {};
        std::size_t onTime[5] = {};
        for (std::size_t i = 1; i < updates.size(); ++i) {
            const std::size_t count =
                std::min<std::size_t>(static_cast<std::size_t>(updates[i]), 4);
            ++byCount[count];
            if (presents[i] - presents[i - 1] <= LateMilliseconds)
                ++onTime[count];
        }
        std::printf("updates a frame: %zu frames ran none, %zu one, %zu two, %zu three, %zu four "
                    "or more; of the frames on time %zu none, %zu one, %zu two or more\n",
                    byCount[0], byCount[1], byCount[2], byCount[3], byCount[4], onTime[0],
                    onTime[1], onTime[2] + onTime[3] + onTime[4]);
        // The updates of the same frames over the same stretch: the game's
        // seconds a real second.
        std::size_t ran = 0;
        for (std::size_t i = 1; i < updates.size(); ++i)
            ran += static_cast<std::size_t>(updates[i]);
        const double stretch = (presents.back() - presents.front()) / 1000.0;
        const double updatesASecond = static_cast<double>(ran) / stretch;
        std::printf("updates a second %.2f over %.1f s (%zu updates): game time %.4f of real "
                    "time\n",
                    updatesASecond, stretch, ran, updatesASecond * GetUpdateLength());
        // What the cap let go: a frame counts the time from the last
        // frame's start to its own, and one at the cap drops what lies
        // beyond the cap's updates (give or take the few milliseconds
        // carried): the game slowing down on purpose, not the clock drifting.
        const int cap = GetMaxUpdatesPerFrame();
        std::size_t atCap = 0;
        double letGo = 0.0;
        for (std::size_t i = 1; i < updates.size(); ++i) {
            if (updates[i] < cap)
                continue;
            ++atCap;
            const double counted = (presents[i] - beforePresent[i]) -
                                   (presents[i - 1] - beforePresent[i - 1]);
            letGo += std::max(0.0, counted - cap * GetUpdateLength() * 1000.0);
        }
        std::printf("frames at the cap of %d updates %zu, the time beyond it about %.0f ms: "
                    "without it %.2f updates a second\n",
                    cap, atCap, letGo,
                    (static_cast<double>(ran) + letGo / (GetUpdateLength() * 1000.0)) / stretch);
        // The frame's work, steadier than the intervals on a busy machine.
        std::printf("processor time %.3f ms a frame\n", processor / frames);
        std::vector<double> work(beforePresent.begin() + 1, beforePresent.end());
        std::sort(work.begin(), work.end());
        std::printf("work before the present: median %.3f ms, p99 %.3f ms; %zu of the %lld late "
                    "intervals followed a rise in it of over %.2f ms\n",
                    work[work.size() / 2], work[std::min(work.size() - 1, work.size() * 99 / 100)],
                    lateAfterRise, static_cast<long long>(late), margin);
        // What the renderer's draws left off, over the whole run.
        if (const auto* renderer = dynamic_cast<const Renderer::OGLRenderer*>(GetRenderer().Get())) {
            const Renderer::OGLRenderer::ShortcutCounts& counts = renderer->GetShortcutCounts();
            std::printf("draws %llu: depth test off %llu, alpha test off %llu, blending off %llu, "
                        "level 0 alone %llu, nearest on texel centres %llu, left out %llu, "
                        "held under their cover %llu\n",
                        static_cast<unsigned long long>(counts.draws),
                        static_cast<unsigned long long>(counts.depthTestsLeftOff),
                        static_cast<unsigned long long>(counts.alphaTestsLeftOff),
                        static_cast<unsigned long long>(counts.blendsLeftOff),
                        static_cast<unsigned long long>(counts.levelZeroSamples),
                        static_cast<unsigned long long>(counts.texelCentreSamples),
                        static_cast<unsigned long long>(counts.drawsLeftOut),
                        static_cast<unsigned long long>(counts.coveredDrawsHeld));
        }
        // Which living mipmapped pictures (of more than one texel, which
        // alone is a whole chain) a draw needed below level 0.
        std::size_t mipmapped = 0, chained = 0;
        for (const Core::Ref<Renderer::ITexture>& texture :
             Renderer::TextureRegistry::HoldLivingTextures()) {
            const auto* ogl = dynamic_cast<const Renderer::TextureOGL*>(texture.Get());
            if (ogl == nullptr || !ogl->HasMipmaps() || ogl->GetLevelZeroWidth() == 0)
                continue;
            ++mipmapped;
            if (ogl->HasMipChain()) {
                ++chained;
                std::printf("levels below level 0 made: %s\n", ogl->GetFileName().c_str());
            }
        }
        std::printf("mipmapped textures %zu, with their levels below level 0 %zu\n", mipmapped,
                    chained);
    }

    double measuredMilliseconds;
    double started;
    std::vector<double> presents;
    std::vector<double> beforePresent; // from the frame's start to its present
    std::vector<int> updates;          // the game updates each frame ran
    double frameBegun = 0.0;
    double processorStart = 0.0;
    bool reported = false;
};

} // namespace GameFrameProbe

Core::Ref<Engine::Application> CreateGame(int argc, char** argv) {
    const auto level = static_cast<std::uint32_t>(argc > 1 ? std::atoi(argv[1]) : LevelIndex::LevelMenu);
    const double seconds = argc > 2 && std::atof(argv[2]) > 0.0 ? std::atof(argv[2]) : 120.0;
    return Core::Ref<Engine::Application>(new GameFrameProbe::Probe(level, seconds));
}
