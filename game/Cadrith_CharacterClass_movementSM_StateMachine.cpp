/*
 * Builds the machine that moves the character between ground, air and the level's end. OnGround
 * and InTheAir lead to each other and both can go to END; nothing leads back from END, which
 * passes on to LEVEL, where the next level is requested.
 */
#include "game/Cadrith_CharacterClass_movementSM_StateMachine.h"

#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MachineBuilder.h"

Core::Ref<Orvane::StateMachine<CharacterClass>> BuildCharacterMovementSM(CharacterClass* owner) {
    using C = CharacterClass;
    using Step = Orvane::StateBase<C>::Transition;
    using CadrithMachines::MakeState;
    // Transitions name their targets by these indices, so they must match the order of the list
    // below.
    constexpr std::int32_t Level = C::MovementLevel, End = C::MovementEnd, InTheAir = C::MovementInTheAir,
                           OnGround = C::MovementOnGround;
    // LeaveAir is the exit callback for both ways out of InTheAir, so CheckLanding also runs when
    // a flight finishes at the level's end.
    return CadrithMachines::MakeMachine<C>(
        "movementSM",
        {
            MakeState<C>("LEVEL", 0.0f, &C::GoToNextLevel, nullptr, nullptr, {}),
            MakeState<C>("END", 1.0f, &C::EnterLevelEnd, &C::UpdateLevelEnd, nullptr,
                         {Step{.targetState = Level, .condition = &C::Always}}),
            // A dead character does not leave the level (see IsOutOfPlay).
            MakeState<C>("InTheAir", 0.0f, &C::EnterAir, &C::UpdateAir, &C::LeaveAir,
                         {Step{.targetState = OnGround, .condition = &C::IsLanding},
                          Step{.targetState = End, .condition = &C::IsAtLevelEndInPlay}}),
            // Off the ground for 0.1 s before falling: a jump just after
            // walking off an edge still works.
            MakeState<C>("OnGround", 0.0f, &C::EnterGround, &C::UpdateGround, nullptr,
                         {Step{.targetState = InTheAir, .condition = &C::IsJumpRequested},
                          Step{.targetState = InTheAir,
                               .condition = &C::IsOffGround,
                               .requiredDuration = 0.1f},
                          Step{.targetState = End, .condition = &C::IsAtLevelEndInPlay}}),
        },
        OnGround, owner);
}
