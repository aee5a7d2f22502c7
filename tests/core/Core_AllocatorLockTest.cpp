/*
 * Checks which mutex guards the allocator pool as Core starts and stops, by installing a provider
 * of four callbacks and counting the calls it gets. The fixture installs the counting provider
 * before a test body runs and takes it out afterwards, so Core has to be started inside the body.
 * The tests cover nested scopes, workers allocating across repeated starts, and a provider that
 * yields no mutex.
 */
#include "core/Core_AllocatorLock.h"
#include "core/Core_Allocator.h"
#include "core/Core_Initialize.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A provider that counts what Core asks of it, over a real mutex.
struct CountingMutex {
    std::mutex mutex;
    std::atomic<int> locks{0};
};

std::atomic<int> created{0};
std::atomic<int> destroyed{0};
// Points at a live mutex only between a create and its destroy, so read it inside a Core scope.
std::atomic<CountingMutex*> lastMutex{nullptr};

const Core::AllocatorMutexProvider countingProvider = {
    [] {
        ++created;
        auto* mutex = new CountingMutex();
        lastMutex = mutex;
        return static_cast<void*>(mutex);
    },
    [](void* mutex) {
        ++destroyed;
        delete static_cast<CountingMutex*>(mutex);
    },
    [](void* mutex) {
        auto* counting = static_cast<CountingMutex*>(mutex);
        counting->mutex.lock();
        // Counted once the mutex is held, so only acquired locks show.
        ++counting->locks;
    },
    [](void* mutex) { static_cast<CountingMutex*>(mutex)->mutex.unlock(); },
};

class CoreAllocatorLock : public testing::Test {
protected:
    void SetUp() override {
        // The counters are globals shared by the tests, so each test starts them from zero.
        created = 0;
        destroyed = 0;
        Core::SetAllocatorMutexProvider(&countingProvider);
    }
    void TearDown() override { Core::SetAllocatorMutexProvider(nullptr); }
};

TEST_F(CoreAllocatorLock, TheProvidersMutexGuardsThePoolOnlyInsideTheCoreScope) {
    Core::Allocator& pool = Core::Allocator::GetInstance();
    {
        Core::Scope outer;
        EXPECT_EQ(created, 1);
        {
            Core::Scope inner;
            EXPECT_EQ(created, 1);
        }
        EXPECT_EQ(destroyed, 0);
        CountingMutex* mutex = lastMutex;
        // Only the difference counts, since starting Core may already have taken the lock.
        const int before = mutex->locks;
        pool.GetStatistics(64); // takes the lock
        EXPECT_EQ(mutex->locks, before + 1);
    }
    EXPECT_EQ(destroyed, 1);
    // Outside the scope the built-in mutex serves; the provider is not asked.
    pool.GetStatistics(64);
    EXPECT_EQ(created, 1);
}

TEST_F(CoreAllocatorLock, ThreadsKeepAllocatingAcrossStartUpAndShutDown) {
    // Workers use the pool while Core starts and stops under them; every
    // shared-list access stays locked (the sanitizer runs see any slip), and
    // Shutdown destroys the mutex only when no worker still uses it.
    std::atomic<bool> stop{false};
    auto work = [&stop] {
        std::vector<void*> blocks;
        while (!stop.load(std::memory_order_relaxed)) {
            // Holding 200 blocks before freeing any stops a worker from living off one reused
            // block.
            for (int i = 0; i < 200; ++i)
                blocks.push_back(Core::Allocator::GetInstance().Allocate(40));
            for (void* block : blocks)
                Core::Allocator::GetInstance().Deallocate(block, 40);
            blocks.clear();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back(work);
    for (int round = 0; round < 50; ++round) {
        Core::Initialize();
        std::this_thread::yield();
        Core::Shutdown();
    }
    // Set after the last round, so the workers stay in their loop through each start and stop.
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    // One mutex per round: 50 rounds make 50 creations and 50 destructions.
    EXPECT_EQ(created, 50);
    EXPECT_EQ(destroyed, 50);
}

TEST_F(CoreAllocatorLock, AFailedMutexLeavesTheBuiltInLockInPlace) {
    static const Core::AllocatorMutexProvider failing = {
        [] { return static_cast<void*>(nullptr); },
        [](void*) { ADD_FAILURE() << "nothing to destroy"; },
        [](void*) { ADD_FAILURE() << "nothing to lock"; },
        [](void*) {},
    };
    // Replaces the fixture's provider; a null mutex must not stop Core from starting.
    Core::SetAllocatorMutexProvider(&failing);
    {
        Core::Scope scope;
        EXPECT_TRUE(Core::IsInitialized());
        Core::Allocator::GetInstance().GetStatistics(64);
    }
    EXPECT_FALSE(Core::IsInitialized());
}

} // namespace
