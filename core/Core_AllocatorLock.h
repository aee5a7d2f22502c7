#pragma once

// The allocator's process-wide mutex, held around every access to the pool's
// shared lists.
//
// Between the first Core::Initialize and the last Core::Shutdown the lock is
// a mutex that Core's thread manager in the platform layer makes (type 0,
// through the provider below). Outside that scope (static initialisers,
// at-exit routines, programs built without the platform layer) it is a
// built-in mutex that lives from the first static initialiser to the last
// at-exit routine. Switching between the two never lets two threads into the
// pool at once, and Shutdown destroys the platform mutex only when no thread
// holds or waits for it any more.

namespace Core {

struct ActiveAllocatorMutex;

class AllocatorLock {
public:
    AllocatorLock();
    ~AllocatorLock();
    AllocatorLock(const AllocatorLock&) = delete;
    AllocatorLock& operator=(const AllocatorLock&) = delete;

private:
    ActiveAllocatorMutex* locked = nullptr; // null: the built-in mutex
};

// The operations on the platform layer's mutexes that Core needs. The
// platform layer installs its provider while static initialisers run, so Core
// itself depends on no platform code.
struct AllocatorMutexProvider {
    void* (*create)();            // a new unlocked mutex, or null
    void (*destroy)(void* mutex); // the mutex is unlocked and unused
    void (*lock)(void* mutex);
    void (*unlock)(void* mutex);
};

// Takes effect at the next first Initialize; null removes the provider.
void SetAllocatorMutexProvider(const AllocatorMutexProvider* provider);

} // namespace Core
