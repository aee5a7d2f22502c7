// The update clock: how many updates of 1/60 s each frame runs, for the
// frame lengths machines give (a locked 60 Hz with its lateness, vertical
// sync's jitter, 50 Hz screens, slow machines, stalls).

#include "framework/Orvane_UpdateClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double Sixtieth = 1000.0 / 60.0;

// The updates of each frame for the frame lengths given, from a clock that
// restarted at 1000 ms and a first frame that counted nothing.
std::vector<int> UpdatesFor(Orvane::UpdateClock& clock, const std::vector<double>& lengths) {
    double now = 1000.0;
    clock.Restart(now);
    clock.BeginFrame(now);
    std::vector<int> updates;
    for (const double length : lengths) {
        now += length;
        updates.push_back(clock.BeginFrame(now));
    }
    return updates;
}

std::vector<int> UpdatesFor(const std::vector<double>& lengths) {
    Orvane::UpdateClock clock;
    return UpdatesFor(clock, lengths);
}

int Sum(const std::vector<int>& updates) {
    int sum = 0;
    for (const int count : updates)
        sum += count;
    return sum;
}

// Lengths drawn evenly from [low, high], the same for a seed.
std::vector<double> Drawn(int count, double low, double high, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<double> lengths;
    for (int i = 0; i < count; ++i)
        lengths.push_back(low + (high - low) * static_cast<double>(random()) / 4294967296.0);
    return lengths;
}

TEST(UpdateClock, TheLocksLateFramesAtSixtyFramesASecondEachRunOneUpdate) {
    // The lock ends a frame on its period or a little after it: up to
    // 0.6 ms late, now and then 0.4 ms more of message pump, and one frame
    // in a hundred 1.5 to 3 ms late.
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::vector<double> lengths = Drawn(600, Sixtieth, Sixtieth + 0.6, seed);
        for (std::size_t i = 0; i < lengths.size(); i += 7)
            lengths[i] += 0.4;
        const std::vector<double> late = Drawn(6, 1.5, 3.0, seed);
        for (std::size_t i = 0; i < late.size(); ++i)
            lengths[50 + 100 * i] += late[i];
        const std::vector<int> updates = UpdatesFor(lengths);
        EXPECT_EQ(updates, std::vector<int>(600, 1));
    }
}

TEST(UpdateClock, FramesMeasuredEarlyAndLateAroundTheRefreshEachRunOneUpdate) {
    // Vertical sync ends frames on the refresh; waking from the swap a
    // little late one frame and early the next measures them 14.7 and
    // 18.7 ms apart, or anything between.
    std::vector<double> lengths;
    for (int i = 0; i < 300; ++i) {
        lengths.push_back(Sixtieth - 2.0);
        lengths.push_back(Sixtieth + 2.0);
    }
    EXPECT_EQ(UpdatesFor(lengths), std::vector<int>(600, 1));
    std::vector<double> wandering = Drawn(600, Sixtieth - 1.5, Sixtieth + 1.5, 7);
    // Each early frame paid back by the next, as frames on a refresh are.
    for (std::size_t i = 1; i < wandering.size(); i += 2)
        wandering[i] = 2.0 * Sixtieth - wandering[i - 1];
    EXPECT_EQ(UpdatesFor(wandering), std::vector<int>(600, 1));
}

TEST(UpdateClock, AFiftyHertzScreenRunsSixUpdatesEveryFiveFramesAndNoFrameEmpty) {
    const std::vector<int> updates = UpdatesFor(std::vector<double>(100, 20.0));
    EXPECT_EQ(Sum(updates), 120);
    for (std::size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(updates[i], 1);
        EXPECT_LE(updates[i], 2);
    }
    // A 59.94 Hz display is snapped to one update a frame.
    EXPECT_EQ(UpdatesFor(std::vector<double>(600, 1000.0 / 59.94)), std::vector<int>(600, 1));
}

struct SteadyCase {
    const char* name;
    double length; // every frame, ms
    int frames;
    int updates; // in all
    int most;    // in any one frame
};

TEST(UpdateClock, SteadyFramesRunTheUpdatesTheirTimeHoldsUpToTheCap) {
    const SteadyCase cases[] = {
        {.name = "120 Hz", .length = 1000.0 / 120.0, .frames = 120, .updates = 60, .most = 1},
        {.name = "75 Hz", .length = 1000.0 / 75.0, .frames = 75, .updates = 60, .most = 1},
        {.name = "40 frames a second", .length = 25.0, .frames = 40, .updates = 60, .most = 2},
        {.name = "30", .length = 100.0 / 3.0, .frames = 30, .updates = 60, .most = 2},
        {.name = "20", .length = 50.0, .frames = 20, .updates = 60, .most = 3},
        {.name = "15, the cap's", .length = 200.0 / 3.0, .frames = 15, .updates = 60, .most = 4},
        // Below 15 frames a second the game slows down: 4 updates a frame.
        {.name = "10", .length = 100.0, .frames = 10, .updates = 40, .most = 4},
        {.name = "2", .length = 500.0, .frames = 2, .updates = 8, .most = 4},
    };
    for (const SteadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> updates = UpdatesFor(std::vector<double>(c.frames, c.length));
        EXPECT_EQ(Sum(updates), c.updates);
        int most = 0;
        for (const int count : updates)
            most = std::max(most, count);
        EXPECT_EQ(most, c.most);
    }
}

TEST(UpdateClock, AStallRunsTheCapAndDropsTheRestThenTheFramesGoOnAsBefore) {
    for (const double stall : {100.0, 250.0, 500.0}) {
        SCOPED_TRACE(stall);
        std::vector<double> lengths(10, Sixtieth);
        lengths.push_back(stall);
        lengths.insert(lengths.end(), 10, Sixtieth);
        const std::vector<int> updates = UpdatesFor(lengths);
        EXPECT_EQ(updates[10], 4);
        EXPECT_EQ(std::vector<int>(updates.begin() + 11, updates.end()), std::vector<int>(10, 1));
    }
}

TEST(UpdateClock, ARestartCountsOnlyThePendingTimeInTheNextFrame) {
    Orvane::UpdateClock clock;
    double now = 1000.0;
    clock.Restart(now);
    EXPECT_EQ(clock.BeginFrame(now += 25.0), 0); // the time before it is dropped
    EXPECT_EQ(clock.BeginFrame(now += 25.0), 1); // 8.3 ms carried
    EXPECT_GT(clock.GetCarriedMilliseconds(), 8.0);
    // A level switch 300 ms long: none of it, nor what was carried, counts.
    clock.Restart(now += 300.0);
    EXPECT_TRUE(clock.IsRestarted());
    EXPECT_EQ(clock.BeginFrame(now += Sixtieth), 0);
    EXPECT_FALSE(clock.IsRestarted());
    EXPECT_EQ(clock.BeginFrame(now += Sixtieth), 1);
    EXPECT_EQ(clock.GetCarriedMilliseconds(), 0.0);
    // A game loaded between frames gives the next frame its saved frame.
    clock.Restart(now, Sixtieth);
    EXPECT_EQ(clock.BeginFrame(now += 1.0), 1);
    EXPECT_DOUBLE_EQ(clock.GetLastFrameMilliseconds(), Sixtieth);
    // Pending time no clock gives counts as none.
    for (const double pending : {-5.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()}) {
        clock.Restart(now, pending);
        EXPECT_EQ(clock.BeginFrame(now += Sixtieth), 0) << pending;
    }
}

TEST(UpdateClock, AClockThatGoesBackOrCannotBeReadCountsNoTime) {
    Orvane::UpdateClock clock;
    clock.Restart(1000.0);
    clock.BeginFrame(1000.0);
    EXPECT_EQ(clock.BeginFrame(990.0), 0);
    EXPECT_EQ(clock.BeginFrame(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clock.BeginFrame(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(clock.GetCarriedMilliseconds(), 0.0);
}

TEST(UpdateClock, AGameChoosesItsUpdateLengthAndCap) {
    Orvane::UpdateClock clock;
    EXPECT_EQ(clock.GetUpdateSeconds(), 1.0f / 60.0f);
    clock.SetUpdateMilliseconds(1000.0 / 30.0);
    EXPECT_EQ(clock.GetUpdateSeconds(), 1.0f / 30.0f);
    EXPECT_EQ(UpdatesFor(clock, std::vector<double>(30, 1000.0 / 30.0)), std::vector<int>(30, 1));
    EXPECT_EQ(Sum(UpdatesFor(clock, std::vector<double>(60, Sixtieth))), 30);
    for (const double refused : {0.0, -16.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()}) {
        clock.SetUpdateMilliseconds(refused);
        EXPECT_EQ(clock.GetUpdateMilliseconds(), 1000.0 / 30.0) << refused;
    }
    clock.SetUpdateMilliseconds(Sixtieth);
    clock.SetMaxUpdatesPerFrame(2);
    EXPECT_EQ(UpdatesFor(clock, {100.0, Sixtieth}), (std::vector<int>{2, 1}));
    clock.SetMaxUpdatesPerFrame(0);
    EXPECT_EQ(clock.GetMaxUpdatesPerFrame(), 1);
}

} // namespace
