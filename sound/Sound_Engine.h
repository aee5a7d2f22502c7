#pragma once

// SoundEngine: the one sound manager of a game, over OpenAL Soft.
//
// It owns the output device and context, the listener, every loaded sound
// (SoundBuffer), every source (SoundSource) and the update thread that every
// updatePeriodMs (30 in the game) notices finished sources, turns an intro
// into its loop and refills, loops or ends streams.
//
// When no output device opens, Initialize returns false and the engine stays
// usable and silent: every sound operation is then refused quietly (false or
// null) without touching OpenAL or any file, and the game runs on.
//
// Ownership: sounds belong to the engine until ReleaseAll (every level
// change) or its destruction; sources until DestroySource, ReleaseAll or its
// destruction. ReleaseAll starts a new generation: sources of older ones are
// kept as retired records that count as none, so a pointer that outlives the
// level change is refused instead of followed into freed memory. A pointer
// to a source destroyed with DestroySource must not be used again.
//
// Threads: every public operation is for the main thread. engineMutex guards
// the source list, the streams the update thread reads, and every OpenAL
// call that either thread brackets with alGetError (OpenAL's error state is
// one per context). Loading decodes files without the lock and takes it only
// to hand the samples to OpenAL.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "pal/PAL_ThreadManager.h"
#include "sound/Sound_Buffer.h"
#include "sound/Sound_Source.h"

#include <AL/alc.h>

#include <cstdint>
#include <functional>
#include <future>
#include <string_view>
#include <thread>

// A whole sound shared by name and split fraction.
struct SoundCacheEntry {
    Core::String name;
    float splitFraction = 0.0f;
    SoundBuffer* buffer = nullptr;
};

class SoundEngine : public Core::Base {
public:
    // Sample data of at least this many bytes is streamed by LoadSoundBySize;
    // shorter sounds are loaded whole. Both the sound objects and the
    // jukebox use it: 256 KiB is about 1.5 s of 16-bit stereo at 44.1 kHz.
    static constexpr std::uint32_t StreamThreshold = 262144;

    // Enumerates the output devices and binds the Ogg Vorbis entry points;
    // opens nothing.
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Opens device deviceIndex (the default one for -1 or an index out of
    // range), makes its context current for the process and starts the
    // update thread, which sleeps updatePeriodMs between passes (30 in the
    // game; shorter costs wake-ups, longer needs longer stream chunks).
    // False, with nothing left behind, when already initialized or when any
    // step fails (no device, for example). A device that does not open is
    // told once per process on standard error, in one line of ours
    // (NoDeviceNotice); what OpenAL Soft and ALSA's library would print
    // about it is held back (OpenAL Soft's log level is set to none for the
    // process, ALSA's error handler to a silent one), unless the user asked
    // for OpenAL Soft's log by setting ALSOFT_LOGLEVEL above 0. Standard
    // error itself is never touched.
    static constexpr const char* NoDeviceNotice =
        "No sound device could be opened: the program runs silent.";
    bool Initialize(std::int32_t deviceIndex, std::int32_t updatePeriodMs);

    // Opening an output device and its context takes OpenAL Soft a while
    // (it probes its back ends; a sound server answers over a socket). An
    // EarlyOpen does that for the default device on a thread of its own
    // while its maker goes on (the game makes its window and OpenGL context
    // meanwhile). The next Initialize, while it lives, of an engine whose
    // chosen device is that same default one waits for the thread and
    // adopts the device and context instead of opening its own; the result,
    // the notice included, is what opening them there would have given.
    // Initialize for another device releases them and opens its own. The
    // destructor waits for the thread and closes what no engine adopted.
    // One at a time per process; made, adopted and destroyed on one thread.
    class EarlyOpen {
    public:
        EarlyOpen() : EarlyOpen(nullptr) {}
        // For tests: beforeOpen runs on the thread once the devices are
        // listed, before the device opens.
        explicit EarlyOpen(std::function<void()> beforeOpen);
        ~EarlyOpen();
        EarlyOpen(const EarlyOpen&) = delete;
        EarlyOpen& operator=(const EarlyOpen&) = delete;

        // Whether an engine took the device (a test's view).
        bool IsAdopted() const { return adopted; }
        // How often this process has listed the sound devices (a test's
        // view).
        static std::uint32_t DeviceListings();

    private:
        friend class SoundEngine;
        // The thread's work: the default device's name, the device, its
        // context.
        void Open();
        // Waits for the thread, then closes whatever is still held.
        void Release();

        std::function<void()> beforeOpen;
        std::thread worker;
        // The thread's listing, which the next engine made while this lives
        // takes instead of listing again; ready once `listed` is.
        Core::Vector<Core::String> names;
        std::int32_t defaultIndex = 0;
        std::promise<void> listing;
        std::future<void> listed = listing.get_future();
        bool named = false;
        Core::String name;
        ALCdevice* device = nullptr;
        ALCcontext* context = nullptr;
        bool adopted = false;
        // Released for an engine that chose another device: nothing is left
        // for a later engine to adopt.
        bool spent = false;
    };
    // Stops the thread and closes the device; sources and sounds stay until
    // ReleaseAll or destruction. Nothing unless initialized.
    void Shutdown();
    bool IsInitialized() const { return initialized; }

    // The listener, in world units (x, y and the camera layer's z order).
    bool SetListenerPosition(float x, float y, float z);
    const float* GetListenerPosition() const { return listenerPosition; }
    // The listener's gain: 0 silent, 1 unchanged; OpenAL refuses negatives.
    bool SetMasterVolume(float volume);
    float GetMasterVolume() const { return masterVolume; }
    // 0 none, 1 inverse, 2 inverse clamped (the game's), 3 linear,
    // 4 linear clamped, 5 exponent, 6 exponent clamped. Kinds 7 and above
    // are only stored (and give true), leaving OpenAL's model as it was.
    bool SetDistanceModel(std::uint32_t kind);
    std::uint32_t GetDistanceModel() const { return distanceModel; }

    // Every source stopped, detached, deleted and retired, then every sound
    // freed (FreeAllSounds). Every pointer handed out before is stale after.
    void ReleaseAll();
    // Every sound released and deleted, the cache emptied. Takes no lock:
    // callers hold engineMutex or the thread has ended.
    void FreeAllSounds();

    // Loading; each sound is owned by the engine, null on any failure.
    // A cached whole sound with exactly this name and split, or null.
    SoundBuffer* FindSound(std::string_view name, float splitFraction);
    // A whole sound; split in 0..1 (clamped) makes an intro of that share
    // followed by a loop, 0 a single buffer. Cached. Null for a sound of
    // more than SoundBuffer::MaxWholeBytes of samples, which only streams.
    SoundBuffer* LoadSound(std::string_view name, float splitFraction);
    // A stream of bufferCount (at least 2) buffers of `seconds` each.
    // Never cached, so never shared.
    SoundBuffer* CreateStream(std::string_view name, float seconds, std::uint32_t bufferCount);
    // Whole below threshold bytes of sample data (and within
    // SoundBuffer::MaxWholeBytes), else a stream of two half-second
    // buffers.
    SoundBuffer* LoadSoundBySize(std::string_view name, std::uint32_t threshold);

    // Sources. A null, foreign or stale source or sound counts as none.
    SoundSource* CreateSource(SoundBuffer* sound, bool relative, bool looping);
    // Starts or resumes; false for a source already playing (it is not
    // restarted).
    bool Play(SoundSource* source);
    // Pauses; the playing flag stays set.
    bool Pause(SoundSource* source);
    // OpenAL's view: playing now (a paused source is not).
    bool IsPlaying(SoundSource* source);
    // The engine's view: set by a play, cleared by a stop or when the update
    // thread finds the sound has ended. Lock-free.
    bool GetPlayingFlag(SoundSource* source) const;
    bool Rewind(SoundSource* source);
    // Stops; a stream is rewound to its start.
    bool Stop(SoundSource* source);
    bool DestroySource(SoundSource* source);

    // Introspection for tools and tests.
    const Core::Vector<Core::String>& GetDeviceNames() const { return deviceNames; }
    std::int32_t GetDefaultDeviceIndex() const { return defaultDeviceIndex; }
    const Core::String& GetVendor() const { return vendor; }
    const Core::String& GetVersion() const { return version; }
    const Core::String& GetRenderer() const { return renderer; }
    float GetSpeedOfSound() const { return speedOfSound; }
    std::int32_t GetUpdatePeriod() const { return updatePeriodMs; }
    std::uint32_t GetGeneration() const { return generation; }
    std::size_t GetSourceCount() const { return sources.size(); }
    std::size_t GetSoundCount() const { return sounds.size(); }
    std::size_t GetCacheSize() const { return soundCache.size(); }
    // The device opened by Initialize (for the tests' device queries).
    ALCdevice* GetDevice() const { return device; }
    // For tests: runs on the update thread, lock held, after a pass has read
    // how far an intro-and-loop source has played and before it hands over
    // to the loop; a hook that sleeps stands in for a thread starved there.
    void SetHandOverHook(std::function<void()> hook);
    // For tests: runs on the update thread, lock held, at the end of every
    // pass, where a test reads what the pass left of its sources (and, from
    // the device's clock, how far the mixer got between two passes).
    void SetPassHook(std::function<void()> hook);
    // Milliseconds Shutdown waits for the update thread to end. A pass takes
    // well under a millisecond plus one stream refill, so the wait only
    // matters when OpenAL itself hangs.
    static constexpr int ThreadStopWait = 2000;

private:
    friend class SoundSource;
    class Guard;

    static void UpdateThread(PAL::Thread* thread);
    // The output devices' names and the default one's index (0 when none is
    // named), as OpenAL Soft lists them.
    static void ListDevices(Core::Vector<Core::String>& names, std::int32_t& defaultIndex);
    // Takes the living EarlyOpen's listing, waiting for it, while no engine
    // has taken its device; false when there is none to take.
    bool TakeEarlyListing();
    // Takes the device and context of the living EarlyOpen when it opened
    // the device named `name` (null: OpenAL's default); releases them when
    // it opened another. True when taken: device and context are set
    // (either may be null after a failed open).
    bool AdoptEarlyOpen(const char* name);
    void UpdatePass();
    void UpdateIntroAndLoop(SoundSource& source);
    void UpdateStream(SoundSource& source);
    bool ApplyDistanceModel(std::uint32_t kind);
    // Stops the update thread and waits (bounded) until it has ended.
    void StopUpdateThread();
    // Undoes a half-done Initialize.
    void Teardown();
    // The live record at this address of the current generation, or null.
    SoundSource* Current(SoundSource* source) const;
    bool OwnsSound(const SoundBuffer* sound) const;
    void DeleteSound(SoundBuffer* sound);
    SoundSource& AppendSource();
    void RemoveSource(SoundSource* source);

    bool initialized = false;
    PAL::ThreadManager threadManager;
    PAL::Thread* updateThread = nullptr;
    PAL::Mutex* engineMutex = nullptr;
    Core::Vector<Core::String> deviceNames;
    std::int32_t defaultDeviceIndex = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Core::String vendor;
    Core::String version;
    Core::String renderer;
    Core::Vector<SoundBuffer*> sounds;
    Core::Vector<SoundCacheEntry> soundCache;
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float masterVolume = 1.0f;
    float speedOfSound = 0.0f;
    std::uint32_t distanceModel = 2;
    // Node-stable: pointers to records are handed out.
    Core::List<SoundSource> sources;
    // Records of earlier generations, kept so that stale pointers stay
    // harmless; a record costs about 80 bytes and holds no OpenAL object.
    Core::List<SoundSource> retiredSources;
    std::uint32_t generation = 1;
    std::int32_t updatePeriodMs = 1;
    std::function<void()> handOverHook;
    std::function<void()> passHook;
    // Set when a stopped update thread did not end within ThreadStopWait:
    // its mutex is then left to the thread manager rather than destroyed
    // under a thread that may still take it.
    bool threadAbandoned = false;
};

// Holds engineMutex for a scope; not held when the engine has no mutex
// (never initialized, or shut down), which refuses the operation.
class SoundEngine::Guard {
public:
    explicit Guard(SoundEngine& engine)
        : engine(engine), mutex(engine.engineMutex), held(engine.threadManager.LockMutex(mutex)) {}
    ~Guard() {
        if (held)
            engine.threadManager.UnlockMutex(mutex);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool IsHeld() const { return held; }

private:
    SoundEngine& engine;
    PAL::Mutex* mutex;
    bool held;
};
