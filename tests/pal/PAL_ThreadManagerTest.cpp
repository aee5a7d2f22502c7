/*
 * Runs real threads through PAL::ThreadManager and checks how they start, sleep, stop and change
 * managers, then its mutexes, read-write locks and conditions. A test thread finds its data
 * through the user-data pointer and writes atomics that live on the test's stack; the test reads
 * them once WaitFor has seen a flag set or the manager's thread count at zero. That wait also
 * keeps the stack data alive for as long as the thread uses it. Stopping is cooperative: a thread
 * learns of it from IsRunning or from a false result of Sleep, and one that ignores it passes to
 * the default manager when its own is deleted.
 */
#include "pal/PAL_ThreadManager.h"

#include "core/Core_Initialize.h"
#include "core/Core_String.h"
#include "core/Core_Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sched.h>
#include <thread>

namespace {

using PAL::Thread;
using PAL::ThreadManager;

// How long a wait gives its condition before it fails: far beyond what a
// busy machine adds. A wait ends once its condition holds, so this costs
// nothing then.
constexpr double GiveUpMs = 60000.0;

// Waits until condition holds; false when it did not within GiveUpMs.
template <typename Condition>
bool WaitFor(Condition condition) {
    Core::Timer timer;
    timer.Start();
    // The condition is tested before the clock, so one that already holds returns without a sleep,
    // and one that comes true during the last sleep still counts as met.
    while (!condition()) {
        if (timer.GetElapsed() > GiveUpMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PalThreadPriority, FiveLevelsSpreadOverThePolicysRange) {
    const PAL::ThreadPriority levels = PAL::ThreadPriority::Compute(1, 99);
    // The inner levels are the quarter points of the range with the fraction dropped: 1 to 99
    // spans 98, which puts them at 25.5, 50 and 74.5, so low is 25 and high is 74.
    EXPECT_EQ(levels.lowest, 1);
    EXPECT_EQ(levels.low, 25);
    EXPECT_EQ(levels.normal, 50);
    EXPECT_EQ(levels.high, 74);
    EXPECT_EQ(levels.highest, 99);
    // The default policy of Linux threads has the range 0 to 0.
    const PAL::ThreadPriority& system = PAL::ThreadPriority::Get();
    EXPECT_EQ(system.lowest, sched_get_priority_min(SCHED_OTHER));
    EXPECT_EQ(system.highest, sched_get_priority_max(SCHED_OTHER));
    EXPECT_EQ(system.normal, 0);
}

// What a test thread reports back.
struct Report {
    // Records the order of the two thread functions: the start function adds 1, and the run
    // function sets 10 if it finds started set.
    std::atomic<int> step{0};
    std::atomic<bool> started{false};
    std::atomic<bool> sleepResult{false};
    std::atomic<double> slept{0.0};
    // The state the thread read from its own record at the end: 0 when no stop was asked for, -1
    // after a stop.
    std::atomic<int> state{0};
    // Set by the test to let a thread go that pays no heed to stop requests.
    std::atomic<bool> release{false};
    // Read by the thread just before it ends, so it shows which manager owns the thread after a
    // handover.
    std::atomic<ThreadManager*> managerAtEnd{nullptr};
};

TEST(PalThreadManager, StartThenRunWithTheRecordAndItsUserData) {
    ThreadManager manager;
    Report report;
    Thread* thread = manager.CreateThread(
        [](Thread* self) {
            auto* report = static_cast<Report*>(self->GetUserData());
            // fetch_add returns the value from before the addition, so started is true only if
            // this was the first step taken.
            report->started = report->step.fetch_add(1) == 0;
        },
        [](Thread* self) {
            auto* report = static_cast<Report*>(self->GetUserData());
            if (report->started)
                report->step = 10;
        },
        &report, PAL::ThreadPriority::Get().normal, false);
    ASSERT_NE(thread, nullptr);
    // A thread leaves the count after its run function has returned, so once it reads zero nothing
    // writes to report any more.
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    // Had the run function come first, it would have found started false and step would end at 1;
    // a start function run twice would clear started again and leave 2.
    EXPECT_EQ(report.step, 10);
}

TEST(PalThreadManager, AThreadWithAnExplicitPriorityRuns) {
    ThreadManager manager;
    std::atomic<bool> ran{false};
    Thread* thread = manager.CreateThread(
        nullptr,
        [](Thread* self) { static_cast<std::atomic<bool>*>(self->GetUserData())->store(true); },
        &ran, PAL::ThreadPriority::Get().highest, true);
    ASSERT_NE(thread, nullptr);
    // The flag is enough here: the store is the thread's last use of ran, which goes out of scope
    // before the manager does.
    ASSERT_TRUE(WaitFor([&] { return ran.load(); }));
}

TEST(PalThreadManager, AnImpossiblePriorityMakesNoThread) {
    ThreadManager manager;
    // Taken relative to the policy's maximum, so the value is out of range whatever the system
    // reports: with a maximum of 0 it is 50.
    const int tooHigh = sched_get_priority_max(SCHED_OTHER) + 50;
    EXPECT_EQ(manager.CreateThread(nullptr, nullptr, nullptr, tooHigh, true), nullptr);
    // A failed creation must not leave a record behind, or waits for a count of zero would never
    // end.
    EXPECT_EQ(manager.GetThreadCount(), 0u);
}

TEST(PalThreadManager, SleepWithoutAThreadIsAPlainSleep) {
    Core::Timer timer;
    timer.Start();
    EXPECT_TRUE(ThreadManager::Sleep(20));
    // One millisecond below the length asked for, to allow for the timer and the sleep rounding
    // differently.
    EXPECT_GE(timer.GetElapsed(), 19.0);
    EXPECT_TRUE(ThreadManager::Sleep(0));
}

TEST(PalThreadManager, ASleepRunsItsLengthWhileNoStopComes) {
    ThreadManager manager;
    Report report;
    manager.CreateThread(
        nullptr,
        [](Thread* self) {
            auto* report = static_cast<Report*>(self->GetUserData());
            Core::Timer timer;
            timer.Start();
            // A zero sleep returns at once, even with a thread.
            const bool zero = ThreadManager::Sleep(0, self);
            // Both sleeps must report true for the result to be true. The timer spans the two, but
            // the zero sleep adds next to nothing, so slept measures the 30 ms.
            report->sleepResult = zero && ThreadManager::Sleep(30, self);
            report->slept = timer.GetElapsed();
            report->state = self->GetState();
        },
        &report, 0, false);
    // Had no thread been made, the count would be zero at once and sleepResult would still hold
    // its initial false, so the next check also covers the creation.
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_TRUE(report.sleepResult);
    EXPECT_GE(report.slept, 29.0);
    EXPECT_EQ(report.state, 0);
}

TEST(PalThreadManager, AStopRequestCutsASleepShort) {
    ThreadManager manager;
    Report report;
    Thread* thread = manager.CreateThread(
        nullptr,
        [](Thread* self) {
            auto* report = static_cast<Report*>(self->GetUserData());
            report->started = true;
            Core::Timer timer;
            timer.Start();
            // Half the give-up time: a sleep the stop did not cut would run
            // out well before the test gives up, and show by its length.
            const auto length = static_cast<std::uint32_t>(GiveUpMs / 2);
            report->sleepResult = ThreadManager::Sleep(length, self);
            report->slept = timer.GetElapsed();
            report->state = self->GetState();
        },
        &report, 0, false);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(WaitFor([&] { return report.started.load(); }));
    // started is set before the sleep begins; this pause gives the thread time to get into it, so
    // that the stop meets a thread that is asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    manager.StopThread(thread, true);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_FALSE(report.sleepResult);
    // The sleep asks for 30000 ms and must be over within 15000, which leaves a busy machine
    // plenty of room and still tells a cut sleep from a full one.
    EXPECT_LT(report.slept, GiveUpMs / 4);
    EXPECT_EQ(report.state, -1);
}

TEST(PalThreadManager, StoppingAThreadThatHasEndedDoesNothing) {
    ThreadManager manager;
    // With neither a start nor a run function the thread has nothing to do and ends by itself.
    Thread* thread = manager.CreateThread(nullptr, nullptr, nullptr, 0, false);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    // The record is gone: the sanitizer run would see any use of it.
    manager.StopThread(thread, true);
    manager.StopThread(nullptr, false);
    // Asking to wait with no threads listed must return at once, since nothing would ever end the
    // wait.
    manager.StopAllThreads(true);
}

TEST(PalThreadManager, StopAllThreadsAsksEveryThreadWithoutWaiting) {
    ThreadManager manager;
    auto poll = [](Thread* self) {
        // This Sleep is given no thread, so a stop cannot cut it; the loop notices the request at
        // its next IsRunning, about a millisecond later.
        while (self->IsRunning())
            ThreadManager::Sleep(1);
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(manager.CreateThread(nullptr, poll, nullptr, 0, false), nullptr);
    // None of the three can have ended yet, as their loops run until a stop is asked for, so the
    // count is exact.
    EXPECT_EQ(manager.GetThreadCount(), 3u);
    manager.StopAllThreads(false);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
}

TEST(PalThreadManager, DestroyingAManagerReturnsOnceItsPollingThreadHasLeft) {
    // Made on the heap so that the destructor runs at the delete below, between the timer's start
    // and its reading.
    auto* manager = new ThreadManager();
    // A destruction that waited out its stop wait, not the thread, would
    // take this long.
    manager->SetStopWait(static_cast<int>(GiveUpMs));
    Report report;
    manager->CreateThread(
        nullptr,
        [](Thread* self) {
            auto* report = static_cast<Report*>(self->GetUserData());
            report->started = true;
            while (self->IsRunning())
                ThreadManager::Sleep(1);
            report->state = self->GetState();
        },
        &report, 0, false);
    ASSERT_TRUE(WaitFor([&] { return report.started.load(); }));
    // The default manager outlives the tests and may hold threads from elsewhere, so the check
    // compares its count before and after instead of expecting zero.
    const std::size_t adopted = ThreadManager::GetDefault().GetThreadCount();
    Core::Timer timer;
    timer.Start();
    delete manager;
    EXPECT_LT(timer.GetElapsed(), GiveUpMs / 2);
    // Safe to read without a wait: the unchanged count below shows that the thread left during the
    // delete and was not handed on.
    EXPECT_EQ(report.state, -1);
    EXPECT_EQ(ThreadManager::GetDefault().GetThreadCount(), adopted);
}

TEST(PalThreadManager, AThreadThatDoesNotStopIsHandedToTheDefaultManager) {
    auto* manager = new ThreadManager();
    EXPECT_EQ(manager->GetStopWait(), 500);
    Report report;
    manager->CreateThread(
        nullptr,
        [](Thread* self) {
            auto* report = static_cast<Report*>(self->GetUserData());
            report->started = true;
            // The loop watches release and not IsRunning, so the stop request made by the
            // destructor has no effect on it.
            while (!report->release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Reached only after release is set, which the test does after the delete, so the
            // thread reports its new owner.
            report->managerAtEnd = self->GetManager();
        },
        &report, 0, false);
    ASSERT_TRUE(WaitFor([&] { return report.started.load(); }));
    ThreadManager& adopter = ThreadManager::GetDefault();
    const std::size_t before = adopter.GetThreadCount();

    Core::Timer timer;
    timer.Start();
    delete manager;
    const double waited = timer.GetElapsed();
    // The default stop wait is 500 ms; 5 ms are allowed for differences between clocks.
    EXPECT_GE(waited, 495.0);
    // The stop wait, not the thread: a busy machine stretches it, but not to
    // half a minute.
    EXPECT_LT(waited, GiveUpMs / 2);
    EXPECT_EQ(adopter.GetThreadCount(), before + 1);

    // It runs on and, when it ends, leaves the default manager's list.
    report.release = true;
    ASSERT_TRUE(WaitFor([&] { return adopter.GetThreadCount() == before; }));
    EXPECT_EQ(report.managerAtEnd, &adopter);
}

TEST(PalThreadManager, AdoptedThreadsMayEndWhileTheProcessExits) {
    // The threadsafe style starts the test program anew for the child process, so the child holds
    // no threads left over from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The adopted thread ends during the at-exit routines; the default
    // manager it reports to is still whole then.
    EXPECT_EXIT(
        {
            static std::atomic<bool> release{false};
            static std::atomic<bool> ended{false};
            auto* manager = new ThreadManager();
            manager->SetStopWait(5);
            manager->CreateThread(
                nullptr,
                [](Thread*) {
                    while (!release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                },
                nullptr, 0, false);
            delete manager;
            std::atexit([] {
                // At-exit routines run in reverse order of registration, so this one, registered
                // after the handover, runs before those registered earlier.
                release = true;
                // Zero can be expected here because the child process has handed over this one
                // thread and no other.
                WaitFor([] { return ThreadManager::GetDefault().GetThreadCount() == 0; });
                ended = ThreadManager::GetDefault().GetThreadCount() == 0;
                // exit must not be called again from an at-exit routine. _Exit ends the process on
                // the spot, and a code other than 0 fails the expectation.
                if (!ended)
                    std::_Exit(3);
            });
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PalThreadManager, MutexesLockAndAreDestroyedThroughTheirManager) {
    ThreadManager manager;
    const std::size_t own = manager.GetMutexCount(); // the manager's own mutex
    EXPECT_EQ(own, 1u);
    EXPECT_FALSE(manager.LockMutex(nullptr));
    EXPECT_FALSE(manager.UnlockMutex(nullptr));

    PAL::Mutex* normal = manager.CreateMutex(PTHREAD_MUTEX_NORMAL);
    PAL::Mutex* recursive = manager.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    PAL::Mutex* checking = manager.CreateMutex(PTHREAD_MUTEX_ERRORCHECK);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(recursive, nullptr);
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(manager.CreateMutex(12345), nullptr); // no such type
    // The refused type adds nothing: the manager's own mutex and the three made here come to 4.
    EXPECT_EQ(manager.GetMutexCount(), own + 3);

    EXPECT_TRUE(manager.LockMutex(normal));
    EXPECT_TRUE(manager.UnlockMutex(normal));
    EXPECT_TRUE(manager.LockMutex(recursive));
    // A recursive mutex counts its locks, so the thread that holds it gets in again and must
    // unlock as often as it locked.
    EXPECT_TRUE(manager.LockMutex(recursive));
    EXPECT_TRUE(manager.UnlockMutex(recursive));
    EXPECT_TRUE(manager.UnlockMutex(recursive));

    // A lock of another manager, or one already destroyed, is left alone.
    ThreadManager other;
    other.DestroyMutex(normal);
    EXPECT_EQ(manager.GetMutexCount(), own + 3);
    manager.DestroyMutex(normal);
    // The pointer is stale by now, so the manager has to look it up in its list before touching
    // it; the count drops by one for the three calls.
    manager.DestroyMutex(normal);
    manager.DestroyMutex(nullptr);
    EXPECT_EQ(manager.GetMutexCount(), own + 2);
    // The destroying thread may hold the mutex.
    EXPECT_TRUE(manager.LockMutex(checking));
    manager.DestroyMutex(checking);
    EXPECT_EQ(manager.GetMutexCount(), own + 1);
    // The recursive mutex goes with the manager.
}

TEST(PalThreadManager, ReadWriteLocks) {
    ThreadManager manager;
    PAL::ReadWriteLock* lock = manager.CreateReadWriteLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(manager.GetReadWriteLockCount(), 1u);
    EXPECT_TRUE(manager.LockRead(lock));
    EXPECT_TRUE(manager.LockRead(lock));
    // Starts as true, so that the false expected below can only come from the attempt itself.
    std::atomic<bool> writerGotIt{true};
    // The attempt is made on another thread because this one holds the read locks; join makes sure
    // the result is there before it is checked.
    std::thread([&] { writerGotIt = manager.TryLockWrite(lock); }).join();
    EXPECT_FALSE(writerGotIt);
    EXPECT_TRUE(manager.UnlockReadWrite(lock));
    EXPECT_TRUE(manager.UnlockReadWrite(lock));
    // Succeeds only if both read locks were given back, one unlock for each.
    EXPECT_TRUE(manager.TryLockWrite(lock));
    EXPECT_TRUE(manager.UnlockReadWrite(lock));
    EXPECT_TRUE(manager.LockWrite(lock));
    EXPECT_TRUE(manager.UnlockReadWrite(lock));
    EXPECT_FALSE(manager.LockRead(nullptr));
    EXPECT_FALSE(manager.LockWrite(nullptr));
    EXPECT_FALSE(manager.TryLockWrite(nullptr));
    EXPECT_FALSE(manager.UnlockReadWrite(nullptr));
    manager.DestroyReadWriteLock(lock);
    manager.DestroyReadWriteLock(nullptr);
    EXPECT_EQ(manager.GetReadWriteLockCount(), 0u);
}

TEST(PalThreadManager, ConditionsWakeTheirWaiters) {
    ThreadManager manager;
    PAL::Mutex* mutex = manager.CreateMutex(0);
    PAL::Condition* condition = manager.CreateCondition();
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(manager.GetConditionCount(), 1u);
    // Everything the consumer needs travels in this record, since its lambda captures nothing.
    // items and taken are guarded by mutex while the thread runs.
    struct Queue {
        ThreadManager* manager;
        PAL::Mutex* mutex;
        PAL::Condition* condition;
        int items = 0;
        int taken = 0;
    } queue{&manager, mutex, condition};

    auto consume = [](Thread* self) {
        auto* queue = static_cast<Queue*>(self->GetUserData());
        queue->manager->LockMutex(queue->mutex);
        while (queue->taken < 3) {
            // Tested again after each wake-up, because a condition may wake a waiter without a
            // signal. It also covers signals sent before the consumer waits: with all three items
            // already there, it takes them without waiting.
            while (queue->items == 0)
                queue->manager->WaitCondition(queue->condition, queue->mutex);
            --queue->items;
            ++queue->taken;
        }
        queue->manager->UnlockMutex(queue->mutex);
    };
    ASSERT_NE(manager.CreateThread(nullptr, consume, &queue, 0, false), nullptr);
    for (int i = 0; i < 3; ++i) {
        manager.LockMutex(mutex);
        ++queue.items;
        manager.UnlockMutex(mutex);
        // The second argument is true for the last of the three signals, so both kinds of call are
        // used.
        EXPECT_TRUE(manager.SignalCondition(condition, i == 2));
    }
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    // The consumer has left, so taken is read without the mutex.
    EXPECT_EQ(queue.taken, 3);
    EXPECT_FALSE(manager.SignalCondition(nullptr, true));
    // These two must fail before they wait: no thread is left to signal, and a real wait would
    // hang the test.
    EXPECT_FALSE(manager.WaitCondition(nullptr, mutex));
    EXPECT_FALSE(manager.WaitCondition(condition, nullptr));
    manager.DestroyCondition(condition);
    manager.DestroyCondition(nullptr);
    EXPECT_EQ(manager.GetConditionCount(), 0u);
}

TEST(PalThreadManager, CoresAllocatorMutexComesFromCoresManager) {
    ThreadManager& core = ThreadManager::GetCore();
    const std::size_t before = core.GetMutexCount();
    {
        Core::Scope scope;
        EXPECT_EQ(core.GetMutexCount(), before + 1);
        // Threads of a manager allocate engine strings under that mutex.
        ThreadManager manager;
        auto work = [](Thread* self) {
            // Four threads make 20 strings in each of 500 rounds, 40000 in all, and free them as
            // names goes at the end of a round, so allocations and releases contend for the mutex.
            for (int round = 0; round < 500 && self->IsRunning(); ++round) {
                Core::Vector<Core::String> names;
                for (int i = 0; i < 20; ++i)
                    names.push_back(Core::String("a name long enough to leave the small buffer ") +
                                    static_cast<char>('a' + i));
            }
        };
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(manager.CreateThread(nullptr, work, nullptr, 0, false), nullptr);
        // The threads must be done with their strings before the block ends, as the scope takes
        // the allocator's mutex with it.
        ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    }
    EXPECT_EQ(core.GetMutexCount(), before);
}

} // namespace
