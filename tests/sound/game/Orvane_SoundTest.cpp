/*
 * Exercises a game object that plays sound files through the engine's audio sources: creation by
 * class name, buffer sharing, placement, levels, saving, cloning and network sync. The object
 * remembers its own volume, pitch, intensity and position. Play gives it a source, and FrameUpdate
 * brings that source up to date or lets go of it once playback has ended, so the tests call
 * FrameUpdate by hand before they look at such effects. Tones of three seconds are used where
 * playback must not end in mid-test. The last test runs a copy of this program as a child process
 * and hands it a saved record through a file.
 */
#include "GameSoundTestSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Layer.h"
#include "sound/game/Orvane_JukeBox.h"
#include "sound/game/Orvane_Playlist.h"
#include "sound/game/Orvane_Sound.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using GameSoundTest::GameSoundFixture;
using GameSoundTest::ResourceFiles;
using Orvane::Sound;

// The time step handed to FrameUpdate. No game loop runs here, so a test decides exactly when a
// frame passes and can look at the state before and after it.
constexpr float Frame = 1.0f / 60.0f;

using SoundObjectTest = GameSoundFixture;

TEST(SoundClassRegistry, EveryRegisteredSoundClassCreatesItsObject) {
    for (const char* name : {"Orvane::Sound", "Orvane::Playlist", "Orvane::JukeBox"}) {
        Core::Ref<Core::Object> object = Core::CreateObject(name);
        // Fatal, because the next line reads through the pointer; the name tells which class
        // failed.
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

TEST_F(SoundObjectTest, SmallSoundsShareOneBufferAndLargeOnesStreamEachTheirOwn) {
    const std::string small = Tone("small.wav", 0.5);
    // The arguments are file name, mode, intensity, looping, split and preload, in that order. The
    // saved record holds the same values in a different order, with split and preload ahead of
    // intensity.
    Core::Ref<Sound> first = new Sound(small.c_str(), 0, 10.0f, false, 0.0f, false);
    Core::Ref<Sound> second = new Sound(small.c_str(), 0, 10.0f, false, 0.0f, false);
    ASSERT_NE(first->GetSound(), nullptr);
    // Sharing is checked by pointer: two objects made from the same small file must hold the very
    // same sound, while the two made from the large file below must not, since each stream needs a
    // read position of its own.
    EXPECT_EQ(first->GetSound(), second->GetSound());
    EXPECT_EQ(first->GetFileName(), Core::String(small));

    // Six seconds of 16-bit mono at 22050 Hz: 264,600 bytes, above the threshold.
    const std::string large = Tone("large.wav", 6.0, 22050);
    Core::Ref<Sound> third = new Sound(large.c_str(), 0, 10.0f, false, 0.0f, false);
    Core::Ref<Sound> fourth = new Sound(large.c_str(), 0, 10.0f, false, 0.0f, false);
    ASSERT_NE(third->GetSound(), nullptr);
    EXPECT_NE(third->GetSound(), fourth->GetSound());
    // The kind can be read only from a source, and the object has none until Play has succeeded.
    ASSERT_TRUE(third->Play(false));
    EXPECT_EQ(third->GetSource()->GetKind(), SoundSourceKind::Streamed);
    // Preloading loads it whole even so.
    Core::Ref<Sound> preloaded = new Sound(large.c_str(), 0, 10.0f, false, 0.0f, true);
    ASSERT_TRUE(preloaded->Play(false));
    EXPECT_EQ(preloaded->GetSource()->GetKind(), SoundSourceKind::Static);
}

TEST_F(SoundObjectTest, APreloadedSoundTooLongToLoadWholeStreams) {
    // Four hundred seconds of stereo at 44.1 kHz: 70 MB of samples.
    const std::string path = scratch.Path("long.ogg");
    ASSERT_TRUE(SoundTest::WriteLongSilence(path, 2, 44100, 400 * 44100));
    const Core::String name = Core::ToEnginePath(path);
    // Both a zero and a non-zero split are tried with preload set, so neither way of loading may
    // insist on holding the whole file in memory.
    for (const float split : {0.0f, 0.5f}) {
        SCOPED_TRACE(split);
        Core::Ref<Sound> sound = new Sound(name, 0, 10.0f, true, split, true);
        ASSERT_NE(sound->GetSound(), nullptr);
        ASSERT_TRUE(sound->Play(false));
        EXPECT_EQ(sound->GetSource()->GetKind(), SoundSourceKind::Streamed);
    }
}

TEST_F(SoundObjectTest, AFileThatDoesNotLoadLeavesASilentObject) {
    // Creation itself must survive the missing file. The object then has no sound, so Play reports
    // false and no source is made, instead of the failure showing up later in a frame update.
    Core::Ref<Sound> sound = new Sound("\\no\\such\\file.wav", 0, 10.0f, false, 0.0f, false);
    EXPECT_EQ(sound->GetSound(), nullptr);
    EXPECT_FALSE(sound->Play(false));
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_FALSE(sound->IsPlaying());
}

// One row of the placement test. When moved is false the source is expected to stay at x and y 0
// although the object was set to (3, 4); expectedZ is checked in either case.
struct PlacementCase {
    const char* name;
    std::int32_t mode;
    bool listener;
    float expectedZ;
    bool moved;
};

TEST_F(SoundObjectTest, TheModePlacesTheSourceAtTheListenerLayerOrItsOwnLayer) {
    const PlacementCase cases[] = {
        {.name = "mode 0 stays at the listener", .mode = 0, .listener = true, .expectedZ = 0.0f, .moved = false},
        {.name = "mode 1 takes the listener layer's z", .mode = 1, .listener = true, .expectedZ = 50.0f, .moved = true},
        {.name = "mode 1 without a listener uses 0", .mode = 1, .listener = false, .expectedZ = 0.0f, .moved = true},
        {.name = "mode 2 takes its own layer's z", .mode = 2, .listener = true, .expectedZ = 7.0f, .moved = true},
    };
    const std::string file = Tone("placed.wav", 3.0);
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The two layers get different z values, 50 and 7, so the z found on the source tells
        // which layer it came from; 0 means neither was used.
        Core::Ref<Orvane::Layer> cameraLayer = new Orvane::Layer(50.0f);
        Core::Ref<Orvane::Layer> soundLayer = new Orvane::Layer(7.0f);
        Core::Ref<Orvane::Camera> camera = new Orvane::Camera();
        cameraLayer->InsertGameObject(camera);
        // A row without a listener needs this camera not to be the active one, so it is taken out
        // of the world if it already reports itself as such. Otherwise mode 1 could find z 50
        // where the row expects 0.
        if (c.listener)
            camera->MakeActiveListener();
        else if (camera->IsActiveListener())
            camera->RemoveFromWorld();
        Core::Ref<Sound> sound = new Sound(file.c_str(), c.mode, 12.0f, false, 0.0f, false);
        soundLayer->InsertGameObject(sound);
        sound->SetPosition(3.0f, 4.0f);
        ASSERT_TRUE(sound->Play(false));
        // A relative source is positioned as an offset from the listener, so in mode 0 the
        // position (0, 0, 0) means exactly at the listener, wherever that is.
        EXPECT_EQ(sound->GetSource()->IsRelative(), c.mode == 0);
        sound->FrameUpdate(Frame);
        ASSERT_NE(sound->GetSource(), nullptr);
        const float* position = sound->GetSource()->GetPosition();
        EXPECT_FLOAT_EQ(position[0], c.moved ? 3.0f : 0.0f);
        EXPECT_FLOAT_EQ(position[1], c.moved ? 4.0f : 0.0f);
        EXPECT_FLOAT_EQ(position[2], c.expectedZ);
        EXPECT_FLOAT_EQ(sound->GetSource()->GetReferenceDistance(), 12.0f);
        // Each row stops its sound and empties both layers, so that nothing of it is left playing
        // or in a layer when the next row builds its own objects.
        sound->Stop();
        cameraLayer->EraseGameObject(camera);
        soundLayer->EraseGameObject(sound);
    }
}

TEST_F(SoundObjectTest, TheSourceIsGivenBackTheFrameAfterTheSoundEnds) {
    Core::Ref<Sound> sound = new Sound(Tone("short.wav", 0.1).c_str(), 0, 10.0f, false, 0.0f, false);
    sound->SetVolume(0.5f);
    // The count is compared with its value before Play, not with a fixed number, so the test does
    // not depend on what the fixture has already created.
    const std::size_t before = Engine().GetSourceCount();
    ASSERT_TRUE(sound->Play(false));
    EXPECT_EQ(Engine().GetSourceCount(), before + 1);
    SoundSource* source = sound->GetSource();
    EXPECT_FLOAT_EQ(source->GetGain(), 0.5f);
    // Waits for real playback to end. The object still holds the same source afterwards, which
    // shows that the end alone does not release it; the FrameUpdate that follows does.
    ASSERT_TRUE(GameSoundTest::WaitFor([&] { return !Engine().GetPlayingFlag(source); }));
    EXPECT_EQ(sound->GetSource(), source);
    sound->FrameUpdate(Frame);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(Engine().GetSourceCount(), before);
    EXPECT_FALSE(sound->IsPlaying());
    // The volume outlives the source because the object keeps its own copy, and the next Play can
    // start from it.
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
    // The next play makes a new source.
    EXPECT_TRUE(sound->Play(false));
    EXPECT_NE(sound->GetSource(), nullptr);
}

TEST_F(SoundObjectTest, PlayDoesNotRestartAPlayingSoundUnlessAskedToRewind) {
    Core::Ref<Sound> sound = new Sound(Tone("long.wav", 3.0).c_str(), 0, 10.0f, false, 0.0f, false);
    ASSERT_TRUE(sound->Play(false));
    SoundSource* source = sound->GetSource();
    // False here means that nothing was started, not that the sound is broken: it goes on playing.
    // With rewind the call returns true and uses the same source again.
    EXPECT_FALSE(sound->Play(false));
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->Play(true));
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_TRUE(sound->IsPlaying());
    sound->Pause();
    EXPECT_FALSE(sound->IsPlaying());
    // Paused and ended both make IsPlaying false, so the frame update has to tell them apart. If
    // it released paused sources too, the playback position would be lost.
    sound->FrameUpdate(Frame);
    EXPECT_EQ(sound->GetSource(), source) << "a paused sound keeps its source";
}

TEST_F(SoundObjectTest, VolumeAndPitchRefuseBadValuesWithAndWithoutASource) {
    Core::Ref<Sound> sound = new Sound(Tone("levels.wav", 3.0).c_str(), 0, 10.0f, false, 0.0f, false);
    // The order matters: the first pass must run before any Play, while the object has no source,
    // and the second then checks the same rules with one.
    for (bool withSource : {false, true}) {
        SCOPED_TRACE(withSource ? "with a source" : "without a source");
        if (withSource) {
            ASSERT_TRUE(sound->Play(false));
        }
        sound->SetVolume(0.25f);
        sound->SetPitch(1.5f);
        for (float bad : {-1.0f, -0.001f, std::nanf(""), INFINITY})
            sound->SetVolume(bad);
        // Zero is refused for pitch but accepted for volume, as the end of the loop shows. After
        // every bad value the levels must still be 0.25 and 1.5.
        for (float bad : {0.0f, -2.0f, std::nanf(""), INFINITY})
            sound->SetPitch(bad);
        EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
        EXPECT_FLOAT_EQ(sound->GetPitch(), 1.5f);
        sound->SetVolume(0.0f);
        EXPECT_FLOAT_EQ(sound->GetVolume(), 0.0f);
    }
}

// The intensity is stored whatever it is, far beyond the game's 5 to 100
// and below 0 too; the next frame hands it to the source, which keeps its
// last distance when OpenAL refuses one (below 0, not finite).
TEST_F(SoundObjectTest, TheIntensityIsStoredWhateverItIs) {
    Core::Ref<Sound> sound = new Sound(Tone("far.wav", 3.0).c_str(), 0, 10.0f, false, 0.0f, false);
    ASSERT_TRUE(sound->Play(false));
    sound->SetIntensity(30.0f);
    sound->FrameUpdate(Frame);
    ASSERT_NE(sound->GetSource(), nullptr);
    EXPECT_FLOAT_EQ(sound->GetSource()->GetReferenceDistance(), 30.0f);
    // Of these, 0, 2^21 and 1e30 reach the source, while -5, NaN and minus infinity leave it at
    // the 30 set before.
    for (const float intensity : {-5.0f, 0.0f, 0x1p21f, 1.0e30f, std::nanf(""), -INFINITY}) {
        sound->SetIntensity(intensity);
        // Compared bit by bit because NaN is not equal to itself, so an ordinary comparison would
        // fail even when the value was stored correctly.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(sound->GetIntensity()),
                  std::bit_cast<std::uint32_t>(intensity))
            << intensity;
        sound->FrameUpdate(Frame);
        ASSERT_NE(sound->GetSource(), nullptr) << intensity;
        const bool usable = intensity >= 0.0f && std::isfinite(intensity);
        EXPECT_FLOAT_EQ(sound->GetSource()->GetReferenceDistance(), usable ? intensity : 30.0f)
            << intensity;
        // Puts the source back to 30 before the next value. Without this, NaN would follow 1e30
        // and the distance kept after the refusal would be 1e30, not the expected 30.
        sound->SetIntensity(30.0f);
        sound->FrameUpdate(Frame);
    }
}

TEST_F(SoundObjectTest, DestroyStopsTheSound) {
    Core::Ref<Sound> sound = new Sound(Tone("destroyed.wav", 3.0).c_str(), 0, 10.0f, false, 0.0f, false);
    ASSERT_TRUE(sound->Play(false));
    sound->Destroy();
    EXPECT_FALSE(sound->IsPlaying());
    // Asks the engine as well as the object, so a sound that merely reports itself as stopped
    // while its source plays on would be caught.
    EXPECT_FALSE(Engine().GetPlayingFlag(sound->GetSource()));
}

TEST_F(SoundObjectTest, ASourceOfAnEarlierLevelCountsAsNone) {
    Core::Ref<Sound> sound = new Sound(Tone("released.wav", 3.0).c_str(), 0, 10.0f, false, 0.0f, false);
    ASSERT_TRUE(sound->Play(false));
    // Releases the engine's sources while the object still remembers one. From here IsPlaying and
    // SetVolume must not rely on the old source, and the next FrameUpdate must forget it.
    Engine().ReleaseAll();
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.3f);
    sound->FrameUpdate(Frame);
    EXPECT_EQ(sound->GetSource(), nullptr);
}

TEST_F(SoundObjectTest, CloneSharesTheSoundAndCopiesVolumePitchAndPlacement) {
    Core::Ref<Sound> sound = new Sound(Tone("cloned.wav", 0.5).c_str(), 2, 20.0f, true, 0.0f, false);
    sound->SetName("jump");
    sound->SetPosition(5.0f, 6.0f);
    sound->SetVolume(0.78f);
    sound->SetPitch(1.25f);
    // The original is playing when it is cloned, so the null source of the copy below shows that
    // playback is not cloned: the copy shares the loaded sound but starts out silent.
    ASSERT_TRUE(sound->Play(false));
    Core::Ref<Sound> copy = sound->Clone();
    EXPECT_EQ(copy->GetSound(), sound->GetSound());
    EXPECT_EQ(copy->GetSource(), nullptr);
    EXPECT_EQ(copy->GetName(), Core::String("jump"));
    EXPECT_FLOAT_EQ(copy->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(copy->GetVolume(), 0.78f);
    EXPECT_FLOAT_EQ(copy->GetPitch(), 1.25f);
    EXPECT_EQ(copy->GetMode(), 2);
    EXPECT_TRUE(copy->GetLooping());
    EXPECT_FLOAT_EQ(copy->GetIntensity(), 20.0f);
}

// The record after the game object's part, read back field by field.
struct SoundRecord {
    Core::String name;
    std::int32_t mode = 0;
    float split = 0.0f;
    bool preload = false;
    float volume = 0.0f;
    float pitch = 0.0f;
    float intensity = 0.0f;
    bool looping = false;
    bool playing = false;
};

TEST_F(SoundObjectTest, SaveKeepsTheFileNameOnlyAndLoadFindsItInTheGamesSoundsFolder) {
    ResourceFiles sounds("Sounds");
    const std::string name = sounds.Write("saved", GameSoundTest::ToneWave(3.0));
    Core::Ref<Sound> sound = new Sound(sounds.EnginePath(name).c_str(), 1, 15.0f, true, 0.0f, false);
    ASSERT_NE(sound->GetSound(), nullptr);
    sound->SetVolume(0.5f);
    sound->SetPitch(0.75f);
    ASSERT_TRUE(sound->Play(false));

    Core::MemoryFile file;
    sound->Save(file);
    // The fields after the game object's own record.
    Core::MemoryFile probe;
    // The qualified call bypasses the override and writes only the base part. Its length is where
    // the sound's own fields begin: if the base took 100 bytes of a 150-byte record, the tail
    // would be the last 50.
    sound->Orvane::GameObject::Save(probe);
    Core::MemoryFile tail(file.GetBuffer().GetData() + probe.GetBuffer().GetSize(),
                          file.GetBuffer().GetSize() - probe.GetBuffer().GetSize());
    SoundRecord record;
    // The reads must follow the order and types that Save writes, since the record carries no
    // field names. One field too few or too many would show up in Failed or in the remaining byte
    // count checked below.
    tail >> record.name >> record.mode >> record.split >> record.preload >> record.volume >>
        record.pitch >> record.intensity >> record.looping >> record.playing;
    ASSERT_FALSE(tail.Failed());
    EXPECT_EQ(record.name, Core::String(name));
    EXPECT_EQ(record.mode, 1);
    EXPECT_FLOAT_EQ(record.volume, 0.5f);
    EXPECT_FLOAT_EQ(record.pitch, 0.75f);
    EXPECT_FLOAT_EQ(record.intensity, 15.0f);
    EXPECT_TRUE(record.looping);
    EXPECT_TRUE(record.playing) << "taken from OpenAL's state";
    EXPECT_EQ(tail.GetRemaining(), 0u);

    Core::Ref<Sound> loaded = new Sound();
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    loaded->Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(loaded->GetFileName(), Core::String(sounds.EnginePath(name)));
    EXPECT_EQ(loaded->GetSound(), sound->GetSound()) << "found through the cache";
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_FLOAT_EQ(loaded->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(loaded->GetPitch(), 0.75f);
    EXPECT_TRUE(loaded->GetLooping());
}

TEST_F(SoundObjectTest, ALoadedFileNameCannotLeaveTheSoundsFolder) {
    ResourceFiles sounds("Sounds");
    const std::string name = sounds.Write("escape", GameSoundTest::ToneWave(0.2));
    Core::Ref<Sound> sound = new Sound(sounds.EnginePath(name).c_str(), 0, 10.0f, false, 0.0f, false);
    Core::MemoryFile file;
    sound->Orvane::GameObject::Save(file);
    // A record written by hand in the order Save uses: name, mode, split, preload, volume, pitch,
    // intensity, looping, playing. The name carries folder steps, and Load is expected to keep
    // just the last part, giving the same path as for the plain name. A new field in Save must be
    // added here and in the intensity test below.
    file << Core::String("..\\..\\Sounds\\" + name) << std::int32_t{0} << 0.0f << false << 1.0f
         << 1.0f << 10.0f << false << false;
    Core::Ref<Sound> loaded = new Sound();
    loaded->Load(file);
    EXPECT_EQ(loaded->GetFileName(), Core::String(sounds.EnginePath(name)));
}

// A record loads whatever intensity it holds, as the setter stores any:
// nothing computes with it but OpenAL.
TEST_F(SoundObjectTest, ARecordLoadsWhateverIntensityItHolds) {
    ResourceFiles sounds("Sounds");
    const std::string name = sounds.Write("intense", GameSoundTest::ToneWave(0.2));
    Core::Ref<Sound> sound = new Sound(sounds.EnginePath(name).c_str(), 0, 10.0f, false, 0.0f, false);
    for (const float intensity : {std::nanf(""), -1.0f, INFINITY, 1.0e30f, 0x1p21f, 100.0f}) {
        Core::MemoryFile file;
        sound->Orvane::GameObject::Save(file);
        file << Core::String(name) << std::int32_t{0} << 0.0f << false << 1.0f << 1.0f
             << intensity << false << false;
        Core::Ref<Sound> loaded = new Sound();
        Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
        loaded->Load(in);
        EXPECT_FALSE(in.Failed()) << intensity;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded->GetIntensity()),
                  std::bit_cast<std::uint32_t>(intensity))
            << intensity;
    }
}

TEST_F(SoundObjectTest, ATruncatedRecordChangesNothing) {
    Core::Ref<Sound> sound = new Sound(Tone("whole.wav", 0.2).c_str(), 0, 10.0f, false, 0.0f, false);
    Core::MemoryFile file;
    sound->Save(file);
    // Tries every length short of the full record, from 0 to size - 1. Even when just the last
    // byte is missing and the name has been read in full, the object must stay without a sound, so
    // Load may apply values only after all the reads have succeeded.
    for (std::uint32_t size = 0; size < file.GetBuffer().GetSize(); ++size) {
        Core::Ref<Sound> loaded = new Sound();
        Core::MemoryFile in(file.GetBuffer().GetData(), size);
        loaded->Load(in);
        EXPECT_TRUE(in.Failed()) << size;
        EXPECT_EQ(loaded->GetSound(), nullptr) << size;
    }
}

TEST_F(SoundObjectTest, NetworkSyncCarriesLevelsAndStartsOrStopsTheReplica) {
    const std::string file = Tone("synced.wav", 3.0);
    Core::Ref<Sound> host = new Sound(file.c_str(), 0, 10.0f, false, 0.0f, false);
    Core::Ref<Sound> replica = new Sound(file.c_str(), 0, 10.0f, false, 0.0f, false);
    host->SetVolume(0.4f);
    host->SetIntensity(30.0f);
    // The replica is never told to play directly. It starts because the host was playing when the
    // update was written, and stops because the second update is written after the host's Stop.
    ASSERT_TRUE(host->Play(false));
    Core::MemoryFile update;
    host->NetworkSyncSend(update);
    replica->NetworkSyncReceive(update);
    EXPECT_TRUE(replica->IsPlaying());
    EXPECT_FLOAT_EQ(replica->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(replica->GetIntensity(), 30.0f);
    host->Stop();
    Core::MemoryFile stop;
    host->NetworkSyncSend(stop);
    replica->NetworkSyncReceive(stop);
    EXPECT_FALSE(replica->IsPlaying());
}

// --- Another executable folder: the test program copied there, run as a
// child that loads the record the parent saved.

int LoadUnderThisFolder(const char* recordPath) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    Core::Ref<GameTest::TestGame> game = new GameTest::TestGame();
    std::ifstream in(recordPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<Sound> sound = new Sound();
    sound->Load(file);
    // Built from the folder of the running program, which in the child is the copy's folder. A
    // path that came along from the parent would therefore not match.
    const std::string expected =
        std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Sounds\\moved.wav";
    std::fprintf(stderr, "loaded %s\n", sound->GetFileName().c_str());
    if (file.Failed() || sound->GetSound() == nullptr || sound->GetFileName() != Core::String(expected))
        return 1;
    return sound->IsPlaying() ? 0 : 3;
}
// Registered during static initialization, so the copied program knows the scenario as well. The
// name must match the one passed to RunScenario below.
const SoundTest::ScenarioRegistration loadUnderThisFolder("load-sound-under-this-folder",
                                                          &LoadUnderThisFolder);

TEST_F(SoundObjectTest, SaveAndLoadFindTheFileUnderAnotherGamesFolder) {
    namespace fs = std::filesystem;
    // The other game: this program copied next to its own resources.
    const fs::path other = fs::path(scratch.Path("other game"));
    fs::create_directories(other / "Resources" / "Sounds");
    const fs::path program = other / "test_sound";
    // On Linux this link leads to the running binary, and copy_file follows it and copies the
    // program itself. The folders are created first because copy_file does not make them.
    fs::copy_file("/proc/self/exe", program);
    const std::vector<std::uint8_t> wave = GameSoundTest::ToneWave(3.0);
    // The temporary stream is closed at the end of the statement, so the whole file is on disk
    // before the child starts; the record below is written the same way.
    std::ofstream(other / "Resources" / "Sounds" / "moved.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));

    // Here the file lives elsewhere; only its name is saved.
    const std::string here = scratch.Write("moved.wav", wave);
    Core::Ref<Sound> sound = new Sound(Core::ToEnginePath(here), 0, 10.0f, false, 0.0f, false);
    ASSERT_TRUE(sound->Play(false));
    Core::MemoryFile file;
    sound->Save(file);
    const std::string record = scratch.Path("sound.record");
    std::ofstream(record, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.GetBuffer().GetData()), file.GetBuffer().GetSize());

    const SoundTest::ChildResult result =
        SoundTest::RunScenario(program.string(), "load-sound-under-this-folder", record, {});
    // Not fatal, so the copied folder is still removed when the child fails.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    fs::remove_all(other);
}

} // namespace
