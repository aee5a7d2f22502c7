#pragma once

// Scope guards over the PAL::ThreadManager locks the network engine takes:
// a read or write hold of a read-write lock, and a mutex. Each remembers
// whether the lock was taken, and releases only what it took.

#include "pal/PAL_ThreadManager.h"

namespace Network {

class ReadWriteGuard {
public:
    enum Mode { Read, Write };
    ReadWriteGuard(PAL::ThreadManager& manager, PAL::ReadWriteLock* lock, Mode mode)
        : manager(manager), lock(lock) {
        locked = mode == Read ? manager.LockRead(lock) : manager.LockWrite(lock);
    }
    ~ReadWriteGuard() { Unlock(); }
    ReadWriteGuard(const ReadWriteGuard&) = delete;
    ReadWriteGuard& operator=(const ReadWriteGuard&) = delete;

    bool IsLocked() const { return locked; }
    void Unlock() {
        if (locked)
            manager.UnlockReadWrite(lock);
        locked = false;
    }

private:
    PAL::ThreadManager& manager;
    PAL::ReadWriteLock* lock;
    bool locked = false;
};

class MutexGuard {
public:
    MutexGuard(PAL::ThreadManager& manager, PAL::Mutex* mutex) : manager(manager), mutex(mutex) {
        locked = manager.LockMutex(mutex);
    }
    ~MutexGuard() {
        if (locked)
            manager.UnlockMutex(mutex);
    }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;
    bool IsLocked() const { return locked; }

private:
    PAL::ThreadManager& manager;
    PAL::Mutex* mutex;
    bool locked = false;
};

} // namespace Network
