#pragma once

// The allocator's process-wide mutex, held around every pool call.

namespace Core {

class AllocatorLock {
public:
    AllocatorLock();
    ~AllocatorLock();
    AllocatorLock(const AllocatorLock&) = delete;
    AllocatorLock& operator=(const AllocatorLock&) = delete;
};

} // namespace Core
