// What the game's classes do with the levels the factory builds, once they
// start: the key prompt riding with the player (also after a restart), the
// water taking the floating bar down to its base, the end sequence handing
// back to the splash, the menu hiding its credits page and answering the
// keys. What the builds themselves make is in the level census
// (tests/levels).

#include "ContentTestSupport.h"

#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_End_Game.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

#include <gtest/gtest.h>

namespace LevelStartTest {

// How an object stood right after its level was built, before the level
// and the object started.
struct Made {
    bool visible = true;
    Math::Point2D position;

    static Made Of(Orvane::GameObject& object, std::int32_t) {
        return {.visible = object.GetVisible(), .position = object.GetPosition()};
    }
};

class LevelStartTest : public CadrithTest::ContentFixture<Made> {
protected:
    // The level's tile maps read fixture files with one used cell: the
    // player lands on the ground instead of falling out of the level.
    void WriteTileMaps(std::int32_t level) {
        for (const LevelContent::TileMapRow& row : LevelContent::SceneryRows(level).tileMaps)
            CadrithTest::WriteTileMapFiles(row, Orvane::TileBankEntry(5, 2));
    }
};

TEST_F(LevelStartTest, ThePromptRidesWithThePlayerAndARestartMountsTheNewPair) {
    WriteTileMaps(LevelIndex::Level1);
    StartLevel(LevelIndex::Level1);
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(testing::Message() << "build " << build);
        CharacterClass* character = FindCharacterByName("character");
        Orvane::Sprite* prompt = FindSpriteByName("eButton");
        ASSERT_NE(character, nullptr);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->GetMountSupport(), character);
        EXPECT_FALSE(prompt->GetVisible());

        // The prompt keeps the offset it was made at, wherever the player
        // goes.
        const Math::Point2D from = character->GetPosition();
        const Math::Point2D offset(prompt->GetPosition().x - from.x,
                                   prompt->GetPosition().y - from.y);
        EXPECT_EQ(offset.x, MadeAs(prompt).position.x - MadeAs(character).position.x);
        EXPECT_EQ(offset.y, MadeAs(prompt).position.y - MadeAs(character).position.y);
        character->SetPosition(Math::Point2D(from.x + 100.0f, from.y + 50.0f));
        EXPECT_EQ(prompt->GetPosition().x, from.x + 100.0f + offset.x);
        EXPECT_EQ(prompt->GetPosition().y, from.y + 50.0f + offset.y);

        if (build == 0) {
            const Math::Point2D start = FindSpriteByName("start")->GetPosition();
            game->RestartLevel();
            Frames(3);
            ASSERT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Level1);
            // The new pair stands where the level makes it, on the start
            // marker, not where the old pair was moved to (the first
            // updates may have let the player settle a little).
            const CharacterClass* again = FindCharacterByName("character");
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetPosition().x, start.x);
            EXPECT_NEAR(again->GetPosition().y, start.y, 1.0f);
            EXPECT_EQ(FindSpriteByName("eButton")->GetPosition().x, start.x + offset.x);
        }
    }
}

TEST_F(LevelStartTest, Level2sWaterTakesTheFloatingBarDownToItsBaseAndHoldsItThere) {
    StartLevel(LevelIndex::Level2);
    BasicSpriteClass* bar = FindBasicSpriteByName("floatBar");
    ASSERT_NE(bar, nullptr);
    const Orvane::GameObject* water = FindGameObjectByName("water");
    ASSERT_NE(water, nullptr);
    // Made away from the water's y; at the level's first update the water
    // moves it there, straight, centred on its middle row.
    EXPECT_NE(MadeAs(bar).position.y, water->GetPosition().y);
    EXPECT_EQ(bar->GetPosition().x, MadeAs(bar).position.x);
    EXPECT_EQ(bar->GetPosition().y, water->GetPosition().y);
    EXPECT_EQ(bar->GetCenter().y, 16.0f);
    // The water level is 0, full as the pool is: the bar stays where it is.
    const Math::Point2D rest = bar->GetPosition();
    Frames(10);
    EXPECT_EQ(bar->GetPosition(), rest);
}

TEST_F(LevelStartTest, TheEndSequenceFadesInAndAsksForTheSplashAfterNineAndAHalfSeconds) {
    StartLevel(LevelIndex::End);
    ASSERT_NE(dynamic_cast<End_Game*>(CurrentLevel()), nullptr);
    const FadeClass* fade = FindFadeByName("fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->isFadingIn);
    // Three frames have run since the build: the build, the zero step and
    // the first update.
    int frames = 1;
    while (!game->IsLevelSwitchPending() && frames < CadrithTest::FramesFor(11.0f)) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(game->IsLevelSwitchPending());
    EXPECT_EQ(game->GetRequestedLevelIndex(), 0);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 9.5f, 4.0f / 60.0f);
    EXPECT_EQ(FindSpriteByName("character")->GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(FindSpriteByName("thanks")->GetOpacity(), 1.0f);
    Frame();
    EXPECT_EQ(game->GetCurrentLevelIndex(), LevelIndex::Splash);
}

TEST_F(LevelStartTest, StartingTheMenuHidesTheCreditsPage) {
    StartLevel(LevelIndex::LevelMenu);
    ASSERT_NE(dynamic_cast<MenuLevel_Class*>(CurrentLevel()), nullptr);
    const Orvane::Sprite* page = FindSpriteByName("creditspage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(MadeAs(page).visible);
    EXPECT_FALSE(page->GetVisible());
}

TEST_F(LevelStartTest, TheMenuAnswersDownUpAndEnterByOpeningTheLevelPage) {
    StartLevel(LevelIndex::LevelMenu);
    auto* menu = dynamic_cast<MenuLevel_Class*>(CurrentLevel());
    ASSERT_NE(menu, nullptr);
    Frames(2);
    ASSERT_EQ(menu->GetPage(), Core::String("MAIN"));

    TapKey(Input::KeyDown);
    EXPECT_EQ(menu->selectedItem, 1); // "options"
    TapKey(Input::KeyUp);
    EXPECT_EQ(menu->selectedItem, 0); // "start"
    TapKey(Input::KeyEnter);
    EXPECT_EQ(menu->GetPage(), Core::String("START"));
    EXPECT_FALSE(FindButtonByName("start")->GetVisible());
    EXPECT_TRUE(FindButtonByName("tutorial")->GetVisible());
}

} // namespace LevelStartTest
