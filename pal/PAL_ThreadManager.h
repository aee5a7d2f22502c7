#pragma once

// PAL::ThreadManager: the engine's only way to threads and locks, on POSIX
// threads.
//
// A manager owns everything it makes (threads, mutexes, read-write locks and
// conditions), each kind in a list of its own, so that destroying the manager
// stops its threads and destroys its locks. Threads are detached and never
// forced: a stop is a request that the thread's own loop polls through
// PAL::Thread::IsRunning, and a worker sleeps through ThreadManager::Sleep so
// that a stop request cuts the sleep short.
//
// Two managers live for the whole process: Core's, which makes the
// allocator's mutex, and the default manager, which adopts the threads that
// do not stop within stopWait of their own manager's destruction.

#include "core/Core_Allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

namespace PAL {

class Thread;
class ThreadManager;

// Opaque lock objects; their manager owns them.
class Mutex;
class ReadWriteLock;
class Condition;

using ThreadCallback = void (*)(Thread* thread);

// The five scheduling priorities that callers hand to CreateThread, spread
// over the default policy's range. Under SCHED_OTHER Linux gives the range
// 0 to 0, so all five are 0 there.
struct ThreadPriority {
    int lowest = 0;
    int low = 0;
    int normal = 0;
    int high = 0;
    int highest = 0;

    // lowest = min, normal = (min + max) / 2, low = min + (normal - min) / 2,
    // high = normal + (max - normal) / 2, highest = max.
    static ThreadPriority Compute(int minimum, int maximum);
    // The levels of the default policy, computed once per process when the
    // first manager is made.
    static const ThreadPriority& Get();
};

class Thread {
public:
    // For the thread's own loop: true while no stop was requested and the
    // thread still has a manager; otherwise marks the thread as stopping
    // (state -1) and returns false. The record lives until the thread's
    // callbacks return, so only the thread itself may hold on to it.
    bool IsRunning();

    void SetUserData(void* data) { userData.store(data, std::memory_order_relaxed); }
    void* GetUserData() const { return userData.load(std::memory_order_relaxed); }
    // 0 while running, -1 once the thread has seen that it must stop.
    int GetState() const { return state.load(std::memory_order_relaxed); }
    // The manager the thread reports to when it ends (the default manager
    // once adopted), or null.
    ThreadManager* GetManager() const { return manager.load(std::memory_order_relaxed); }

private:
    friend class ThreadManager;
    Thread() = default;

    pthread_t id{};
    ThreadCallback startCallback = nullptr;
    ThreadCallback runCallback = nullptr;
    std::atomic<void*> userData{nullptr};
    // Written under the manager's mutex, read without it by the thread.
    std::atomic<ThreadManager*> manager{nullptr};
    std::atomic<bool> stopRequested{false};
    std::atomic<int> state{0};
};

class ThreadManager {
public:
    // Milliseconds a destroyed manager waits for its threads to end.
    static constexpr int DefaultStopWait = 500;

    ThreadManager();
    // Requests every thread to stop, waits up to stopWait milliseconds for
    // them to end, hands those still running to the default manager, then
    // destroys every lock it made. Its locks must be unused by then.
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // Core's manager: the allocator's mutex comes from it.
    static ThreadManager& GetCore();
    // The manager that adopts threads outliving their own manager. It is
    // never destroyed, so an adopted thread may end at any time, even while
    // the process runs its at-exit routines.
    static ThreadManager& GetDefault();

    // Starts a detached thread that runs startCallback, then runCallback
    // (either may be null), with its record. priority is a POSIX priority of
    // the default policy (ThreadPriority); it applies only when
    // explicitPriority is set, otherwise the creator's scheduling is
    // inherited. Null when the thread cannot be made.
    Thread* CreateThread(ThreadCallback startCallback, ThreadCallback runCallback, void* userData,
                         int priority, bool explicitPriority);
    // Requests a stop (and, when asked, drops the thread to the lowest
    // priority). Acts only on a thread that is still listed here, so a
    // thread that has already ended is left alone. Nothing for null.
    void StopThread(Thread* thread, bool lowerPriority);
    // StopThread for every listed thread. While the manager is being
    // destroyed it then waits for them as the destructor says.
    void StopAllThreads(bool lowerPriority);

    // Without a thread, a plain sleep (0 ms yields the processor), returning
    // true. With one, sleeps in 1 ms steps while the thread runs: true when
    // the time is up, false (state -1) as soon as a stop is requested or the
    // thread has lost its manager.
    static bool Sleep(std::uint32_t milliseconds, Thread* thread = nullptr);

    // type: a POSIX mutex type (0 normal, 1 recursive, 2 error-checking).
    Mutex* CreateMutex(int type);
    ReadWriteLock* CreateReadWriteLock();
    Condition* CreateCondition();

    // Each returns false for a null object or a POSIX error.
    bool LockMutex(Mutex* mutex);
    bool UnlockMutex(Mutex* mutex);
    bool LockRead(ReadWriteLock* lock);
    bool LockWrite(ReadWriteLock* lock);
    bool TryLockWrite(ReadWriteLock* lock);
    bool UnlockReadWrite(ReadWriteLock* lock);
    // all: wake every waiter, otherwise one.
    bool SignalCondition(Condition* condition, bool all);
    bool WaitCondition(Condition* condition, Mutex* mutex);

    // Destroy and free a lock of this manager; nothing for null or for a lock
    // this manager does not list. No other thread may hold or wait for it;
    // the calling thread may hold it.
    void DestroyMutex(Mutex* mutex);
    void DestroyReadWriteLock(ReadWriteLock* lock);
    void DestroyCondition(Condition* condition);

    void SetStopWait(int milliseconds) { stopWait = milliseconds; }
    int GetStopWait() const { return stopWait; }

    // What the manager lists now (its own mutex counts among the mutexes).
    std::size_t GetThreadCount();
    std::size_t GetMutexCount();
    std::size_t GetReadWriteLockCount();
    std::size_t GetConditionCount();

private:
    static void* Run(void* record);
    static void Retire(Thread* thread);
    bool IsListed(const Thread* thread) const;
    // Flags a listed thread to stop, under the manager's mutex.
    static void RequestStop(Thread* thread, bool lowerPriority);

    Core::Vector<Thread*> threads;
    Core::Vector<Mutex*> mutexes;
    Core::Vector<ReadWriteLock*> readWriteLocks;
    Core::Vector<Condition*> conditions;
    Mutex* managerMutex = nullptr;
    std::atomic<bool> shuttingDown{false};
    int stopWait = DefaultStopWait;
};

} // namespace PAL
