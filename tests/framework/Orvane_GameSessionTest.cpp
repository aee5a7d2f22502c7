// The game session: a game driven headless, every update after the first
// level's start exactly 1/60 s long, through the game's own frame step and
// through the main loop's pass.

#include "GameTestSupport.h"
#include "support/TestDisplay.h"
#include "support/TestLevelFactory.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameSession.h"

#include <gtest/gtest.h>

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

} // namespace
