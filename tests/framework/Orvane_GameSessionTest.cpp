// The game session: a game driven headless, every update after the first
// level's start exactly 1/60 s long, through the game's own frame step and
// through the main loop's pass.

#include "GameTestSupport.h"
#include "support/TestDisplay.h"
#include "support/TestLevelFactory.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The dt of every update the game ran, and how often it ended.
struct Seen {
    std::vector<float> updates;
    int gameEnds = 0;
};

class SeenGame : public GameTest::TestGame {
public:
    SeenGame(Orvane::LevelFactory* factory, Seen& seen) : TestGame(factory), seen(seen) {}
    void PreUpdate(float dt) override { seen.updates.push_back(dt); }
    void OnGameEnd() override { ++seen.gameEnds; }

private:
    Seen& seen;
};

Orvane::LevelFactory* OneLevel() {
    auto* factory = new OrvaneTest::TestLevelFactory();
    factory->AddStandardLevel("only");
    return factory;
}

class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
    }

    Seen seen;
    Orvane::GameSession<SeenGame> session;
};

TEST_F(GameSessionTest, AfterTheFirstLevelAndTheZeroLengthStepEveryUpdateIsOneSixtieth) {
    session.Attach(new SeenGame(OneLevel(), seen));
    session.Frames(2);
    ASSERT_NE(session->GetCurrentLevel(), nullptr);
    EXPECT_TRUE(seen.updates.empty());
    // A minute of frames.
    session.Frames(3600);
    ASSERT_EQ(seen.updates.size(), 3600u);
    for (std::size_t i = 0; i < seen.updates.size(); ++i)
        ASSERT_EQ(seen.updates[i], 1.0f / 60.0f) << "update " << i;
    EXPECT_EQ(session.GetFrameCount(), 3602);
    EXPECT_EQ(session.Now(), 3602.0 * 1000.0 / 60.0);
}

TEST_F(GameSessionTest, TheMainLoopsPassRunsTheSameUpdatesWithTheLockOff) {
    session.Attach(new SeenGame(OneLevel(), seen)).LockFrameRate(false);
    for (int i = 0; i < 12; ++i)
        session.LoopFrame();
    EXPECT_EQ(seen.updates, std::vector<float>(10, 1.0f / 60.0f));
}

TEST_F(GameSessionTest, ExitEndsTheGameOnceReleasesItAndStartsTheClockAgain) {
    session.Attach(new SeenGame(OneLevel(), seen));
    session.Frames(3);
    session.Exit();
    EXPECT_EQ(seen.gameEnds, 1);
    EXPECT_FALSE(session);
    EXPECT_EQ(Orvane::Game::GetInstance(), nullptr);
    EXPECT_EQ(session.GetFrameCount(), 0);
    session.Exit(); // nothing left to end
    EXPECT_EQ(seen.gameEnds, 1);
}

TEST_F(GameSessionTest, ANewGameOnTheSessionKeepsItsClockAndRunsWholeSixtieths) {
    session.Attach(new SeenGame(OneLevel(), seen));
    session.Frames(7);
    session.Reset();
    EXPECT_EQ(seen.gameEnds, 0); // released, not ended
    EXPECT_EQ(session.GetFrameCount(), 7);
    seen.updates.clear();
    session.Attach(new SeenGame(OneLevel(), seen));
    session.Frames(5);
    EXPECT_EQ(session.GetFrameCount(), 12);
    EXPECT_EQ(seen.updates, std::vector<float>(3, 1.0f / 60.0f));
}

// The clock at other frame lengths: a fixed one, lengths drawn from a
// range (the same for the same seed), one stall, and back to sixtieths.
TEST_F(GameSessionTest, TheClockMovesByTheFrameLengthsItIsGiven) {
    session.Attach(new SeenGame(OneLevel(), seen));
    session.Frames(2);
    const double start = session.Now();
    session.SetFrameLength(20.0);
    session.Frames(5);
    EXPECT_DOUBLE_EQ(session.Now(), start + 100.0);
    EXPECT_DOUBLE_EQ(session.GetLastFrameLength(), 20.0);

    session.Stall(250.0);
    session.Frame();
    EXPECT_DOUBLE_EQ(session.GetLastFrameLength(), 250.0);
    session.Frame();
    EXPECT_DOUBLE_EQ(session.GetLastFrameLength(), 20.0); // one frame only

    // To a microsecond: a length is the difference of two readings.
    const auto drawn = [this](std::uint32_t seed) {
        session.SetJitteredFrameLengths(12.0, 40.0, seed);
        std::vector<double> lengths;
        for (int i = 0; i < 50; ++i) {
            session.Frame();
            lengths.push_back(std::round(session.GetLastFrameLength() * 1000.0) / 1000.0);
        }
        return lengths;
    };
    const std::vector<double> first = drawn(3);
    EXPECT_EQ(drawn(3), first);
    EXPECT_NE(drawn(4), first);
    EXPECT_GE(*std::min_element(first.begin(), first.end()), 12.0);
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 40.0);
    EXPECT_GT(*std::max_element(first.begin(), first.end()) -
                  *std::min_element(first.begin(), first.end()),
              20.0);

    session.UseSixtiethFrames();
    const double before = session.Now();
    session.Frames(60);
    EXPECT_EQ(session.Now(), before + 60.0 * (1000.0 / 60.0));
    session.Exit();
    EXPECT_EQ(session.Now(), 0.0);
}

} // namespace
