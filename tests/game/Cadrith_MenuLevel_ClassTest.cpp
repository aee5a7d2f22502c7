// MenuLevel_Class: the main menu's pages on a fixture menu, driven by the
// scripted mouse and keyboard.

#include "CadrithTestSupport.h"
#include "support/Records.h"

#include "core/Core_File.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/Cadrith_MouseSprite.h"
#include "gui/Gui_HUD.h"
#include "sound/Sound_Engine.h"
#include "sound/game/Orvane_JukeBox.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace MenuLevelTest {

using CadrithTest::LevelBuilder;

// A name with the centre of its button. In the table below the rows lie at least 80 apart and the
// columns 200, so boxes of 100 x 40 never overlap and a click hits one button at most. The order
// matters too: indexes 0 to 3 are the main page's items, and "back" at 8 agrees with itemNames[8].
struct Placed {
    const char* name;
    Math::Point2D at;
};

// The buttons, each 100 x 40 with two frames; with the camera at (400,
// 300) the world mouse is the client pixel.
inline constexpr Placed Buttons[] = {
    {"start", {400, 500}},   {"options", {400, 420}},    {"credits", {400, 340}},
    {"exit", {400, 260}},    {"tutorial", {200, 500}},   {"one", {200, 420}},
    {"two", {200, 340}},     {"three", {200, 260}},      {"back", {200, 100}},
    {"mutebox", {600, 500}}, {"fullscrbox", {600, 420}}, {"creditsback", {600, 100}},
};
// AddMenu gives each of these three frames, because the panel "menu" shows frame 1 on the level
// page and frame 2 on the options page.
inline constexpr const char* Sprites[] = {"menu",     "fullscreen",  "mute",
                                          "mutetick", "fullscrtick", "creditspage"};

// The sheet is declared as 400 x 160 and cut 4 by 4, which gives frames of 400 / 4 = 100 by 160 /
// 4 = 40. The three animations are alike, so a test tells them apart only by the current
// animation's index. Their second frame is the one a highlighted button shows.
inline Core::Vector<Core::Ref<Orvane::SpriteAnimation>> ButtonAnimations() {
    static constexpr const char* sheet = "\\Animations\\cadrith_menu_button.png";
    LevelBuilder::Recording().SetTextureSize(sheet, 400, 160);
    Core::Vector<Core::Ref<Orvane::SpriteAnimation>> list;
    // Animation 0 off, 2 on, as the check boxes have them.
    for (int i = 0; i < 3; ++i)
        list.push_back(Core::Ref<Orvane::SpriteAnimation>(
            new Orvane::SpriteAnimation(sheet, 4, 4, Core::Vector<float>(2, 0.1f))));
    return list;
}

class MenuLevelTest : public CadrithTest::GameFixture {
protected:
    // Level 0 the menu, levels 1 to 8 plain ones to go to. extra fills more
    // into the menu.
    void AddMenu(Fill extra = {}) {
        // The lambda takes extra by value, because it runs when the level is built, which is after
        // AddMenu has returned; a reference to the parameter would then dangle.
        AddLevelOf<MenuLevel_Class>("levelMenu", [extra](LevelBuilder& level) {
            level.Camera().SetPosition(400.0f, 300.0f);
            for (const Placed& button : Buttons) {
                auto* added =
                    level.Add(new ButtonClass(ButtonAnimations()), button.name, button.at);
                // Stopped, so the frame changes only when the menu sets it. A playing button would
                // alternate between its two frames and make the checks of the frame index depend
                // on timing.
                added->Play(false);
            }
            // Placed far below the visible area, so these sprites can't lie under the mouse. The
            // tests look at their visibility and frame, not at their position.
            for (const char* name : Sprites)
                level.AddSprite(name, {0.0f, -1000.0f}, 3);
            level.Add(new MouseSprite(LevelBuilder::Animations()), "mouse");
            for (const char* name : MouseSprite::IconNames)
                level.AddSprite(name, {}, 2);
            level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
            // By default extra is empty, and an empty one must not be called.
            if (extra)
                extra(level);
        });
        // Added after the menu, which therefore keeps index 0. The menu can request a level as
        // high as 8, so that index must exist.
        for (int index = 1; index <= 8; ++index)
            AddLevel("level" + std::to_string(index));
    }
    // The menu started and on its main page, the mouse on empty space.
    void StartMenu(Fill extra = {}) {
        AddMenu(std::move(extra));
        Start();
        OpenMainPage();
    }
    void OpenMainPage() {
        // (790, 10) lies outside all the button boxes; the nearest, "creditsback", ends at x =
        // 650. Over a button the mouse would select it and selectedItem would not be -1.
        MoveMouse(790, 10);
        Frames(3);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(Page(), "MAIN");
    }

    // The cast to a reference throws if another level is current. After a transition has loaded
    // its level, a test must ask the game for the level index instead of calling Menu or Page.
    MenuLevel_Class& Menu() { return dynamic_cast<MenuLevel_Class&>(*CurrentLevel()); }
    std::string Page() { return std::string(Menu().GetPage()); }
    ButtonClass& Button(const char* name) {
        ButtonClass* button = FindButtonByName(name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // A missing object fails the test and also counts as not visible, so a mistyped name can't
    // pass as hidden.
    bool Visible(const char* name) {
        Orvane::GameObject* object = FindGameObjectByName(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr && object->GetVisible();
    }
    // Gives the place from the table, not the live one. After a test has moved a button, this is
    // still where it was built.
    Math::Point2D At(const char* name) {
        for (const Placed& button : Buttons)
            if (std::string(button.name) == name)
                return button.at;
        ADD_FAILURE() << name;
        return {};
    }

    // A key pressed for one update, then released for one.
    void Press(int key) { TapKey(key); }
    // The mouse onto the button (one update), then a left click there.
    void Click(const char* name) {
        // Takes three updates. The first lets the menu see the mouse over the button before the
        // press, the second handles the press, and the third handles the release, so that the next
        // Click counts as a new press.
        const Math::Point2D at = At(name);
        MoveMouse(static_cast<int>(at.x), static_cast<int>(at.y));
        Frame();
        HoldButton(0);
        Frame();
        ReleaseButton(0);
        Frame();
    }
    // The keyboard's selection as the buttons show it: the names with
    // isSelected set.
    std::string Highlighted() {
        // The names are joined with blanks in the order of the table, and the string is empty if
        // none is marked. Two marked buttons would give "start options", so comparing with a
        // single name also proves that no other button is highlighted.
        std::string names;
        for (const Placed& button : Buttons)
            if (Button(button.name).isSelected != 0)
                names += std::string(names.empty() ? "" : " ") + button.name;
        return names;
    }

    // The quit requests in SDL's queue, taken out.
    static int TakeQuitMessages() {
        // Peeking with no buffer only counts the waiting events; the flush then removes them.
        // Calling this before an action clears old requests, so that the next call counts just the
        // new ones.
        const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
        SDL_FlushEvent(SDL_QUIT);
        return count;
    }
};

TEST_F(MenuLevelTest, TheRegistryMakesTheMenuWithItsMachine) {
    CadrithTest::ExpectCreatedByRegisteredName<MenuLevel_Class>("MenuLevel_Class");
    const Core::Ref<Core::Object> object(Core::CreateObject("MenuLevel_Class"));
    auto& menu = static_cast<MenuLevel_Class&>(*object);
    ASSERT_TRUE(menu.level_SM);
    EXPECT_EQ(menu.level_SM->name, Core::String("level_SM"));
    // The position in this list is the state's index. Code that reaches a state by number, such as
    // the TransitionState constant used below, relies on this order, so a new state put in the
    // middle would shift those after it.
    const char* byIndex[] = {"EXIT", "INITIALISATION", "CREDITS",    "START",
                             "MAIN", "LEVEL",          "TRANSITION", "OPTIONS"};
    for (std::int32_t index = 0; index < 8; ++index) {
        ASSERT_NE(menu.level_SM->StateAt(index), nullptr);
        EXPECT_EQ(menu.level_SM->StateAt(index)->name, Core::String(byIndex[index]));
    }
    // The second for which TRANSITION is held at least; the test that chooses "two" measures it in
    // frames.
    EXPECT_EQ(menu.level_SM->StateAt(MenuLevel_Class::TransitionState)->minimumTime, 1.0f);
    // This menu was created by hand and never ran in a game, so the test unloads it itself.
    menu.Unload();
}

TEST_F(MenuLevelTest, StartingAfterAMutedGameShowsMuteOnButResetsTheVolume) {
    AddMenu();
    // Create is used instead of StartMenu, because the volume has to be lowered before the menu
    // runs its first frame.
    Create();
    game->SetMasterVolume(0.1f); // as the pause menu leaves it
    Frames(2);
    OpenMainPage();
    // The box's animation was chosen from the volume found at the start, 0.1, while the volume
    // itself is back at 1 by now. That is why the box shows animation 2 although the game is no
    // longer quiet.
    EXPECT_EQ(Button("mutebox").GetCurrentAnimationIndex(), 2u);
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 1.0f);
    // The first frame switched to full screen.
    ASSERT_TRUE(game->IsFullScreen());
    EXPECT_EQ(Button("fullscrbox").GetCurrentAnimationIndex(), 2u);
    EXPECT_FALSE(Visible("creditspage"));
    EXPECT_FALSE(GUI::HUD::GetInstance()->IsCursorVisible());
    MouseSprite* mouse = FindMouseSpriteByName("mouse");
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(mouse->winterIcon, nullptr);
    EXPECT_EQ(mouse->winterIcon->GetCurrentFrameIndex(), 1u);
    // The icons are visible even though showSeasonIcons is 0, so that flag alone doesn't tell
    // whether they are shown.
    EXPECT_EQ(mouse->showSeasonIcons, 0);
    // The menu's cursor wears the four seasons, all lit.
    for (const char* icon : MouseSprite::IconNames)
        EXPECT_TRUE(Visible(icon)) << icon;
    // The menu's own list of names must agree with the index of "back" in the Buttons table.
    EXPECT_EQ(Menu().itemNames[8], Core::String("back"));
    // The options show no tick: the volume is 1 now.
    Click("options");
    ASSERT_EQ(Page(), "OPTIONS");
    EXPECT_FALSE(Visible("mutetick"));
    EXPECT_TRUE(Visible("fullscrtick"));
}

TEST_F(MenuLevelTest, TheMainPageShowsItsFourItems) {
    StartMenu();
    for (const char* name : {"start", "options", "credits", "exit"})
        EXPECT_TRUE(Visible(name)) << name;
    for (const char* name : {"back", "tutorial", "one", "two", "three", "mutebox", "fullscrbox",
                             "creditsback", "mutetick", "fullscrtick"})
        EXPECT_FALSE(Visible(name)) << name;
    EXPECT_EQ(Menu().mouseMode, 1);
    // -1 means that nothing is selected, which holds here because the mouse rests on empty space.
    EXPECT_EQ(Menu().selectedItem, -1);
}

TEST_F(MenuLevelTest, TheArrowsSelectFromMouseModeAndWrap) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        const char* selected;
    };
    // In mouse mode the first arrow counts from "start", item 0 of 4: Down gives 1, "options", and
    // Up wraps to 3, "exit". From there Down wraps to 0, "start". In the fourth case the items run
    // 1, 0, 3, so the last Up is the one that wraps.
    const Case cases[] = {
        {.what = "Down from mouse mode", .keys = {Input::KeyDown}, .selected = "options"},
        {.what = "Up from mouse mode", .keys = {Input::KeyUp}, .selected = "exit"},
        {.what = "Down on exit wraps", .keys = {Input::KeyUp, Input::KeyDown}, .selected = "start"},
        {.what = "Up on start wraps",
         .keys = {Input::KeyDown, Input::KeyUp, Input::KeyUp},
         .selected = "exit"},
        {.what = "Down twice", .keys = {Input::KeyDown, Input::KeyDown}, .selected = "credits"},
    };
    // One menu serves all the cases, so each case first has to undo the selection that the
    // previous one left behind.
    StartMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to a fresh main page in mouse mode, the mouse over no item
        // (hovering selects).
        MoveMouse(790, 10);
        Frame();
        // The click brings the menu back to mouse mode, and leaving the options page again gives a
        // main page with nothing selected.
        Click("options");
        ASSERT_EQ(Page(), "OPTIONS");
        // The mouse still stands where "options" appears on the main page, so it has to leave
        // before Escape returns there, or hovering would select that item.
        MoveMouse(790, 10);
        Frame();
        Press(Input::KeyEscape);
        ASSERT_EQ(Page(), "MAIN");
        ASSERT_EQ(Menu().mouseMode, 1);
        for (int key : c.keys)
            Press(key);
        EXPECT_EQ(Menu().keyboardMode, 1);
        EXPECT_EQ(Highlighted(), c.selected);
        // Besides the isSelected mark the button must also show its second frame, which is what
        // the player sees.
        EXPECT_EQ(Button(c.selected).GetCurrentFrameIndex(), 1u);
    }
}

TEST_F(MenuLevelTest, EnterOnStartOpensTheLevelPageWhereUpOnTutorialWrapsToBack) {
    StartMenu();
    // From mouse mode a single Down would land on "options". Up to "exit" and Down around the end
    // is a way to reach "start".
    Press(Input::KeyUp);   // exit
    Press(Input::KeyDown); // start
    ASSERT_EQ(Highlighted(), "start");
    Press(Input::KeyEnter);
    ASSERT_EQ(Page(), "START");
    // Opening a page clears the keyboard's selection, and the button that was highlighted goes
    // back to frame 0 although it is hidden now.
    EXPECT_EQ(Highlighted(), "");
    EXPECT_EQ(Button("start").GetCurrentFrameIndex(), 0u);
    for (const char* name : {"tutorial", "one", "two", "three", "back"})
        EXPECT_TRUE(Visible(name)) << name;
    EXPECT_FALSE(Visible("start"));
    EXPECT_EQ(FindSpriteByName("menu")->GetCurrentFrameIndex(), 1u);

    // The keyboard opened this page, so Down with nothing selected takes the first item,
    // "tutorial". After a mouse click the same key would go on to "one", as the test that chooses
    // "two" shows.
    Press(Input::KeyDown);
    EXPECT_EQ(Highlighted(), "tutorial");
    Press(Input::KeyUp);
    EXPECT_EQ(Highlighted(), "back");
    Press(Input::KeyDown);
    EXPECT_EQ(Highlighted(), "tutorial");
    // Enter on "back" returns to the main page.
    Press(Input::KeyUp);
    Press(Input::KeyEnter);
    EXPECT_EQ(Page(), "MAIN");
}

TEST_F(MenuLevelTest, UpOnALevelPageWithNothingSelectedSelectsBack) {
    StartMenu();
    Press(Input::KeyDown); // options
    Press(Input::KeyUp);   // start
    Press(Input::KeyEnter);
    ASSERT_EQ(Page(), "START");
    // Nothing is selected after the page change, so the next Up starts from -1. It must give the
    // last item, "back", and the Up after it the one before, "three".
    ASSERT_EQ(Menu().selectedItem, -1);
    Press(Input::KeyUp);
    EXPECT_EQ(Highlighted(), "back");
    Press(Input::KeyUp);
    EXPECT_EQ(Highlighted(), "three");
}

TEST_F(MenuLevelTest, EnterOnTwoRequestsLevelSevenAfterTheFadeWithTheMusicStopping) {
    Orvane::JukeBox* jukeBox = nullptr;
    // The lambda runs while the level is being built, inside StartMenu, so the local jukeBox is
    // set once StartMenu returns and the reference to it is still valid. The sound file is written
    // first, as the jukebox is given its path.
    StartMenu([&jukeBox](LevelBuilder& level) {
        CadrithTest::WriteFileAtomically(CadrithTest::ResourcesFolder("JukeBoxes") / "menu.wav",
                                         CadrithTest::ToneWave(22050));
        const Core::String track = GetGame()->GetDirectory() + "\\Resources\\JukeBoxes\\menu.wav";
        jukeBox = new Orvane::JukeBox(Core::Vector<Core::String>{track});
        level.Level().SetJukeBox(jukeBox);
    });
    // Tells whether the music really started, which depends on the machine's sound device. The
    // check that it stopped is made only if it did; the fade time is checked in either case.
    const bool playing = jukeBox->PlayMusic(-1);
    Click("start");
    ASSERT_EQ(Page(), "START");
    // The first arrow in mouse mode selects "tutorial" and moves on.
    Press(Input::KeyDown); // one
    Press(Input::KeyDown); // two
    ASSERT_EQ(Highlighted(), "two");
    // Not Press, which would run another update after the release. This way exactly one update has
    // passed since Enter when the frames of the fade are counted below.
    HoldKey(Input::KeyEnter);
    Frame();
    ReleaseKey(Input::KeyEnter);
    ASSERT_EQ(Page(), "TRANSITION");
    EXPECT_EQ(Menu().chosenLevel, 7);
    FadeClass* fade = FindFadeByName("fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->isFadingOut, 1);
    EXPECT_FLOAT_EQ(jukeBox->GetFadeTime(), 1.0f);
    if (playing) {
        EXPECT_FALSE(jukeBox->IsMusicPlaying());
    }

    // The fade lasts a second; the level is then requested.
    Frames(CadrithTest::FramesFor(1.0f) - 2);
    EXPECT_EQ(Page(), "TRANSITION");
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0);
    Frames(4);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 7);
}

TEST_F(MenuLevelTest, EachLevelButtonChoosesItsLevelByClick) {
    struct Case {
        const char* button;
        int level;
    };
    // The level indexes aren't the position on the page: "tutorial" leads to 2, while "one" to
    // "three" lead to 6 to 8.
    const Case cases[] = {{"tutorial", 2}, {"one", 6}, {"two", 7}, {"three", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StartMenu();
        Click("start");
        ASSERT_EQ(Page(), "START");
        Click(c.button);
        EXPECT_EQ(Page(), "TRANSITION");
        EXPECT_EQ(Menu().chosenLevel, c.level);
        // StartMenu adds its nine levels anew in each round, so the game is ended and a factory
        // without levels takes over; the menu is then level 0 again.
        game.Reset();
        factory = new CadrithTest::FixtureLevelFactory();
    }
}

TEST_F(MenuLevelTest, EscapeQuitsOnTheMainPageAndReturnsFromTheOthers) {
    StartMenu();
    // Drops quit requests that were already waiting, so the counts below belong to the Escape key
    // alone.
    TakeQuitMessages();
    for (const char* opener : {"start", "options", "credits"}) {
        SCOPED_TRACE(opener);
        Click(opener);
        ASSERT_NE(Page(), "MAIN");
        Press(Input::KeyEscape);
        EXPECT_EQ(Page(), "MAIN");
        EXPECT_EQ(TakeQuitMessages(), 0);
    }
    // The loop ended on the main page, where the same key now quits and doesn't return.
    Press(Input::KeyEscape);
    EXPECT_EQ(Page(), "EXIT");
    EXPECT_EQ(TakeQuitMessages(), 1);
}

TEST_F(MenuLevelTest, TheExitItemQuits) {
    StartMenu();
    TakeQuitMessages();
    Click("exit");
    EXPECT_EQ(Page(), "EXIT");
    EXPECT_EQ(TakeQuitMessages(), 1);
}

TEST_F(MenuLevelTest, TheClickThatOpensTheLevelPageChoosesNoLevel) {
    // "tutorial" lies under "start".
    StartMenu();
    // At still gives the place of "start" from the table, so both buttons now share one spot.
    // Normally they lie 200 apart and the mouse couldn't hit both.
    Button("tutorial").SetPosition(At("start"));
    const Math::Point2D at = At("start");
    MoveMouse(static_cast<int>(at.x), static_cast<int>(at.y));
    Frame();
    HoldButton(0);
    Frame();
    ASSERT_EQ(Page(), "START");
    // The button stays down while the new page is already showing "tutorial" under the mouse. If
    // the menu looked only at whether the button is down, and not for a new press, it would choose
    // the level here.
    Frames(3); // held on
    ReleaseButton(0);
    Frames(3);
    EXPECT_EQ(Page(), "START");
    // A new click there does choose it.
    HoldButton(0);
    Frame();
    EXPECT_EQ(Page(), "TRANSITION");
    EXPECT_EQ(Menu().chosenLevel, 2);
}

TEST_F(MenuLevelTest, MovingTheMouseDropsTheKeyboardHighlightAndHoverSelects) {
    StartMenu();
    Press(Input::KeyDown);
    ASSERT_EQ(Highlighted(), "options");
    const Math::Point2D credits = At("credits");
    MoveMouse(static_cast<int>(credits.x), static_cast<int>(credits.y));
    // The first update after the move only switches to mouse mode and clears the keyboard's mark.
    // The item under the mouse is selected in the next one, which is why a second Frame follows
    // before the hover is checked.
    Frame();
    EXPECT_EQ(Menu().mouseMode, 1);
    EXPECT_EQ(Highlighted(), "");
    Frame();
    EXPECT_EQ(Menu().selectedItem, 2);
    // Hovering shows in the button's frame and in selectedItem; Highlighted stayed empty because
    // it reads the keyboard's mark.
    EXPECT_EQ(Button("credits").GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(Button("options").GetCurrentFrameIndex(), 0u);
}

TEST_F(MenuLevelTest, TheCheckBoxesToggleMuteAndFullScreen) {
    StartMenu();
    Click("options");
    ASSERT_EQ(Page(), "OPTIONS");
    EXPECT_EQ(FindSpriteByName("menu")->GetCurrentFrameIndex(), 2u);
    for (const char* name : {"back", "mutebox", "fullscrbox", "fullscreen", "mute"})
        EXPECT_TRUE(Visible(name)) << name;
    EXPECT_FALSE(Visible("start"));

    // Each click flips the volume between 0 and 1, and the tick must follow at once.
    Click("mutebox");
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 0.0f);
    EXPECT_TRUE(Visible("mutetick"));
    Click("mutebox");
    EXPECT_FLOAT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_FALSE(Visible("mutetick"));

    // Reads the present mode instead of assuming one, since the menu switches to full screen by
    // itself when it starts. The test asks only that the click changes it and that the tick
    // agrees.
    const bool fullScreen = game->IsFullScreen();
    Click("fullscrbox");
    EXPECT_NE(game->IsFullScreen(), fullScreen);
    EXPECT_EQ(Visible("fullscrtick"), game->IsFullScreen());

    Click("back");
    EXPECT_EQ(Page(), "MAIN");
}

// Without a sound device the game is silent whatever the volume, but the
// box still keeps the player's choice: a second click takes the tick away.
TEST_F(MenuLevelTest, WithoutASoundDeviceTheMuteBoxStillTogglesAndKeepsItsState) {
    StartMenu();
    game->GetSoundEngine()->Shutdown();
    ASSERT_FALSE(game->GetSoundEngine()->IsInitialized());
    Click("options");
    ASSERT_EQ(Page(), "OPTIONS");
    // Three clicks go on, off and on again, so the box is tested in both directions and ends
    // muted. That leaves a tick to look for when the page is opened a second time.
    for (const bool muted : {true, false, true}) {
        Click("mutebox");
        EXPECT_EQ(Visible("mutetick"), muted);
        EXPECT_FLOAT_EQ(game->GetMasterVolume(), muted ? 0.0f : 1.0f);
    }
    // Leaving the page and coming back shows the same tick.
    Click("back");
    Click("options");
    EXPECT_TRUE(Visible("mutetick"));
}

TEST_F(MenuLevelTest, CreditsShowTheirPageAndComeBack) {
    StartMenu();
    Click("credits");
    ASSERT_EQ(Page(), "CREDITS");
    EXPECT_TRUE(Visible("creditspage"));
    EXPECT_TRUE(Visible("creditsback"));
    EXPECT_FALSE(Visible("start"));
    EXPECT_EQ(FindFadeByName("fade")->isFadingIn, 1);
    // The credits page has its own button for going back; "back" belongs to the level and options
    // pages.
    Click("creditsback");
    EXPECT_EQ(Page(), "MAIN");
    EXPECT_FALSE(Visible("creditspage"));
}

TEST_F(MenuLevelTest, ARecordKeepsThePage) {
    StartMenu();
    Click("options");
    ASSERT_EQ(Page(), "OPTIONS");
    // The options page is used because it differs from the page the menu starts on, so a copy that
    // ignored the record and kept its initial state would be noticed.
    const Core::Ref<MenuLevel_Class> read = OrvaneTest::ReadBack<MenuLevel_Class>(CurrentLevel());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetPage(), Core::String("OPTIONS"));
    // Compared exactly: the time must come back unchanged, not just roughly.
    EXPECT_EQ(read->level_SM->timeInState, Menu().level_SM->timeInState);
    // The copy belongs to no running game, so the test has to unload it.
    read->Unload();

    // A record without its last 4 bytes is refused.
    OrvaneTest::ExpectCutRecordsRefused<MenuLevel_Class>(CurrentLevel(),
                                                         {.step = 4, .lastBytes = 4});
}

} // namespace MenuLevelTest
