#include "sound/Sound_Engine.h"

#include "core/Core_Report.h"
#include "core/Core_Time.h"
#include "sound/Sound_ALBracket.h"
#include "sound/Sound_VorbisEntryPoints.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>


namespace SoundEngineDetail {

// The engine's distance-model kinds in OpenAL's terms.
constexpr ALenum distanceModels[] = {
    AL_NONE,                      // 0
    AL_INVERSE_DISTANCE,          // 1
    AL_INVERSE_DISTANCE_CLAMPED,  // 2
    AL_LINEAR_DISTANCE,           // 3
    AL_LINEAR_DISTANCE_CLAMPED,   // 4
    AL_EXPONENT_DISTANCE,         // 5
    AL_EXPONENT_DISTANCE_CLAMPED, // 6
};
constexpr std::uint32_t distanceModelCount = sizeof distanceModels / sizeof distanceModels[0];

Core::String TextOf(const ALchar* text) {
    return text != nullptr ? Core::String(text) : Core::String();
}

// Without a sound device OpenAL Soft's log and ALSA's library print a dozen
// lines each, which say no more than our one line (NoDeviceNotice). Only
// those libraries are quieted, never the process's standard error, where
// SDL's, the GL driver's and the sanitizers' lines must stay: OpenAL Soft's
// log level is set to none through ALSOFT_LOGLEVEL, which it reads at its
// first call (so this runs first, on the maker's thread, before any thread
// of the engine's starts), and ALSA's error handler is set to a silent one.
// A user who set ALSOFT_LOGLEVEL above 0 asked for those lines and gets
// them, ALSA's too; a process this one starts inherits the level 0 set
// here, and is as quiet.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* level = std::getenv("ALSOFT_LOGLEVEL");
        if (level != nullptr && std::strtol(level, nullptr, 0) != 0)
            return;
        if (level == nullptr)
            ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // ALSA's library is looked for, not linked: OpenAL Soft loads it
        // when it uses it. Kept loaded, so that the handler stays set.
        if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
                set(&SilentAlsaError);
        }
    });
}

// The engine's context. Every voice of an OpenAL Soft context carries the
// mixing state of its auxiliary sends, for each of the 256 voices it makes up
// front: with the default two sends that is about 0.7 MiB of the context's
// 8.5 MiB. The engine never makes an effect slot, so a send would carry
// nothing: without them the mix, and the number of sources, is the same. An
// implementation that refuses the request gets the plain context.
ALCcontext* CreateContext(ALCdevice* device) {
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (ALCcontext* context = alcCreateContext(device, attributes))
        return context;
    return alcCreateContext(device, nullptr);
}

// The one living SoundEngine::EarlyOpen, if any.
SoundEngine::EarlyOpen* earlyOpen = nullptr;

std::atomic<std::uint32_t> deviceListings{0};

} // namespace SoundEngineDetail

using SoundAL::Accepted;
using SoundAL::ClearError;

void SoundEngine::ListDevices(Core::Vector<Core::String>& names, std::int32_t& defaultIndex) {
    SoundEngineDetail::deviceListings.fetch_add(1, std::memory_order_relaxed);
    // A list of names, each ended by a zero byte, the list by an empty name.
    if (const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER)) {
        for (const ALCchar* name = list; *name != '\0'; name += std::strlen(name) + 1)
            names.emplace_back(name);
    }
    if (const ALCchar* preferred = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER)) {
        // The last equal name wins.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == preferred)
                defaultIndex = static_cast<std::int32_t>(i);
        }
    }
}

SoundEngine::SoundEngine() {
    SoundEngineDetail::QuietSoundLibraries();
    // OpenAL Soft probes its back ends at every listing; the one made at
    // start-up on the early open's thread serves the game's engine too.
    if (!TakeEarlyListing())
        ListDevices(deviceNames, defaultDeviceIndex);
    BindVorbisEntryPoints();
}

bool SoundEngine::TakeEarlyListing() {
    EarlyOpen* early = SoundEngineDetail::earlyOpen;
    if (early == nullptr || early->adopted || early->spent)
        return false;
    early->listed.wait();
    deviceNames = early->names;
    defaultDeviceIndex = early->defaultIndex;
    return true;
}

SoundEngine::~SoundEngine() {
    // Sources and sounds go while the context still exists, so OpenAL frees
    // its objects one by one rather than at the device's close.
    ReleaseAll();
    Shutdown();
    FreeAllSounds();
    for (SoundSource& source : sources)
        source.Release();
    sources.clear();
    retiredSources.clear();
    UnbindVorbisEntryPoints();
}

bool SoundEngine::Initialize(std::int32_t deviceIndex, std::int32_t periodMs) {
    if (initialized)
        return false;
    updatePeriodMs = periodMs;
    threadAbandoned = false;
    engineMutex = threadManager.CreateMutex(0);
    if (engineMutex == nullptr)
        return false;
    // The thread starts before the device opens; until then its passes find
    // no sources.
    updateThread = threadManager.CreateThread(&SoundEngine::UpdateThread, nullptr, this,
                                              PAL::ThreadPriority::Get().normal, false);
    if (updateThread == nullptr) {
        Teardown();
        return false;
    }

    const char* name = nullptr;
    if (deviceIndex >= 0 && static_cast<std::size_t>(deviceIndex) < deviceNames.size())
        name = deviceNames[deviceIndex].c_str();
    else if (static_cast<std::size_t>(defaultDeviceIndex) < deviceNames.size())
        name = deviceNames[defaultDeviceIndex].c_str();
    const bool adopted = AdoptEarlyOpen(name);
    if (!adopted)
        device = alcOpenDevice(name);
    if (device == nullptr) {
        static std::once_flag told;
        std::call_once(told,
                       [] { Core::WriteStandardError(std::string(NoDeviceNotice) + "\n"); });
        Teardown();
        return false;
    }
    if (!adopted)
        context = SoundEngineDetail::CreateContext(device);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        Teardown();
        return false;
    }

    bool ready = false;
    {
        Guard guard(*this);
        if (guard.IsHeld()) {
            // A head-relative source nothing refers to; ReleaseAll removes it
            // like any other.
            SoundSource& first = AppendSource();
            ready = first.Create(true, false);
            if (ready) {
                ClearError();
                alGetFloatv(AL_SPEED_OF_SOUND, &speedOfSound);
                ready = Accepted() && ApplyDistanceModel(distanceModel);
            }
            if (!ready)
                RemoveSource(&first);
        }
    }
    if (!ready) {
        Teardown();
        return false;
    }
    vendor = SoundEngineDetail::TextOf(alGetString(AL_VENDOR));
    version = SoundEngineDetail::TextOf(alGetString(AL_VERSION));
    renderer = SoundEngineDetail::TextOf(alGetString(AL_RENDERER));
    initialized = true;
    return true;
}

bool SoundEngine::AdoptEarlyOpen(const char* wanted) {
    EarlyOpen* early = SoundEngineDetail::earlyOpen;
    if (early == nullptr || early->adopted || early->spent)
        return false;
    if (early->worker.joinable())
        early->worker.join();
    const bool same = wanted == nullptr ? !early->named
                                        : early->named && early->name == std::string_view(wanted);
    if (!same) {
        early->Release();
        early->spent = true;
        return false;
    }
    device = std::exchange(early->device, nullptr);
    context = std::exchange(early->context, nullptr);
    early->adopted = true;
    return true;
}

SoundEngine::EarlyOpen::EarlyOpen(std::function<void()> beforeOpen)
    : beforeOpen(std::move(beforeOpen)) {
    // A second one would open a second device nobody asks for.
    if (SoundEngineDetail::earlyOpen != nullptr)
        return;
    SoundEngineDetail::QuietSoundLibraries();
    // Published only once the thread runs: a thread that cannot start
    // leaves nothing behind for Initialize to wait on.
    worker = std::thread([this] { Open(); });
    SoundEngineDetail::earlyOpen = this;
}

SoundEngine::EarlyOpen::~EarlyOpen() {
    Release();
    if (SoundEngineDetail::earlyOpen == this)
        SoundEngineDetail::earlyOpen = nullptr;
}

void SoundEngine::EarlyOpen::Open() {
    // The device Initialize(-1, ...) would choose, from the listing the
    // engine takes.
    ListDevices(names, defaultIndex);
    named = static_cast<std::size_t>(defaultIndex) < names.size();
    if (named)
        name = names[static_cast<std::size_t>(defaultIndex)];
    listing.set_value();
    if (beforeOpen)
        beforeOpen();
    device = alcOpenDevice(named ? name.c_str() : nullptr);
    if (device != nullptr)
        context = SoundEngineDetail::CreateContext(device);
}

std::uint32_t SoundEngine::EarlyOpen::DeviceListings() {
    return SoundEngineDetail::deviceListings.load(std::memory_order_relaxed);
}

void SoundEngine::EarlyOpen::Release() {
    if (worker.joinable())
        worker.join();
    if (context != nullptr) {
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device != nullptr) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

void SoundEngine::Shutdown() {
    if (!initialized)
        return;
    Teardown();
    initialized = false;
}

void SoundEngine::StopUpdateThread() {
    if (updateThread == nullptr)
        return;
    // The thread polls its stop request at least every millisecond of its
    // sleep and after every pass; it is the manager's only thread.
    threadManager.StopThread(updateThread, false);
    Core::Timer timer;
    timer.Start();
    while (threadManager.GetThreadCount() > 0 && timer.GetElapsed() < ThreadStopWait)
        PAL::ThreadManager::Sleep(1);
    threadAbandoned = threadManager.GetThreadCount() > 0;
    updateThread = nullptr;
}

void SoundEngine::Teardown() {
    StopUpdateThread();
    if (!threadAbandoned)
        threadManager.DestroyMutex(engineMutex);
    engineMutex = nullptr;
    vendor.clear();
    version.clear();
    renderer.clear();
    speedOfSound = 0.0f;
    if (context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device != nullptr) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

bool SoundEngine::SetListenerPosition(float x, float y, float z) {
    Guard guard(*this);
    if (!guard.IsHeld())
        return false;
    ClearError();
    alListener3f(AL_POSITION, x, y, z);
    if (!Accepted())
        return false;
    listenerPosition[0] = x;
    listenerPosition[1] = y;
    listenerPosition[2] = z;
    return true;
}

bool SoundEngine::SetMasterVolume(float volume) {
    Guard guard(*this);
    if (!guard.IsHeld())
        return false;
    ClearError();
    alListenerf(AL_GAIN, volume);
    if (!Accepted())
        return false;
    masterVolume = volume;
    return true;
}

bool SoundEngine::SetDistanceModel(std::uint32_t kind) {
    if (kind >= SoundEngineDetail::distanceModelCount) {
        distanceModel = kind;
        return true;
    }
    Guard guard(*this);
    return guard.IsHeld() && ApplyDistanceModel(kind);
}

bool SoundEngine::ApplyDistanceModel(std::uint32_t kind) {
    if (kind >= SoundEngineDetail::distanceModelCount) {
        distanceModel = kind;
        return true;
    }
    ClearError();
    alDistanceModel(SoundEngineDetail::distanceModels[kind]);
    if (!Accepted())
        return false;
    distanceModel = kind;
    return true;
}

void SoundEngine::ReleaseAll() {
    Guard guard(*this);
    if (!guard.IsHeld())
        return;
    for (SoundSource& source : sources)
        source.Release();
    // The records stay (retired) so that stale pointers count as none.
    retiredSources.splice(retiredSources.end(), sources);
    ++generation;
    FreeAllSounds();
}

void SoundEngine::FreeAllSounds() {
    for (SoundBuffer* sound : sounds)
        DeleteSound(sound);
    sounds.clear();
    soundCache.clear();
}

void SoundEngine::DeleteSound(SoundBuffer* sound) {
    sound->Release();
    delete sound;
}

SoundBuffer* SoundEngine::FindSound(std::string_view name, float splitFraction) {
    for (const SoundCacheEntry& entry : soundCache) {
        if (entry.name == name && entry.splitFraction == splitFraction)
            return entry.buffer;
    }
    return nullptr;
}

SoundBuffer* SoundEngine::LoadSound(std::string_view name, float split) {
    if (!initialized)
        return nullptr;
    auto* sound = new ("Sound_Engine", __LINE__) SoundBuffer();
    if (sound->ReadAll(name) != SoundBuffer::Success) {
        DeleteSound(sound);
        return nullptr;
    }
    // Clamped before the form is chosen: a negative (or NaN) share is no
    // intro at all, one above 1 makes everything the intro.
    if (!(split > 0.0f))
        split = 0.0f;
    split = std::min(split, 1.0f);

    Guard guard(*this);
    if (!guard.IsHeld()) {
        DeleteSound(sound);
        return nullptr;
    }
    const std::uint8_t* samples = sound->pcmData.data();
    const ALsizei rate = static_cast<ALsizei>(sound->sampleRate);
    ClearError();
    if (split == 0.0f) {
        sound->bufferIds.assign(1, 0);
        sound->bufferCount = 1;
        alGenBuffers(1, sound->bufferIds.data());
        if (Accepted())
            alBufferData(sound->bufferIds[0], sound->alFormat, samples,
                         static_cast<ALsizei>(sound->dataSize), rate);
    } else {
        sound->splitFraction = split;
        sound->bufferIds.assign(2, 0);
        sound->bufferCount = 2;
        alGenBuffers(2, sound->bufferIds.data());
        std::uint32_t intro = static_cast<std::uint32_t>(static_cast<double>(split) * sound->dataSize);
        intro -= intro % sound->blockAlign;
        if (Accepted()) {
            alBufferData(sound->bufferIds[0], sound->alFormat, samples,
                         static_cast<ALsizei>(intro), rate);
            alBufferData(sound->bufferIds[1], sound->alFormat, samples + intro,
                         static_cast<ALsizei>(sound->dataSize - intro), rate);
        }
    }
    if (!Accepted()) {
        DeleteSound(sound);
        return nullptr;
    }
    // The samples live in OpenAL now.
    Core::Vector<std::uint8_t>().swap(sound->pcmData);
    sounds.push_back(sound);
    soundCache.push_back(SoundCacheEntry{Core::String(name), sound->splitFraction, sound});
    return sound;
}

SoundBuffer* SoundEngine::CreateStream(std::string_view name, float seconds, std::uint32_t bufferCount) {
    if (!initialized)
        return nullptr;
    auto* sound = new ("Sound_Engine", __LINE__) SoundBuffer();
    if (sound->Open(name) != SoundBuffer::Success) {
        DeleteSound(sound);
        return nullptr;
    }
    bufferCount = std::max<std::uint32_t>(bufferCount, 2);
    std::uint64_t chunk =
        seconds > 0.0f ? static_cast<std::uint64_t>(static_cast<double>(sound->averageBytesPerSecond) * seconds) : 0;
    // A WAV chunk never needs more than the data the file holds, whatever
    // its header claims per second.
    if (sound->fileKind == SoundFileKind::Wave)
        chunk = std::min<std::uint64_t>(chunk, sound->dataSize);
    sound->SetChunkSize(static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk, 0x7FFFFFFF)));
    sound->pcmData.resize(sound->chunkSize);

    Guard guard(*this);
    if (!guard.IsHeld()) {
        DeleteSound(sound);
        return nullptr;
    }
    sound->bufferIds.assign(bufferCount, 0);
    sound->bufferCount = bufferCount;
    ClearError();
    alGenBuffers(static_cast<ALsizei>(bufferCount), sound->bufferIds.data());
    bool accepted = Accepted();
    for (std::uint32_t i = 0; accepted && i < bufferCount; ++i) {
        std::uint32_t bytes = 0;
        sound->ReadChunk(bytes);
        ClearError();
        alBufferData(sound->bufferIds[i], sound->alFormat, sound->pcmData.data(),
                     static_cast<ALsizei>(bytes), static_cast<ALsizei>(sound->sampleRate));
        accepted = Accepted();
    }
    if (!accepted) {
        DeleteSound(sound);
        return nullptr;
    }
    sounds.push_back(sound);
    return sound;
}

SoundBuffer* SoundEngine::LoadSoundBySize(std::string_view name, std::uint32_t threshold) {
    if (!initialized)
        return nullptr;
    std::uint32_t size = 0;
    {
        SoundBuffer probe;
        if (probe.Open(name) != SoundBuffer::Success)
            return nullptr;
        size = probe.dataSize;
        probe.Release();
    }
    if (size < threshold && size <= SoundBuffer::MaxWholeBytes)
        return LoadSound(name, 0.0f);
    return CreateStream(name, 0.5f, 2);
}

bool SoundEngine::OwnsSound(const SoundBuffer* sound) const {
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

SoundSource* SoundEngine::Current(SoundSource* source) const {
    // Compared by address only: a destroyed or retired record is not in the
    // list, and is never read.
    if (source == nullptr)
        return nullptr;
    for (const SoundSource& record : sources) {
        if (&record == source)
            return source;
    }
    return nullptr;
}

SoundSource& SoundEngine::AppendSource() {
    return sources.emplace_back(*this, generation);
}

void SoundEngine::RemoveSource(SoundSource* source) {
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        if (&*it == source) {
            it->Release();
            sources.erase(it);
            return;
        }
    }
}

SoundSource* SoundEngine::CreateSource(SoundBuffer* sound, bool relative, bool looping) {
    if (sound == nullptr || !OwnsSound(sound))
        return nullptr;
    Guard guard(*this);
    if (!guard.IsHeld())
        return nullptr;
    SoundSource& source = AppendSource();
    if (source.Create(relative, looping) && source.Attach(sound))
        return &source;
    RemoveSource(&source);
    return nullptr;
}

bool SoundEngine::Play(SoundSource* source) {
    Guard guard(*this);
    if (!guard.IsHeld() || Current(source) == nullptr)
        return false;
    ClearError();
    ALint state = AL_STOPPED;
    alGetSourcei(source->alSource, AL_SOURCE_STATE, &state);
    if (Accepted() && state == AL_PLAYING)
        return false;
    return source->PlayNow();
}

bool SoundEngine::Pause(SoundSource* source) {
    Guard guard(*this);
    if (!guard.IsHeld() || Current(source) == nullptr)
        return false;
    ClearError();
    alSourcePause(source->alSource);
    return Accepted();
}

bool SoundEngine::IsPlaying(SoundSource* source) {
    Guard guard(*this);
    if (!guard.IsHeld() || Current(source) == nullptr)
        return false;
    ClearError();
    ALint state = AL_STOPPED;
    alGetSourcei(source->alSource, AL_SOURCE_STATE, &state);
    return Accepted() && state == AL_PLAYING;
}

bool SoundEngine::GetPlayingFlag(SoundSource* source) const {
    // Only the main thread changes the list, so it may walk it unlocked.
    return Current(source) != nullptr && source->playing.load(std::memory_order_acquire);
}

bool SoundEngine::Rewind(SoundSource* source) {
    Guard guard(*this);
    if (!guard.IsHeld() || Current(source) == nullptr)
        return false;
    return source->RewindNow();
}

bool SoundEngine::Stop(SoundSource* source) {
    Guard guard(*this);
    if (!guard.IsHeld() || Current(source) == nullptr)
        return false;
    return source->StopNow();
}

bool SoundEngine::DestroySource(SoundSource* source) {
    Guard guard(*this);
    if (!guard.IsHeld() || Current(source) == nullptr)
        return false;
    RemoveSource(source);
    return true;
}

void SoundEngine::UpdateThread(PAL::Thread* thread) {
    auto* engine = static_cast<SoundEngine*>(thread->GetUserData());
    // Both were set before the thread was made.
    PAL::Mutex* mutex = engine->engineMutex;
    const std::uint32_t period = static_cast<std::uint32_t>(std::max(engine->updatePeriodMs, 1));
    for (;;) {
        // The stop request is read under the lock, so that once Shutdown
        // has asked for it no pass starts any more.
        if (!engine->threadManager.LockMutex(mutex))
            break;
        const bool running = thread->IsRunning();
        if (running)
            engine->UpdatePass();
        engine->threadManager.UnlockMutex(mutex);
        if (!running || !PAL::ThreadManager::Sleep(period, thread))
            break;
    }
}

void SoundEngine::UpdatePass() {
    for (SoundSource& source : sources) {
        switch (source.kind) {
        case SoundSourceKind::None:
            break;
        case SoundSourceKind::Static:
            if (source.playing.load(std::memory_order_relaxed) && !source.IsActive()) {
                ClearError();
                alSourceStop(source.alSource);
                if (Accepted())
                    source.playing.store(false, std::memory_order_relaxed);
            }
            break;
        case SoundSourceKind::IntroAndLoop:
            UpdateIntroAndLoop(source);
            break;
        case SoundSourceKind::Streamed:
            UpdateStream(source);
            break;
        }
    }
    if (passHook)
        passHook();
}

void SoundEngine::SetHandOverHook(std::function<void()> hook) {
    Guard guard(*this);
    handOverHook = std::move(hook);
}

void SoundEngine::SetPassHook(std::function<void()> hook) {
    Guard guard(*this);
    passHook = std::move(hook);
}

void SoundEngine::UpdateIntroAndLoop(SoundSource& source) {
    // Without looping the intro and the loop play once and the flag stays
    // set, as the sound objects expect.
    if (!source.playing.load(std::memory_order_relaxed) || !source.looping)
        return;
    const ALuint al = source.alSource;
    ClearError();
    ALint processed = 0;
    ALint queued = 0;
    alGetSourcei(al, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(al, AL_BUFFERS_QUEUED, &queued);
    // One buffer queued: the hand-over is done and OpenAL repeats the loop.
    if (!Accepted() || queued != 2 || processed < 1)
        return;
    if (handOverHook)
        handOverHook();
    // The intro is done, and when the thread came late the loop too. The
    // mixer goes on meanwhile, so the source may run out of the loop
    // buffer between any two of these calls: the hand-over ends by asking
    // OpenAL where the source stands, and a source found stopped starts
    // again on its loop. No pass can find a half-done hand-over.
    ALuint done[2] = {0, 0};
    alSourceUnqueueBuffers(al, processed, done);
    if (processed == 2)
        alSourceQueueBuffers(al, 1, &done[1]);
    alSourcei(al, AL_LOOPING, AL_TRUE);
    alGetError();
    ClearError();
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (Accepted() && state != AL_PLAYING && state != AL_PAUSED)
        source.PlayNow();
}

void SoundEngine::UpdateStream(SoundSource& source) {
    if (!source.playing.load(std::memory_order_relaxed) || source.sound == nullptr)
        return;
    SoundBuffer& sound = *source.sound;
    const ALuint al = source.alSource;
    const ALsizei rate = static_cast<ALsizei>(sound.sampleRate);

    ClearError();
    ALint processed = 0;
    alGetSourcei(al, AL_BUFFERS_PROCESSED, &processed);
    if (!Accepted())
        processed = 0;
    for (ALint i = 0; i < processed; ++i) {
        ALuint id = 0;
        ClearError();
        alSourceUnqueueBuffers(al, 1, &id);
        if (!Accepted())
            break;
        std::uint32_t bytes = 0;
        sound.ReadChunk(bytes);
        if (bytes == 0 && source.looping) {
            // The end of the file: the same buffer goes on from the start.
            sound.RewindData();
            sound.ReadChunk(bytes);
        }
        if (bytes == 0)
            continue; // left out of the queue
        ClearError();
        alBufferData(id, sound.alFormat, sound.pcmData.data(), static_cast<ALsizei>(bytes), rate);
        if (Accepted())
            alSourceQueueBuffers(al, 1, &id);
    }

    ClearError();
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (Accepted() && (state == AL_PLAYING || state == AL_PAUSED))
        return;

    ALint queued = 0;
    alGetSourcei(al, AL_BUFFERS_QUEUED, &queued);
    if (Accepted() && queued > 0) {
        // Ran dry while data is queued: go on.
        source.PlayNow();
        return;
    }
    if (source.looping) {
        sound.RewindData();
        for (std::uint32_t i = 0; i < sound.bufferCount; ++i) {
            std::uint32_t bytes = 0;
            sound.ReadChunk(bytes);
            ALuint id = sound.bufferIds[i];
            alBufferData(id, sound.alFormat, sound.pcmData.data(), static_cast<ALsizei>(bytes), rate);
            alSourceQueueBuffers(al, 1, &id);
        }
        alGetError();
        source.PlayNow();
        return;
    }
    // The stream has ended: stop, and refill from the start so that the next
    // play begins at the beginning.
    alSourceQueueBuffers(al, static_cast<ALsizei>(sound.bufferCount), sound.bufferIds.data());
    ClearError();
    alSourceStop(al);
    if (Accepted()) {
        // Rewound before the flag drops: a thread that sees the source stop
        // finds the stream back at its start, both buffers queued.
        source.RewindNow();
        source.playing.store(false, std::memory_order_release);
    }
}
