// End_Game: the walk, the "thanks" curves, the timeline back to the splash,
// leaving early, the middle button, a missing overlay, records and the
// registry.

#include "CadrithTestSupport.h"
#include "support/Records.h"

#include "game/Cadrith_End_Game.h"
#include "game/Cadrith_FadeClass.h"

#include <gtest/gtest.h>

namespace EndGameTests {

using CadrithTest::FramesFor;
using CadrithTest::LevelBuilder;

class EndGameTest : public CadrithTest::GameFixture {
protected:
    // Level 0 the splash (a plain level), level 1 the end screen: the
    // overlay "fade" in the HUD, "character" playing its walk (animation 1),
    // "thanks" above the screen.
    void AddEndLevels(bool withFade = true) {
        AddLevel("splash");
        AddLevelOf<End_Game>("end", [withFade](LevelBuilder& level) {
            if (withFade)
                level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
            Orvane::Sprite* character = level.Add(
                new Orvane::Sprite(LevelBuilder::Animations({1, 4})), "character", {-300, -200});
            character->SetCurrentAnimationIndex(1, false);
            level.AddSprite("thanks", {0, 500});
        });
    }
    void StartEnd(bool withFade = true) {
        AddEndLevels(withFade);
        Start(1);
    }
    End_Game& End() { return static_cast<End_Game&>(*CurrentLevel()); }
    std::string StateName() { return std::string(End().end->GetCurrentStateName()); }
    Orvane::Sprite& Sprite(const char* name) { return *FindSpriteByName(name); }

    // Frames until level 0 is requested; -1 when not within limit frames.
    int FramesUntilSplashIsRequested(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (game->IsLevelSwitchPending())
                return game->GetRequestedLevelIndex() == 0 ? frame : -2;
        }
        return -1;
    }
};

TEST_F(EndGameTest, TheCharacterWalksWhileThanksSlidesAndFadesIn) {
    StartEnd();
    EXPECT_TRUE(FindFadeByName("fade")->isFadingIn);
    EXPECT_FALSE(End().slideDown.isLooping);
    EXPECT_FALSE(End().fadeIn.isLooping);
    Frames(60);
    EXPECT_EQ(StateName(), "START");
    EXPECT_FLOAT_EQ(Sprite("character").GetPosition().x, -300.0f + 60 * End_Game::WalkStep);
    // A second into the curves (the first update only entered START).
    EXPECT_NEAR(Sprite("thanks").GetPosition().y, 300.0f, 2.0f);
    EXPECT_NEAR(Sprite("thanks").GetOpacity(), 1.0f / 3.0f, 0.01f);
    RunFor(4.6f);
    EXPECT_EQ(StateName(), "STAND");
    EXPECT_EQ(Sprite("character").GetCurrentAnimationIndex(), 0u);
    const float walked = Sprite("character").GetPosition().x;
    EXPECT_EQ(Sprite("thanks").GetPosition().y, 100.0f); // the curves' ends, kept
    EXPECT_EQ(Sprite("thanks").GetOpacity(), 1.0f);
    RunFor(1.0f);
    EXPECT_EQ(Sprite("character").GetPosition().x, walked); // standing
}

TEST_F(EndGameTest, WithoutInputTheSplashIsRequestedAfter9Point5Seconds) {
    StartEnd();
    const int frames = FramesUntilSplashIsRequested(FramesFor(10.0f));
    ASSERT_GT(frames, 0);
    // The machine starts in update 1; START, STAND and FADE each end at the
    // first update at or past their time (one more at most, for the single
    // precision sum).
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 9.5f + 2.5f / 60.0f, 1.6f / 60.0f);
    EXPECT_EQ(StateName(), "EXIT");
    EXPECT_EQ(FindFadeByName("fade")->GetOpacity(), 1.0f); // the fade-out ended as FADE did
    Frame();
    EXPECT_EQ(CurrentLevel()->GetName(), Core::String("splash"));
}

TEST_F(EndGameTest, AnEarlyKeyOrClickLeavesOnceTheOverlayIsOpaque) {
    struct Case {
        const char* what;
        int key;    // engine key code, or -1
        int button; // mouse button, or -1
        bool leaves;
    };
    const Case cases[] = {
        {.what = "Enter", .key = Input::KeyEnter, .button = -1, .leaves = true},
        {.what = "Space", .key = Input::KeySpace, .button = -1, .leaves = true},
        {.what = "Escape", .key = Input::KeyEscape, .button = -1, .leaves = true},
        {.what = "left button", .key = -1, .button = 0, .leaves = true},
        {.what = "right button", .key = -1, .button = 2, .leaves = true},
        {.what = "middle button", .key = -1, .button = 1, .leaves = false},
    };
    AddEndLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.Reset();
        ReleaseAll();
        Start(1);
        RunFor(1.0f); // during START
        if (c.key >= 0)
            HoldKey(c.key);
        if (c.button >= 0)
            HoldButton(c.button);
        Frame();
        FadeClass* fade = FindFadeByName("fade");
        EXPECT_EQ(End().isExiting, c.leaves ? 1 : 0);
        EXPECT_EQ(fade->isFadingOut, c.leaves ? 1 : 0);
        const int frames = FramesUntilSplashIsRequested(FramesFor(2.0f));
        if (!c.leaves) {
            EXPECT_EQ(frames, -1);
            continue;
        }
        // The overlay's fade-out takes a second; the update after the one
        // in which it reached 1 sees it.
        EXPECT_GE(frames, 60);
        EXPECT_LE(frames, 62);
        EXPECT_EQ(fade->GetOpacity(), 1.0f);
        EXPECT_EQ(StateName(), "START"); // without waiting for STAND
    }
}

TEST_F(EndGameTest, KeysWhileLeavingDoNotRestartTheFadeOut) {
    StartEnd();
    RunFor(0.5f);
    HoldKey(Input::KeyEnter);
    HoldKey(Input::KeySpace);
    Frame();
    ReleaseAll();
    RunFor(0.5f);
    HoldKey(Input::KeyEscape); // already leaving: no restart
    Frame();
    // The fade-out has run 32 updates: the one of the keys, 30, this one.
    EXPECT_NEAR(FindFadeByName("fade")->GetOpacity(), 32.0f / 60.0f, 1e-4f);
}

TEST_F(EndGameTest, WithoutTheOverlayAKeyCannotLeaveButTheSequenceStillDoes) {
    StartEnd(false);
    RunFor(1.0f);
    HoldKey(Input::KeyEnter);
    Frame();
    EXPECT_EQ(End().isExiting, 1);
    const int frames = FramesUntilSplashIsRequested(FramesFor(10.0f));
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(static_cast<float>(frames + 61) / 60.0f, 9.5f + 2.5f / 60.0f, 1.6f / 60.0f);
}

TEST_F(EndGameTest, ARecordRoundTripsTheCurvesAndTheMachine) {
    StartEnd();
    RunFor(6.0f); // in STAND
    HoldKey(Input::KeyEnter);
    Frame();
    const Core::Ref<End_Game> read = OrvaneTest::ReadBack<End_Game>(CurrentLevel());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->slideDown.currentTime, End().slideDown.currentTime);
    EXPECT_EQ(read->fadeIn.currentTime, End().fadeIn.currentTime);
    EXPECT_EQ(read->slideDown.GetKeys().size(), CadrithTest::EndSlideDownKeys.size());
    EXPECT_FALSE(read->fadeIn.isLooping);
    EXPECT_EQ(read->end->currentState, End_Game::StandState);
    EXPECT_EQ(read->end->timeInState, End().end->timeInState);
    EXPECT_EQ(read->isExiting, 0); // not part of the record
    read->Unload();
}

TEST_F(EndGameTest, ATruncatedRecordIsRefused) {
    StartEnd();
    OrvaneTest::ExpectCutRecordsRefused<End_Game>(CurrentLevel(), {.step = 4, .lastBytes = 80});
}

TEST_F(EndGameTest, TheRegisteredNameCreatesTheWholeEndScreen) {
    CadrithTest::ExpectCreatedByRegisteredName<End_Game>("End_Game");
    const Core::Ref<Core::Object> object(Core::CreateObject("End_Game"));
    auto& end = static_cast<End_Game&>(*object);
    EXPECT_EQ(end.slideDown.GetKeys().size(), CadrithTest::EndSlideDownKeys.size());
    EXPECT_EQ(end.fadeIn.GetKeys().size(), CadrithTest::EndFadeInKeys.size());
    ASSERT_EQ(end.end->states.size(), 4u);
    EXPECT_EQ(end.end->initialState, End_Game::StartState);
    EXPECT_EQ(end.end->owner, &end);
}

} // namespace EndGameTests
