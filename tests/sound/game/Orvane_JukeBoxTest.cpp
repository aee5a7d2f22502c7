/*
 * Plays generated tones through a JukeBox and checks which entry it picks, when it changes track,
 * how its sources fade and what a save and load keeps. A playing jukebox has a current source and,
 * during a cross-fade, a fading one; a track change either moves the old source into the fading
 * place or gives it back to the sound engine at once. PlayMusic starts a track, and Update then
 * moves time on and makes the changes. The closing tests compare the script tables row by row and
 * drive the same objects from Lua.
 */
#include "GameSoundTestSupport.h"
#include "framework/ScriptTestSupport.h"

#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "framework/Orvane_Level.h"
#include "sound/game/Orvane_JukeBox.h"
#include "sound/game/Orvane_Playlist.h"
#include "sound/game/Orvane_Sound.h"

#include <cmath>
#include <set>

namespace {

using GameSoundTest::ResourceFiles;
using Orvane::JukeBox;

// Tracks play in real time on the null driver; the jukebox's own clock is
// the dt the test hands it. Ten-second tracks keep playing for the whole of
// a test while dt moves the jukebox through them; short tracks are for the
// cases that need a real end.
class JukeBoxTest : public GameSoundTest::GameSoundFixture {
protected:
    // Writes stem0.wav, stem1.wav and so on, and returns their engine paths. As long as they all
    // load, an index into the result is also the index of the entry in the default playlist.
    Core::Vector<Core::String> Tracks(const char* stem, int count, double seconds) {
        Core::Vector<Core::String> names;
        for (int i = 0; i < count; ++i)
            names.emplace_back(Tone(std::string(stem) + std::to_string(i) + ".wav", seconds));
        return names;
    }
    // The entry the current source plays.
    int PlayingEntry(const JukeBox& jukeBox) const {
        // Goes by the sound the source holds rather than by GetCurrentTrack, so that tests can
        // check that the two agree. -1 means there is no source, and -2 a source whose sound is
        // not in the current playlist.
        const SoundSource* source = jukeBox.GetCurrentSource();
        if (source == nullptr)
            return -1;
        const auto& entries = jukeBox.GetCurrentPlaylist()->GetEntries();
        // A sound listed twice gives its first entry.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].sound == source->GetSound())
                return static_cast<int>(i);
        return -2;
    }
    // Fade rates come from a division by the fade time. A rate of infinity times a dt of 0 is NaN,
    // and a NaN that gets into a gain stays there through later additions.
    static void ExpectFinite(const JukeBox& jukeBox) {
        EXPECT_TRUE(std::isfinite(jukeBox.GetFadeInRate()));
        EXPECT_TRUE(std::isfinite(jukeBox.GetFadeOutRate()));
        EXPECT_TRUE(std::isfinite(jukeBox.GetElapsed()));
        EXPECT_TRUE(std::isfinite(jukeBox.GetMusicVolume()));
        if (const SoundSource* fading = jukeBox.GetFadingSource()) {
            EXPECT_TRUE(std::isfinite(fading->GetGain()));
        }
    }
};

TEST_F(JukeBoxTest, TracksThatLoadMakeTheDefaultPlaylistInOrder) {
    Core::Vector<Core::String> names = Tracks("list", 2, 1.0);
    // The bad name goes in the middle, so the good tracks are names[0] and names[2]. They must
    // close up to entries 0 and 1 without changing order.
    names.insert(names.begin() + 1, "\\no\\such\\track.wav");
    Core::Ref<JukeBox> jukeBox = new JukeBox(names);
    EXPECT_EQ(jukeBox->GetTracks().size(), 2u);
    ASSERT_EQ(jukeBox->GetPlaylists().size(), 1u);
    Orvane::Playlist* list = jukeBox->GetCurrentPlaylist();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), Core::String("Default"));
    ASSERT_EQ(list->GetEntryCount(), 2);
    EXPECT_EQ(list->GetEntries()[0].trackName, names[0]);
    EXPECT_EQ(list->GetEntries()[1].trackName, names[2]);
    // Building the jukebox chooses nothing; the index stays -1 until PlayMusic.
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
    EXPECT_FALSE(jukeBox->IsMusicPlaying());
}

TEST_F(JukeBoxTest, WithFadeZeroTheNextTrackStartsWhenOneEndsAndTheOldSourceGoesAtOnce) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("short", 2, 0.15));
    // Counted after the jukebox is built and before it plays, so the difference later on is the
    // sources that playing took.
    const std::size_t before = Engine().GetSourceCount();
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    jukeBox->Update(0.0f);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f) << "no fade-in with fade time 0";
    SoundSource* first = jukeBox->GetCurrentSource();
    // No Update runs during this wait, so the jukebox's clock stands still. The change of track
    // below must come from the engine reporting the end, as 1/60 s of dt is far less than the
    // track's 0.15 s.
    ASSERT_TRUE(GameSoundTest::WaitFor([&] { return !Engine().GetPlayingFlag(first); }));
    jukeBox->Update(1.0f / 60.0f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_EQ(PlayingEntry(*jukeBox), 1);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    // One more than before: the second track's source was taken and the first one's given back.
    EXPECT_EQ(Engine().GetSourceCount(), before + 1);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
    ExpectFinite(*jukeBox);
}

TEST_F(JukeBoxTest, TheCrossFadeStartsWhenTheFadeTimeIsAllThatRemainsAndRampsBothGains) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("long", 2, 10.0));
    jukeBox->SetFadeTime(2.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    // 15 steps of 0.5 s make 7.5 s, one step short of the cross-fade at 10 - 2 = 8 s.
    for (int i = 0; i < 15; ++i)
        jukeBox->Update(0.5f);
    EXPECT_FLOAT_EQ(jukeBox->GetElapsed(), 7.5f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f) << "faded in over the first two seconds";
    SoundSource* first = jukeBox->GetCurrentSource();

    jukeBox->Update(0.5f); // 8 s heard: 2 s remain
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_EQ(jukeBox->GetFadingSource(), first);
    EXPECT_FLOAT_EQ(jukeBox->GetFadeOutRate(), -0.5f);
    EXPECT_FLOAT_EQ(jukeBox->GetFadeInRate(), 0.5f);
    // The update that starts the cross-fade also applies its own dt: 1 - 0.5 * 0.5 = 0.75 for the
    // old track and 0 + 0.5 * 0.5 = 0.25 for the new one.
    EXPECT_FLOAT_EQ(first->GetGain(), 0.75f);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 0.25f);

    const float expectedOut[] = {0.5f, 0.25f};
    const float expectedIn[] = {0.5f, 0.75f};
    for (int i = 0; i < 2; ++i) {
        jukeBox->Update(0.5f);
        EXPECT_FLOAT_EQ(first->GetGain(), expectedOut[i]);
        EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), expectedIn[i]);
    }
    // The fourth step takes the old gain from 0.25 to 0. The source is given back here, so first
    // must not be used after this call.
    jukeBox->Update(0.5f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr) << "given back once silent";
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
    ExpectFinite(*jukeBox);
}

// The repeat count is the number of plays after the first, so 2 means three plays in all. These
// tracks end in real time, and the jukebox sees each end at the next Update.
TEST_F(JukeBoxTest, AnEntryWithTwoRepeatsPlaysThreeTimesThenTheListMovesOn) {
    const Core::Vector<Core::String> names = Tracks("repeat", 2, 0.12);
    Core::Ref<JukeBox> jukeBox = new JukeBox(names);
    Orvane::Playlist* list = jukeBox->AddPlaylist("twice more");
    ASSERT_TRUE(list->AddEntry(names[0], 2));
    ASSERT_TRUE(list->AddEntry(names[1], 0));
    // Must come before PlayMusic: entry 0 of the default playlist is the same track, but without
    // the repeats.
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("twice more"));
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    SoundSource* source = jukeBox->GetCurrentSource();
    for (int repeat = 1; repeat <= 2; ++repeat) {
        ASSERT_TRUE(GameSoundTest::WaitFor([&] { return !Engine().GetPlayingFlag(source); }));
        jukeBox->Update(1.0f / 60.0f);
        EXPECT_EQ(jukeBox->GetRepeatCounter(), repeat);
        EXPECT_EQ(jukeBox->GetCurrentSource(), source) << "played again, no cross-fade";
        EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    }
    // The third end finds the repeats used up, so the list moves on and the counter starts again
    // at 0 for the new entry.
    ASSERT_TRUE(GameSoundTest::WaitFor([&] { return !Engine().GetPlayingFlag(source); }));
    jukeBox->Update(1.0f / 60.0f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_EQ(jukeBox->GetRepeatCounter(), 0);
}

TEST_F(JukeBoxTest, ShuffleWithoutRepeatPlaysEveryEntryOnceThenStopsChoosing) {
    // A fixed seed makes the order the same on each run, though the checks below do not depend on
    // which order it is.
    Core::SeedRandom(7);
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("shuffle", 4, 10.0));
    jukeBox->SetShuffle(true);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    std::set<int> heard{jukeBox->GetCurrentTrack()};
    for (int i = 0; i < 3; ++i) {
        // Ten seconds of dt: the track's end by the jukebox's clock.
        jukeBox->Update(10.0f);
        EXPECT_EQ(PlayingEntry(*jukeBox), jukeBox->GetCurrentTrack());
        EXPECT_EQ(jukeBox->GetFadingSource(), nullptr) << "fade 0: the old track goes at once";
        heard.insert(jukeBox->GetCurrentTrack());
        ExpectFinite(*jukeBox);
    }
    // One pick by PlayMusic and three by Update. Four different indexes from four picks mean that
    // none came twice.
    EXPECT_EQ(heard.size(), 4u);
    jukeBox->Update(10.0f);
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_TRUE(jukeBox->IsMusicPlaying()) << "playing with nothing to play until stopped";
    // A further update with no source at all must neither fail nor start a track.
    jukeBox->Update(10.0f);
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
}

TEST_F(JukeBoxTest, ShuffleWithRepeatStartsANewPass) {
    Core::SeedRandom(11);
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("pass", 3, 10.0));
    jukeBox->SetShuffle(true);
    jukeBox->SetRepeat(true);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    std::set<int> firstPass{jukeBox->GetCurrentTrack()};
    // PlayMusic made the first pick, so two updates finish a pass over three entries.
    for (int i = 0; i < 2; ++i) {
        jukeBox->Update(10.0f);
        firstPass.insert(jukeBox->GetCurrentTrack());
    }
    EXPECT_EQ(firstPass.size(), 3u);
    // The first of these updates finds the pass used up, which without repeat would leave no
    // source. Six updates cover two more passes.
    for (int i = 0; i < 6; ++i) {
        jukeBox->Update(10.0f);
        EXPECT_NE(jukeBox->GetCurrentSource(), nullptr);
    }
}

TEST_F(JukeBoxTest, AnIndexPastTheListPlaysEntryZeroOrARandomUnplayedOne) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("index", 3, 10.0));
    ASSERT_TRUE(jukeBox->PlayMusic(5));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_EQ(PlayingEntry(*jukeBox), 0);
    // With shuffle on, the same index 5 no longer falls back to entry 0 but to a random pick, so
    // only its range and its match with the playing sound can be checked.
    jukeBox->SetShuffle(true);
    Core::SeedRandom(3);
    ASSERT_TRUE(jukeBox->PlayMusic(5));
    EXPECT_GE(jukeBox->GetCurrentTrack(), 0);
    EXPECT_LT(jukeBox->GetCurrentTrack(), 3);
    EXPECT_EQ(PlayingEntry(*jukeBox), jukeBox->GetCurrentTrack());
}

TEST_F(JukeBoxTest, NextOnTheLastEntryAndPreviousOnTheFirstDoNothing) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("step", 2, 10.0));
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->PreviousTrack();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    jukeBox->NextTrack();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    // The source is compared as well as the index, because starting the last entry over would
    // leave the index at 1.
    SoundSource* last = jukeBox->GetCurrentSource();
    jukeBox->NextTrack();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_EQ(jukeBox->GetCurrentSource(), last);
}

TEST_F(JukeBoxTest, APausedTrackCountsNoTimeAndNeverReachesItsCrossFade) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("paused", 2, 10.0));
    jukeBox->SetFadeTime(1.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(2.0f);
    jukeBox->PauseMusic();
    // 50 s of dt, far past the cross-fade at 10 - 1 = 9 s if a paused track counted them.
    for (int i = 0; i < 10; ++i)
        jukeBox->Update(5.0f);
    EXPECT_FLOAT_EQ(jukeBox->GetElapsed(), 2.0f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    // Resumes the same source through the engine, so the jukebox goes on from the 2 s it had
    // counted.
    ASSERT_TRUE(Engine().Play(jukeBox->GetCurrentSource()));
    // 2 + 7 = 9 s leaves exactly the fade time of 1 s, so the next track starts.
    jukeBox->Update(7.0f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
}

// No Update follows StopMusic here, so the source has to be returned inside that call for the
// count to match.
TEST_F(JukeBoxTest, StoppingWithFadeZeroGivesTheSourceBackAtOnce) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("stop", 1, 10.0));
    const std::size_t before = Engine().GetSourceCount();
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    jukeBox->StopMusic();
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(Engine().GetSourceCount(), before);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
    EXPECT_FALSE(jukeBox->IsMusicPlaying());
    ExpectFinite(*jukeBox);
}

TEST_F(JukeBoxTest, StoppingWithAFadeTimeFadesTheTrackOut) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("fadeout", 1, 10.0));
    jukeBox->SetFadeTime(1.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    // Completes the fade-in, so the fade-out below starts from a gain of 1.
    jukeBox->Update(1.0f);
    jukeBox->StopMusic();
    // StopMusic has moved the current source here. It keeps sounding, and later updates have to
    // bring it down and give it back even though the music is stopped.
    SoundSource* fading = jukeBox->GetFadingSource();
    ASSERT_NE(fading, nullptr);
    EXPECT_FLOAT_EQ(jukeBox->GetFadeOutRate(), -1.0f);
    // At a rate of -1 a second, 0.5 s takes the gain from 1 to 0.5, and the next 0.5 s takes it to
    // 0.
    jukeBox->Update(0.5f);
    EXPECT_FLOAT_EQ(fading->GetGain(), 0.5f);
    jukeBox->Update(0.5f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
}

// NaN compares false with everything, so a plain test such as "less than 0" lets it through. That
// is why NaN is tried next to negative values for each input.
TEST_F(JukeBoxTest, BadTimesAndVolumesLeaveNoNaN) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("nan", 2, 10.0));
    jukeBox->SetFadeTime(-3.0f);
    EXPECT_FLOAT_EQ(jukeBox->GetFadeTime(), 0.0f);
    jukeBox->SetFadeTime(std::nanf(""));
    EXPECT_FLOAT_EQ(jukeBox->GetFadeTime(), 0.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    // The NaN is in the volume first and in the time second. The final volume of 0.5 shows that
    // the first call leaves no trace and that the second still reaches its target.
    jukeBox->SetMusicVolume(std::nanf(""), 1.0f);
    jukeBox->SetMusicVolume(0.5f, std::nanf(""));
    jukeBox->Update(std::nanf(""));
    jukeBox->Update(-1.0f);
    jukeBox->Update(INFINITY);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 0.5f);
    ExpectFinite(*jukeBox);
}

// 1e-40 is below the smallest normal float but above 0. Its inverse, 1e40, is past the largest
// float (about 3.4e38) and becomes infinity, so a check for a fade time of 0 alone would not catch
// it.
TEST_F(JukeBoxTest, AFadeTimeTooShortToDivideByActsAsNoFade) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("tiny", 2, 10.0));
    jukeBox->SetFadeTime(1e-40f);
    // Makes sure the tiny value was stored as given; had it become 0, the test would only repeat
    // the case of no fade.
    ASSERT_GT(jukeBox->GetFadeTime(), 0.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    EXPECT_FLOAT_EQ(jukeBox->GetFadeInRate(), 0.0f);
    jukeBox->Update(0.0f);
    ASSERT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
    jukeBox->NextTrack(); // -1 / 1e-40 overflows
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    // Both steps matter: with an infinite rate, a dt of 0 would give NaN and a dt of 0.5 an
    // infinite gain.
    for (float dt : {0.0f, 0.5f})
        jukeBox->Update(dt);
    ExpectFinite(*jukeBox);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
}

TEST_F(JukeBoxTest, SourcesOfAnEarlierLevelCountAsNone) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("level", 1, 10.0));
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    // Releases the sources without telling the jukebox, which still holds a pointer to one. Update
    // and the getters must find this out rather than use the pointer.
    Engine().ReleaseAll();
    jukeBox->Update(0.5f);
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_FALSE(jukeBox->IsPlaying());
    // Stopping has no source left to give back and must simply return.
    jukeBox->StopMusic();
}

TEST_F(JukeBoxTest, TheLevelDrivesItsJukeBoxAndStopsItOnUnload) {
    Core::Ref<Orvane::Level> level = new Orvane::Level();
    auto* jukeBox = new JukeBox(Tracks("levelmusic", 1, 10.0));
    level->SetJukeBox(jukeBox);
    // A second reference keeps the jukebox alive for the checks after Unload, whether or not the
    // level lets go of its own.
    Core::Ref<JukeBox> held = jukeBox;
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    level->UpdateFrame(0.25f);
    // The level hands its frame time to the jukebox as dt.
    EXPECT_FLOAT_EQ(jukeBox->GetElapsed(), 0.25f);
    level->Unload();
    EXPECT_FALSE(jukeBox->IsMusicPlaying());
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
}

// A track below the executable's folder is saved from "\Resources" on, and loading puts the
// current executable folder back in front. The outside path has no such part and makes the round
// trip as it is.
TEST_F(JukeBoxTest, SaveKeepsNamesFromTheResourcesFolderOnAndOthersAsGiven) {
    ResourceFiles music("JukeBoxes");
    const std::string inside = music.EnginePath(music.Write("inside", GameSoundTest::ToneWave(10.0)));
    const std::string outside = Tone("outside.wav", 10.0);
    Core::Vector<Core::String> names{Core::String(inside), Core::String(outside)};
    Core::Ref<JukeBox> jukeBox = new JukeBox(names);
    ASSERT_EQ(jukeBox->GetTracks().size(), 2u);
    Orvane::Playlist* list = jukeBox->AddPlaylist("again");
    ASSERT_TRUE(list->AddEntry(names[1], 3));
    jukeBox->SetRepeat(true);
    jukeBox->SetFadeTime(1.5f);

    // Save writes the bare fields, which can be read back one by one: the track count, then the
    // names. WriteObject below is the form that ReadObject can build a new jukebox from.
    Core::MemoryFile plain;
    jukeBox->Save(plain);
    std::uint32_t count = 0;
    Core::String first;
    Core::String second;
    plain >> count >> first >> second;
    EXPECT_EQ(count, 2u);
    // Drops the executable's folder and keeps the backslash, as in "\Resources\JukeBoxes\" and the
    // file name.
    const std::string expectedFirst = inside.substr(inside.find("\\Resources"));
    EXPECT_EQ(first, Core::String(expectedFirst));
    EXPECT_EQ(second, Core::String(outside)) << "no resources folder: saved as given";

    Core::MemoryFile file;
    file.WriteObject(jukeBox.Get());
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Ref<JukeBox> loaded = in.ReadObjectAs<JukeBox>();
    ASSERT_FALSE(in.Failed());
    ASSERT_NE(loaded.Get(), nullptr);
    ASSERT_EQ(loaded->GetTracks().size(), 2u);
    EXPECT_EQ(loaded->GetTracks()[0]->GetFileName(), Core::String(inside));
    EXPECT_EQ(loaded->GetTracks()[1]->GetFileName(), Core::String(outside)) << "loaded unchanged";
    ASSERT_EQ(loaded->GetPlaylists().size(), 2u) << "the saved two, in place of a fresh Default";
    EXPECT_EQ(loaded->GetPlaylists()[0]->GetName(), Core::String("Default"));
    // Owners must be the loaded jukebox, not the one that was saved.
    EXPECT_EQ(loaded->GetPlaylists()[0]->GetOwner(), loaded.Get());
    Orvane::Playlist* again = loaded->GetPlaylists()[1].Get();
    EXPECT_EQ(again->GetName(), Core::String("again"));
    EXPECT_EQ(again->GetOwner(), loaded.Get());
    ASSERT_EQ(again->GetEntryCount(), 1);
    EXPECT_EQ(again->GetEntries()[0].repeatCount, 3);
    EXPECT_EQ(loaded->GetCurrentPlaylist(), loaded->GetPlaylists()[0].Get());
    EXPECT_TRUE(loaded->GetRepeat());
    EXPECT_FLOAT_EQ(loaded->GetFadeTime(), 1.5f);
    EXPECT_TRUE(loaded->IsMusicPlaying()) << "a loaded jukebox always plays";
    // Entry 0 is chosen and sounding straight after the load, with no call to PlayMusic.
    EXPECT_EQ(loaded->GetCurrentTrack(), 0);
    EXPECT_TRUE(loaded->IsPlaying());
}

TEST_F(JukeBoxTest, APlaylistEntryWhoseTrackIsNotLoadedIsDropped) {
    const Core::Vector<Core::String> names = Tracks("drop", 2, 10.0);
    Core::Ref<JukeBox> jukeBox = new JukeBox(names);
    Orvane::Playlist* list = jukeBox->AddPlaylist("mixed");
    // A negative repeat count is stored as 0, so the entry plays once.
    ASSERT_TRUE(list->AddEntry(names[0], -4));
    EXPECT_EQ(list->GetEntries()[0].repeatCount, 0);
    EXPECT_FALSE(list->AddEntry("\\elsewhere\\track.wav", 1));
    // A playlist record put together by hand in the order Load reads it: name, owning jukebox,
    // entry count, then a track name and a repeat count for each entry.
    Core::MemoryFile record;
    record << Core::String("mixed");
    record.WriteObject(jukeBox.Get());
    record << std::uint32_t{2} << Core::String("\\other\\folder\\a.wav") << std::int32_t{1}
           << names[1] << std::int32_t{-2};
    Core::Ref<Orvane::Playlist> loaded = new Orvane::Playlist();
    Core::MemoryFile in(record.GetBuffer().GetData(), record.GetBuffer().GetSize());
    loaded->Load(in);
    ASSERT_FALSE(in.Failed());
    // The unknown first entry is dropped, but its name and count still have to be read, or the
    // second entry would be read from the wrong place.
    ASSERT_EQ(loaded->GetEntryCount(), 1);
    EXPECT_EQ(loaded->GetEntries()[0].trackName, names[1]);
    EXPECT_EQ(loaded->GetEntries()[0].repeatCount, 0);
    EXPECT_EQ(loaded->GetOwner(), nullptr) << "only the jukebox that lists it adopts it";
}

TEST_F(JukeBoxTest, ATruncatedRecordIsRefusedCleanly) {
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("cut", 2, 1.0));
    jukeBox->AddPlaylist("second");
    Core::MemoryFile file;
    file.WriteObject(jukeBox.Get());
    // Tries every shorter length, from no bytes to one byte short of the full record.
    for (std::uint32_t size = 0; size < file.GetBuffer().GetSize(); ++size) {
        Core::MemoryFile in(file.GetBuffer().GetData(), size);
        Core::Ref<Core::Object> read = in.ReadObject();
        // Either sign of refusal will do; what must not happen is an object together with a stream
        // that reports success.
        EXPECT_TRUE(in.Failed() || read.Get() == nullptr) << size;
    }
}

} // namespace

namespace {

// A table has no stored length: it ends at a row whose name is null, and the loop relies on that
// row being there.
std::vector<std::string> RowNames(const BindingTable& table) {
    std::vector<std::string> names;
    for (const ScriptMethod* row = table.methods; row->name != nullptr; ++row)
        names.emplace_back(row->name);
    return names;
}

// Whole lists are compared, so a missing, extra or moved row fails the test.
TEST(SoundScriptTables, TheJukeBoxTableHasItsSeventeenRowsInOrder) {
    const std::vector<std::string> expected = {
        "PlayMusic", "SetCurrentPlaylist", "StopMusic", "PauseMusic", "RewindMusic",
        "IsPlaying", "SetMusicVolume", "GetMusicVolume", "SetRepeat", "GetRepeat",
        "SetShuffle", "GetShuffle", "SetFadeTime", "GetFadeTime", "GetCurrentTrack",
        "NextTrack", "PreviousTrack"};
    EXPECT_EQ(RowNames(Orvane::JukeBox::scriptBindings), expected);
    EXPECT_STREQ(Orvane::JukeBox::scriptBindings.scriptName, "JukeBox");
}

TEST(SoundScriptTables, TheSoundTableIsTheGameObjectsWithoutFiveRowsThenItsOwnThenClone) {
    const std::vector<std::string> rows = RowNames(Orvane::Sound::scriptBindings);
    std::vector<std::string> expected;
    // Built from the GameObject table at run time, so a row added there must also appear in the
    // Sound table, at the same place, or be added to the exceptions here.
    for (const std::string& name : RowNames(Orvane::GameObject::scriptBindings))
        if (name != "ChangeNetworkOwner" && name != "GetCollidedCircleData" &&
            name != "GetCollidedLineSegmentData" && name != "GetCollidedTileMapData" &&
            name != "GetCollidedSpriteData")
            expected.push_back(name);
    for (const char* name : {"GetFileName", "Play", "Stop", "Pause", "Rewind", "IsPlaying",
                             "SetVolume", "GetVolume", "SetPitch", "GetPitch", "SetIntensity",
                             "GetIntensity", "SetLooping", "GetLooping", "Clone"})
        expected.emplace_back(name);
    EXPECT_EQ(rows, expected);
    EXPECT_STREQ(Orvane::Sound::scriptBindings.scriptName, "Sound");
}

} // namespace


namespace {

// The tables through a real script state: a setter without its argument
// does nothing, optional arguments take their defaults.
TEST_F(JukeBoxTest, ScriptsDriveTheJukeBoxAndTheSound) {
    ScriptEngineScope scripts;
    // The scope may not have started the script engine itself; a state that already exists serves
    // as well.
    ASSERT_TRUE(scripts.Started() || mainScriptState != nullptr);
    lua_State* state = mainScriptState;
    Core::Ref<JukeBox> jukeBox = new JukeBox(Tracks("script", 2, 10.0));
    jukeBox->PushToScript(state);
    // Takes the pushed object off the stack and gives it the name the scripts below use.
    lua_setglobal(state, "music");
    Core::Ref<Orvane::Sound> sound =
        new Orvane::Sound(Tone("scripted.wav", 3.0).c_str(), 0, 10.0f, false, 0.0f, false);
    sound->PushToScript(state);
    lua_setglobal(state, "effect");

    // The last call has no argument and must leave the 2 in place. RunLua gives back the error
    // text, so an empty string means the script ran through.
    ASSERT_EQ(ScriptTest::RunLua(state, "music:PlayMusic() music:SetFadeTime(2) music:SetFadeTime()"), "");
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_TRUE(ScriptTest::True(state, "music:IsPlaying()"));
    EXPECT_DOUBLE_EQ(ScriptTest::Number(state, "music:GetFadeTime()"), 2.0);
    // Without a name the call returns no value at all, not even false.
    EXPECT_EQ(ScriptTest::ResultCount(state, "music:SetCurrentPlaylist()"), 0);
    ASSERT_EQ(ScriptTest::RunLua(state, "music:NextTrack() music:SetMusicVolume(0.5)"), "");
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_DOUBLE_EQ(ScriptTest::Number(state, "music:GetCurrentTrack()"), 1.0);
    // The target is read because no Update has run since the call to move the volume there.
    EXPECT_FLOAT_EQ(jukeBox->GetTargetVolume(), 0.5f);

    ASSERT_EQ(ScriptTest::RunLua(state, "effect:SetVolume(0.25) effect:SetVolume() effect:Play()"), "");
    EXPECT_TRUE(ScriptTest::True(state, "effect:IsPlaying()"));
    EXPECT_DOUBLE_EQ(ScriptTest::Number(state, "effect:GetVolume()"), 0.25);
    ASSERT_EQ(ScriptTest::RunLua(state, "effect:SetPitch(0) effect:Stop()"), "");
    // A pitch of 0 is not taken over; 1 is still what reads back.
    EXPECT_DOUBLE_EQ(ScriptTest::Number(state, "effect:GetPitch()"), 1.0);
    EXPECT_FALSE(sound->IsPlaying());
    // The script state may outlive this test, so the names are cleared and no later script finds
    // these two objects.
    lua_pushnil(state);
    lua_setglobal(state, "music");
    lua_pushnil(state);
    lua_setglobal(state, "effect");
}

} // namespace
