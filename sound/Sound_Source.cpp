/*
 * Drives one OpenAL source through attaching a sound, playing, stopping, rewinding and release.
 * The public setters take the engine's lock and refuse a record of an older generation, while the
 * inner steps take no lock and rely on their caller for it. What is attached decides the source's
 * kind, and the kind decides whether OpenAL loops it and whether a stop must also refill its queue
 * from the file. Stored state follows OpenAL: a field changes only once the matching call was
 * accepted.
 */
#include "sound/Sound_Source.h"

#include "sound/Sound_ALBracket.h"
#include "sound/Sound_Buffer.h"
#include "sound/Sound_Engine.h"

#include <AL/al.h>

using SoundAL::Accepted;
using SoundAL::ClearError;

SoundSource::SoundSource(SoundEngine& owner, std::uint32_t generation)
    : owner(owner), generation(generation) {}

bool SoundSource::SetPosition(float x, float y, float z) {
    SoundEngine::Guard guard(owner);
    if (!guard.IsHeld() || generation != owner.generation)
        return false;
    // An error left by an earlier call would otherwise be taken for this one's, since the context
    // keeps a single error state.
    ClearError();
    alSource3f(alSource, AL_POSITION, x, y, z);
    if (!Accepted())
        return false;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    return true;
}

bool SoundSource::SetLooping(bool value) {
    SoundEngine::Guard guard(owner);
    if (!guard.IsHeld() || generation != owner.generation)
        return false;
    return ApplyLooping(value);
}

// A gain OpenAL refuses, such as -0.5, gives false and leaves the stored gain as it was.
bool SoundSource::SetGain(float value) {
    SoundEngine::Guard guard(owner);
    if (!guard.IsHeld() || generation != owner.generation)
        return false;
    ClearError();
    alSourcef(alSource, AL_GAIN, value);
    if (!Accepted())
        return false;
    gain = value;
    return true;
}

bool SoundSource::SetPitch(float value) {
    SoundEngine::Guard guard(owner);
    if (!guard.IsHeld() || generation != owner.generation)
        return false;
    ClearError();
    alSourcef(alSource, AL_PITCH, value);
    if (!Accepted())
        return false;
    pitch = value;
    return true;
}

bool SoundSource::SetReferenceDistance(float value) {
    SoundEngine::Guard guard(owner);
    if (!guard.IsHeld() || generation != owner.generation)
        return false;
    ClearError();
    alSourcef(alSource, AL_REFERENCE_DISTANCE, value);
    if (!Accepted())
        return false;
    referenceDistance = value;
    return true;
}

bool SoundSource::ApplyLooping(bool value) {
    // For other kinds the wish is only remembered; Attach hands it to OpenAL once a single-buffer
    // sound is in place.
    if (kind == SoundSourceKind::Static) {
        ClearError();
        alSourcei(alSource, AL_LOOPING, value ? AL_TRUE : AL_FALSE);
        if (!Accepted())
            return false;
    }
    looping = value;
    return true;
}

bool SoundSource::Create(bool isRelative, bool isLooping) {
    if (created)
        return false;
    ClearError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (!Accepted())
        return false;
    alSource = name;
    alSourcei(alSource, AL_SOURCE_RELATIVE, isRelative ? AL_TRUE : AL_FALSE);
    if (!Accepted() || !ApplyLooping(isLooping)) {
        // The name is given back here because created is still false, so Release would not delete
        // it.
        alDeleteSources(1, &name);
        alGetError();
        alSource = 0;
        return false;
    }
    relative = isRelative;
    created = true;
    return true;
}

bool SoundSource::StopNow() {
    ClearError();
    alSourceStop(alSource);
    if (!Accepted())
        return false;
    // Relaxed order is enough, as the flag stands alone and publishes no other data.
    playing.store(false, std::memory_order_relaxed);
    if (kind == SoundSourceKind::Streamed)
        return RewindNow();
    return true;
}

bool SoundSource::Attach(SoundBuffer* newSound) {
    if (newSound == nullptr)
        return Detach();
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    StopNow();
    if (sound != nullptr && !Detach())
        return false;
    // The former sound is already detached, so a refusal from here on leaves the source without
    // one.
    const std::uint32_t count = newSound->bufferCount;
    if (count == 0)
        return false;
    if (count == 1) {
        ClearError();
        alSourcei(alSource, AL_BUFFER, static_cast<ALint>(newSound->bufferIds[0]));
        if (!Accepted())
            return false;
        kind = SoundSourceKind::Static;
        // Must follow the change of kind, or ApplyLooping would skip OpenAL.
        ApplyLooping(looping);
    } else {
        // A source that was static before may still loop in OpenAL, which
        // would repeat the queue instead of letting the thread go on.
        ClearError();
        alSourcei(alSource, AL_LOOPING, AL_FALSE);
        alSourceQueueBuffers(alSource, static_cast<ALsizei>(count), newSound->bufferIds.data());
        if (!Accepted())
            return false;
        // Two buffers with a split of 0.25 are an intro and its loop; two with a split of 0, or
        // three with any split, are a stream.
        kind = count == 2 && newSound->splitFraction != 0.0f ? SoundSourceKind::IntroAndLoop
                                                              : SoundSourceKind::Streamed;
    }
    sound = newSound;
    return true;
}

bool SoundSource::Detach() {
    StopNow();
    // Cleared only after StopNow, which reads the kind to know whether to rewind a stream.
    kind = SoundSourceKind::None;
    ClearError();
    alSourcei(alSource, AL_BUFFER, 0);
    if (!Accepted())
        return false;
    sound = nullptr;
    return true;
}

// A second call makes no OpenAL call, because created is already false.
void SoundSource::Release() {
    if (created) {
        Detach();
        ALuint name = alSource;
        alDeleteSources(1, &name);
        alGetError();
    }
    alSource = 0;
    created = false;
    sound = nullptr;
    kind = SoundSourceKind::None;
    playing.store(false, std::memory_order_relaxed);
}

bool SoundSource::PlayNow() {
    ClearError();
    alSourcePlay(alSource);
    if (!Accepted())
        return false;
    playing.store(true, std::memory_order_relaxed);
    return true;
}

// A paused source counts as active; a refused query counts as inactive.
bool SoundSource::IsActive() const {
    ClearError();
    ALint state = AL_STOPPED;
    alGetSourcei(alSource, AL_SOURCE_STATE, &state);
    return Accepted() && (state == AL_PLAYING || state == AL_PAUSED);
}

void SoundSource::QueueFromFile() {
    for (std::uint32_t i = 0; i < sound->bufferCount; ++i) {
        std::uint32_t bytes = 0;
        sound->ReadChunk(bytes);
        // A buffer that got no data stays out, so the queue may hold fewer than bufferCount
        // buffers.
        if (bytes == 0)
            continue;
        ALuint id = sound->bufferIds[i];
        ClearError();
        alBufferData(id, sound->alFormat, sound->pcmData.data(), static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(sound->sampleRate));
        if (Accepted())
            alSourceQueueBuffers(alSource, 1, &id);
    }
}

bool SoundSource::RewindNow() {
    ClearError();
    ALint state = AL_STOPPED;
    alGetSourcei(alSource, AL_SOURCE_STATE, &state);
    // Read before the stop below, which would erase the answer. A paused source gives false and so
    // is not restarted.
    const bool wasPlaying = Accepted() && state == AL_PLAYING;

    if (kind == SoundSourceKind::Streamed) {
        ClearError();
        alSourceStop(alSource);
        if (!Accepted())
            return false;
        if (sound != nullptr) {
            // After a stop every queued buffer counts as processed.
            ALint processed = 0;
            alGetSourcei(alSource, AL_BUFFERS_PROCESSED, &processed);
            // A source that has not played yet reports 0 and keeps its queue, which is still at
            // the start.
            if (Accepted() && processed > 0) {
                sound->RewindData();
                for (ALint i = 0; i < processed; ++i) {
                    ALuint id = 0;
                    // OpenAL refuses new data for a buffer that is still queued, so all of them
                    // come off before QueueFromFile refills them.
                    alSourceUnqueueBuffers(alSource, 1, &id);
                }
                alGetError();
                QueueFromFile();
            }
        }
    }

    ClearError();
    alSourceRewind(alSource);
    if (!Accepted())
        return false;
    if (wasPlaying)
        return PlayNow();
    return true;
}
