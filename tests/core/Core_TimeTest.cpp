#include "core/Core_Time.h"
#include "core/Core_Initialize.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CoreTime, ClockIsMonotonicMilliseconds) {
    const double first = Core::GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double second = Core::GetTime();
    EXPECT_GE(second - first, 4.0);
    EXPECT_LT(second - first, 5000.0);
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
    timer.Start();
    EXPECT_LT(timer.GetElapsed(), 1000.0);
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
