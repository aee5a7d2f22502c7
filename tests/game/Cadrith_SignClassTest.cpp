// SignClass: the E prompt while the character touches the sign and the
// pop-up of the sign's own name, opened with E and taken away on leaving.

#include "CharacterScenes.h"

#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_SignClass.h"

#include <gtest/gtest.h>

namespace SignClassTest {

using CadrithTest::LevelBuilder;
using CharacterTest::StandingY;

class SignClassTest : public CadrithTest::GameFixture {
protected:
    // The character at (0, StandingY); the sign "sign2" far off at (500,
    // StandingY) with a collision box (touches are written into its
    // results, as the collision pass writes them); in the HUD the prompt
    // "eButton" and the pop-up "sign2" (a FadeClass), with "fade".
    void StartLevel(bool withPopUp = true) {
        AddLevel("tutorial", [withPopUp](LevelBuilder& level) {
            CharacterTest::AddGround(level);
            CharacterTest::AddCharacter(level, {0.0f, StandingY});
            auto* sign = new SignClass(LevelBuilder::Animations());
            const Math::Point2D at(500.0f, StandingY);
            Orvane::Game* game = GetGame();
            const auto actorIndex = static_cast<std::int32_t>(game->GetCollisionAssets().size());
            Collision2D::CollisionActor* actor = CharacterTest::MakeCharacterActor(1);
            game->AddCollisionAssets(actor);
            sign->SetCollisionActorIndex(actorIndex);
            sign->SetPosition(at);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCollisionType(1);
            sign->AddCollision(shape, level.Layer1().GetCollisionId());
            sign->SetOldPosition(at);
            level.Add(sign, "sign2", at);
            level.AddSprite("eButton", level.Hud());
            if (withPopUp)
                level.Add(new FadeClass(LevelBuilder::Animations()), "sign2", level.Hud());
        });
        Start();
        Frame();
        sign = FindSignByName("sign2");
        character = FindCharacterByName("character");
        prompt = FindSpriteByName("eButton");
        popUp = FindFadeByName("sign2");
        ASSERT_NE(sign, nullptr);
        ASSERT_NE(character, nullptr);
        ASSERT_NE(prompt, nullptr);
        prompt->SetVisible(false);
    }
    // One update in which the last pass had the sign touch the character
    // (or not), with E pressed in it or not.
    void Step(bool touching, bool pressE = false) {
        if (touching)
            CharacterTest::TouchSprite(*sign, *character);
        if (pressE)
            HoldKey(Input::KeyE);
        Frame();
        ReleaseKey(Input::KeyE);
    }

    SignClass* sign = nullptr;
    CharacterClass* character = nullptr;
    Orvane::Sprite* prompt = nullptr;
    FadeClass* popUp = nullptr;
};

TEST_F(SignClassTest, TheRegistryMakesSigns) {
    CadrithTest::ExpectCreatedByRegisteredName<SignClass>("SignClass");
}

TEST_F(SignClassTest, ThePromptAndThePopUpFollowTheTouchAndE) {
    StartLevel();
    ASSERT_NE(popUp, nullptr);
    Step(false);
    EXPECT_FALSE(prompt->GetVisible());
    EXPECT_EQ(sign->isNear, 0);

    // Touching shows the prompt.
    Step(true);
    EXPECT_TRUE(prompt->GetVisible());
    EXPECT_EQ(sign->isNear, 1);
    EXPECT_EQ(popUp->isFadingOut, 0);

    // E opens the pop-up (its fade-out brings it in) and hides the prompt.
    Step(true, true);
    EXPECT_EQ(sign->isOpen, 1);
    EXPECT_EQ(popUp->isFadingOut, 1);
    EXPECT_FALSE(prompt->GetVisible());

    // While open, touching changes nothing.
    Step(true);
    EXPECT_FALSE(prompt->GetVisible());
    EXPECT_EQ(popUp->isFadingOut, 1);

    // Leaving takes the pop-up away and clears both flags.
    Step(false);
    EXPECT_EQ(sign->isOpen, 0);
    EXPECT_EQ(sign->isNear, 0);
    EXPECT_EQ(popUp->isFadingIn, 1);
    EXPECT_FALSE(prompt->GetVisible());

    // Touching again shows the prompt again.
    Step(true);
    EXPECT_TRUE(prompt->GetVisible());
}

TEST_F(SignClassTest, LeavingBeforeOpeningOnlyHidesThePrompt) {
    StartLevel();
    Step(true);
    ASSERT_TRUE(prompt->GetVisible());
    Step(false);
    EXPECT_FALSE(prompt->GetVisible());
    EXPECT_EQ(sign->isNear, 0);
    EXPECT_EQ(popUp->isFadingIn, 0);
    EXPECT_EQ(popUp->isFadingOut, 0);
}

TEST_F(SignClassTest, ASignWithoutAPopUpStillOpensAndCloses) {
    StartLevel(false);
    EXPECT_EQ(popUp, nullptr);
    Step(true, true);
    EXPECT_EQ(sign->isOpen, 1);
    EXPECT_FALSE(prompt->GetVisible());
    Step(false);
    EXPECT_EQ(sign->isOpen, 0);
}

} // namespace SignClassTest
