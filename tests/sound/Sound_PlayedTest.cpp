// What was played, as OpenAL Soft's wave-file driver recorded it. Each case
// runs in a child process whose OpenAL Soft reads a configuration that
// records 16-bit stereo at 44100 Hz to a file; the device is closed (which
// completes the file) before the test reads it.

#include "SoundTestSupport.h"

#include "sound/Sound_Engine.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using SoundTest::DeviceClock;
using SoundTest::MakeWave;
using SoundTest::Recording;
using SoundTest::ScratchFolder;
using SoundTest::SleepMs;
using SoundTest::Tone;

constexpr std::uint32_t ToneRate = 44100;
// A sample magnitude that only played sound reaches (the tone's peak is
// about 11000 per channel).
constexpr int Loud = 64;

// A child's check: prints and counts a failure.
struct Checks {
    int failures = 0;
    void operator()(bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    }
};

bool WaitForFlagToClear(SoundEngine& engine, SoundSource* source) {
    for (int waited = 0; waited < SoundTest::GiveUpMs && engine.GetPlayingFlag(source); waited += 2)
        SleepMs(2);
    return !engine.GetPlayingFlag(source);
}

// The first and one past the last frame with played sound.
struct Span {
    std::size_t first = 0;
    std::size_t end = 0;
};

Span LoudSpan(const Recording& recording) {
    Span span;
    const std::size_t frames = recording.Frames();
    while (span.first < frames && recording.Peak(span.first) < Loud)
        ++span.first;
    span.end = frames;
    while (span.end > span.first && recording.Peak(span.end - 1) < Loud)
        --span.end;
    return span;
}

int PlayToneScenario(const char* folderPath) {
    Checks check;
    {
        SoundEngine engine;
        check(engine.Initialize(-1, 30), "Initialize");
        SoundSource* source =
            engine.CreateSource(engine.LoadSound(std::string(folderPath) + "/tone.wav", 0.0f), true, false);
        check(source != nullptr, "CreateSource");
        SleepMs(100);
        check(engine.Play(source), "Play");
        check(WaitForFlagToClear(engine, source), "the tone ends");
        SleepMs(100);
    }
    return check.failures;
}
SoundTest::ScenarioRegistration playTone("play-tone", PlayToneScenario);

// What the update passes leave of a playing looping stream, read at the end
// of each pass (lock held, on the update thread): whether the ring of
// buffers is full, and how far the mixer got since the pass before. The
// ring is full after every pass of a stream that wraps as it should, however
// late the pass comes. A gap in what was heard is the engine's only while
// each pass came before the mixer could use up what the one before had
// queued: a pass at most the shortest buffer after the one before (or after
// the play) leaves no time to run dry.
struct StreamWatch {
    SoundEngine* engine = nullptr;
    SoundSource* source = nullptr;
    const DeviceClock* clock = nullptr;
    ALint bufferCount = 0;
    std::atomic<int> passes{0};
    std::atomic<int> ringShort{0}; // passes that left fewer buffers queued
    // The device clock at the play, then at each pass (nanoseconds).
    std::atomic<std::int64_t> lastPass{0};
    std::atomic<std::int64_t> longestBetween{0};

    void AfterPass() {
        if (!engine->GetPlayingFlag(source))
            return;
        ALint queued = 0;
        alGetSourcei(source->GetALSource(), AL_BUFFERS_QUEUED, &queued);
        if (queued < bufferCount)
            ringShort.fetch_add(1);
        const std::int64_t now = clock->Nanoseconds();
        longestBetween.store(std::max(longestBetween.load(), now - lastPass.load()));
        lastPass.store(now);
        passes.fetch_add(1);
    }
    // Waits for a pass that begins after this call; false when none came
    // within a long while.
    bool WaitNextPass() const {
        const int before = passes.load();
        for (int waited = 0; waited < SoundTest::GiveUpMs && passes.load() <= before + 1;
             waited += 2)
            SleepMs(2);
        return passes.load() > before + 1;
    }
};

// The loop-stream scenario's last line on standard error: how far the mixer
// got, at most, between two update passes.
constexpr const char* LongestBetweenPasses = "longest between passes (us): ";
// Shorter than any buffer of the loop-stream scenario's ring.
constexpr std::int64_t ShortestBufferUs = 150000;

int LoopStreamScenario(const char* folderPath) {
    Checks check;
    StreamWatch watch;
    {
        SoundEngine engine;
        check(engine.Initialize(-1, 30), "Initialize");
        const DeviceClock clock(engine.GetDevice());
        check(clock.Works(), "the device has a clock");
        // Chunks of 0.25 s over a 0.4 s file: the wrap falls inside a
        // refill, and a buffer ahead leaves room for a late pass.
        SoundBuffer* stream = engine.CreateStream(std::string(folderPath) + "/tone.wav", 0.25f, 2);
        SoundSource* source = engine.CreateSource(stream, true, true);
        check(source != nullptr, "CreateSource");
        watch.engine = &engine;
        watch.source = source;
        watch.clock = &clock;
        watch.bufferCount = 2;
        engine.SetPassHook([&watch] { watch.AfterPass(); });
        SleepMs(100);
        watch.lastPass.store(clock.Nanoseconds());
        check(engine.Play(source), "Play");
        // Two and a half times the file's length, as the device rendered it,
        // and a pass after that, so that no stretch before the stop goes
        // unwatched.
        check(clock.WaitRendered(1000), "the device renders a second");
        check(watch.WaitNextPass(), "an update pass after that second");
        check(engine.GetPlayingFlag(source), "still playing past the end of the file");
        check(engine.Stop(source), "Stop");
        check(clock.WaitRendered(100), "the device renders on");
    }
    // The wrap queues the file's start at once.
    check(watch.passes.load() > 0, "update passes ran while the stream played");
    check(watch.ringShort.load() == 0, "every update pass left the ring of buffers full");
    std::fprintf(stderr, "%s%lld\n", LongestBetweenPasses,
                 static_cast<long long>(watch.longestBetween.load() / 1000));
    return check.failures;
}
SoundTest::ScenarioRegistration loopStream("loop-stream", LoopStreamScenario);

int MutedScenario(const char* folderPath) {
    Checks check;
    {
        SoundEngine engine;
        check(engine.Initialize(-1, 30), "Initialize");
        check(engine.SetMasterVolume(0.0f), "SetMasterVolume(0)");
        SoundSource* source =
            engine.CreateSource(engine.LoadSound(std::string(folderPath) + "/tone.wav", 0.0f), true, false);
        check(engine.Play(source), "Play");
        check(WaitForFlagToClear(engine, source), "the tone ends");
        SleepMs(50);
    }
    return check.failures;
}
SoundTest::ScenarioRegistration muted("muted", MutedScenario);

class SoundPlayed : public testing::Test {
protected:
    // Writes tone.wav (mono 16-bit at 44100 Hz) and runs the scenario with
    // the wave-file driver; the recording comes back.
    void Run(const char* scenario, double toneSeconds) {
        const auto frames = static_cast<std::uint32_t>(toneSeconds * ToneRate);
        folder.Write("tone.wav", MakeWave({.sampleRate = ToneRate}, Tone(frames, 1, ToneRate, 441.0, 0.5)));
        const std::string wavePath = folder.Path("played.wav");
        const std::string config = SoundTest::WriteWaveConfig(folder, wavePath);
        const SoundTest::ChildResult child = SoundTest::RunScenario(
            scenario, folder.Path(""), {"ALSOFT_CONF=" + config, "ALSOFT_DRIVERS=wave"});
        childOutput = child.output;
        ASSERT_EQ(child.exitCode, 0) << child.output;
        ASSERT_TRUE(SoundTest::ReadRecording(wavePath, recording));
        ASSERT_EQ(recording.channels, 2);
        ASSERT_EQ(recording.sampleRate, ToneRate);
    }

    ScratchFolder folder;
    Recording recording;
    std::string childOutput;
};

TEST_F(SoundPlayed, AToneLastsAsLongAsItsSamples) {
    ASSERT_NO_FATAL_FAILURE(Run("play-tone", 0.25));
    const Span span = LoudSpan(recording);
    ASSERT_LT(span.first, span.end) << "nothing was heard";
    // The first and last few samples of a sine lie below the threshold.
    const double seconds = static_cast<double>(span.end - span.first) / ToneRate;
    EXPECT_NEAR(seconds, 0.25, 0.005);
}

TEST_F(SoundPlayed, ALoopingStreamWrapsWithoutAGapLongerThanOneUpdate) {
    ASSERT_NO_FATAL_FAILURE(Run("loop-stream", 0.4));
    // The scenario checked that every pass left the ring full. What was
    // heard tells of the engine only when the update thread kept up with
    // the mixer: a busy machine may hold it back until the source has run
    // dry, and no engine can help that.
    const std::size_t at = childOutput.rfind(LongestBetweenPasses);
    ASSERT_NE(at, std::string::npos) << childOutput;
    const long long longestUs =
        std::atoll(childOutput.c_str() + at + std::strlen(LongestBetweenPasses));
    if (longestUs >= ShortestBufferUs) {
        std::printf("The update thread fell %lld ms behind the mixer: "
                    "what was heard is not checked.\n",
                    longestUs / 1000);
        return;
    }
    const Span span = LoudSpan(recording);
    ASSERT_LT(span.first, span.end) << "nothing was heard";
    EXPECT_GT(static_cast<double>(span.end - span.first) / ToneRate, 0.9);
    std::size_t longestQuiet = 0;
    std::size_t quiet = 0;
    for (std::size_t frame = span.first; frame < span.end; ++frame) {
        quiet = recording.Peak(frame) < Loud ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    // The wrap refills the buffer that ran out from the start of the file,
    // so no gap is heard at all; a source left to run dry and restarted by
    // a later pass would be silent for up to one update period (30 ms).
    EXPECT_LT(longestQuiet, ToneRate * 5 / 1000);
}

TEST_F(SoundPlayed, MasterVolumeZeroIsSilence) {
    ASSERT_NO_FATAL_FAILURE(Run("muted", 0.2));
    ASSERT_GT(recording.Frames(), ToneRate / 10);
    int peak = 0;
    for (std::size_t frame = 0; frame < recording.Frames(); ++frame)
        peak = std::max(peak, recording.Peak(frame));
    EXPECT_EQ(peak, 0);
}

} // namespace
