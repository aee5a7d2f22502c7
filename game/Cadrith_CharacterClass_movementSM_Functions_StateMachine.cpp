// The callbacks of the character's movementSM: the forces of the ground and
// the air, the fall tracking around a flight, and the level's end.

#include "game/Cadrith_CharacterClass.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_Level.h"
#include "physics/Physics_GravityForce.h"
#include "sound/game/Orvane_JukeBox.h"

namespace CharacterMovementDetail {

// Past this many seconds in the air a jump is no longer allowed.
constexpr float JumpGraceTime = 0.1f;
// The weak pull that keeps a grounded character on its floor.
constexpr float GroundGravity = 1.0f;
// The level's music fades over this many seconds at its end.
constexpr float EndMusicFade = 1.0f;

} // namespace CharacterMovementDetail

void CharacterClass::GoToNextLevel(float) {
    if (Orvane::Game* game = Orvane::Game::GetInstance())
        game->GoToNextLevel();
}

void CharacterClass::EnterAir(float) {
    isAirborne = 1;
    airTime = 0.0f;
}

void CharacterClass::UpdateAir(float dt) {
    ResetForces();
    ApplyMoveForce();
    DetectFall();
    airTime += dt;
    if (airTime > CharacterMovementDetail::JumpGraceTime)
        jumpLocked = 1;
}

void CharacterClass::LeaveAir(float) {
    CheckLanding();
}

void CharacterClass::EnterGround(float) {
    isAirborne = 0;
    RemoveAllForces();
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    AddForce(Core::Ref<Physics2D::Force>(new (__FILE__, __LINE__) Physics2D::GravityForce(
        Math::Vector2D(0.0f, -1.0f), CharacterMovementDetail::GroundGravity)));
    jumpLocked = 0;
}

void CharacterClass::UpdateGround(float) {
    ApplyMoveForce();
}

void CharacterClass::EnterLevelEnd(float) {
    StartScreenFade(false, true);
    Orvane::Game* game = Orvane::Game::GetInstance();
    Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr)
        return;
    if (auto* jukeBox = dynamic_cast<Orvane::JukeBox*>(level->GetJukeBox())) {
        jukeBox->SetFadeTime(CharacterMovementDetail::EndMusicFade);
        jukeBox->StopMusic();
    }
}

void CharacterClass::UpdateLevelEnd(float) {
    ResetForces();
}
