// The player character on a fixture level with the game's collision and
// physics engines, one update of 1/60 s per frame.

#include "CharacterScenes.h"

#include <gtest/gtest.h>

namespace CharacterTest {

class CharacterClassTest : public CadrithTest::GameFixture {
protected:
    // The level "play" (index 0) with the floor and the character at
    // position; extra fills more. Started; the next Frame is the first
    // update.
    void StartLevel(Math::Point2D position = {0.0f, StandingY},
                    CadrithTest::GameFixture::Fill extra = {}) {
        AddLevel("play", [position, extra](LevelBuilder& level) {
            AddGround(level);
            AddCharacter(level, position);
            if (extra)
                extra(level);
        });
        AddLevel("next");
        Start();
        character = FindCharacterByName("character");
        ASSERT_NE(character, nullptr);
        game->SetStepObserver(&CharacterClassTest::Observe, this);
    }

    static void Observe(Orvane::Game::UpdateStep step, void* data) {
        auto* self = static_cast<CharacterClassTest*>(data);
        if (step == Orvane::Game::UpdateStep::Physics && self->character != nullptr)
            self->atPhysics = SampleForces(*self->character);
    }

    std::string Movement() const { return character->GetMovementSM()->GetCurrentStateName().c_str(); }
    std::string Animation() const { return character->GetAnimationSM()->GetCurrentStateName().c_str(); }
    std::string Life() const { return character->GetDeadSM()->GetCurrentStateName().c_str(); }
    Math::Vector2D Velocity() const {
        Math::Vector2D velocity;
        character->GetVelocity(velocity);
        return velocity;
    }

    CharacterClass* character = nullptr;
    ForceSample atPhysics; // the forces the last update's physics step found
};

TEST_F(CharacterClassTest, StandingStillKeepsItOnTheGround) {
    StartLevel();
    Frames(120);
    EXPECT_EQ(Movement(), "OnGround");
    EXPECT_EQ(Animation(), "Stand");
    EXPECT_EQ(Life(), "Alive");
    EXPECT_NEAR(character->GetPosition().y, StandingY, 1.0f);
    ASSERT_EQ(atPhysics.gravity.size(), 1u);
    EXPECT_EQ(atPhysics.gravity[0], 1.0f) << "the weak ground gravity";
}

} // namespace CharacterTest
