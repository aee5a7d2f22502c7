// BoxClass beside the player character on the character's fixture level:
// the grab and its release, pushing and pulling, and keeping the character
// out of a free box.

#include "CharacterScenes.h"

#include "game/Cadrith_BoxClass.h"
#include "physics/Physics_MassProperties.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BoxClassTest {

using CadrithTest::LevelBuilder;
using CharacterTest::StandingY;

class BoxClassTest : public CadrithTest::GameFixture {
protected:
    // The character standing at (0, StandingY) and a box with a rigid body
    // (no forces, no collision) at boxPosition; the first update (in which
    // the objects start) is run.
    void StartLevel(Math::Point2D boxPosition) {
        AddLevel("play", [boxPosition](LevelBuilder& level) {
            CharacterTest::AddGround(level);
            CharacterTest::AddCharacter(level, {0.0f, StandingY});
            auto* box = new BoxClass(LevelBuilder::Animations());
            box->SetPosition(boxPosition);
            box->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 100.0f, {}), 0);
            level.Add(box, "box", boxPosition);
        });
        Start();
        character = FindCharacterByName("character");
        box = FindBoxByName("box");
        ASSERT_NE(character, nullptr);
        ASSERT_NE(box, nullptr);
        Frame();
    }
    // The box moved to x beside the character and E pressed in that update.
    void GrabAt(float x) {
        box->SetPosition(x, StandingY);
        HoldKey(Input::KeyE);
        Frame();
        ReleaseKey(Input::KeyE);
    }
    // The box, first out of reach above, grabbed 59 units to the right.
    void StartGrabbed(float x = 59.0f) {
        StartLevel({x, StandingY + 100.0f});
        GrabAt(x);
        ASSERT_EQ(box->isGrabbed, 1);
    }
    Math::Vector2D VelocityOf(const Orvane::GameObject& object) const {
        Math::Vector2D velocity;
        EXPECT_TRUE(object.GetVelocity(velocity));
        return velocity;
    }

    CharacterClass* character = nullptr;
    BoxClass* box = nullptr;
};

TEST_F(BoxClassTest, TheRegistryMakesBoxes) {
    CadrithTest::ExpectCreatedByRegisteredName<BoxClass>("BoxClass");
}

TEST_F(BoxClassTest, EGrabsABoxLessThanSixtyUnitsAwayAndShowsTheWalk) {
    StartGrabbed();
    EXPECT_EQ(character->GetCurrentAnimationIndex(), 1u);
    // A grabbed box holds the character: it is not pushed away.
    EXPECT_NEAR(character->GetPosition().x, 0.0f, 0.1f);
    // E again lets go.
    Frame();
    ASSERT_EQ(box->isGrabbed, 1);
    TapKey(Input::KeyE);
    EXPECT_EQ(box->isGrabbed, 0);
}

TEST_F(BoxClassTest, AGrabbedBoxHoldsTheCharacterStillForThePhysicsStep) {
    StartGrabbed();
    struct Seen {
        CharacterClass* character;
        Math::Vector2D velocity;
    } seen{character, {1000.0f, 1000.0f}};
    game->SetStepObserver(
        [](Orvane::Game::UpdateStep step, void* data) {
            auto* s = static_cast<Seen*>(data);
            if (step == Orvane::Game::UpdateStep::Physics)
                s->character->GetVelocity(s->velocity);
        },
        &seen);
    Frame();
    game->SetStepObserver(nullptr, nullptr);
    EXPECT_FLOAT_EQ(seen.velocity.x, 0.02f);
    EXPECT_FLOAT_EQ(seen.velocity.y, 0.0f);
}

TEST_F(BoxClassTest, DPushesTheBoxRightAtFiveWithThePushAnimation) {
    StartGrabbed();
    HoldKey(Input::KeyD);
    Frame();
    EXPECT_EQ(character->GetCurrentAnimationIndex(), 2u);
    EXPECT_FLOAT_EQ(VelocityOf(*box).x, 5.0f);
    EXPECT_FLOAT_EQ(VelocityOf(*box).y, 0.0f);
    const float before = box->GetPosition().x;
    Frame();
    EXPECT_GT(box->GetPosition().x, before);
}

TEST_F(BoxClassTest, APullsTheBoxLeftAtSevenWithThePullAnimation) {
    StartGrabbed();
    HoldKey(Input::KeyA);
    Frame();
    EXPECT_EQ(character->GetCurrentAnimationIndex(), 3u);
    EXPECT_FLOAT_EQ(VelocityOf(*box).x, -7.0f);
    const float before = box->GetPosition().x;
    Frame();
    EXPECT_LT(box->GetPosition().x, before);
}

TEST_F(BoxClassTest, ABoxToTheLeftIsPushedByAAndPulledByD) {
    StartGrabbed(-59.0f);
    HoldKey(Input::KeyA);
    Frame();
    EXPECT_EQ(character->GetCurrentAnimationIndex(), 2u);
    EXPECT_FLOAT_EQ(VelocityOf(*box).x, -5.0f);
    ReleaseKey(Input::KeyA);
    HoldKey(Input::KeyD);
    Frame();
    EXPECT_EQ(character->GetCurrentAnimationIndex(), 3u);
    EXPECT_FLOAT_EQ(VelocityOf(*box).x, 7.0f);
}

TEST_F(BoxClassTest, SpaceLetsAGrabbedBoxGo) {
    StartGrabbed();
    HoldKey(Input::KeySpace);
    Frame();
    EXPECT_EQ(box->isGrabbed, 0);
}

TEST_F(BoxClassTest, SixtyUnitsApartLetsAGrabbedBoxGo) {
    StartGrabbed();
    box->SetPositionX(character->GetPosition().x + 59.5f);
    Frame();
    ASSERT_EQ(box->isGrabbed, 1);
    box->SetPositionX(character->GetPosition().x + 60.0f);
    Frame();
    EXPECT_EQ(box->isGrabbed, 0);
}

TEST_F(BoxClassTest, ThirtyUnitsOfHeightLetAGrabbedBoxGo) {
    StartGrabbed();
    box->SetPositionY(character->GetPosition().y - 29.5f);
    Frame();
    ASSERT_EQ(box->isGrabbed, 1);
    box->SetPositionY(character->GetPosition().y - 30.0f);
    Frame();
    EXPECT_EQ(box->isGrabbed, 0);
}

TEST_F(BoxClassTest, EAtExactlySixtyUnitsDoesNotGrab) {
    StartLevel({60.0f, StandingY + 100.0f});
    GrabAt(60.0f);
    EXPECT_EQ(box->isGrabbed, 0);
    // Nor does it push the character: 60 units is outside by one ulp's worth.
    EXPECT_NEAR(character->GetPosition().x, 0.0f, 0.05f);
}

TEST_F(BoxClassTest, WalkingIntoAFreeBoxStopsSixtyUnitsFromItsCentre) {
    StartLevel({150.0f, StandingY});
    HoldKey(Input::KeyD);
    float closest = 1000.0f;
    for (int i = 0; i < 180; ++i) {
        Frame();
        closest = std::min(closest, 150.0f - character->GetPosition().x);
    }
    ReleaseKey(Input::KeyD);
    RunFor(1.0f);
    EXPECT_EQ(box->isGrabbed, 0);
    // The walk reaches the box; after the box's update the character is back
    // at 60, and only the physics step of that update moves it in a little.
    EXPECT_LT(closest, 60.0f);
    EXPECT_GT(closest, 50.0f);
    EXPECT_NEAR(character->GetPosition().x, 90.0f, 0.5f);

    // Placed inside from the other side, it goes out on that side, exactly.
    character->SetVelocity({});
    character->SetPosition(160.0f, StandingY);
    Frame();
    EXPECT_NEAR(character->GetPosition().x, 210.0f, 0.05f);
}

TEST_F(BoxClassTest, AFreeBoxHigherThanThirtyLetsTheCharacterPass) {
    StartLevel({20.0f, StandingY + 31.0f});
    EXPECT_NEAR(character->GetPosition().x, 0.0f, 0.05f);
}

TEST_F(BoxClassTest, WithoutACharacterTheBoxDoesNothing) {
    AddLevel("play", [](LevelBuilder& level) {
        level.Add(new BoxClass(LevelBuilder::Animations()), "box");
    });
    Start();
    HoldKey(Input::KeyE);
    Frame();
    BoxClass* alone = FindBoxByName("box");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->isGrabbed, 0);
}

} // namespace BoxClassTest
