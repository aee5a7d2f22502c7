#include "core/Core_Initialize.h"

#include "core/Core_AllocatorLock.h"

#include <mutex>

namespace Core {

namespace {
int useCount = 0;

// Constant-initialised and trivially destroyed, so it guards the pool from
// the first static initialiser to the last at-exit routine.
constinit std::mutex allocatorMutex;
} // namespace

AllocatorLock::AllocatorLock() {
    allocatorMutex.lock();
}

AllocatorLock::~AllocatorLock() {
    allocatorMutex.unlock();
}

void Initialize() {
    ++useCount;
}

void Shutdown() {
    if (useCount > 0)
        --useCount;
}

bool IsInitialized() {
    return useCount > 0;
}

} // namespace Core
