#include "sound/game/Orvane_JukeBox.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "sound/Sound_Engine.h"
#include "sound/game/Orvane_GameSound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace Orvane {

namespace JukeBoxDetail {

Core::ClassRegistration jukeBoxRegistration("Orvane::JukeBox",
                                            &Core::CreateInstance<Orvane::JukeBox>);

// What a saved track name keeps of the full path: from the resources
// folder on, so that a game under another folder finds it again. A name
// outside any resources folder is kept whole. Both spellings are the
// system's own; the lower-case one is looked for first.
Core::String SavedTrackName(const Core::String& path) {
    std::size_t at = path.find("\\resources");
    if (at == Core::String::npos)
        at = path.find("\\Resources");
    return at == Core::String::npos ? path : Core::String(path.substr(at));
}

// The inverse: a name saved from the resources folder on hangs under this
// game's folder; any other name is used as saved.
Core::String LoadedTrackName(const Core::String& saved) {
    const std::string_view name(saved);
    if (name.starts_with("\\resources") || name.starts_with("\\Resources"))
        return GameSound::Directory() + saved;
    return saved;
}

float FiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Bounds the redraws of a shuffle: far beyond what the generator needs to
// hit any unplayed entry, so only a broken list ever reaches it.
constexpr int MaxDraws = 1 << 20;

} // namespace JukeBoxDetail

// No tracks and no playlist: Load makes its "Default" list with the tracks.
JukeBox::JukeBox() = default;

JukeBox::JukeBox(const Core::Vector<Core::String>& trackNames) {
    SetTracks(trackNames);
}

JukeBox::~JukeBox() {
    // Nothing plays for a jukebox that is gone.
    GiveBack(currentSource);
    GiveBack(fadingSource);
    for (const auto& playlist : playlists)
        if (playlist->GetOwner() == this)
            playlist->SetOwner(nullptr);
}

int JukeBox::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "JukeBox");
}

// --- Sources

SoundSource* JukeBox::Live(SoundSource*& held) const {
    SoundEngine* engine = GameSound::Engine();
    if (held != nullptr && (engine == nullptr || held->GetGeneration() != engine->GetGeneration()))
        held = nullptr;
    return held;
}

SoundSource* JukeBox::NewSource(SoundBuffer* sound) const {
    SoundEngine* engine = GameSound::Engine();
    return engine != nullptr ? engine->CreateSource(sound, true, false) : nullptr;
}

void JukeBox::GiveBack(SoundSource*& held) {
    if (Live(held) != nullptr)
        GameSound::Engine()->DestroySource(held);
    held = nullptr;
}

void JukeBox::FadeOutCurrent(float seconds) {
    GiveBack(fadingSource);
    fadingSource = Live(currentSource);
    currentSource = nullptr;
    if (fadingSource == nullptr)
        return;
    // No time to fade over (0, or so short that the rate overflows): the
    // old track goes at once rather than with a rate of -gain / 0.
    const float rate = -fadingSource->GetGain() / seconds;
    if (!(seconds > 0.0f) || !std::isfinite(rate)) {
        fadeOutRate = 0.0f;
        GiveBack(fadingSource);
        return;
    }
    fadeOutRate = rate;
}

bool JukeBox::SameSound(SoundSource* a, SoundSource* b) const {
    return a != nullptr && b != nullptr && a->GetSound() == b->GetSound();
}

// --- Tracks and playlists

void JukeBox::SetTracks(const Core::Vector<Core::String>& trackNames) {
    GiveBack(currentSource);
    GiveBack(fadingSource);
    tracks.clear();
    if (SoundEngine* engine = GameSound::Engine()) {
        for (const Core::String& name : trackNames)
            if (SoundBuffer* track = engine->LoadSoundBySize(name, SoundEngine::StreamThreshold))
                tracks.push_back(track);
    }
    currentPlaylist = nullptr;
    currentTrack = -1;
    repeatCounter = 0;
    Playlist* list = AddPlaylist("Default");
    for (const Core::String& name : trackNames)
        list->AddEntry(name, 0);
    musicVolume = 1.0f;
    fadeTime = 0.0f;
    playing = false;
    fadeInRate = 0.0f;
    fadeOutRate = 0.0f;
    repeat = false;
    shuffle = false;
    elapsed = 0.0f;
}

SoundBuffer* JukeBox::FindTrack(const Core::String& fileName) const {
    for (SoundBuffer* track : tracks)
        if (track->GetFileName() == fileName)
            return track;
    return nullptr;
}

Playlist* JukeBox::AddPlaylist(const Core::String& name) {
    auto* list = new (__FILE__, __LINE__) Playlist(this, name);
    playlists.emplace_back(list);
    if (currentPlaylist == nullptr)
        currentPlaylist = list;
    return list;
}

Playlist* JukeBox::FindPlaylist(const Core::String& name) const {
    for (const auto& playlist : playlists)
        if (playlist->GetName() == name)
            return playlist.Get();
    return nullptr;
}

bool JukeBox::SetCurrentPlaylist(const Core::String& name) {
    Playlist* found = FindPlaylist(name);
    if (found == nullptr)
        return false;
    StopMusic();
    currentTrack = -1;
    repeatCounter = 0;
    if (currentPlaylist != nullptr)
        currentPlaylist->ClearPlayed();
    currentPlaylist = found;
    return true;
}

// --- Playing

std::int32_t JukeBox::DrawUnplayed() const {
    const auto& entries = currentPlaylist->GetEntries();
    const auto count = static_cast<std::int32_t>(entries.size());
    for (int draw = 0; draw < JukeBoxDetail::MaxDraws; ++draw) {
        const std::int32_t index = Core::Random() % count;
        if (!entries[index].played)
            return index;
    }
    for (std::int32_t index = 0; index < count; ++index)
        if (!entries[index].played)
            return index;
    return 0;
}

bool JukeBox::PlayMusic(std::int32_t index) {
    if (currentPlaylist == nullptr || currentPlaylist->GetEntries().empty())
        return false;
    auto& entries = currentPlaylist->GetEntries();
    if (currentPlaylist->AllPlayed())
        currentPlaylist->ClearPlayed();
    if (index < 0 || index >= static_cast<std::int32_t>(entries.size()))
        index = shuffle ? DrawUnplayed() : 0;
    PlaylistEntry& entry = entries[index];
    entry.played = false;
    // The track that played fades out, unless it is the one starting again.
    GiveBack(fadingSource);
    if (Live(currentSource) != nullptr && currentSource->GetSound() == entry.sound)
        GiveBack(currentSource);
    else
        FadeOutCurrent(fadeTime);
    currentSource = NewSource(entry.sound);
    if (currentSource == nullptr || !GameSound::Engine()->Play(currentSource))
        return false;
    currentSource->SetGain(0.0f);
    SetMusicVolume(musicVolume, fadeTime);
    currentTrack = index;
    repeatCounter = 0;
    elapsed = 0.0f;
    playing = true;
    return true;
}

void JukeBox::StopMusic() {
    FadeOutCurrent(fadeTime);
    if (currentPlaylist != nullptr)
        currentPlaylist->ClearPlayed();
    repeatCounter = 0;
    playing = false;
    elapsed = 0.0f;
    currentTrack = -1;
}

void JukeBox::StartNext() {
    auto& entries = currentPlaylist->GetEntries();
    const auto count = static_cast<std::int32_t>(entries.size());
    if (count == 0)
        return;
    if (currentPlaylist->AllPlayed()) {
        if (!repeat)
            return;
        currentPlaylist->ClearPlayed();
    }
    std::int32_t next = shuffle ? DrawUnplayed()
                               : (currentTrack == std::numeric_limits<std::int32_t>::max()
                                      ? currentTrack
                                      : currentTrack + 1);
    if (repeat && next >= count)
        next = 0;
    if (next < 0 || next >= count)
        return;
    PlaylistEntry& entry = entries[next];
    if (Live(fadingSource) != nullptr && fadingSource->GetSound() == entry.sound)
        GiveBack(fadingSource);
    currentSource = NewSource(entry.sound);
    if (currentSource == nullptr)
        return;
    if (!GameSound::Engine()->Play(currentSource)) {
        // A source that never started would read as a track that ended.
        GiveBack(currentSource);
        return;
    }
    currentSource->SetGain(0.0f);
    SetMusicVolume(musicVolume, fadeTime);
    elapsed = 0.0f;
    currentTrack = next;
}

void JukeBox::Update(float dt) {
    if (!(dt >= 0.0f) || !std::isfinite(dt))
        dt = 0.0f;
    Live(fadingSource);
    SoundEngine* engine = GameSound::Engine();
    if (Live(currentSource) == nullptr) {
        elapsed = 0.0f;
        RampGains(dt);
        return;
    }
    const auto entryCount =
        currentPlaylist != nullptr ? static_cast<std::int32_t>(currentPlaylist->GetEntries().size()) : 0;
    const bool validTrack = currentTrack >= 0 && currentTrack < entryCount;
    const bool repeatsLeft =
        validTrack && currentPlaylist->GetEntries()[currentTrack].repeatCount > repeatCounter;
    if (!engine->GetPlayingFlag(currentSource)) {
        // The track ended.
        if (!playing) {
            GiveBack(currentSource);
            return;
        }
        if (repeatsLeft) {
            ++repeatCounter;
            engine->Play(currentSource);
            currentSource->SetGain(musicVolume);
            elapsed = 0.0f;
            return;
        }
        repeatCounter = 0;
        GiveBack(currentSource);
        elapsed = 0.0f;
        if (currentPlaylist != nullptr) {
            if (validTrack)
                currentPlaylist->GetEntries()[currentTrack].played = true;
            StartNext();
        }
    } else if (playing && engine->IsPlaying(currentSource)) {
        // Heard time counts only while the source plays: a paused track
        // never reaches its cross-fade window.
        elapsed += dt;
        const float remaining =
            static_cast<float>(currentSource->GetSound()->GetDuration()) - elapsed;
        if (!repeatsLeft && fadeTime >= remaining) {
            FadeOutCurrent(remaining);
            elapsed = 0.0f;
            repeatCounter = 0;
            if (currentPlaylist != nullptr) {
                if (validTrack)
                    currentPlaylist->GetEntries()[currentTrack].played = true;
                StartNext();
            }
        }
    }
    RampGains(dt);
}

void JukeBox::RampGains(float dt) {
    if (Live(currentSource) != nullptr) {
        float gain = musicVolume;
        if (fadeInRate != 0.0f) {
            const float next = currentSource->GetGain() + fadeInRate * dt;
            if (fadeInRate > 0.0f)
                gain = next >= musicVolume ? musicVolume : next;
            else
                gain = next > musicVolume ? next : musicVolume;
        }
        currentSource->SetGain(gain);
    }
    if (Live(fadingSource) == nullptr)
        return;
    if (SameSound(currentSource, fadingSource)) {
        GiveBack(fadingSource);
    } else if (fadeOutRate < 0.0f) {
        const float gain = fadingSource->GetGain() + fadeOutRate * dt;
        fadingSource->SetGain(std::max(gain, 0.0f));
        if (gain <= 0.0f) {
            fadeOutRate = 0.0f;
            GiveBack(fadingSource);
        }
    } else {
        GiveBack(fadingSource);
    }
}

// --- Controls

void JukeBox::PauseMusic() {
    if (Live(currentSource) != nullptr)
        GameSound::Engine()->Pause(currentSource);
}

void JukeBox::RewindMusic() {
    if (Live(currentSource) == nullptr)
        return;
    GameSound::Engine()->Rewind(currentSource);
    elapsed = 0.0f;
}

bool JukeBox::IsPlaying() const {
    SoundSource* held = currentSource;
    return Live(held) != nullptr && GameSound::Engine()->IsPlaying(held);
}

void JukeBox::SetMusicVolume(float volume, float seconds) {
    if (Live(currentSource) == nullptr || !(volume >= 0.0f) || !std::isfinite(volume))
        return;
    musicVolume = volume;
    // A time too short to divide by (0, denormal, NaN) sets the gain at once.
    const float rate = (volume - currentSource->GetGain()) / seconds;
    fadeInRate = seconds > 0.0f && std::isfinite(rate) ? rate : 0.0f;
}

float JukeBox::GetMusicVolume() const {
    SoundSource* held = currentSource;
    return Live(held) != nullptr ? held->GetGain() : 0.0f;
}

void JukeBox::SetFadeTime(float seconds) {
    fadeTime = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
}

// A loaded track index can be any 32-bit value: its neighbours are reckoned
// in 64 bits, so the ends of the range cannot overflow.
void JukeBox::NextTrack() {
    const std::int64_t next = std::int64_t{currentTrack} + 1;
    if (currentPlaylist != nullptr && next >= 0 && next < currentPlaylist->GetEntryCount())
        PlayMusic(static_cast<std::int32_t>(next));
}

void JukeBox::PreviousTrack() {
    const std::int64_t previous = std::int64_t{currentTrack} - 1;
    if (currentPlaylist != nullptr && previous >= 0 &&
        previous < currentPlaylist->GetEntryCount())
        PlayMusic(static_cast<std::int32_t>(previous));
}

// --- Saving and loading

Core::File& JukeBox::Save(Core::File& file) {
    file << static_cast<std::uint32_t>(tracks.size());
    for (SoundBuffer* track : tracks)
        file << JukeBoxDetail::SavedTrackName(track->GetFileName());
    Core::WriteObjectRefVector(file, playlists);
    file.WriteObject(currentPlaylist);
    file << currentTrack << repeatCounter << playing << repeat << shuffle << musicVolume
         << fadeTime << fadeInRate << fadeOutRate << elapsed << IsPlaying();
    return file;
}

Core::File& JukeBox::Load(Core::File& file) {
    // A name is a u32 length and its bytes.
    const std::uint32_t trackCount = Core::ReadCount(file, 4);
    Core::Vector<Core::String> names;
    for (std::uint32_t i = 0; i < trackCount && !file.Failed(); ++i) {
        Core::String name;
        file >> name;
        names.push_back(JukeBoxDetail::LoadedTrackName(name));
    }
    if (file.Failed())
        return file;
    SetTracks(names);
    const std::uint32_t playlistCount = Core::ReadCount(file, 1);
    Core::Vector<Core::Ref<Playlist>> readPlaylists;
    for (std::uint32_t i = 0; i < playlistCount && !file.Failed(); ++i) {
        if (Playlist* list = file.ReadObjectAs<Playlist>()) {
            list->SetOwner(this);
            readPlaylists.emplace_back(list);
        }
    }
    // The saved lists (the Default list a jukebox was made with among
    // them) stand in for the Default list the tracks just made: kept
    // beside them, every save and load would add one more. A record with
    // no lists keeps that Default list.
    if (!readPlaylists.empty()) {
        for (const auto& list : playlists)
            if (list->GetOwner() == this)
                list->SetOwner(nullptr);
        playlists = std::move(readPlaylists);
        currentPlaylist = playlists.front().Get();
    }
    Playlist* readCurrent = file.ReadObjectAs<Playlist>();
    std::int32_t readTrack = -1;
    std::int32_t readRepeats = 0;
    bool readPlaying = false;
    bool readRepeat = false;
    bool readShuffle = false;
    float readVolume = 1.0f;
    float readFade = 0.0f;
    float readFadeIn = 0.0f;
    float readFadeOut = 0.0f;
    float readElapsed = 0.0f;
    bool sourcePlaying = false;
    file >> readTrack >> readRepeats >> readPlaying >> readRepeat >> readShuffle >> readVolume >>
        readFade >> readFadeIn >> readFadeOut >> readElapsed >> sourcePlaying;
    if (file.Failed())
        return file;
    // Only a listed playlist may be current: the pointer is not counted.
    const bool listed = std::any_of(playlists.begin(), playlists.end(),
                                    [&](const auto& list) { return list.Get() == readCurrent; });
    if (readCurrent == nullptr || listed)
        currentPlaylist = readCurrent;
    currentTrack = readTrack;
    repeatCounter = readRepeats;
    playing = readPlaying;
    repeat = readRepeat;
    shuffle = readShuffle;
    musicVolume = readVolume >= 0.0f && std::isfinite(readVolume) ? readVolume : 1.0f;
    SetFadeTime(readFade);
    fadeInRate = JukeBoxDetail::FiniteOr(readFadeIn, 0.0f);
    fadeOutRate = JukeBoxDetail::FiniteOr(readFadeOut, 0.0f);
    elapsed = JukeBoxDetail::FiniteOr(readElapsed, 0.0f);
    // A loaded jukebox always plays; the source's saved state is not used.
    PlayMusic(currentTrack);
    return file;
}

} // namespace Orvane
