#pragma once

// Orvane::JukeBox: the music player of a level. It loads a list of music
// tracks, groups them in playlists, plays one entry at a time from the
// current playlist, moves on to the next (in order or shuffled, wrapping
// with repeat), plays single entries again as often as their repeat count
// says and cross-fades from one track to the next over the fade time.
//
// A level holds it through Orvane::LevelMusic: the level's frame calls
// Update(dt) and its unload calls StopMusic.
//
// Ownership: the tracks (SoundBuffer) and the sources belong to the game's
// sound engine; the jukebox counts its playlists. A source that ends or
// fades out is given back at once; the ones still held at the level change
// go with every other source of that level (SoundEngine::ReleaseAll).
//
// Times are seconds, gains linear (1 unchanged). Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "framework/Orvane_LevelMusic.h"
#include "sound/game/Orvane_Playlist.h"

#include <cstdint>

class SoundBuffer;
class SoundEngine;
class SoundSource;

namespace Orvane {

class JukeBox : public Core::Object, public LevelMusic {
public:
    // An empty jukebox for the class registry; Load fills it.
    JukeBox();
    // The tracks by file name (engine paths); see SetTracks.
    explicit JukeBox(const Core::Vector<Core::String>& trackNames);
    // Its playlists lose their owner; its sources stay with the engine.
    ~JukeBox() override;
    JukeBox(const JukeBox&) = delete;
    JukeBox& operator=(const JukeBox&) = delete;

    // --- Core::Object (Clone is the base's).
    // A userdata with the metatable "JukeBox".
    int PushToScript(lua_State* state) override;
    Core::File& Save(Core::File& file) override;
    // Always ends playing (PlayMusic with the saved track).
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::JukeBox"; }
    std::uint32_t GetSize() const override { return sizeof(JukeBox); }

    // Loads every name (a name that fails is left out), then one playlist
    // "Default" of them; resets every setting (volume 1, fade 0, no repeat,
    // no shuffle, nothing playing).
    void SetTracks(const Core::Vector<Core::String>& trackNames);
    // A new playlist; it becomes the current one when there is none.
    Playlist* AddPlaylist(const Core::String& name);
    Playlist* FindPlaylist(const Core::String& name) const;
    // Stops the music and makes that playlist current (not playing yet).
    bool SetCurrentPlaylist(const Core::String& name);
    // The track of that file name, or null.
    SoundBuffer* FindTrack(const Core::String& fileName) const;

    // Plays entry index of the current playlist; an index outside the list
    // plays entry 0, or a random unplayed one with shuffle. The previous
    // track fades out over the fade time.
    bool PlayMusic(std::int32_t index);
    // Fades the music out over the fade time; nothing plays afterwards.
    void StopMusic() override;
    // Once a frame: the end of a track, the cross-fade window, the next
    // entry, the gain ramps.
    void Update(float dt) override;

    void PauseMusic();
    void RewindMusic();
    bool IsPlaying() const;
    // Fades the current track to volume over fadeTime (at once for 0);
    // nothing without a current track.
    void SetMusicVolume(float volume, float fadeTime);
    // The current track's gain, 0 without one.
    float GetMusicVolume() const;
    void SetRepeat(bool value) { repeat = value; }
    bool GetRepeat() const { return repeat; }
    void SetShuffle(bool value) { shuffle = value; }
    bool GetShuffle() const { return shuffle; }
    // Cross-fade time; negative (and NaN) values become 0.
    void SetFadeTime(float seconds);
    float GetFadeTime() const { return fadeTime; }
    std::int32_t GetCurrentTrack() const { return currentTrack; }
    void NextTrack();
    void PreviousTrack();

    // Introspection.
    const Core::Vector<SoundBuffer*>& GetTracks() const { return tracks; }
    const Core::Vector<Core::Ref<Playlist>>& GetPlaylists() const { return playlists; }
    Playlist* GetCurrentPlaylist() const { return currentPlaylist; }
    SoundSource* GetCurrentSource() const { return currentSource; }
    SoundSource* GetFadingSource() const { return fadingSource; }
    std::int32_t GetRepeatCounter() const { return repeatCounter; }
    bool IsMusicPlaying() const { return playing; }
    float GetTargetVolume() const { return musicVolume; }
    float GetFadeInRate() const { return fadeInRate; }
    float GetFadeOutRate() const { return fadeOutRate; }
    float GetElapsed() const { return elapsed; }

    static const BindingTable scriptBindings;

private:
    // The current source as the engine's live record; a level change
    // releases every source, and a held one then counts as none.
    SoundSource* Live(SoundSource*& held) const;
    SoundSource* NewSource(SoundBuffer* sound) const;
    void GiveBack(SoundSource*& held);
    // currentSource becomes the fading one; it fades out over seconds, or
    // is given back at once when there is no time to fade over.
    void FadeOutCurrent(float seconds);
    // A random unplayed entry of the current playlist.
    std::int32_t DrawUnplayed() const;
    // The next entry after the current one ended; false when there is none.
    void StartNext();
    void RampGains(float dt);
    bool SameSound(SoundSource* a, SoundSource* b) const;

    Core::Vector<SoundBuffer*> tracks;
    Core::Vector<Core::Ref<Playlist>> playlists;
    Playlist* currentPlaylist = nullptr;
    std::int32_t currentTrack = -1;
    std::int32_t repeatCounter = 0;
    SoundSource* currentSource = nullptr;
    SoundSource* fadingSource = nullptr;
    bool playing = false;
    bool repeat = false;
    bool shuffle = false;
    float musicVolume = 1.0f;
    float fadeTime = 0.0f;
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    float elapsed = 0.0f;
};

} // namespace Orvane
