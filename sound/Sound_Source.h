#pragma once

// SoundSource: one OpenAL source playing one SoundBuffer.
//
// Records live in the engine's source list, which never moves them: the
// pointers the engine hands out stay valid until SoundEngine::DestroySource
// or the engine's destruction. SoundEngine::ReleaseAll retires every record
// of the ending level instead of freeing it; a retired record is of an older
// generation and counts as no source at all (every operation on it is refused
// quietly), so a pointer kept across a level change does no harm.
//
// Threads: the setters and getters here are for the main thread. Each
// OpenAL call is bracketed by alGetError under the engine's mutex, since the
// update thread brackets its own calls in the same context; a stored value
// changes only when OpenAL accepted the call. The playing flag is written by
// both threads and read without the lock, so it is atomic.

#include "core/Core_Object.h"

#include <atomic>
#include <cstdint>

class SoundBuffer;
class SoundEngine;

enum class SoundSourceKind : std::int32_t {
    None = 0,        // no sound attached
    Static = 1,      // one buffer; OpenAL loops it itself
    IntroAndLoop = 2, // two buffers queued, the intro then the loop
    Streamed = 3,    // a ring of buffers refilled by the update thread
};

class SoundSource {
public:
    SoundSource(SoundEngine& owner, std::uint32_t generation);
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Position in world units (the listener's units); false when refused.
    bool SetPosition(float x, float y, float z);
    // A static source passes looping to OpenAL; the others loop through the
    // update thread. The wish is stored for every kind.
    bool SetLooping(bool looping);
    // Linear gain, 1 = unchanged; OpenAL refuses negative values.
    bool SetGain(float gain);
    float GetGain() const { return gain; }
    // Playback rate factor, 1 = unchanged; OpenAL refuses negative values.
    bool SetPitch(float pitch);
    float GetPitch() const { return pitch; }
    // Distance at which the gain is 1 under the engine's distance model.
    bool SetReferenceDistance(float distance);
    float GetReferenceDistance() const { return referenceDistance; }

    SoundBuffer* GetSound() const { return sound; }
    SoundSourceKind GetKind() const { return kind; }
    bool IsLooping() const { return looping; }
    bool IsRelative() const { return relative; }
    bool IsCreated() const { return created; }
    const float* GetPosition() const { return position; }
    std::uint32_t GetGeneration() const { return generation; }
    // The OpenAL source name; 0 when none.
    std::uint32_t GetALSource() const { return alSource; }

private:
    friend class SoundEngine;

    // The operations below run with the engine's mutex held (or before the
    // update thread exists); they bracket every OpenAL call.
    bool Create(bool relative, bool looping);
    bool Attach(SoundBuffer* sound);
    bool Detach();
    void Release();
    bool PlayNow();
    bool IsActive() const;
    bool RewindNow();
    bool ApplyLooping(bool looping);
    // alSourceStop; on success playing is cleared and a stream rewound.
    bool StopNow();
    // Refills every buffer of a stream from the current file position and
    // queues those that got samples.
    void QueueFromFile();

    SoundEngine& owner;
    // The engine's generation when the record was made; an older one means
    // the record was retired by ReleaseAll.
    const std::uint32_t generation;
    bool created = false;
    SoundSourceKind kind = SoundSourceKind::None;
    float position[3] = {0.0f, 0.0f, 0.0f};
    bool relative = false;
    bool looping = false;
    std::atomic<bool> playing{false};
    float gain = 1.0f;
    float pitch = 1.0f;
    float referenceDistance = 0.0f;
    std::uint32_t alSource = 0;
    SoundBuffer* sound = nullptr;
};
