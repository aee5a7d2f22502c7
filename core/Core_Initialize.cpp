#include "core/Core_Initialize.h"

#include "core/Core_AllocatorLock.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Core {

struct ActiveAllocatorMutex {
    const AllocatorMutexProvider* provider = nullptr;
    void* mutex = nullptr;
};

namespace {
// Touched by the main thread only (Initialize and Shutdown).
int useCount = 0;
ActiveAllocatorMutex* activeRecord = nullptr;

// Constant-initialised and trivially destroyed, so it guards the pool from
// the first static initialiser to the last at-exit routine.
constinit std::mutex builtInMutex;

constinit std::atomic<const AllocatorMutexProvider*> installedProvider{nullptr};

// The platform mutex while Core is initialised, else null. It changes only
// while the changing thread holds the mutex it designates, and a locker
// checks it again once it holds that mutex, so two threads are never inside
// at the same time.
constinit std::atomic<ActiveAllocatorMutex*> current{nullptr};

// Threads that read current and may touch the platform mutex. Shutdown waits
// for none to be left before it destroys that mutex. Sequentially consistent
// with current, so a locker either counts itself before Shutdown looks or
// sees the cleared pointer.
constinit std::atomic<int> platformLockers{0};
} // namespace

AllocatorLock::AllocatorLock() {
    for (;;) {
        platformLockers.fetch_add(1);
        ActiveAllocatorMutex* active = current.load();
        if (active != nullptr) {
            active->provider->lock(active->mutex);
            if (current.load() == active) {
                locked = active;
                return;
            }
            active->provider->unlock(active->mutex);
        }
        platformLockers.fetch_sub(1);

        builtInMutex.lock();
        if (current.load() == nullptr)
            return;
        builtInMutex.unlock();
    }
}

AllocatorLock::~AllocatorLock() {
    if (locked == nullptr) {
        builtInMutex.unlock();
        return;
    }
    locked->provider->unlock(locked->mutex);
    platformLockers.fetch_sub(1);
}

void SetAllocatorMutexProvider(const AllocatorMutexProvider* provider) {
    installedProvider.store(provider);
}

void Initialize() {
    if (useCount++ > 0)
        return;
    const AllocatorMutexProvider* provider = installedProvider.load();
    if (provider == nullptr)
        return;
    // Made before the built-in mutex is taken: making it allocates.
    void* mutex = provider->create();
    if (mutex == nullptr)
        return;
    static ActiveAllocatorMutex record;
    std::lock_guard<std::mutex> guard(builtInMutex);
    record.provider = provider;
    record.mutex = mutex;
    activeRecord = &record;
    current.store(&record);
}

void Shutdown() {
    if (useCount == 0 || --useCount > 0)
        return;
    ActiveAllocatorMutex* active = activeRecord;
    if (active == nullptr)
        return;
    activeRecord = nullptr;
    active->provider->lock(active->mutex);
    current.store(nullptr);
    active->provider->unlock(active->mutex);
    // A thread that read the pointer before it was cleared may still be on
    // its way into (or out of) the platform mutex.
    while (platformLockers.load() != 0)
        std::this_thread::yield();
    active->provider->destroy(active->mutex);
}

bool IsInitialized() {
    return useCount > 0;
}

} // namespace Core
