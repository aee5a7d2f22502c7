// The update clock: how many updates of 1/60 s each frame runs, for the
// frame lengths machines give (the frame lock's grid with its lateness,
// vertical sync's jitter, refresh rates a little off 60 Hz, 50 Hz screens,
// slow machines, stalls), and that over a minute the updates keep real
// time.

#include "framework/Orvane_UpdateClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double Sixtieth = 1000.0 / 60.0;

// The updates of each frame for the frame lengths given, from a clock that
// restarted and a first frame, at 1000 ms, that counted nothing.
std::vector<int> UpdatesFor(Orvane::UpdateClock& clock, const std::vector<double>& lengths) {
    double now = 1000.0;
    clock.Restart();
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

// The lengths of frames that end on a grid of period ms, each late by its
// own lateness: frame i lasts the period plus its lateness less the last
// one's (the first is measured from a start late by late[0]).
std::vector<double> OnAGrid(double period, const std::vector<double>& late) {
    std::vector<double> lengths;
    for (std::size_t i = 1; i < late.size(); ++i)
        lengths.push_back(period + late[i] - late[i - 1]);
    return lengths;
}

// The lock's lateness at 60 frames a second: each frame ends on its
// deadline or up to 0.6 ms after it (the wake from the wait), every 7th
// 0.4 ms more (the message pump between frames), and one in a hundred 1.5
// to 3 ms late.
std::vector<double> TheLocksLateness(int frames, std::uint32_t seed) {
    std::vector<double> late = Drawn(frames + 1, 0.0, 0.6, seed);
    for (std::size_t i = 0; i < late.size(); i += 7)
        late[i] += 0.4;
    const std::vector<double> more = Drawn(frames / 100, 1.5, 3.0, seed);
    for (std::size_t i = 0; i < more.size(); ++i)
        late[50 + 100 * i] += more[i];
    return late;
}

constexpr int AMinute = 3600; // frames of 1/60 s

TEST(UpdateClock, TheLocksLateFramesAtSixtyFramesASecondEachRunOneUpdate) {
    // The lock ends frames on a grid of deadlines, each a little late.
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<int> updates =
            UpdatesFor(OnAGrid(Sixtieth, TheLocksLateness(AMinute, seed)));
        EXPECT_EQ(updates, std::vector<int>(AMinute, 1));
    }
}

struct GridCase {
    const char* name;
    double period;            // ms
    std::vector<double> late; // each frame's lateness, ms
};

// Frames on a grid of 1/60 s, however late each one, run one update each:
// the lateness of one frame is made up by the next, never by an empty or a
// doubled frame.
TEST(UpdateClock, FramesOnTheRefreshOrTheLocksGridRunOneUpdateEachOverAMinute) {
    std::vector<double> lateFirst = Drawn(AMinute + 1, 0.0, 0.3, 4);
    lateFirst[0] = 3.0;
    std::vector<double> wandering(AMinute + 1);
    for (std::size_t i = 0; i < wandering.size(); ++i)
        wandering[i] = 2.0 + 2.0 * std::sin(static_cast<double>(i) / 40.0);
    const GridCase cases[] = {
        // Vertical sync at 60 Hz, each frame measured up to 2 (or 4) ms
        // late by its wake from the swap.
        {.name = "a 60 Hz refresh, wakes up to 2 ms late",
         .period = Sixtieth,
         .late = Drawn(AMinute + 1, 0.0, 2.0, 5)},
        {.name = "a 60 Hz refresh, wakes up to 4 ms late",
         .period = Sixtieth,
         .late = Drawn(AMinute + 1, 0.0, 4.0, 6)},
        // The frame counted first (the one after a level was built) 3 ms
        // late, every later one nearly on time: each comes early on it.
        {.name = "the lock's grid after a late first frame", .period = Sixtieth, .late = lateFirst},
        // Lateness that rises over many frames, then falls back.
        {.name = "lateness wandering from 0 to 4 ms", .period = Sixtieth, .late = wandering},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdatesFor(OnAGrid(c.period, c.late)), std::vector<int>(AMinute, 1));
    }
}

struct RealTimeCase {
    const char* name;
    std::vector<double> lengths; // of the frames, ms
    int fewest, most;            // updates in any one frame
};

// Frames that are steadily a little longer or shorter than an update
// (a display's refresh rate, a machine's steady lateness): over a minute
// the game keeps real time, at every frame to within an update, and each
// frame runs the updates due, one or the one more (or fewer) that the
// frames' gain (or loss) on the updates calls for.
TEST(UpdateClock, FramesSteadilyLongerOrShorterThanAnUpdateKeepRealTimeOverAMinute) {
    std::vector<double> lateFrames = Drawn(AMinute, Sixtieth, Sixtieth + 0.6, 7);
    for (std::size_t i = 0; i < lateFrames.size(); i += 7)
        lateFrames[i] += 0.4;
    const RealTimeCase cases[] = {
        {.name = "17.6 ms", .lengths = std::vector<double>(3409, 17.6), .fewest = 1, .most = 2},
        {.name = "15.7 ms", .lengths = std::vector<double>(3822, 15.7), .fewest = 0, .most = 1},
        {.name = "59.94 Hz",
         .lengths = std::vector<double>(3596, 1000.0 / 59.94),
         .fewest = 1,
         .most = 2},
        {.name = "59.94 Hz, wakes up to 2 ms late",
         .lengths = OnAGrid(1000.0 / 59.94, Drawn(3597, 0.0, 2.0, 8)),
         .fewest = 1,
         .most = 2},
        {.name = "50 Hz", .lengths = std::vector<double>(3000, 20.0), .fewest = 1, .most = 2},
        // Frames each late by their own lateness, the next not the shorter
        // for it: a lock that counts each frame's period from its start.
        {.name = "late frames, 0 to 1 ms", .lengths = lateFrames, .fewest = 1, .most = 2},
    };
    for (const RealTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Orvane::UpdateClock clock;
        const std::vector<int> updates = UpdatesFor(clock, c.lengths);
        double real = 0.0;
        double game = 0.0;
        double furthest = 0.0;
        for (std::size_t i = 0; i < updates.size(); ++i) {
            real += c.lengths[i];
            game += updates[i] * Sixtieth;
            furthest = std::max(furthest, std::fabs(real - game));
            ASSERT_GE(updates[i], c.fewest) << i;
            ASSERT_LE(updates[i], c.most) << i;
        }
        EXPECT_GT(real, 59000.0);
        EXPECT_NEAR(game / real, 1.0, 0.005);
        EXPECT_LE(furthest, Sixtieth);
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
    // A 59.94 Hz display runs one update a frame: its frames gain a second
    // update on the game's only after some 15 s.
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

TEST(UpdateClock, ARestartCountsNoneOfTheTimeBeforeTheNextFrame) {
    Orvane::UpdateClock clock;
    double now = 1000.0;
    clock.Restart();
    EXPECT_EQ(clock.BeginFrame(now += 25.0), 0); // the time before it is dropped
    EXPECT_EQ(clock.BeginFrame(now += 25.0), 1); // 8.3 ms carried
    EXPECT_GT(clock.GetCarriedMilliseconds(), 8.0);
    // A level switch 300 ms long: none of it, nor what was carried, counts.
    now += 300.0;
    clock.Restart();
    EXPECT_TRUE(clock.IsRestarted());
    EXPECT_EQ(clock.BeginFrame(now += Sixtieth), 0);
    EXPECT_FALSE(clock.IsRestarted());
    EXPECT_EQ(clock.GetLastFrameMilliseconds(), 0.0);
    EXPECT_EQ(clock.BeginFrame(now += Sixtieth), 1);
    EXPECT_NEAR(clock.GetCarriedMilliseconds(), 0.0, 1e-9);
}

TEST(UpdateClock, AClockThatGoesBackOrCannotBeReadCountsNoTime) {
    Orvane::UpdateClock clock;
    clock.Restart();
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
                                 std::numeric_limits<double>::infinity(), 250.001, 1.0e30}) {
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
