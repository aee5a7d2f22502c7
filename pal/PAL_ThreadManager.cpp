/*
 * Wraps pthreads in managers that list the threads, mutexes, read-write locks and conditions made
 * through them, each list changed under the manager's own mutex. A thread runs detached, calls its
 * two callbacks, then takes itself off its manager's list and deletes its own record. A manager
 * being destroyed asks its threads to stop, waits a limited time and hands those still running to
 * the default manager. Wherever two managers' mutexes are held together, the default manager's is
 * taken first. Core's allocator mutex also comes from here.
 */
#include "pal/PAL_ThreadManager.h"

#include "core/Core_AllocatorLock.h"
#include "core/Core_Object.h"
#include "core/Core_Time.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sched.h>

namespace PAL {

// The lock objects live in the pool, like every engine object.
class Mutex : public Core::Base {
public:
    // Initialized by MakeMutex and destroyed by FreeMutex. The class does neither itself, so a
    // plain delete is right only when initialization failed.
    pthread_mutex_t handle;
};

class ReadWriteLock : public Core::Base {
public:
    pthread_rwlock_t handle;
};

class Condition : public Core::Base {
public:
    pthread_cond_t handle;
};

namespace {

template <typename T>
bool Contains(const Core::Vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes the first match and tells whether there was one. The Destroy methods rely on the answer:
// only the call that took the object off its list goes on to free it.
template <typename T>
bool Erase(Core::Vector<T*>& list, const T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Gives null when any pthread step fails. The attributes are needed only during initialization, so
// they are destroyed on both outcomes.
Mutex* MakeMutex(int type) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return nullptr;
    Mutex* mutex = nullptr;
    if (pthread_mutexattr_settype(&attributes, type) == 0) {
        mutex = new Mutex();
        if (pthread_mutex_init(&mutex->handle, &attributes) != 0) {
            delete mutex;
            mutex = nullptr;
        }
    }
    pthread_mutexattr_destroy(&attributes);
    return mutex;
}

// The calling thread may hold the mutex (a failed try-lock then leaves it
// locked by the caller, and the unlock releases it); no other thread may.
void FreeMutex(Mutex* mutex) {
    pthread_mutex_trylock(&mutex->handle);
    pthread_mutex_unlock(&mutex->handle);
    pthread_mutex_destroy(&mutex->handle);
    delete mutex;
}

// A free lock is taken and released again. If the caller still holds it, the try fails and the
// unlock gives up the caller's hold, so the lock is not held when it is destroyed.
void FreeReadWriteLock(ReadWriteLock* lock) {
    pthread_rwlock_trywrlock(&lock->handle);
    pthread_rwlock_unlock(&lock->handle);
    pthread_rwlock_destroy(&lock->handle);
    delete lock;
}

void FreeCondition(Condition* condition) {
    // Waiters are woken first, since POSIX leaves destroying a condition that threads are blocked
    // on undefined.
    pthread_cond_broadcast(&condition->handle);
    pthread_cond_destroy(&condition->handle);
    delete condition;
}

void SleepMilliseconds(std::uint32_t milliseconds) {
    // Splits the time into whole seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns.
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal cuts the sleep short and nanosleep stores the time left in remaining, so the next
    // round sleeps only the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

// Holds a manager's own mutex for a scope; does nothing when there is none.
class ScopedLock {
public:
    ScopedLock(ThreadManager& manager, Mutex* mutex) : manager(manager), mutex(mutex) {
        locked = manager.LockMutex(mutex);
    }
    ~ScopedLock() {
        // Unlocks only what the constructor locked; a null mutex makes LockMutex return false.
        if (locked)
            manager.UnlockMutex(mutex);
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    bool IsLocked() const { return locked; }

private:
    ThreadManager& manager;
    Mutex* mutex;
    bool locked = false;
};

} // namespace

// Places normal halfway between the limits, and low and high halfway from it to each end, rounding
// down. For 1 to 99 that gives 1, 25, 50, 74, 99. Where both limits are 0, as for SCHED_OTHER on
// Linux, all five levels are 0.
ThreadPriority ThreadPriority::Compute(int minimum, int maximum) {
    ThreadPriority levels;
    levels.lowest = minimum;
    levels.normal = (minimum + maximum) / 2;
    levels.low = minimum + (levels.normal - minimum) / 2;
    levels.high = levels.normal + (maximum - levels.normal) / 2;
    levels.highest = maximum;
    return levels;
}

const ThreadPriority& ThreadPriority::Get() {
    // Computed once, on the first call, for the policy that default thread attributes carry;
    // SCHED_OTHER stands in when the attributes cannot be initialized.
    static const ThreadPriority levels = [] {
        int policy = SCHED_OTHER;
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) == 0) {
            pthread_attr_getschedpolicy(&attributes, &policy);
            pthread_attr_destroy(&attributes);
        }
        return Compute(sched_get_priority_min(policy), sched_get_priority_max(policy));
    }();
    return levels;
}

// Meant to be polled by the thread's own work. It turns false after a stop request or once the
// thread has no manager, and then also sets state to -1, so asking has a side effect.
bool Thread::IsRunning() {
    if (!stopRequested.load(std::memory_order_relaxed) &&
        manager.load(std::memory_order_relaxed) != nullptr)
        return true;
    state.store(-1, std::memory_order_relaxed);
    return false;
}

ThreadManager::ThreadManager() {
    ThreadPriority::Get();
    // A normal mutex is not recursive: code that holds it must not call a method that locks it
    // again, such as GetThreadCount.
    managerMutex = MakeMutex(PTHREAD_MUTEX_NORMAL);
    if (managerMutex != nullptr)
        mutexes.push_back(managerMutex);
}

ThreadManager::~ThreadManager() {
    // Set before StopAllThreads, which only waits for the threads and hands them over when it sees
    // this flag.
    shuttingDown.store(true);
    StopAllThreads(false);
    // Nothing runs under this manager any more: the lists are ours alone.
    for (Mutex* mutex : mutexes) {
        // The manager's own mutex is in the list too, but is freed last, after the other objects.
        if (mutex != managerMutex)
            FreeMutex(mutex);
    }
    for (ReadWriteLock* lock : readWriteLocks)
        FreeReadWriteLock(lock);
    for (Condition* condition : conditions)
        FreeCondition(condition);
    if (managerMutex != nullptr)
        FreeMutex(managerMutex);
}

ThreadManager& ThreadManager::GetCore() {
    // Never destroyed: the allocator's mutex, which it makes, must be
    // destroyable by the last Core::Shutdown whenever that runs, and at-exit
    // code may still allocate.
    static ThreadManager* const manager = new ThreadManager();
    return *manager;
}

ThreadManager& ThreadManager::GetDefault() {
    // Never destroyed: adopted threads report to it whenever they end, even
    // after the process has started its at-exit routines.
    static ThreadManager* const manager = new ThreadManager();
    return *manager;
}

// Starts a detached thread, or returns null when any step fails. The priority applies only with
// explicitPriority; otherwise the new thread inherits its creator's scheduling. The record belongs
// to the thread, which deletes it on ending, so the returned pointer is good only until then.
Thread* ThreadManager::CreateThread(ThreadCallback startCallback, ThreadCallback runCallback,
                                    void* userData, int priority, bool explicitPriority) {
    if (managerMutex == nullptr)
        return nullptr;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    sched_param parameters{};
    parameters.sched_priority = priority;
    const bool configured =
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
        pthread_attr_setschedparam(&attributes, &parameters) == 0 &&
        pthread_attr_setinheritsched(&attributes, explicitPriority ? PTHREAD_EXPLICIT_SCHED
                                                                   : PTHREAD_INHERIT_SCHED) == 0;
    if (!configured) {
        pthread_attr_destroy(&attributes);
        return nullptr;
    }

    Thread* thread = new ("PAL_ThreadManager", __LINE__) Thread();
    thread->startCallback = startCallback;
    thread->runCallback = runCallback;
    thread->userData.store(userData, std::memory_order_relaxed);
    thread->manager.store(this, std::memory_order_relaxed);

    bool started = false;
    {
        // Held across pthread_create, so even a thread that ends at once waits in Retire until its
        // id is stored and the list is settled. It also means that on failure the record is still
        // the last entry, which pop_back removes.
        ScopedLock lock(*this, managerMutex);
        if (lock.IsLocked()) {
            threads.push_back(thread);
            pthread_t id;
            started = pthread_create(&id, &attributes, &ThreadManager::Run, thread) == 0;
            if (started)
                thread->id = id;
            else
                threads.pop_back();
        }
    }
    pthread_attr_destroy(&attributes);
    if (!started) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void* ThreadManager::Run(void* record) {
    auto* thread = static_cast<Thread*>(record);
    if (thread->startCallback != nullptr)
        thread->startCallback(thread);
    if (thread->runCallback != nullptr)
        thread->runCallback(thread);
    Retire(thread);
    return nullptr;
}

void ThreadManager::Retire(Thread* thread) {
    // A thread changes managers only while the default manager's mutex is
    // held as well as its old manager's, so holding it pins the manager the
    // thread reports to: that manager cannot finish its destruction (which
    // hands its remaining threads over first) until this thread has left its
    // list.
    ThreadManager& adopter = GetDefault();
    ScopedLock pin(adopter, adopter.managerMutex);
    ThreadManager* manager = thread->manager.load(std::memory_order_relaxed);
    if (manager == &adopter) {
        // The pin already holds this manager's mutex; locking it a second time would deadlock.
        Erase(adopter.threads, thread);
    } else if (manager != nullptr) {
        ScopedLock lock(*manager, manager->managerMutex);
        Erase(manager->threads, thread);
    }
    // Done after the thread has left its list, so whoever finds a record listed while holding that
    // manager's mutex can still use it.
    delete thread;
}

bool ThreadManager::IsListed(const Thread* thread) const {
    return Contains(threads, thread);
}

// Call with the manager's mutex held and the thread listed: that keeps the record alive and its id
// valid. The request is only a flag that the thread sees through IsRunning; nothing interrupts it.
void ThreadManager::RequestStop(Thread* thread, bool lowerPriority) {
    thread->stopRequested.store(true, std::memory_order_relaxed);
    if (lowerPriority)
        pthread_setschedprio(thread->id, ThreadPriority::Get().lowest);
}

void ThreadManager::StopThread(Thread* thread, bool lowerPriority) {
    if (thread == nullptr)
        return;
    ScopedLock lock(*this, managerMutex);
    // The pointer is compared with the list before it is used, since a thread that has ended has
    // deleted its record.
    if (lock.IsLocked() && IsListed(thread))
        RequestStop(thread, lowerPriority);
}

// Outside destruction this only sets the flags and returns at once. During destruction it also
// waits up to stopWait for the list to empty, then moves the remaining threads to the default
// manager.
void ThreadManager::StopAllThreads(bool lowerPriority) {
    {
        // This scope must close before the wait below: GetThreadCount locks the same mutex, and
        // ending threads need it to leave the list.
        ScopedLock lock(*this, managerMutex);
        for (Thread* thread : threads)
            RequestStop(thread, lowerPriority);
    }
    if (!shuttingDown.load())
        return;

    Core::Timer timer;
    timer.Start();
    while (GetThreadCount() > 0 && timer.GetElapsed() < stopWait)
        SleepMilliseconds(1);

    ThreadManager& adopter = GetDefault();
    // The default manager has nobody to hand its threads to, and the two locks below would be the
    // same mutex.
    if (this == &adopter)
        return;
    // Same order as in Retire, default manager first, so the two cannot deadlock against each
    // other. With both held, no thread can retire between changing lists and changing its manager
    // pointer.
    ScopedLock pin(adopter, adopter.managerMutex);
    ScopedLock lock(*this, managerMutex);
    for (Thread* thread : threads) {
        if (pin.IsLocked()) {
            adopter.threads.push_back(thread);
            thread->manager.store(&adopter, std::memory_order_relaxed);
        } else {
            // No default manager to report to: the thread sees that it has
            // lost its manager and ends without reporting.
            thread->manager.store(nullptr, std::memory_order_relaxed);
        }
    }
    threads.clear();
}

// Returns false only when the given thread is asked to stop. Without a thread it sleeps the whole
// time in one go, and a time of 0 just yields the processor and gives true, even if a stop was
// requested.
bool ThreadManager::Sleep(std::uint32_t milliseconds, Thread* thread) {
    if (thread == nullptr || milliseconds == 0) {
        if (milliseconds == 0)
            sched_yield();
        else
            SleepMilliseconds(milliseconds);
        return true;
    }
    Core::Timer timer;
    timer.Start();
    for (;;) {
        // Checked before the elapsed time, so a stop request wins when both are due. Sleeping 1 ms
        // a round keeps the answer to a request quick.
        if (!thread->IsRunning())
            return false;
        if (timer.GetElapsed() >= milliseconds)
            return true;
        SleepMilliseconds(1);
    }
}

// The type is a pthread mutex type. The manager keeps the mutex listed and frees it on its own
// destruction unless DestroyMutex does so earlier.
Mutex* ThreadManager::CreateMutex(int type) {
    Mutex* mutex = MakeMutex(type);
    if (mutex == nullptr)
        return nullptr;
    ScopedLock lock(*this, managerMutex);
    mutexes.push_back(mutex);
    return mutex;
}

ReadWriteLock* ThreadManager::CreateReadWriteLock() {
    auto* lock = new ReadWriteLock();
    if (pthread_rwlock_init(&lock->handle, nullptr) != 0) {
        delete lock;
        return nullptr;
    }
    ScopedLock guard(*this, managerMutex);
    readWriteLocks.push_back(lock);
    return lock;
}

Condition* ThreadManager::CreateCondition() {
    auto* condition = new Condition();
    if (pthread_cond_init(&condition->handle, nullptr) != 0) {
        delete condition;
        return nullptr;
    }
    ScopedLock lock(*this, managerMutex);
    conditions.push_back(condition);
    return condition;
}

// The lock and condition wrappers return false for null as well as for a pthread error. They do
// not consult the lists, so they take no manager mutex.
bool ThreadManager::LockMutex(Mutex* mutex) {
    return mutex != nullptr && pthread_mutex_lock(&mutex->handle) == 0;
}

bool ThreadManager::UnlockMutex(Mutex* mutex) {
    return mutex != nullptr && pthread_mutex_unlock(&mutex->handle) == 0;
}

bool ThreadManager::LockRead(ReadWriteLock* lock) {
    return lock != nullptr && pthread_rwlock_rdlock(&lock->handle) == 0;
}

bool ThreadManager::LockWrite(ReadWriteLock* lock) {
    return lock != nullptr && pthread_rwlock_wrlock(&lock->handle) == 0;
}

bool ThreadManager::TryLockWrite(ReadWriteLock* lock) {
    return lock != nullptr && pthread_rwlock_trywrlock(&lock->handle) == 0;
}

// One call releases either kind of hold, read or write.
bool ThreadManager::UnlockReadWrite(ReadWriteLock* lock) {
    return lock != nullptr && pthread_rwlock_unlock(&lock->handle) == 0;
}

bool ThreadManager::SignalCondition(Condition* condition, bool all) {
    if (condition == nullptr)
        return false;
    return (all ? pthread_cond_broadcast(&condition->handle)
                : pthread_cond_signal(&condition->handle)) == 0;
}

// The caller must hold the mutex, which is released during the wait and held again on return.
// pthreads allows wake-ups without a signal, so callers should test their condition in a loop.
bool ThreadManager::WaitCondition(Condition* condition, Mutex* mutex) {
    return condition != nullptr && mutex != nullptr &&
           pthread_cond_wait(&condition->handle, &mutex->handle) == 0;
}

void ThreadManager::DestroyMutex(Mutex* mutex) {
    // The manager's own mutex is refused, because every list depends on it until the destructor
    // frees it.
    if (mutex == nullptr || mutex == managerMutex)
        return;
    {
        ScopedLock lock(*this, managerMutex);
        if (!Erase(mutexes, mutex))
            return;
    }
    FreeMutex(mutex);
}

void ThreadManager::DestroyReadWriteLock(ReadWriteLock* lock) {
    if (lock == nullptr)
        return;
    {
        ScopedLock guard(*this, managerMutex);
        if (!Erase(readWriteLocks, lock))
            return;
    }
    FreeReadWriteLock(lock);
}

void ThreadManager::DestroyCondition(Condition* condition) {
    if (condition == nullptr)
        return;
    {
        ScopedLock lock(*this, managerMutex);
        if (!Erase(conditions, condition))
            return;
    }
    FreeCondition(condition);
}

// A thread counts from just before its creation until Retire takes it off the list, so its
// callbacks are over once it no longer counts.
std::size_t ThreadManager::GetThreadCount() {
    ScopedLock lock(*this, managerMutex);
    return threads.size();
}

// Includes the manager's own mutex, so a new manager that could make it reports 1.
std::size_t ThreadManager::GetMutexCount() {
    ScopedLock lock(*this, managerMutex);
    return mutexes.size();
}

std::size_t ThreadManager::GetReadWriteLockCount() {
    ScopedLock lock(*this, managerMutex);
    return readWriteLocks.size();
}

std::size_t ThreadManager::GetConditionCount() {
    ScopedLock lock(*this, managerMutex);
    return conditions.size();
}

namespace {

// Core's allocator mutex is a mutex of type 0 made by Core's manager.
const Core::AllocatorMutexProvider allocatorMutexProvider = {
    [] { return static_cast<void*>(ThreadManager::GetCore().CreateMutex(PTHREAD_MUTEX_NORMAL)); },
    [](void* mutex) { ThreadManager::GetCore().DestroyMutex(static_cast<Mutex*>(mutex)); },
    [](void* mutex) { ThreadManager::GetCore().LockMutex(static_cast<Mutex*>(mutex)); },
    [](void* mutex) { ThreadManager::GetCore().UnlockMutex(static_cast<Mutex*>(mutex)); },
};

// Both process-wide managers exist before the main routine runs, and Core
// learns where its allocator mutex comes from.
[[maybe_unused]] const bool platformThreadsReady = [] {
    ThreadManager::GetCore();
    ThreadManager::GetDefault();
    Core::SetAllocatorMutexProvider(&allocatorMutexProvider);
    // The value is not read; it lets the set-up run as a static initializer.
    return true;
}();

} // namespace

} // namespace PAL
