// SplashClass: the logo sequence and its timing, the skip keys, a key held
// from before the splash, the hidden cursor, records and the registry.

#include "CadrithTestSupport.h"
#include "support/Records.h"

#include "game/Cadrith_SplashClass.h"
#include "gui/Gui_HUD.h"

#include <gtest/gtest.h>

namespace SplashClassTests {

using CadrithTest::FramesFor;
using CadrithTest::LevelBuilder;

class SplashClassTest : public CadrithTest::GameFixture {
protected:
    // Level 0 the splash with the logos named (at opacity 0), level 1 the
    // menu.
    void AddSplashLevels(std::vector<const char*> logos = {"lorvast", "orvane", "logo"}) {
        AddLevelOf<SplashClass>("splash", [logos](LevelBuilder& level) {
            for (const char* name : logos)
                level.AddSprite(name, level.Layer1())->SetOpacity(0.0f);
        });
        AddLevel("levelMenu");
    }
    SplashClass& Splash() { return static_cast<SplashClass&>(*CurrentLevel()); }
    std::string StateName() { return std::string(Splash().splash->GetCurrentStateName()); }
    float Opacity(const char* name) { return FindGameObjectByName(name)->GetOpacity(); }

    // Frames until the next level is requested; -1 when it is not within
    // limit frames.
    int FramesUntilNextLevelIsRequested(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (game->IsLevelSwitchPending())
                return game->GetRequestedLevelIndex() == 1 ? frame : -2;
        }
        return -1;
    }
};

TEST_F(SplashClassTest, TheLogosFollowOneAnotherAndTheMenuIsRequestedAfterAbout12Point3Seconds) {
    AddSplashLevels();
    Start();
    EXPECT_FALSE(game->GetHUD()->IsCursorVisible());
    EXPECT_FALSE(Splash().fade.isLooping);
    RunFor(1.0f);
    EXPECT_EQ(StateName(), "START");
    EXPECT_EQ(Opacity("lorvast"), 0.0f);

    RunFor(2.5f); // 0.5 s into "lorvast": the curve rises over its first second
    EXPECT_EQ(StateName(), "lorvast");
    EXPECT_NEAR(Opacity("lorvast"), 0.5f, 0.05f);
    EXPECT_EQ(Opacity("orvane"), 0.0f);
    RunFor(3.1f); // 0.5 s into "orvane"
    EXPECT_EQ(StateName(), "orvane");
    EXPECT_NEAR(Opacity("orvane"), 0.5f, 0.05f);
    const float lorvastLeft = Opacity("lorvast");
    EXPECT_LT(lorvastLeft, 0.05f); // its curve had nearly ended
    RunFor(3.1f);
    EXPECT_EQ(StateName(), "logo");
    EXPECT_EQ(Opacity("lorvast"), lorvastLeft); // no longer driven

    const int frames = FramesUntilNextLevelIsRequested(FramesFor(3.0f));
    ASSERT_GT(frames, 0);
    const float total = 1.0f + 2.5f + 3.1f + 3.1f + static_cast<float>(frames) / 60.0f;
    // The machine starts in update 1; each of the four periods ends at the
    // first update at or past its time, summed in single precision (one
    // update more each, at most): updates 739 to 743.
    EXPECT_NEAR(total, 12.35f, 0.04f);
    EXPECT_EQ(StateName(), "level");
    Frame();
    EXPECT_EQ(CurrentLevel()->GetName(), Core::String("levelMenu"));
}

TEST_F(SplashClassTest, AMissingLogoIsSkippedAndItsStateLastsAsLong) {
    AddSplashLevels({"lorvast", "logo"});
    Start();
    const int frames = FramesUntilNextLevelIsRequested(FramesFor(13.0f));
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 12.35f, 0.04f);
}

TEST_F(SplashClassTest, EachSkipKeyOrButtonGoingDownRequestsTheMenuAtOnce) {
    struct Case {
        const char* what;
        int key;    // engine key code, or -1
        int button; // mouse button, or -1
        bool skips;
    };
    const Case cases[] = {
        {.what = "Escape", .key = Input::KeyEscape, .button = -1, .skips = true},
        {.what = "Enter", .key = Input::KeyEnter, .button = -1, .skips = true},
        {.what = "Space", .key = Input::KeySpace, .button = -1, .skips = true},
        {.what = "left button", .key = -1, .button = 0, .skips = true},
        {.what = "right button", .key = -1, .button = 2, .skips = true},
        {.what = "middle button", .key = -1, .button = 1, .skips = true},
        {.what = "A", .key = Input::KeyA, .button = -1, .skips = false},
    };
    AddSplashLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.Reset();
        ReleaseAll();
        Start();
        RunFor(1.0f); // during START
        if (c.key >= 0)
            HoldKey(c.key);
        if (c.button >= 0)
            HoldButton(c.button);
        Frame();
        EXPECT_EQ(game->IsLevelSwitchPending(), c.skips);
        if (c.skips) {
            EXPECT_EQ(game->GetRequestedLevelIndex(), 1);
        }
    }
}

TEST_F(SplashClassTest, AKeyHeldFromBeforeTheSplashDoesNotSkipIt) {
    AddSplashLevels();
    Start(1); // the menu
    HoldKey(Input::KeySpace);
    Frames(3);
    game->GoToLevel(0);
    Frame(); // the switch clears the keyboard: Space must come up first
    ASSERT_EQ(CurrentLevel()->GetName(), Core::String("splash"));
    Frames(30);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    ReleaseKey(Input::KeySpace);
    Frames(2);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    HoldKey(Input::KeySpace);
    Frame();
    EXPECT_TRUE(game->IsLevelSwitchPending());
}

TEST_F(SplashClassTest, ARecordRoundTripsTheCurveAndTheMachine) {
    AddSplashLevels();
    Start();
    RunFor(4.0f); // 1 s into "lorvast"
    const Core::Ref<SplashClass> read = OrvaneTest::ReadBack<SplashClass>(CurrentLevel());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fade.currentTime, Splash().fade.currentTime);
    EXPECT_EQ(read->fade.GetKeys().size(), CadrithTest::SplashFadeKeys.size());
    EXPECT_FALSE(read->fade.isLooping);
    EXPECT_EQ(read->splash->currentState, SplashClass::LorvastLogoState);
    EXPECT_EQ(read->splash->timeInState, Splash().splash->timeInState);
    EXPECT_FALSE(read->splash->isStarting);
    EXPECT_EQ(read->GetLayersCount(), 3u);
    read->Unload();
}

TEST_F(SplashClassTest, ATruncatedRecordIsRefused) {
    AddSplashLevels();
    Start();
    OrvaneTest::ExpectCutRecordsRefused<SplashClass>(CurrentLevel(), {.step = 4, .lastBytes = 60});
}

TEST_F(SplashClassTest, TheRegisteredNameCreatesTheWholeSplash) {
    CadrithTest::ExpectCreatedByRegisteredName<SplashClass>("SplashClass");
    const Core::Ref<Core::Object> object(Core::CreateObject("SplashClass"));
    auto& splash = static_cast<SplashClass&>(*object);
    EXPECT_EQ(splash.fade.GetKeys().size(),
              CadrithTest::SplashFadeKeys.size()); // the key file read
    ASSERT_EQ(splash.splash->states.size(), 5u);
    EXPECT_EQ(splash.splash->initialState, SplashClass::StartState);
    EXPECT_EQ(splash.splash->owner, &splash);
}

} // namespace SplashClassTests
