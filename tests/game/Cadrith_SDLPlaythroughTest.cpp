// The game as a player drives it: the real SDL device source, fed with SDL
// events (keys pressed and released within one frame, pointer motion and
// clicks at window pixels), the platform layer's pump before every frame,
// and the game's own levels. From the splash screen through the main menu
// into level_Tutorial1 and its pause menu, and out by Left Alt + F4.

#include "ContentTestSupport.h"
#include "support/SDLEvents.h"

#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "input/Input_DeviceSource.h"
#include "pal/PAL_Main.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace SDLPlaythroughTest {

using OrvaneTest::PushClick;
using OrvaneTest::PushKey;
using OrvaneTest::PushMotion;
using OrvaneTest::PushTap;

// The playthrough keeps nothing of how objects were made.
struct Made {
    static Made Of(Orvane::GameObject&, std::int32_t) { return {}; }
};

class SDLPlaythroughTest : public CadrithTest::ContentFixture<Made> {
protected:
    SDLPlaythroughTest() {
        // The devices of the game read SDL itself, not the fixture's script.
        Input::SetDeviceSource(nullptr);
    }

    // The game on its own factory at level index, its first frames run.
    void Begin(std::int32_t index) {
        CreateGame(static_cast<std::uint32_t>(index));
        window = game->GetMouse()->GetWindow();
        ASSERT_NE(window, nullptr);
        Steps(3);
        ASSERT_EQ(game->GetCurrentLevelIndex(), index);
    }

    // One frame as the program runs it: the pump, then the game's update.
    void Step() {
        if (!PumpMessages())
            quitReceived = true;
        Frame();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Frames until done holds, at most limit; whether it came.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }
    bool ArriveAt(std::int32_t level, int limit = 240) {
        return StepUntil([&] { return game->GetCurrentLevelIndex() == level; }, limit);
    }

    // The window pixel (y down) of a point given from the screen's centre,
    // y up, as the menu and the HUD place their buttons.
    static SDL_Point WindowPixel(Math::Point2D point) {
        return {400 + static_cast<int>(std::lround(point.x)),
                299 - static_cast<int>(std::lround(point.y))};
    }
    SDL_Point ButtonPixel(const char* name) {
        ButtonClass* button = FindButtonByName(name);
        EXPECT_NE(button, nullptr) << name;
        return button != nullptr ? WindowPixel(button->GetPosition()) : SDL_Point{-1, -1};
    }
    // The pointer moves onto the button in one frame; it is clicked
    // (pressed and released) in the next.
    void ClickButton(const char* name) {
        const SDL_Point at = ButtonPixel(name);
        PushMotion(window, at.x, at.y);
        Step();
        PushClick(window, at.x, at.y);
        Step();
    }
    // The key pressed and released within one frame; the frame after it
    // reads the release.
    void TapKey(SDL_Scancode scancode) {
        PushTap(window, scancode);
        Steps(2);
    }

    MenuLevel_Class* Menu() { return dynamic_cast<MenuLevel_Class*>(CurrentLevel()); }
    GameLevel_Class* Play() { return dynamic_cast<GameLevel_Class*>(CurrentLevel()); }
    std::string PauseState() {
        GameLevel_Class* play = Play();
        return play != nullptr ? play->GetPauseTM()->GetCurrentStateName().c_str() : "";
    }
    bool Visible(const char* name) {
        const Orvane::Sprite* sprite = FindSpriteByName(name);
        EXPECT_NE(sprite, nullptr) << name;
        return sprite != nullptr && sprite->GetVisible();
    }
    // The pause menu's panel and its confirmation buttons are all away.
    void ExpectMenuClosed(const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(PauseState(), "GAME");
        EXPECT_FALSE(Visible("menu"));
        EXPECT_FALSE(Visible("yes"));
        EXPECT_FALSE(Visible("no"));
    }

    // From the splash screen into level_Tutorial1 by the menu's mouse.
    void PlayToTutorial() {
        Begin(LevelIndex::Splash);
        TapKey(SDL_SCANCODE_ESCAPE); // down and up within one frame
        ASSERT_TRUE(ArriveAt(LevelIndex::LevelMenu, 10));
        ASSERT_TRUE(
            StepUntil([&] { return Menu() != nullptr && Menu()->GetPage() == "MAIN"; }, 10));
        Steps(3);

        const SDL_Point start = ButtonPixel("start");
        PushMotion(window, start.x, start.y);
        Step();
        ASSERT_EQ(Menu()->selectedItem, 0) << "the pointer over \"start\" hovers it";
        PushClick(window, start.x, start.y);
        ASSERT_TRUE(StepUntil([&] { return Menu()->GetPage() == "START"; }, 5));
        Steps(2);
        ClickButton("tutorial");
        ASSERT_TRUE(ArriveAt(LevelIndex::Tutorial1));
        ASSERT_TRUE(StepUntil([&] { return Play() != nullptr && PauseState() == "GAME"; }, 10));
        Steps(30);
    }

    SDL_Window* window = nullptr;
    bool quitReceived = false;
};

TEST_F(SDLPlaythroughTest, TheMenuLeadsIntoATutorialWhosePauseMenuOpensOnAQuickEscape) {
    PlayToTutorial();
    ExpectMenuClosed("the level's start");
    TapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(PauseState(), "PAUSE");
    EXPECT_TRUE(Visible("menu"));
    EXPECT_TRUE(Visible("resume"));
    ClickButton("resume");
    ExpectMenuClosed("\"resume\"");
}

// Escape held over several frames opens the menu once and leaves it open.
TEST_F(SDLPlaythroughTest, AnEscapeHeldOverSeveralFramesOpensThePauseMenuOnce) {
    PlayToTutorial();
    for (const int frames : {2, 6, 15, 36}) {
        SCOPED_TRACE(frames);
        PushKey(window, SDL_SCANCODE_ESCAPE, true);
        Steps(frames);
        PushKey(window, SDL_SCANCODE_ESCAPE, false);
        Steps(2);
        EXPECT_EQ(PauseState(), "PAUSE");
        TapKey(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(PauseState(), "GAME");
    }
}

// level3 at the 26 frames a second it was seen to run at, Escape held as a
// player holds it: 0.1 to 0.6 s. Each press comes while the character is
// in play: during a death's fade Escape waits (the fixture's level3 may
// have no floor, and the character then dies again and again).
TEST_F(SDLPlaythroughTest, InLevel3EscapeHeldATenthToSixTenthsOfASecondOpensThePauseMenu) {
    Begin(LevelIndex::Level3);
    constexpr double slowFrame = 1000.0 / 26.0;
    game->SetFrameClock([this] { return static_cast<double>(game.GetFrameCount()) * slowFrame; });
    ASSERT_TRUE(StepUntil([&] { return Play() != nullptr && PauseState() == "GAME"; }, 10));
    Steps(52);
    const auto inPlay = [] {
        const CharacterClass* character = FindCharacterByName("character");
        return character == nullptr || !character->HoldsTheScreenFade();
    };
    for (const double seconds : {0.1, 0.25, 0.4, 0.5, 0.6}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(StepUntil(inPlay, 60));
        PushKey(window, SDL_SCANCODE_ESCAPE, true);
        Steps(static_cast<int>(std::lround(seconds * 26.0)));
        PushKey(window, SDL_SCANCODE_ESCAPE, false);
        Steps(13);
        EXPECT_EQ(PauseState(), "PAUSE");
        EXPECT_TRUE(Visible("menu"));
        TapKey(SDL_SCANCODE_ESCAPE);
        Steps(13);
        EXPECT_EQ(PauseState(), "GAME");
    }
}

TEST_F(SDLPlaythroughTest, YesToTheRestartRestartsTheLevelWithThePauseMenuClosed) {
    PlayToTutorial();
    // Held, so that the rebuilt level cannot take its place in memory.
    Core::Ref<Orvane::Level> before(CurrentLevel());
    TapKey(SDL_SCANCODE_ESCAPE);
    ClickButton("restartlevel");
    ASSERT_EQ(PauseState(), "RESTARTLEVEL");
    EXPECT_TRUE(Visible("yes"));
    EXPECT_TRUE(Visible("no"));
    ClickButton("yes");
    ASSERT_TRUE(StepUntil([&] { return CurrentLevel() != before.Get(); }, 5)) << "no restart";
    before.Reset();
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Tutorial1);
    Step();
    ExpectMenuClosed("\"yes\" to the restart");
    Steps(30);
    ExpectMenuClosed("half a second after the restart");
    TapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(PauseState(), "PAUSE") << "the restarted level's pause menu opens";
}

// Escape on the confirmation goes back to the pause page, its buttons
// hidden; Escape again closes the menu.
TEST_F(SDLPlaythroughTest, EscapeOnTheRestartConfirmationGoesBackToThePausePage) {
    PlayToTutorial();
    TapKey(SDL_SCANCODE_ESCAPE);
    ClickButton("restartlevel");
    ASSERT_EQ(PauseState(), "RESTARTLEVEL");
    TapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(PauseState(), "PAUSE");
    EXPECT_FALSE(Visible("yes"));
    EXPECT_TRUE(Visible("restartlevel"));
    TapKey(SDL_SCANCODE_ESCAPE);
    ExpectMenuClosed("Escape twice");
}

TEST_F(SDLPlaythroughTest, LeftAltAndF4TypedAsOneQuickChordQuit) {
    PlayToTutorial();
    ASSERT_FALSE(quitReceived);
    PushKey(window, SDL_SCANCODE_LALT, true);
    PushTap(window, SDL_SCANCODE_F4);
    PushKey(window, SDL_SCANCODE_LALT, false);
    Step(); // the chord seen: the quit message posted
    Step(); // and received by the pump
    EXPECT_TRUE(quitReceived);
}

// The same chord with a frame between Alt going down and F4 going down, and
// both let go before the next frame: Alt was held as F4 went down.
TEST_F(SDLPlaythroughTest, LeftAltAndF4ChordCutByAFrameQuit) {
    PlayToTutorial();
    PushKey(window, SDL_SCANCODE_LALT, true);
    Step();
    PushTap(window, SDL_SCANCODE_F4);
    PushKey(window, SDL_SCANCODE_LALT, false);
    Step(); // the chord seen: the quit message posted
    Step(); // and received by the pump
    EXPECT_TRUE(quitReceived);
}

} // namespace SDLPlaythroughTest
