/*
 * Plays one sound file through the engine on behalf of a game object. Init finds or loads the
 * buffer, Play creates a source when there is no live one and copies the stored settings to it,
 * and FrameUpdate keeps the source placed and gives it back once it has ended. The volume, pitch
 * and looping setters store their value and also pass it to a live source, so settings outlast any
 * single source. LiveSource decides whether the stored pointer still counts. Save and Load, like
 * the two network functions, share a fixed field order and must be changed in pairs.
 */
#include "sound/game/Orvane_Sound.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Layer.h"
#include "sound/Sound_Engine.h"
#include "sound/game/Orvane_GameSound.h"

#include <cmath>
#include <string_view>

namespace Orvane {

namespace SoundDetail {

// The name is the same string that GetClassName returns; change the two together.
Core::ClassRegistration soundRegistration("Orvane::Sound", &Core::CreateInstance<Orvane::Sound>);

// A saved file name is outside input: only its last component is used, so
// a record cannot point the loader outside the sounds folder.
Core::String PlainFileName(std::string_view name) {
    // Both kinds of slash count as separators, whichever comes last: "a/b\c.wav" is cut at index 3
    // and leaves "c.wav". A name ending in a separator leaves an empty string.
    const std::size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    // These two names hold no separator but still mean folders, so they become empty, which Load
    // turns into an empty path.
    if (name == "." || name == "..")
        return Core::String();
    return Core::String(name);
}

// Zero is accepted and means silence. NaN fails the comparison and infinity fails isfinite.
bool AcceptedVolume(float value) {
    return value >= 0.0f && std::isfinite(value);
}

// Unlike volume, zero is refused here, since pitch is a rate factor.
bool AcceptedPitch(float value) {
    return value > 0.0f && std::isfinite(value);
}

// dynamic_cast gives null for a null pointer as well as for an object that is not a Layer, so both
// cases yield depth 0.
float LayerZ(const Core::Object* layer) {
    const auto* owner = dynamic_cast<const Layer*>(layer);
    return owner != nullptr ? owner->GetZOrder() : 0.0f;
}

} // namespace SoundDetail

Sound::Sound() = default;

Sound::Sound(const Core::String& file, std::int32_t soundMode, float soundIntensity,
             bool loop, float split, bool load) {
    Init(file, soundMode, soundIntensity, loop, split, load);
}

Sound::Sound(const Sound& other)
    : GameObject(other) {
    // Looks the sound up again by file and split instead of copying the pointers, so the clone
    // starts without a source of its own.
    Init(other.fileName, other.mode, other.intensity, other.looping, other.splitFraction,
         other.preload);
    // These two calls must follow Init, which resets volume and pitch to 1.
    SetVolume(other.volume);
    SetPitch(other.pitch);
    // Comes last so that the clone's script hook, which receives the original as its argument,
    // sees a clone that is already set up.
    if (IsScriptEnabled() && GetScript() != nullptr)
        GetScript()->CallFunction("OnClone", const_cast<Sound*>(&other));
}

void Sound::Init(const Core::String& file, std::int32_t soundMode, float soundIntensity,
                 bool loop, float split, bool load) {
    preload = load;
    sound = nullptr;
    if (SoundEngine* engine = GameSound::Engine()) {
        sound = engine->FindSound(file, split);
        // Loading whole is tried only for a split or preloaded sound. With split 0 and no preload,
        // a sound not found above skips this step and goes to LoadSoundBySize.
        if (sound == nullptr && (split != 0.0f || preload))
            sound = engine->LoadSound(file, split);
        // A sound too long to load whole streams like any long one (an
        // intro and its loop then play as one stream).
        if (sound == nullptr)
            sound = engine->LoadSoundBySize(file, SoundEngine::StreamThreshold);
    }
    // When nothing could be loaded, the requested path is kept, so the object still knows its file
    // and Save can write it.
    fileName = sound != nullptr ? sound->GetFileName() : file;
    splitFraction = split;
    intensity = soundIntensity;
    looping = loop;
    mode = soundMode;
    volume = 1.0f;
    pitch = 1.0f;
    // With no source set, the SetVolume and SetPitch calls that follow Init in the copy
    // constructor and in Load only store their values; Play applies them later.
    source = nullptr;
}

// A source counts only while its generation equals the engine's: one made in generation 3 is
// ignored once the engine is at 4. A non-null result also proves that the engine exists, so
// callers use GameSound::Engine() without a check of their own.
SoundSource* Sound::LiveSource() const {
    SoundEngine* engine = GameSound::Engine();
    if (engine == nullptr || source == nullptr || source->GetGeneration() != engine->GetGeneration())
        return nullptr;
    return source;
}

int Sound::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Sound");
}

Sound* Sound::Clone() {
    return new (__FILE__, __LINE__) Sound(*this);
}

// There are three cases: without a live source a new one is created, a live one with rewind is
// stopped first, and a live one without rewind goes straight to the engine's Play and so can
// resume.
bool Sound::Play(bool rewind) {
    SoundEngine* engine = GameSound::Engine();
    if (engine == nullptr)
        return false;
    if (LiveSource() == nullptr) {
        // A source of an earlier level (released with it) counts as none.
        source = engine->CreateSource(sound, mode == AtListener, looping);
    } else if (rewind) {
        engine->Stop(source);
    }
    if (source == nullptr)
        return false;
    // A new source knows nothing of the stored settings, so they are applied on each Play, before
    // the engine starts it.
    if (volume >= 0.0f)
        source->SetGain(volume);
    if (pitch > 0.0f)
        source->SetPitch(pitch);
    source->SetLooping(looping);
    return engine->Play(source);
}

void Sound::Pause() {
    if (SoundSource* live = LiveSource())
        GameSound::Engine()->Pause(live);
}

// The source pointer stays set; giving the source back is left to FrameUpdate.
void Sound::Stop() {
    if (SoundSource* live = LiveSource())
        GameSound::Engine()->Stop(live);
}

void Sound::Rewind() {
    if (SoundSource* live = LiveSource())
        GameSound::Engine()->Rewind(live);
}

bool Sound::IsPlaying() const {
    SoundSource* live = LiveSource();
    return live != nullptr && GameSound::Engine()->IsPlaying(live);
}

void Sound::SetVolume(float value) {
    // A refused value changes neither the stored volume nor the source: after 0.5, a call with -1
    // leaves 0.5 in both.
    if (!SoundDetail::AcceptedVolume(value))
        return;
    volume = value;
    if (SoundSource* live = LiveSource())
        live->SetGain(value);
}

float Sound::GetVolume() const {
    const SoundSource* live = LiveSource();
    return live != nullptr ? live->GetGain() : volume;
}

void Sound::SetPitch(float value) {
    if (!SoundDetail::AcceptedPitch(value))
        return;
    pitch = value;
    if (SoundSource* live = LiveSource())
        live->SetPitch(value);
}

float Sound::GetPitch() const {
    const SoundSource* live = LiveSource();
    return live != nullptr ? live->GetPitch() : pitch;
}

void Sound::SetLooping(bool value) {
    looping = value;
    if (SoundSource* live = LiveSource())
        live->SetLooping(value);
}

void Sound::Destroy() {
    GameObject::Destroy();
    Stop();
}

void Sound::FrameUpdate(float dt) {
    GameObject::FrameUpdate(dt);
    Update(dt);
    SoundSource* live = LiveSource();
    if (live == nullptr) {
        // Forgets a source that no longer counts as live, so the pointer does not linger until the
        // next Play.
        source = nullptr;
        return;
    }
    live->SetReferenceDistance(intensity);
    // AtListener matches neither branch, so the position of a head-relative source is left alone.
    if (mode == ListenerLayer) {
        const Camera* listener = Camera::GetActiveListener();
        const float z = listener != nullptr ? SoundDetail::LayerZ(listener->GetLayer()) : 0.0f;
        live->SetPosition(position.x, position.y, z);
    } else if (mode == OwnLayer) {
        live->SetPosition(position.x, position.y, SoundDetail::LayerZ(GetLayer()));
    }
    SoundEngine* engine = GameSound::Engine();
    // The source goes back to the engine here, and the pointer must be cleared with it; the next
    // Play then creates a fresh one.
    if (!engine->GetPlayingFlag(live)) {
        engine->DestroySource(live);
        source = nullptr;
    }
}

Core::File& Sound::Save(Core::File& file) {
    GameObject::Save(file);
    const SoundSource* live = LiveSource();
    // The folders are dropped because Load rebuilds the path under the running game's directory. A
    // live source's own gain and pitch take precedence over the stored ones.
    file << Core::GetFileName(fileName) << mode << splitFraction << preload
         << (live != nullptr ? live->GetGain() : volume)
         << (live != nullptr ? live->GetPitch() : pitch) << intensity << looping << IsPlaying();
    return file;
}

Core::File& Sound::Load(Core::File& file) {
    GameObject::Load(file);
    Core::String savedName;
    std::int32_t savedMode = 0;
    float savedSplit = 0.0f;
    bool savedPreload = false;
    float savedVolume = 1.0f;
    float savedPitch = 1.0f;
    float savedIntensity = 0.0f;
    bool savedLooping = false;
    bool savedPlaying = false;
    // Reads into locals first, so a failed read leaves this class's own fields as they were; the
    // GameObject part has been loaded by then.
    file >> savedName >> savedMode >> savedSplit >> savedPreload >> savedVolume >> savedPitch >>
        savedIntensity >> savedLooping >> savedPlaying;
    // Any intensity loads, as its setter takes any: OpenAL alone uses it,
    // and keeps the source's last distance when it refuses one.
    if (file.Failed())
        return file;
    const Core::String plainName = SoundDetail::PlainFileName(savedName);
    // A saved "boom.wav" becomes the game directory plus "\Resources\Sounds\boom.wav". An empty
    // name stays empty, as otherwise the path would name the folder itself.
    const Core::String path =
        plainName.empty() ? Core::String()
                          : GameSound::Directory() + "\\Resources\\Sounds\\" + plainName;
    Init(path, savedMode, savedIntensity, savedLooping, savedSplit, savedPreload);
    SetVolume(savedVolume);
    SetPitch(savedPitch);
    // Init has just cleared the source, so Play creates a new one and there is nothing to rewind.
    if (savedPlaying)
        Play(false);
    return file;
}

void Sound::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    const SoundSource* live = LiveSource();
    // File name, mode, split and preload are not sent, so both sides must already hold the same
    // sound. The order must match NetworkSyncReceive.
    file << (live != nullptr ? live->GetGain() : volume)
         << (live != nullptr ? live->GetPitch() : pitch) << intensity << looping << IsPlaying();
}

void Sound::NetworkSyncReceive(Core::File& file) {
    GameObject::NetworkSyncReceive(file);
    float sentVolume = volume;
    float sentPitch = pitch;
    float sentIntensity = intensity;
    bool sentLooping = looping;
    bool sentPlaying = false;
    file >> sentVolume >> sentPitch >> sentIntensity >> sentLooping >> sentPlaying;
    if (file.Failed())
        return;
    // The settings go in before Play, which copies them to any source it creates.
    SetLooping(sentLooping);
    SetIntensity(sentIntensity);
    SetVolume(sentVolume);
    SetPitch(sentPitch);
    if (sentPlaying) {
        // Starts only a sound that is not playing, so repeated syncs do not restart it from the
        // beginning.
        if (!IsPlaying())
            Play(true);
    } else {
        Stop();
    }
}

} // namespace Orvane
