#include "SoundTestSupport.h"

#include "core/Core_Time.h"
#include "sound/Sound_Engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using SoundTest::MakeWave;
using SoundTest::ScratchFolder;
using SoundTest::SleepMs;
using SoundTest::Tone;

// Waits until condition holds (false when it did not within a long while).
template <typename Condition>
bool WaitFor(Condition condition) {
    Core::Timer timer;
    timer.Start();
    while (!condition()) {
        if (timer.GetElapsed() > SoundTest::GiveUpMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// OpenAL Soft's null driver mixes in real time, so sources finish and
// streams drain as they would on a sound card; the update thread runs every
// 30 ms as in the game.
class SoundSourceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine.Initialize(-1, 30)); }

    // A 16-bit mono tone at 22050 Hz.
    std::string ToneFile(const std::string& name, double seconds) {
        const auto frames = static_cast<std::uint32_t>(seconds * 22050);
        return folder.Write(name, MakeWave({}, Tone(frames, 1, 22050, 440.0, 0.5)));
    }

    ALint Query(SoundSource* source, ALenum what) {
        // The test thread brackets nothing; the engine's own thread does.
        ALint value = -1;
        alGetSourcei(source->GetALSource(), what, &value);
        return value;
    }

    ScratchFolder folder;
    SoundEngine engine;
};

TEST_F(SoundSourceTest, CreateSourceRefusesNoSoundAndForeignSounds) {
    const std::size_t before = engine.GetSourceCount();
    EXPECT_EQ(engine.CreateSource(nullptr, true, false), nullptr);
    SoundBuffer foreign;
    EXPECT_EQ(engine.CreateSource(&foreign, true, false), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), before);
}

TEST_F(SoundSourceTest, AStaticSoundPlaysOnceAndTheThreadClearsItsFlag) {
    SoundBuffer* sound = engine.LoadSound(ToneFile("short.wav", 0.2), 0.0f);
    ASSERT_NE(sound, nullptr);
    SoundSource* source = engine.CreateSource(sound, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceKind::Static);
    EXPECT_FALSE(engine.GetPlayingFlag(source));

    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.GetPlayingFlag(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.GetPlayingFlag(source); }));
    EXPECT_FALSE(engine.IsPlaying(source));
    // The record stays until it is destroyed.
    const std::size_t count = engine.GetSourceCount();
    EXPECT_TRUE(engine.DestroySource(source));
    EXPECT_EQ(engine.GetSourceCount(), count - 1);
}

TEST_F(SoundSourceTest, AsManySoundsPlayAtOnceAsAContextWithoutAttributesOffers) {
    // The context asks for no auxiliary sends (the engine makes no effect
    // slots); the sources it offers are OpenAL Soft's default 256, as
    // without attributes, Initialize's own source among them.
    ALCint sends = -1;
    ALCint mono = 0;
    ALCint stereo = 0;
    alcGetIntegerv(engine.GetDevice(), ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    alcGetIntegerv(engine.GetDevice(), ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(engine.GetDevice(), ALC_STEREO_SOURCES, 1, &stereo);
    EXPECT_EQ(sends, 0);
    ASSERT_EQ(mono + stereo, 256);

    SoundBuffer* sound = engine.LoadSound(ToneFile("many.wav", 0.25), 0.0f);
    ASSERT_NE(sound, nullptr);
    std::vector<SoundSource*> playing;
    while (SoundSource* source = engine.CreateSource(sound, true, true)) {
        ASSERT_TRUE(engine.Play(source));
        playing.push_back(source);
    }
    EXPECT_EQ(playing.size() + 1, static_cast<std::size_t>(mono + stereo));
    // Past that a new source is refused, as before, and leaves no record;
    // the ones playing go on.
    EXPECT_EQ(engine.GetSourceCount(), playing.size() + 1);
    SleepMs(60);
    for (SoundSource* source : playing)
        EXPECT_TRUE(engine.IsPlaying(source));
}

TEST_F(SoundSourceTest, PlayNeverRestartsAPlayingSource) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("long.wav", 2.0), 0.0f), true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // Wait for the mixer to have played a twentieth of a second, however
    // busy the machine, then ask again: a restart would put the offset back.
    ASSERT_TRUE(WaitFor([&] { return Query(source, AL_SAMPLE_OFFSET) > 22050 / 20; }));
    const ALint before = Query(source, AL_SAMPLE_OFFSET);
    EXPECT_FALSE(engine.Play(source));
    EXPECT_GE(Query(source, AL_SAMPLE_OFFSET), before);
}

TEST_F(SoundSourceTest, PauseKeepsTheFlagAndPlayResumes) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("long.wav", 0.5), 0.0f), true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(engine.Pause(source));
    EXPECT_FALSE(engine.IsPlaying(source));
    // Several passes later a paused static source is still not taken for
    // finished.
    SleepMs(700);
    EXPECT_TRUE(engine.GetPlayingFlag(source));
    EXPECT_EQ(Query(source, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsPlaying(source));
}

TEST_F(SoundSourceTest, ALoopingStaticSourceKeepsPlaying) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("loop.wav", 0.1), 0.0f), true, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Query(source, AL_LOOPING), AL_TRUE);
    ASSERT_TRUE(engine.Play(source));
    SleepMs(400);
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.GetPlayingFlag(source));
}

TEST_F(SoundSourceTest, AnIntroGivesWayToItsRepeatingLoop) {
    SoundBuffer* sound = engine.LoadSound(ToneFile("intro.wav", 0.3), 0.5f);
    ASSERT_NE(sound, nullptr);
    SoundSource* source = engine.CreateSource(sound, true, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceKind::IntroAndLoop);
    // Looping is the thread's business here, not OpenAL's.
    EXPECT_EQ(Query(source, AL_LOOPING), AL_FALSE);
    ASSERT_TRUE(engine.Play(source));
    // The test reads OpenAL outside the engine's lock, so it may look in
    // between the steps of one hand-over: it waits for both.
    EXPECT_TRUE(WaitFor([&] {
        return Query(source, AL_BUFFERS_QUEUED) == 1 && Query(source, AL_LOOPING) == AL_TRUE;
    }));
    SleepMs(600);
    EXPECT_TRUE(engine.IsPlaying(source));
}

TEST_F(SoundSourceTest, AHandOverStarvedUntilTheLoopRanOutStillRepeatsTheLoop) {
    // 50 ms of intro and 50 ms of loop; the pass that finds the intro done
    // is held up 250 ms before it acts, so the loop has ended by then.
    std::atomic<int> starved{0};
    engine.SetHandOverHook([&] {
        if (starved.fetch_add(1) == 0)
            SleepMs(250);
    });
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("starved.wav", 0.1), 0.5f), true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(WaitFor([&] { return starved.load() > 0; }));
    // Once the late pass has acted, the loop alone repeats, and keeps on.
    EXPECT_TRUE(WaitFor([&] {
        return Query(source, AL_BUFFERS_QUEUED) == 1 && Query(source, AL_LOOPING) == AL_TRUE;
    }));
    SleepMs(100);
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.GetPlayingFlag(source));
    // The hook names this test's counter; the engine outlives it.
    engine.SetHandOverHook(nullptr);
}

TEST(SoundSourceSlowPasses, AnIntroAndLoopThatRanDryBeforeThePassRepeatsItsLoop) {
    // Passes 300 ms apart and 0.1 s of sound: the source has played both
    // buffers before the thread looks, which must requeue the loop alone.
    ScratchFolder folder;
    SoundEngine engine;
    ASSERT_TRUE(engine.Initialize(-1, 300));
    const std::string path = folder.Write("dry.wav", MakeWave({}, Tone(2205, 1, 22050, 440.0, 0.5)));
    SoundSource* source = engine.CreateSource(engine.LoadSound(path, 0.5f), true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // Once a pass has requeued the loop alone (on a busy machine the mixer
    // or the thread may come late: the wait is not a length of time).
    ASSERT_TRUE(WaitFor([&] {
        ALint queued = -1, looping = -1;
        alGetSourcei(source->GetALSource(), AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(source->GetALSource(), AL_LOOPING, &looping);
        return queued == 1 && looping == AL_TRUE;
    }));
    // Asked under the engine's lock, so after that pass has restarted it.
    EXPECT_TRUE(engine.IsPlaying(source));
    ALint queued = -1, looping = -1;
    alGetSourcei(source->GetALSource(), AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source->GetALSource(), AL_LOOPING, &looping);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(looping, AL_TRUE);
}

TEST_F(SoundSourceTest, WithoutLoopingIntroAndLoopPlayOnceAndTheFlagStays) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("once.wav", 0.2), 0.5f), true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(WaitFor([&] { return Query(source, AL_SOURCE_STATE) == AL_STOPPED; }));
    SleepMs(100);
    EXPECT_TRUE(engine.GetPlayingFlag(source));
}

TEST_F(SoundSourceTest, AStreamWithoutLoopingStopsAndRewindsToItsStart) {
    // 0.3 s in chunks of 0.1 s: the ring of two buffers is refilled twice.
    SoundBuffer* stream = engine.CreateStream(ToneFile("stream.wav", 0.3), 0.1f, 2);
    ASSERT_NE(stream, nullptr);
    SoundSource* source = engine.CreateSource(stream, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceKind::Streamed);

    // The length played is measured in what the device rendered: a mixer
    // that fell behind catches up faster than real time.
    const SoundTest::DeviceClock clock(engine.GetDevice());
    ASSERT_TRUE(clock.Works());
    double start = clock.Milliseconds();
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(WaitFor([&] { return !engine.GetPlayingFlag(source); }));
    EXPECT_GT(clock.Milliseconds() - start, 250.0);
    // Back at the start: both buffers queued again, the source rewound.
    EXPECT_EQ(Query(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(Query(source, AL_SOURCE_STATE), AL_INITIAL);

    // A second play runs the whole length again.
    start = clock.Milliseconds();
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(WaitFor([&] { return !engine.GetPlayingFlag(source); }));
    EXPECT_GT(clock.Milliseconds() - start, 250.0);
}

TEST_F(SoundSourceTest, ALoopingStreamPlaysPastItsLength) {
    SoundBuffer* stream = engine.CreateStream(ToneFile("loopstream.wav", 0.2), 0.05f, 3);
    ASSERT_NE(stream, nullptr);
    SoundSource* source = engine.CreateSource(stream, true, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Query(source, AL_LOOPING), AL_FALSE);
    ASSERT_TRUE(engine.Play(source));
    SleepMs(700);
    EXPECT_TRUE(engine.GetPlayingFlag(source));
    // 150 ms are queued: an update thread kept from its turn longer than
    // that lets the source run dry until its next pass, which queues from
    // where the stream stands and plays on. A stream that ended would not
    // play again.
    EXPECT_TRUE(WaitFor([&] { return engine.IsPlaying(source); }));
}

TEST_F(SoundSourceTest, StoppingAStreamRewindsIt) {
    SoundSource* source =
        engine.CreateSource(engine.CreateStream(ToneFile("stopped.wav", 1.0), 0.1f, 2), true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    SleepMs(250);
    EXPECT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.GetPlayingFlag(source));
    EXPECT_EQ(Query(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(Query(source, AL_SOURCE_STATE), AL_INITIAL);
}

TEST_F(SoundSourceTest, SettersStoreOnlyWhatOpenALAccepts) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("set.wav", 0.1), 0.0f), false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->SetGain(0.25f));
    EXPECT_FALSE(source->SetGain(-1.0f));
    EXPECT_FLOAT_EQ(source->GetGain(), 0.25f);
    EXPECT_TRUE(source->SetPitch(2.0f));
    EXPECT_FALSE(source->SetPitch(-1.0f));
    EXPECT_FLOAT_EQ(source->GetPitch(), 2.0f);
    EXPECT_TRUE(source->SetPosition(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(source->GetPosition()[0], 3.0f);
    EXPECT_TRUE(source->SetReferenceDistance(50.0f));
    EXPECT_FALSE(source->SetReferenceDistance(-1.0f));
    EXPECT_FLOAT_EQ(source->GetReferenceDistance(), 50.0f);
    EXPECT_TRUE(source->SetLooping(true));
    EXPECT_EQ(Query(source, AL_LOOPING), AL_TRUE);
    EXPECT_FALSE(source->IsRelative());
}

TEST_F(SoundSourceTest, DestroySourceRefusesAPointerThatIsNotInTheList) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(ToneFile("d.wav", 0.1), 0.0f), true, false);
    ASSERT_NE(source, nullptr);
    const std::size_t count = engine.GetSourceCount();
    int unrelated = 0;
    EXPECT_FALSE(engine.DestroySource(reinterpret_cast<SoundSource*>(&unrelated)));
    EXPECT_FALSE(engine.DestroySource(nullptr));
    EXPECT_EQ(engine.GetSourceCount(), count);
    EXPECT_TRUE(engine.DestroySource(source));
    // The same pointer again is not in the list any more.
    EXPECT_FALSE(engine.DestroySource(source));
    EXPECT_FALSE(engine.Play(source));
}

TEST_F(SoundSourceTest, ReleaseAllWhilePlayingLeavesTheThreadNothingToTouch) {
    for (int i = 0; i < 4; ++i) {
        SoundSource* source =
            engine.CreateSource(engine.CreateStream(ToneFile("many" + std::to_string(i) + ".wav", 0.3), 0.05f, 2),
                                true, true);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(engine.Play(source));
    }
    SleepMs(120);
    engine.ReleaseAll();
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    SleepMs(100);
    engine.Shutdown();
}

} // namespace
