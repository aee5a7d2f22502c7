// Keys and clicks as SDL hands them to the game, in frames that run several
// updates or none: every press, release and click is read by exactly one
// update, one shorter than a frame too, and nothing is lost or read twice.

#include "GameTestSupport.h"
#include "support/SDLEvents.h"
#include "support/TestLevelFactory.h"

#include "framework/Orvane_Game.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_KeyCode.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FrameInputTests {

// What one update read of Space and of the left button.
struct Read {
    bool spaceTriggered = false;
    bool spaceHeld = false;
    bool spaceReleased = false;
    bool clickTriggered = false;
    bool clickHeld = false;
    bool clickReleased = false;
    bool operator==(const Read&) const = default;
};

class ReadingGame : public GameTest::TestGame {
public:
    using TestGame::TestGame;
    void PreUpdate(float) override {
        const Input::Keyboard& keyboard = *GetKeyboard();
        const Input::Mouse& mouse = *GetMouse();
        reads.push_back({.spaceTriggered = keyboard.IsTriggered(Input::KeySpace),
                         .spaceHeld = keyboard.IsPressed(Input::KeySpace),
                         .spaceReleased = keyboard.IsUp(Input::KeySpace),
                         .clickTriggered = mouse.IsTriggered(0),
                         .clickHeld = mouse.IsPressed(0),
                         .clickReleased = mouse.IsUp(0)});
    }
    std::vector<Read> reads;
};

class FrameInput : public ::testing::Test {
protected:
    FrameInput() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        // SDL's own source: the devices read the events a player's keys make.
        Input::SetDeviceSource(nullptr);
        auto* factory = new OrvaneTest::TestLevelFactory();
        factory->AddStandardLevel("only");
        game = new ReadingGame(factory);
        game->SetFrameClock([this] { return now; });
        window = game->GetMouse()->GetWindow();
        OrvaneTest::DrainEvents();
        // The pointer over the window; the mouse waits for it to rest after
        // the level's start before it reads buttons.
        OrvaneTest::PushMotion(window, 100, 100);
        for (int i = 0; i < 5; ++i)
            Frame(Sixtieth);
        game->reads.clear();
    }
    ~FrameInput() override {
        game.Reset();
        OrvaneTest::DrainEvents();
    }

    // One frame of ms: the queued events taken, then the game's updates.
    // The reads of this frame's updates.
    std::vector<Read> Frame(double ms) {
        now += ms;
        OrvaneTest::DrainEvents();
        const std::size_t before = game->reads.size();
        game->Update();
        return {game->reads.begin() + static_cast<long>(before), game->reads.end()};
    }
    void Space(bool down) { OrvaneTest::PushKey(window, SDL_SCANCODE_SPACE, down); }
    void Button(bool down) { OrvaneTest::PushButton(window, SDL_BUTTON_LEFT, down, 100, 100); }

    static constexpr double Sixtieth = 1000.0 / 60.0;
    double now = 1000.0;
    SDL_Window* window = nullptr;
    Core::Ref<ReadingGame> game;
};

const Read none{};
const Read spaceDown{.spaceTriggered = true, .spaceHeld = true};
const Read spaceHeld{.spaceHeld = true};
const Read spaceUp{.spaceReleased = true};
const Read clickDown{.clickTriggered = true, .clickHeld = true};
const Read clickUp{.clickReleased = true};

// Down and up between two frames of 50 ms (three updates each): the first
// update reads it down, the second up, and nothing more.
TEST_F(FrameInput, ATapShorterThanAFrameIsReadByOneOfItsUpdates) {
    Space(true);
    Space(false);
    EXPECT_EQ(Frame(50.0), (std::vector<Read>{spaceDown, spaceUp, none}));
    EXPECT_EQ(Frame(50.0), (std::vector<Read>(3, none)));
}

// Held across frames of three updates: down once, held in every update
// after, up once.
TEST_F(FrameInput, AKeyHeldAcrossFramesOfSeveralUpdatesGoesDownAndUpOnce) {
    Space(true);
    EXPECT_EQ(Frame(50.0), (std::vector<Read>{spaceDown, spaceHeld, spaceHeld}));
    EXPECT_EQ(Frame(50.0), (std::vector<Read>(3, spaceHeld)));
    Space(false);
    EXPECT_EQ(Frame(50.0), (std::vector<Read>{spaceUp, none, none}));
}

// A frame too short for an update keeps what came in it for the next.
TEST_F(FrameInput, ATapInAFrameWithoutAnUpdateIsReadByTheNextUpdate) {
    Space(true);
    Space(false);
    EXPECT_TRUE(Frame(8.0).empty());
    EXPECT_EQ(Frame(9.0), (std::vector<Read>{spaceDown}));
    EXPECT_EQ(Frame(Sixtieth), (std::vector<Read>{spaceUp}));
}

TEST_F(FrameInput, AClickInAFrameOfSeveralUpdatesIsReadOnce) {
    Button(true);
    Button(false);
    EXPECT_EQ(Frame(50.0), (std::vector<Read>{clickDown, clickUp, none}));
    // A press held over a frame and let go in the next.
    Button(true);
    EXPECT_EQ(Frame(100.0 / 3.0), (std::vector<Read>{clickDown, {.clickHeld = true}}));
    Button(false);
    EXPECT_EQ(Frame(100.0 / 3.0), (std::vector<Read>{clickUp, none}));
}

} // namespace FrameInputTests
