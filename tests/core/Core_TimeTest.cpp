#include "core/Core_Time.h"
#include "core/Core_Initialize.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Milliseconds of the monotonic clock from start until now, read outside
// the engine: the engine's readings in between span no more than this.
double OuterMilliseconds(std::chrono::steady_clock::time_point start) {
    const auto span = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::milli>(span).count();
}

TEST(CoreTime, ClockIsMonotonicMilliseconds) {
    const auto outer = std::chrono::steady_clock::now();
    const double first = Core::GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double second = Core::GetTime();
    EXPECT_GE(second - first, 4.0);
    // Milliseconds, not a finer unit, however long the sleep took.
    EXPECT_LE(second - first, OuterMilliseconds(outer) + 0.001);
}

TEST(CoreTime, TimerStartedTwiceKeepsItsFirstStart) {
    Core::Timer timer;
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer.Start();
    EXPECT_GE(timer.GetElapsed(), 4.0);
    timer.Reset();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    const auto outer = std::chrono::steady_clock::now();
    timer.Start();
    const double elapsed = timer.GetElapsed(); // read before the outer clock
    EXPECT_LE(elapsed, OuterMilliseconds(outer) + 0.001);
}

TEST(CoreInitialize, OnlyTheOutermostScopeActs) {
    EXPECT_FALSE(Core::IsInitialized());
    {
        Core::Scope outer;
        EXPECT_TRUE(Core::IsInitialized());
        { Core::Scope inner; }
        EXPECT_TRUE(Core::IsInitialized());
    }
    EXPECT_FALSE(Core::IsInitialized());
}

} // namespace
