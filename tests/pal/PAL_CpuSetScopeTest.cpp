// The CPU set kept through a driver's start-up, with threads moved on
// purpose the ways Mesa's software renderer moves them: the calling thread
// sent to a CPU outside the set, a thread made inside the scope that gives
// itself every CPU as it starts (at once, or after a busy start that the
// scope must wait for), beside threads the scope must leave alone.

#include "pal/PAL_CpuSetScope.h"

#include "support/CpuSets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <sched.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

using OrvaneTest::Describe;
using OrvaneTest::MaskOf;
using PAL::CpuSetScope;

void SetMask(pid_t thread, const cpu_set_t& mask) {
    ASSERT_EQ(sched_setaffinity(thread, sizeof mask, &mask), 0);
}

cpu_set_t OneCpu(int cpu) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    CPU_SET(cpu, &mask);
    return mask;
}

// Every CPU the system has, as a thread asks for them all (the kernel keeps
// the ones that exist).
cpu_set_t EveryCpu() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &mask);
    return mask;
}

// The processor time the calling thread has run.
std::chrono::nanoseconds ThreadTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// A thread that reports its id, may run busy for a while of its own
// processor time and then give itself every CPU, and waits until it is let
// go.
class Worker {
public:
    struct Start {
        std::chrono::milliseconds busyFor{0};
        bool widens = false;
    };

    explicit Worker(Start start)
        : thread([this, start] {
              id = gettid();
              while (ThreadTime() < start.busyFor) {
              }
              if (start.widens) {
                  const cpu_set_t every = EveryCpu();
                  sched_setaffinity(0, sizeof every, &every);
              }
              started.count_down();
              letGo.wait();
          }) {}
    ~Worker() {
        letGo.count_down();
        thread.join();
    }

    // The id, once the thread has run.
    pid_t Id() const {
        while (id.load() == 0)
            std::this_thread::yield();
        return id.load();
    }
    void WaitUntilStarted() { started.wait(); }

private:
    std::atomic<pid_t> id{0};
    std::latch started{1};
    std::latch letGo{1};
    std::thread thread; // last: starts once the rest is made
};

// The test thread runs on a player's set, which leaves out at least one CPU:
// outside.
class PalCpuSetScope : public ::testing::Test {
protected:
    void SetUp() override {
        original = MaskOf(0);
        OrvaneTest::PlayerSet player;
        if (!OrvaneTest::ChoosePlayerSet(player))
            GTEST_SKIP() << "one CPU: no set can leave one out";
        set = player.set;
        outside = player.outside;
        SetMask(0, set);
    }
    void TearDown() override { sched_setaffinity(0, sizeof original, &original); }

    void ExpectMask(pid_t thread, const cpu_set_t& expected, const char* what) {
        const cpu_set_t mask = MaskOf(thread);
        EXPECT_TRUE(CPU_EQUAL(&mask, &expected))
            << what << ": runs on " << Describe(mask) << ", not " << Describe(expected);
    }

    cpu_set_t original;
    cpu_set_t set;
    int outside = 0;
};

// Also where /proc is missing and no thread can be listed: the thread that
// started the driver is named without a listing.
TEST_F(PalCpuSetScope, PutsTheSetBackOnTheThreadThatStartedTheDriver) {
    for (const char* folder : {"/proc/self/task", "/nonexistent/proc/self/task"}) {
        {
            CpuSetScope scope(folder);
            SetMask(0, OneCpu(outside));
        }
        ExpectMask(0, set, folder);
        SetMask(0, set);
    }
}

TEST_F(PalCpuSetScope, GivesTheSetToThreadsMadeInsideIt) {
    struct Case {
        const char* what;
        Worker::Start start;
    };
    const Case cases[] = {
        {"keeps what it inherited", {}},
        {"widens itself at once", {.widens = true}},
        // Still starting when the scope ends: the scope waits for it.
        {"widens itself after a busy start",
         {.busyFor = CpuSetScope::StartTime / 2, .widens = true}},
    };
    for (const Case& c : cases) {
        std::optional<Worker> worker;
        {
            CpuSetScope scope;
            worker.emplace(c.start);
        }
        worker->WaitUntilStarted();
        ExpectMask(worker->Id(), set, c.what);
    }
}

TEST_F(PalCpuSetScope, DoesNotWaitForANewThreadAtWork) {
    // Made inside the scope by another part of the program, it works past
    // what a start takes before it changes its mask: the scope ended long
    // before, and left the change to it.
    std::optional<Worker> worker;
    {
        CpuSetScope scope;
        worker.emplace(Worker::Start{.busyFor = CpuSetScope::StartTime * 6, .widens = true});
    }
    worker->WaitUntilStarted();
    const cpu_set_t mask = MaskOf(worker->Id());
    EXPECT_TRUE(CPU_ISSET(outside, &mask)) << "a thread at work runs on " << Describe(mask);
}

TEST_F(PalCpuSetScope, GivesAThreadThatWasThereItsOwnMaskBack) {
    Worker pinned({});
    SetMask(pinned.Id(), OneCpu(outside));
    {
        CpuSetScope scope;
        SetMask(pinned.Id(), set);
    }
    ExpectMask(pinned.Id(), OneCpu(outside), "a thread moved inside the scope");
}

TEST_F(PalCpuSetScope, LeavesAThreadNothingMovedAlone) {
    // Pinned by the program before the scope, outside the set.
    Worker pinned({});
    SetMask(pinned.Id(), OneCpu(outside));
    {
        CpuSetScope scope;
    }
    ExpectMask(pinned.Id(), OneCpu(outside), "a thread the program pinned");
}

} // namespace
