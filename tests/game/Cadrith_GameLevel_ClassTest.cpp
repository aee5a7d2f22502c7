/*
 * Drives a play level frame by frame with keys, clicks and drags, then checks the pause states,
 * the master volume, the selection boxes, the season icons and the saved form of the level. Every
 * test first builds a level through StartPlay, whose callback may put extra objects into it. Input
 * goes in through the fixture, and results are read from the level, the game and the sprites found
 * by name. Pause tests open the menu with Escape before they click a button, since the buttons are
 * hidden in play.
 */
#include "CharacterScenes.h"
#include "PlayLevelScenes.h"
#include "support/Records.h"

#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "input/Input_KeyCode.h"
#include "sound/game/Orvane_JukeBox.h"

#include <gtest/gtest.h>

namespace GameLevelTest {

using PlayLevelTest::LevelBuilder;

// Adds a character for the tests that look at its paused flag; the others call StartPlay
// themselves and leave the pointer null.
class GameLevelTest : public PlayLevelTest::PlayFixture {
protected:
    // The play level with the character standing on the floor.
    void StartWithCharacter() {
        // The callback fills the pointer while the level is built, so it may be used only after
        // StartPlay has returned.
        StartPlay([this](LevelBuilder& level) {
            CharacterTest::AddGround(level);
            character = CharacterTest::AddCharacter(level, {0.0f, CharacterTest::StandingY});
        });
    }
    void PressEscape() { TapKey(Input::KeyEscape); }

    // Borrowed from the level and not released here; it must not be read once the level has been
    // replaced.
    CharacterClass* character = nullptr;
};

TEST_F(GameLevelTest, TheLevelStartsPlayingWithTheMenuHiddenAndTheOverlayFadingIn) {
    StartPlay();
    EXPECT_EQ(PauseState(), "GAME");
    EXPECT_EQ(Play().paused, 0);
    EXPECT_FALSE(Play().IsPaused());
    EXPECT_EQ(Play().selectionsAllowed, 10);
    EXPECT_EQ(Play().selectionsUsed, 0);
    EXPECT_FALSE(game->GetHUD()->IsCursorVisible()) << "the system cursor is hidden";
    EXPECT_EQ(FindFadeByName("fade")->isFadingIn, 1);
    // The list mixes sprites of every menu page, so one left showing by any page is caught, and
    // the streamed name tells which.
    for (const char* name :
         {"menu", "resume", "exittomain", "pauseoptions", "restartlevel", "back", "mutebox",
          "fullscrbox", "fullscreen", "mute", "mutetick", "fullscrtick", "yes", "no", "mouse_gui"})
        EXPECT_FALSE(Visible(name)) << name;
    EXPECT_TRUE(Visible("mouse"));
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
}

TEST_F(GameLevelTest, EscapeFreezesThePlayAndShowsThePausePageAndEscapeResumes) {
    StartWithCharacter();
    PressEscape();
    EXPECT_EQ(PauseState(), "PAUSE");
    EXPECT_TRUE(Play().IsPaused());
    EXPECT_TRUE(IsCurrentLevelPaused());
    EXPECT_EQ(character->isPaused, 1);
    // Pausing lowers the volume to a tenth and does not silence it; the mute box test starts from
    // this value. The float comparison allows for 0.1 having no exact binary form, while 1.0 and
    // 0.0 are compared exactly.
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.1f);
    EXPECT_TRUE(Visible("menu"));
    // The frame of the menu sprite tells the page: 0 for pause, 1 for the restart question, 2 for
    // the options, 3 for the exit question.
    EXPECT_EQ(Sprite("menu")->GetCurrentFrameIndex(), 0u);
    for (const char* name : {"resume", "exittomain", "pauseoptions", "restartlevel", "mouse_gui"})
        EXPECT_TRUE(Visible(name)) << name;
    // The in-world cursor is hidden as the page opens, but it shows itself
    // again while the mouse is in the window: both cursors show.
    for (const char* name : {"yes", "no", "back", "mutebox", "mutetick"})
        EXPECT_FALSE(Visible(name)) << name;

    PressEscape();
    EXPECT_EQ(PauseState(), "GAME");
    EXPECT_FALSE(Play().IsPaused());
    EXPECT_EQ(character->isPaused, 0);
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_FALSE(Visible("menu"));
    EXPECT_FALSE(Visible("mouse_gui"));
    EXPECT_TRUE(Visible("mouse"));
}

TEST_F(GameLevelTest, ResumeUnfreezesTheCharacterAsEscapeDoes) {
    StartWithCharacter();
    PressEscape();
    // The button has to undo the same things as a second Escape: the state, the character's flag
    // and the volume.
    ClickButton("resume");
    EXPECT_EQ(PauseState(), "GAME");
    EXPECT_EQ(character->isPaused, 0);
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
}

TEST_F(GameLevelTest, WithoutACharacterEscapeStillOpensAndClosesTheMenu) {
    // Without a callback nobody adds a character, so the pause has to work with nothing to freeze.
    StartPlay();
    PressEscape();
    EXPECT_EQ(PauseState(), "PAUSE");
    PressEscape();
    EXPECT_EQ(PauseState(), "GAME");
}

TEST_F(GameLevelTest, TheMuteBoxWhilePausedFirstRaisesTheVolumeThenMutesAndMutedStaysMuted) {
    StartPlay();
    PressEscape();
    ClickButton("pauseoptions");
    EXPECT_EQ(PauseState(), "OPTIONS");
    EXPECT_EQ(Sprite("menu")->GetCurrentFrameIndex(), 2u);
    for (const char* name : {"back", "mutebox", "fullscrbox", "fullscreen", "mute"})
        EXPECT_TRUE(Visible(name)) << name;
    for (const char* name : {"resume", "exittomain", "pauseoptions", "restartlevel"})
        EXPECT_FALSE(Visible(name)) << name;
    EXPECT_FALSE(Visible("mutetick")) << "0.1 is not muted";

    // The first click takes the paused 0.1 up to 1.0 and only the second goes down to 0.0, where
    // the tick appears. A plain on/off switch would already be silent after the first.
    ClickButton("mutebox");
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_FALSE(Visible("mutetick"));
    ClickButton("mutebox");
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
    EXPECT_TRUE(Visible("mutetick"));

    ClickButton("back");
    EXPECT_EQ(PauseState(), "PAUSE");
    EXPECT_EQ(game->GetMasterVolume(), 0.0f) << "a muted game stays muted behind the menu";
    // An unmuted game returns from 0.1 to 1.0 on leaving the menu; a muted one has to keep its
    // 0.0.
    PressEscape();
    EXPECT_EQ(PauseState(), "GAME");
    EXPECT_EQ(game->GetMasterVolume(), 0.0f);
}

TEST_F(GameLevelTest, TheFullScreenBoxTogglesTheWindowAndItsTickFollows) {
    StartPlay();
    PressEscape();
    ClickButton("pauseoptions");
    // The starting mode is read, not assumed, so the test holds whether the game begins in a
    // window or in full screen.
    const bool before = game->IsFullScreen();
    EXPECT_EQ(Visible("fullscrtick"), before);
    ClickButton("fullscrbox");
    EXPECT_NE(game->IsFullScreen(), before);
    EXPECT_EQ(Visible("fullscrtick"), game->IsFullScreen());
    TapKey(Input::KeyEscape);
    EXPECT_EQ(PauseState(), "PAUSE") << "Escape leaves the options for the pause page";
}

TEST_F(GameLevelTest, RestartLevelAsksFirstNoAndEscapeReturnAndYesRestarts) {
    StartPlay();
    PressEscape();
    ClickButton("restartlevel");
    EXPECT_EQ(PauseState(), "RESTARTLEVEL");
    EXPECT_EQ(Sprite("menu")->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(Visible("yes"));
    EXPECT_TRUE(Visible("no"));
    EXPECT_FALSE(Visible("resume"));
    ClickButton("no");
    EXPECT_EQ(PauseState(), "PAUSE");
    EXPECT_FALSE(Visible("yes"));

    ClickButton("restartlevel");
    // Escape has to count as a no: back to the pause page, with no level switch left waiting.
    PressEscape();
    EXPECT_EQ(PauseState(), "PAUSE");
    EXPECT_FALSE(game->IsLevelSwitchPending());

    ClickButton("restartlevel");
    // The yes is pressed by hand at (-100, -100) with a single frame after it, so the waiting
    // switch can be seen before later frames carry it out.
    MoveWorld({-100, -100});
    HoldButton(0);
    Frame();
    EXPECT_TRUE(game->IsLevelSwitchPending());
    EXPECT_EQ(game->GetRequestedLevelIndex(), 2);
    ReleaseButton(0);
    Frames(3);
    // One 2 for the first build and one for the restart: the factory is asked for the level again.
    EXPECT_EQ(factory->createdIndexes, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(PauseState(), "GAME") << "the new level plays";
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
}

TEST_F(GameLevelTest, ExitToMainFadesForASecondStopsTheMusicThenLoadsTheMenu) {
    // Declared outside the callback, which fills it by reference, because the checks after the yes
    // still need it.
    Orvane::JukeBox* jukeBox = nullptr;
    StartPlay([&jukeBox](LevelBuilder& level) {
        CadrithTest::WriteFileAtomically(CadrithTest::ResourcesFolder("JukeBoxes") / "play.wav",
                                         CadrithTest::ToneWave(22050));
        const Core::String track = GetGame()->GetDirectory() + "\\Resources\\JukeBoxes\\play.wav";
        jukeBox = new Orvane::JukeBox(Core::Vector<Core::String>{track});
        level.Level().SetJukeBox(jukeBox);
    });
    // The result is kept because music may fail to start; the music checks below run only if it
    // did.
    const bool music = jukeBox->PlayMusic(-1);
    PressEscape();
    ClickButton("exittomain");
    EXPECT_EQ(PauseState(), "EXITCONFIRM");
    EXPECT_EQ(Sprite("menu")->GetCurrentFrameIndex(), 3u);
    ClickButton("no");
    EXPECT_EQ(PauseState(), "PAUSE");
    ClickButton("exittomain");
    PressEscape();
    EXPECT_EQ(PauseState(), "PAUSE");

    ClickButton("exittomain");
    MoveWorld({-100, -100});
    HoldButton(0);
    Frame();
    ReleaseButton(0);
    EXPECT_EQ(PauseState(), "TRANSITION");
    EXPECT_EQ(FindFadeByName("fade")->isFadingOut, 1);
    if (music) {
        EXPECT_FALSE(jukeBox->IsMusicPlaying());
        EXPECT_NE(jukeBox->GetFadingSource(), nullptr) << "fading out, not cut";
    }
    EXPECT_TRUE(Visible("menu")) << "the panel stays while the screen fades";
    int frames = 0;
    // The limit of 120 frames ends the loop even if the switch never comes; the checks after it
    // then fail and the test does not hang.
    while (!game->IsLevelSwitchPending() && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "a second after the yes";
    EXPECT_TRUE(game->IsLevelSwitchPending());
    EXPECT_EQ(game->GetRequestedLevelIndex(), 1);
    // The pointer is dropped before the frames that replace the level, so nothing below can reach
    // a juke box of the old level.
    jukeBox = nullptr;
    Frames(2);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1);
}

TEST_F(GameLevelTest, ALeftClickInsideAnInactiveBoxActivatesItAndElsewhereDimsThemAll) {
    StartPlay();
    // Each drag draws one box, and the second drag leaves the first box inactive, which the last
    // assertion of this block makes sure of.
    Drag({-300, -200}, {-200, -100});
    Drag({100, 100}, {200, 200});
    SelectionBox* first = Play().GetSelectionBox(0);
    SelectionBox* second = Play().GetSelectionBox(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->isActive, 0);

    // The point lies in the first box, which spans -300 to -200 across and -200 to -100 in height,
    // and outside the second.
    Click({-250, -150});
    EXPECT_EQ(first->isActive, 1);
    EXPECT_EQ(second->isActive, 0);
    EXPECT_FLOAT_EQ(second->GetOpacity(), 0.2f);
    EXPECT_EQ(Play().selectionsUsed, 2) << "the click started no box of its own";

    Click({0, 0});
    EXPECT_EQ(first->isActive, 0);
    EXPECT_EQ(second->isActive, 0);
}

TEST_F(GameLevelTest, ClicksReachNoBoxWhilePaused) {
    StartPlay();
    Drag({-300, -200}, {-200, -100});
    Drag({100, 100}, {200, 200});
    // The first box is the inactive one here, so a click that got through the pause would show as
    // isActive turning to 1.
    SelectionBox* first = Play().GetSelectionBox(0);
    PressEscape();
    Click({-250, -150});
    EXPECT_EQ(first->isActive, 0);
}

TEST_F(GameLevelTest, RemovingABoxTakesOutItsFirstEntryAndAlwaysCountsOne) {
    StartPlay({}, 2, true);
    Core::Ref<SelectionBox> a(new SelectionBox()), b(new SelectionBox());
    GameLevel_Class& level = Play();
    level.AddSelectionBox(a.Get());
    level.AddSelectionBox(b.Get());
    // The same box is listed twice on purpose: the list is now a, b, a, and removing a has to
    // leave b, a.
    level.AddSelectionBox(a.Get());
    EXPECT_EQ(level.selectionsUsed, 3);
    level.RemoveSelectionBox(a.Get());
    EXPECT_EQ(level.selectionsUsed, 2);
    ASSERT_EQ(level.GetSelectionBoxesCount(), 2u);
    EXPECT_EQ(level.GetSelectionBox(0), b.Get());
    EXPECT_EQ(level.GetSelectionBox(1), a.Get());
    SelectionBox stranger;
    // The counter and the list part here: selectionsUsed falls from 2 to 1 while the list keeps
    // its two entries.
    level.RemoveSelectionBox(&stranger);
    EXPECT_EQ(level.selectionsUsed, 1) << "counted even when not listed";
    EXPECT_EQ(level.GetSelectionBoxesCount(), 2u);
}

// Before the fourth level (level_Tutorial3, where the seasons are taught)
// the icons tell no season, but they show with the cursor all the same.
TEST_F(GameLevelTest, TheSeasonIconsTellSeasonsFromTheFourthLevelOnAndShowInEveryLevel) {
    StartPlay({}, 3);
    MouseSprite* cursor = FindMouseSpriteByName("mouse");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->showSeasonIcons, 0);
    EXPECT_NE(cursor->springIcon, nullptr) << "the icons are found and mounted";
    EXPECT_EQ(cursor->springIcon->GetMountSupport(), cursor);
    Frames(3);
    EXPECT_TRUE(cursor->GetVisible());
    for (const char* icon : MouseSprite::IconNames)
        EXPECT_TRUE(Visible(icon)) << icon;
}

TEST_F(GameLevelTest, OnLevelFourTheCursorShowsTheSeasonIcons) {
    StartPlay({}, 4);
    MouseSprite* cursor = FindMouseSpriteByName("mouse");
    ASSERT_NE(cursor, nullptr);
    // Only this flag differs from level three; the icons themselves are visible in both.
    EXPECT_EQ(cursor->showSeasonIcons, 1);
    Frames(3);
    for (const char* icon : MouseSprite::IconNames)
        EXPECT_TRUE(Visible(icon)) << icon;
}

TEST_F(GameLevelTest, SaveAndLoadKeepThePauseMachine) {
    StartPlay();
    Core::Ref<GameLevel_Class> saved(new GameLevel_Class());
    // One update runs before the pending state is set, and the next one carries the change out.
    // The machine is driven directly, so no key or click is needed.
    saved->GetPauseTM()->Update(CadrithTest::FrameSeconds);
    saved->GetPauseTM()->pendingState = GameLevel_Class::OptionsState;
    saved->GetPauseTM()->Update(CadrithTest::FrameSeconds);
    ASSERT_STREQ(saved->GetPauseTM()->GetCurrentStateName().c_str(), "OPTIONS");
    const Core::Ref<GameLevel_Class> loaded = OrvaneTest::ReadBack<GameLevel_Class>(saved.Get());
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetPauseTM()->GetCurrentStateName().c_str(), "OPTIONS");
    // The owner has to be the level just read; a pointer to the saved one would let the machine
    // act on the wrong level.
    EXPECT_EQ(loaded->GetPauseTM()->owner, loaded.Get());
}

TEST_F(GameLevelTest, AStateIndexOutsideThePauseMachineIsRefused) {
    StartPlay();
    Core::Ref<GameLevel_Class> saved(new GameLevel_Class());
    // The bad index is put in before writing, so it travels through the file and the refusal has
    // to come from the reading side.
    saved->GetPauseTM()->currentState = 7;
    Core::MemoryFile out;
    out.WriteObject(saved.Get());
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    const Core::Ref<Core::Object> loaded(in.ReadObject());
    EXPECT_TRUE(in.Failed());
}

} // namespace GameLevelTest
