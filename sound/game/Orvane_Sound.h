#pragma once

// Orvane::Sound: a game object that names one sound file and plays it
// through the game's SoundEngine, either at the listener (mode 0) or at its
// own position in the world (modes 1 and 2). The level content makes one per
// sound effect; the game's classes find it by name and call Play.
//
// Ownership: the loaded sound (SoundBuffer) and the source (SoundSource)
// belong to the engine. The sound holds the source only while it plays: the
// frame after it ends the source is given back. The destructor does not
// give the source back; the engine frees it at the next level change, when
// the level's objects go as well.
//
// Record, after the game object's: file name without its folders, mode
// (int32), split fraction (float), preload (u8), volume, pitch, intensity
// (floats), looping (u8), playing (u8). Loading finds the file again under
// the running game's "\Resources\Sounds\".
//
// Main thread only.

#include "core/Core_String.h"
#include "framework/Orvane_GameObject.h"

#include <cstdint>

class SoundBuffer;
class SoundEngine;
class SoundSource;

namespace Orvane {

class Sound : public GameObject {
public:
    // Where the sound is heard from.
    enum Mode : std::int32_t {
        AtListener = 0,       // head-relative; the position is ignored
        ListenerLayer = 1,    // the object's x, y with the listener camera layer's z
        OwnLayer = 2,         // the object's x, y with its own layer's z
    };

    // An empty sound for the class registry; Load fills it.
    Sound();
    // fileName: engine path. intensity: the reference distance in world
    // units (10 in the game's levels; larger is heard further). splitFraction
    // 0, or the intro share of an intro-and-loop sound. preload: load the
    // whole sound even when it is long enough to stream. Either streams a
    // sound too long to load whole (SoundBuffer::MaxWholeBytes), as one
    // stream.
    Sound(const Core::String& fileName, std::int32_t mode, float intensity, bool looping,
          float splitFraction, bool preload);
    ~Sound() override = default;

    // --- Core::Object and GameObject.
    // A userdata with the metatable "Sound".
    int PushToScript(lua_State* state) override;
    // A new sound of the same file and settings (sharing a whole sound
    // through the cache), with this one's volume, pitch and placement; it
    // has no source until it plays.
    Sound* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Sound"; }
    std::uint32_t GetSize() const override { return sizeof(Sound); }
    // The game object's Destroy, then the source stopped.
    void Destroy() override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    // The game object's frame update, then Update once more (kept so: the
    // sound's script "Update" hook runs twice a frame); then the reference
    // distance and position of the source, and the source given back once
    // the engine says it no longer plays.
    void FrameUpdate(float dt) override;

    // Finds or loads the sound; volume and pitch back to 1, no source.
    void Init(const Core::String& fileName, std::int32_t mode, float intensity, bool looping,
              float splitFraction, bool preload);

    // Starts (or resumes) the sound; rewind stops it first so that it starts
    // from the beginning. False without a sound, or when it already plays.
    bool Play(bool rewind);
    void Pause();
    void Stop();
    void Rewind();
    bool IsPlaying() const;

    // Gain 0 .. (1 unchanged); negative values are ignored.
    void SetVolume(float value);
    // The source's gain while there is one, else the stored volume.
    float GetVolume() const;
    // Rate factor, 1 unchanged; values <= 0 (and NaN) are ignored.
    void SetPitch(float value);
    float GetPitch() const;
    // Reference distance in world units (the game's are 5 to 100), stored
    // whatever it is and applied at the next frame; nothing computes with
    // it but OpenAL, which refuses a distance it cannot use (below 0, not
    // finite), and the source then keeps its last.
    void SetIntensity(float value) { intensity = value; }
    float GetIntensity() const { return intensity; }
    void SetLooping(bool value);
    bool GetLooping() const { return looping; }

    const Core::String& GetFileName() const { return fileName; }
    std::int32_t GetMode() const { return mode; }
    float GetSplitFraction() const { return splitFraction; }
    bool GetPreload() const { return preload; }
    SoundBuffer* GetSound() const { return sound; }
    SoundSource* GetSource() const { return source; }

    static const BindingTable scriptBindings;

protected:
    Sound(const Sound& source);

private:
    // The engine, and the source when it is still the engine's live record
    // (a level change releases every source).
    SoundSource* LiveSource() const;

    SoundBuffer* sound = nullptr;
    SoundSource* source = nullptr;
    Core::String fileName;
    bool looping = false;
    float splitFraction = 0.0f;
    std::int32_t mode = AtListener;
    float volume = 1.0f;
    float pitch = 1.0f;
    float intensity = 0.0f;
    bool preload = false;
};

} // namespace Orvane
