#include "SoundTestSupport.h"

#include "core/Core_Report.h"
#include "sound/Sound_Engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <thread>

#include <unistd.h>

namespace {

using SoundTest::MakeWave;
using SoundTest::ScratchFolder;

class SoundEngineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine.Initialize(-1, 30)); }

    // An 8-bit mono WAV (one byte a frame) of exactly `bytes` sample bytes.
    std::string ByteWave(const std::string& name, std::size_t bytes) {
        return folder.Write(name, MakeWave({.bitsPerSample = 8}, std::vector<std::uint8_t>(bytes, 0x80)));
    }

    ALint BufferSize(std::uint32_t id) {
        ALint size = -1;
        alGetBufferi(id, AL_SIZE, &size);
        return size;
    }

    ScratchFolder folder;
    SoundEngine engine;
};

TEST(SoundEngineDevices, TheDefaultDeviceIsOneOfTheListedNames) {
    SoundEngine engine;
    ASSERT_FALSE(engine.GetDeviceNames().empty());
    ASSERT_LT(static_cast<std::size_t>(engine.GetDefaultDeviceIndex()), engine.GetDeviceNames().size());
    EXPECT_EQ(engine.GetDeviceNames()[engine.GetDefaultDeviceIndex()],
              alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER));
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_EQ(engine.GetUpdatePeriod(), 1);
    EXPECT_EQ(engine.GetDistanceModel(), 2u);
}

TEST(SoundEngineDevices, AnIndexOutOfRangeOpensTheDefaultDevice) {
    for (std::int32_t index : {-1, 99}) {
        SCOPED_TRACE(index);
        SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(index, 30));
        EXPECT_STREQ(alcGetString(engine.GetDevice(), ALC_DEVICE_SPECIFIER),
                     engine.GetDeviceNames()[engine.GetDefaultDeviceIndex()].c_str());
    }
}

TEST_F(SoundEngineTest, InitializeReadsTheContextsStrings) {
    EXPECT_TRUE(engine.IsInitialized());
    EXPECT_EQ(engine.GetUpdatePeriod(), 30);
    EXPECT_FALSE(engine.GetVendor().empty());
    EXPECT_FALSE(engine.GetVersion().empty());
    EXPECT_FALSE(engine.GetRenderer().empty());
    EXPECT_FLOAT_EQ(engine.GetSpeedOfSound(), 343.3f);
    // The one head-relative source Initialize makes.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
}

TEST_F(SoundEngineTest, ASecondInitializeIsRefusedAndChangesNothing) {
    ALCdevice* device = engine.GetDevice();
    EXPECT_FALSE(engine.Initialize(-1, 50));
    EXPECT_EQ(engine.GetDevice(), device);
    EXPECT_EQ(engine.GetUpdatePeriod(), 30);
    EXPECT_EQ(engine.GetSourceCount(), 1u);
}

TEST_F(SoundEngineTest, ShutdownClosesAndALaterInitializeStartsAfresh) {
    engine.Shutdown();
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_EQ(engine.GetDevice(), nullptr);
    EXPECT_TRUE(engine.GetVendor().empty());
    EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
    engine.Shutdown();
    EXPECT_TRUE(engine.Initialize(-1, 30));
}

TEST(SoundEngineDevices, ShutdownOfAnEngineNeverInitializedDoesNothing) {
    SoundEngine engine;
    engine.Shutdown();
    EXPECT_FALSE(engine.IsInitialized());
}

struct DistanceCase {
    std::uint32_t kind;
    ALenum model;
};

const DistanceCase distanceCases[] = {
    {.kind = 0, .model = AL_NONE},
    {.kind = 1, .model = AL_INVERSE_DISTANCE},
    {.kind = 3, .model = AL_LINEAR_DISTANCE},
    {.kind = 4, .model = AL_LINEAR_DISTANCE_CLAMPED},
    {.kind = 5, .model = AL_EXPONENT_DISTANCE},
    {.kind = 6, .model = AL_EXPONENT_DISTANCE_CLAMPED},
    {.kind = 2, .model = AL_INVERSE_DISTANCE_CLAMPED},
};

TEST_F(SoundEngineTest, DistanceKindsSetTheirOpenALModel) {
    for (const DistanceCase& row : distanceCases) {
        SCOPED_TRACE(row.kind);
        EXPECT_TRUE(engine.SetDistanceModel(row.kind));
        EXPECT_EQ(engine.GetDistanceModel(), row.kind);
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), row.model);
    }
}

TEST_F(SoundEngineTest, DistanceKindsFromSevenOnAreOnlyStored) {
    EXPECT_TRUE(engine.SetDistanceModel(9));
    EXPECT_EQ(engine.GetDistanceModel(), 9u);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
}

TEST_F(SoundEngineTest, ARefusedMasterVolumeKeepsThePreviousOne) {
    EXPECT_TRUE(engine.SetMasterVolume(0.5f));
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
    EXPECT_FALSE(engine.SetMasterVolume(-1.0f));
    EXPECT_FLOAT_EQ(engine.GetMasterVolume(), 0.5f);
}

TEST_F(SoundEngineTest, TheListenerPositionReachesOpenAL) {
    EXPECT_TRUE(engine.SetListenerPosition(10.0f, -4.0f, 2.0f));
    ALfloat x = 0, y = 0, z = 0;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, -4.0f);
    EXPECT_EQ(z, 2.0f);
    EXPECT_EQ(engine.GetListenerPosition()[1], -4.0f);
}

TEST_F(SoundEngineTest, TheSizeRuleStreamsFrom262144BytesOn) {
    const std::uint32_t threshold = SoundEngine::StreamThreshold;
    ASSERT_EQ(threshold, 262144u);
    SoundBuffer* whole = engine.LoadSoundBySize(ByteWave("below.wav", threshold - 1), threshold);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetBufferCount(), 1u);
    EXPECT_EQ(BufferSize(whole->GetBufferIds()[0]), static_cast<ALint>(threshold - 1));
    EXPECT_EQ(engine.GetCacheSize(), 1u);

    SoundBuffer* stream = engine.LoadSoundBySize(ByteWave("at.wav", threshold), threshold);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetBufferCount(), 2u);
    // Half a second of 8-bit mono at 22050 Hz a chunk.
    EXPECT_EQ(stream->GetChunkSize(), 11025u);
    EXPECT_TRUE(stream->IsStreamOpen());
    EXPECT_EQ(engine.GetCacheSize(), 1u);
    EXPECT_EQ(engine.GetSoundCount(), 2u);
}

TEST_F(SoundEngineTest, ALyingOggHeaderThatChoseAWholeLoadBoundsItsSamples) {
    // Twenty seconds of audio whose last page claims a tenth of one: picked
    // for a whole load by its claim, and held to it.
    constexpr long rate = 22050;
    const std::string path = folder.Path("lying.ogg");
    ASSERT_TRUE(SoundTest::WriteOgg(path, 1, rate, 20 * rate, [](int, std::uint32_t i) {
        return static_cast<float>(0.3 * ((i / 40) % 2 == 0 ? 1 : -1));
    }));
    ASSERT_TRUE(SoundTest::RewriteLastGranule(path, rate / 10));
    SoundBuffer* sound = engine.LoadSoundBySize(path, SoundEngine::StreamThreshold);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->GetBufferCount(), 1u);
    EXPECT_FALSE(sound->IsStreamOpen());
    EXPECT_GT(BufferSize(sound->GetBufferIds()[0]), 0);
    EXPECT_LE(BufferSize(sound->GetBufferIds()[0]), static_cast<ALint>(rate / 10 * 2));
}

TEST_F(SoundEngineTest, ASoundTooLongToLoadWholeOnlyStreams) {
    // Four hundred seconds of stereo at 44.1 kHz: 70 MB of samples.
    const std::string path = folder.Path("long.ogg");
    ASSERT_TRUE(SoundTest::WriteLongSilence(path, 2, 44100, 400 * 44100));
    EXPECT_EQ(engine.LoadSound(path, 0.0f), nullptr);
    EXPECT_EQ(engine.LoadSound(path, 0.5f), nullptr);
    // Whatever the threshold asked for.
    SoundBuffer* stream = engine.LoadSoundBySize(path, std::numeric_limits<std::uint32_t>::max());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetBufferCount(), 2u);
    EXPECT_TRUE(stream->IsStreamOpen());
    EXPECT_EQ(engine.GetCacheSize(), 0u);
}

struct SplitCase {
    float split;
    std::uint32_t buffers;
    float stored;
    ALint intro;
    ALint loop;
};

// 16-bit stereo, 1000 bytes: an intro is cut at a whole frame.
const SplitCase splitCases[] = {
    {.split = 0.25f, .buffers = 2, .stored = 0.25f, .intro = 248, .loop = 752},
    {.split = 1.5f, .buffers = 2, .stored = 1.0f, .intro = 1000, .loop = 0},
    {.split = 0.0f, .buffers = 1, .stored = 0.0f, .intro = 1000, .loop = -1},
    // A negative share is no intro: one buffer, not a two-buffer sound that
    // the source would take for a stream with no file.
    {.split = -0.5f, .buffers = 1, .stored = 0.0f, .intro = 1000, .loop = -1},
};

TEST_F(SoundEngineTest, LoadSoundSplitsAnIntroFromItsLoop) {
    const std::string path =
        folder.Write("split.wav", MakeWave({.channels = 2}, std::vector<std::uint8_t>(1000, 1)));
    for (const SplitCase& row : splitCases) {
        SCOPED_TRACE(row.split);
        SoundBuffer* sound = engine.LoadSound(path, row.split);
        ASSERT_NE(sound, nullptr);
        ASSERT_EQ(sound->GetBufferCount(), row.buffers);
        EXPECT_EQ(sound->GetSplitFraction(), row.stored);
        EXPECT_EQ(BufferSize(sound->GetBufferIds()[0]), row.intro);
        if (row.buffers == 2) {
            EXPECT_EQ(BufferSize(sound->GetBufferIds()[1]), row.loop);
        }
        EXPECT_TRUE(sound->GetSamples().empty());
        EXPECT_FALSE(sound->IsStreamOpen());
    }
}

TEST_F(SoundEngineTest, WholeSoundsAreSharedThroughTheCacheStreamsNever) {
    const std::string path = ByteWave("shared.wav", 500);
    SoundBuffer* sound = engine.LoadSound(path, 0.0f);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(engine.FindSound(path, 0.0f), sound);
    EXPECT_EQ(engine.FindSound(path, 0.5f), nullptr);
    EXPECT_EQ(engine.FindSound(path + "x", 0.0f), nullptr);
    SoundBuffer* stream = engine.CreateStream(path, 0.01f, 1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetBufferCount(), 2u);
    EXPECT_EQ(engine.GetCacheSize(), 1u);
}

TEST_F(SoundEngineTest, UnreadableFilesLoadAsNothing) {
    EXPECT_EQ(engine.LoadSound(folder.Path("missing.wav"), 0.0f), nullptr);
    EXPECT_EQ(engine.CreateStream(folder.Write("bad.wav", {1, 2, 3}), 0.5f, 2), nullptr);
    EXPECT_EQ(engine.LoadSoundBySize(folder.Path("none.ogg"), SoundEngine::StreamThreshold), nullptr);
    EXPECT_EQ(engine.GetSoundCount(), 0u);
    EXPECT_EQ(engine.GetCacheSize(), 0u);
}

TEST_F(SoundEngineTest, ReleaseAllEmptiesTheSourcesIncludingInitializesOwn) {
    engine.ReleaseAll();
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    EXPECT_EQ(engine.GetSoundCount(), 0u);
}

TEST_F(SoundEngineTest, PointersFromBeforeReleaseAllCountAsNone) {
    SoundBuffer* sound = engine.LoadSound(ByteWave("stale.wav", 2000), 0.0f);
    ASSERT_NE(sound, nullptr);
    SoundSource* source = engine.CreateSource(sound, true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    const std::uint32_t generation = engine.GetGeneration();

    engine.ReleaseAll();
    EXPECT_EQ(engine.GetGeneration(), generation + 1);
    EXPECT_EQ(engine.GetSoundCount(), 0u);
    EXPECT_EQ(engine.GetCacheSize(), 0u);
    EXPECT_FALSE(engine.GetPlayingFlag(source));
    EXPECT_FALSE(engine.Play(source));
    EXPECT_FALSE(engine.Stop(source));
    EXPECT_FALSE(engine.IsPlaying(source));
    EXPECT_FALSE(source->SetGain(0.5f));
    EXPECT_FALSE(engine.DestroySource(source));
    EXPECT_EQ(source->GetALSource(), 0u);
    // A sound from before is not the engine's any more either.
    EXPECT_EQ(engine.CreateSource(sound, true, false), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 0u);
}

TEST(SoundEngineSilent, AnEngineNeverInitializedRefusesEverySoundOperation) {
    ScratchFolder folder;
    const std::string path = folder.Write("tone.wav", MakeWave({}, std::vector<std::uint8_t>(400, 0)));
    SoundEngine engine;
    EXPECT_EQ(engine.LoadSound(path, 0.0f), nullptr);
    EXPECT_EQ(engine.CreateStream(path, 0.5f, 2), nullptr);
    EXPECT_EQ(engine.LoadSoundBySize(path, SoundEngine::StreamThreshold), nullptr);
    EXPECT_EQ(engine.CreateSource(nullptr, true, false), nullptr);
    EXPECT_FALSE(engine.Play(nullptr));
    EXPECT_FALSE(engine.SetMasterVolume(0.3f));
    EXPECT_FLOAT_EQ(engine.GetMasterVolume(), 1.0f);
    EXPECT_FALSE(engine.SetListenerPosition(1, 2, 3));
    EXPECT_FALSE(engine.SetDistanceModel(1));
    EXPECT_TRUE(engine.SetDistanceModel(8));
    engine.ReleaseAll();
    EXPECT_EQ(engine.GetSoundCount(), 0u);
}

// Runs in a child whose OpenAL Soft has no usable driver: no device opens.
int NoDeviceScenario(const char* folderPath) {
    const std::string path = std::string(folderPath) + "/tone.wav";
    SoundEngine engine;
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    check(!engine.Initialize(-1, 30), "Initialize returns false without a device");
    check(!engine.IsInitialized(), "the engine stays uninitialized");
    check(engine.GetDevice() == nullptr, "no device is kept");
    check(engine.LoadSound(path, 0.0f) == nullptr, "LoadSound gives no sound");
    check(engine.LoadSoundBySize(path, SoundEngine::StreamThreshold) == nullptr, "LoadSoundBySize gives no sound");
    check(!engine.SetMasterVolume(0.5f), "SetMasterVolume is refused");
    check(!engine.Play(nullptr), "Play is refused");
    engine.ReleaseAll();
    engine.Shutdown();
    // A second attempt fails the same way and leaves nothing behind.
    check(!engine.Initialize(0, 30), "a second Initialize also returns false");
    return failures;
}
SoundTest::ScenarioRegistration noDevice("no-device", NoDeviceScenario);

TEST(SoundEngineSilent, WithoutAnyDeviceTheEngineRunsSilent) {
    ScratchFolder folder;
    folder.Write("tone.wav", MakeWave({}, std::vector<std::uint8_t>(400, 0)));
    const SoundTest::ChildResult child =
        SoundTest::RunScenario("no-device", folder.Path(""), {"ALSOFT_DRIVERS=no-such-driver"});
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Runs in a child: two engines try the default device. Exit code 0 when
// neither opened one, 3 when one did.
int OpenDefaultScenario(const char*) {
    SoundEngine first;
    const bool opened = first.Initialize(-1, 30);
    SoundEngine second;
    return opened || second.Initialize(-1, 30) ? 3 : 0;
}
SoundTest::ScenarioRegistration openDefault("open-default", OpenDefaultScenario);

TEST(SoundEngineSilent, WithoutADeviceOneLineOfOursStandsInForTheDriversLogs) {
    // ALSA without a sound card: OpenAL Soft and ALSA's library would print
    // about a dozen lines of their own.
    const SoundTest::ChildResult quiet = SoundTest::RunScenario("open-default", "", {"ALSOFT_DRIVERS=alsa"});
    if (quiet.exitCode == 3)
        GTEST_SKIP() << "this machine has a sound device";
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output, std::string(SoundEngine::NoDeviceNotice) + "\n");
    // A user who asks for OpenAL Soft's log gets it.
    const SoundTest::ChildResult logged =
        SoundTest::RunScenario("open-default", "", {"ALSOFT_DRIVERS=alsa", "ALSOFT_LOGLEVEL=1"});
    EXPECT_EQ(logged.exitCode, 0);
    EXPECT_NE(logged.output.find("(EE)"), std::string::npos) << logged.output;
}

// --- A device opened ahead, on a thread of its own

TEST(SoundEngineEarlyOpen, TheDefaultDeviceOpenedAheadIsAdoptedAndPlays) {
    for (std::int32_t index : {-1, 0, 99}) {
        SCOPED_TRACE(index);
        ScratchFolder folder;
        const std::string path =
            folder.Write("tone.wav", MakeWave({}, std::vector<std::uint8_t>(44100, 0x40)));
        const SoundEngine::EarlyOpen early;
        SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(index, 30));
        const bool defaultChosen = index != 0 || engine.GetDefaultDeviceIndex() == 0;
        EXPECT_EQ(early.IsAdopted(), defaultChosen);
        EXPECT_STREQ(alcGetString(engine.GetDevice(), ALC_DEVICE_SPECIFIER),
                     engine.GetDeviceNames()[engine.GetDefaultDeviceIndex()].c_str());
        // The adopted context is the current one, and the engine works on it.
        ALCcontext* current = alcGetCurrentContext();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(alcGetContextsDevice(current), engine.GetDevice());
        EXPECT_FLOAT_EQ(engine.GetSpeedOfSound(), 343.3f);
        EXPECT_FALSE(engine.GetVendor().empty());
        EXPECT_TRUE(engine.SetMasterVolume(0.5f));
        SoundBuffer* sound = engine.LoadSound(path, 0.0f);
        ASSERT_NE(sound, nullptr);
        SoundSource* source = engine.CreateSource(sound, true, false);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(engine.Play(source));
        EXPECT_TRUE(engine.IsPlaying(source));
        // A second engine, with the device taken, opens its own.
        SoundEngine second;
        EXPECT_TRUE(second.Initialize(-1, 30));
        EXPECT_NE(second.GetDevice(), engine.GetDevice());
    }
}

TEST(SoundEngineEarlyOpen, OnlyTheFirstOfTwoLivingOnesOpensAndIsAdopted) {
    const SoundEngine::EarlyOpen first;
    const SoundEngine::EarlyOpen second;
    SoundEngine engine;
    ASSERT_TRUE(engine.Initialize(-1, 30));
    EXPECT_TRUE(first.IsAdopted());
    EXPECT_FALSE(second.IsAdopted());
}

TEST(SoundEngineEarlyOpen, TheEngineTakesTheDevicesListedAheadAndListsThemNoMore) {
    const SoundEngine reference;
    const std::uint32_t before = SoundEngine::EarlyOpen::DeviceListings();
    const SoundEngine::EarlyOpen early;
    SoundEngine engine;
    ASSERT_TRUE(engine.Initialize(-1, 30));
    EXPECT_TRUE(early.IsAdopted());
    EXPECT_EQ(SoundEngine::EarlyOpen::DeviceListings() - before, 1u);
    EXPECT_EQ(engine.GetDeviceNames(), reference.GetDeviceNames());
    EXPECT_EQ(engine.GetDefaultDeviceIndex(), reference.GetDefaultDeviceIndex());
    // Once its device is taken, the listing is not handed on: a later
    // engine lists the devices as they are then.
    const SoundEngine later;
    EXPECT_EQ(SoundEngine::EarlyOpen::DeviceListings() - before, 2u);
    EXPECT_EQ(later.GetDeviceNames(), reference.GetDeviceNames());
}

TEST(SoundEngineEarlyOpen, AnEngineAfterItsEndOpensItsOwnDevice) {
    { const SoundEngine::EarlyOpen unused; }
    SoundEngine engine;
    EXPECT_TRUE(engine.Initialize(-1, 30));
    EXPECT_NE(engine.GetDevice(), nullptr);
}

// Runs in a child without a sound card: a device opened ahead fails as the
// engine's own open would, and a line of ours written while the thread
// lists and opens devices reaches standard error among no line of theirs.
int EarlyOpenWithoutDeviceScenario(const char*) {
    // The thread stays before its open until this thread is about to write
    // its line, and a while after, so the line is written meanwhile.
    std::promise<void> quiet;
    std::atomic<bool> reporting{false};
    const SoundEngine::EarlyOpen early([&] {
        quiet.set_value();
        while (!reporting.load())
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    quiet.get_future().wait();
    reporting.store(true);
    Core::ReportUnreadable("the test's file", "/no/such/file");
    SoundEngine engine;
    const bool opened = engine.Initialize(-1, 30);
    if (opened)
        return 3;
    return engine.IsInitialized() || engine.GetDevice() != nullptr || !early.IsAdopted() ? 1 : 0;
}
SoundTest::ScenarioRegistration earlyOpenWithoutDevice("early-no-device",
                                                       EarlyOpenWithoutDeviceScenario);

TEST(SoundEngineEarlyOpen, WithoutADeviceTheResultAndTheLinesAreTheSame) {
    const SoundTest::ChildResult child =
        SoundTest::RunScenario("early-no-device", "", {"ALSOFT_DRIVERS=alsa"});
    if (child.exitCode == 3)
        GTEST_SKIP() << "this machine has a sound device";
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_EQ(child.output, "the test's file cannot be read: /no/such/file (a placeholder stands in)\n" +
                                std::string(SoundEngine::NoDeviceNotice) + "\n");
}

// Runs in a child: while the early open's thread is about to open the
// device, this thread writes a line straight to standard error, as SDL, a
// GL driver or a sanitizer would.
int EarlyOpenBesideOtherLinesScenario(const char*) {
    std::promise<void> opening;
    std::promise<void> written;
    const SoundEngine::EarlyOpen early([&] {
        opening.set_value();
        written.get_future().wait();
    });
    opening.get_future().wait();
    const char line[] = "a line from elsewhere\n";
    const bool whole = ::write(STDERR_FILENO, line, sizeof line - 1) == sizeof line - 1;
    written.set_value();
    return whole ? 0 : 1;
}
SoundTest::ScenarioRegistration earlyOpenBesideOtherLines("early-beside-other-lines",
                                                          EarlyOpenBesideOtherLinesScenario);

TEST(SoundEngineEarlyOpen, WhatOthersWriteToStandardErrorMeanwhileIsKept) {
    const SoundTest::ChildResult child =
        SoundTest::RunScenario("early-beside-other-lines", "", {"ALSOFT_DRIVERS=null"});
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(child.output, "a line from elsewhere\n");
}

// Runs in a child: the early open's thread does not come back (a device
// open that hangs) until a line of ours is out, which goes out at once, and
// once; the thread gives up by itself after a long while, so a line that
// waited for the thread would end the scenario with its own exit code, not
// a hang.
int EarlyOpenThatHangsScenario(const char*) {
    std::promise<void> quiet;
    std::atomic<bool> written{false};
    bool gaveUp = false;
    {
        const SoundEngine::EarlyOpen early([&] {
            quiet.set_value();
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!written.load()) {
                if (std::chrono::steady_clock::now() > limit) {
                    gaveUp = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        quiet.get_future().wait();
        Core::ReportUnreadable("the test's file", "/no/such/file");
        written.store(true);
    }
    return gaveUp ? 2 : 0;
}
SoundTest::ScenarioRegistration earlyOpenThatHangs("early-hangs", EarlyOpenThatHangsScenario);

TEST(SoundEngineEarlyOpen, OurLineIsWrittenWhileTheDeviceOpenHangs) {
    const SoundTest::ChildResult child =
        SoundTest::RunScenario("early-hangs", "", {"ALSOFT_DRIVERS=null"});
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_EQ(child.output,
              "the test's file cannot be read: /no/such/file (a placeholder stands in)\n");
}

} // namespace
