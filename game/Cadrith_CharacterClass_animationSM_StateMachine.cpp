/*
 * Builds a four-state machine that switches what the character shows. Each state has an enter
 * callback and no update or exit callback, so the work is done at the moment of a change, and the
 * owner's condition methods decide when that is. Climb and Walk have no direct link: going from
 * one to the other passes through Stand or Jump.
 */
#include "game/Cadrith_CharacterClass_animationSM_StateMachine.h"

#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MachineBuilder.h"

Core::Ref<Orvane::StateMachine<CharacterClass>> BuildCharacterAnimationSM(CharacterClass* owner) {
    using C = CharacterClass;
    using Step = Orvane::StateBase<C>::Transition;
    using CadrithMachines::MakeState;
    // Each value must equal its state's position in the list below, as targets are indices:
    // targetState 3 means the fourth entry, Jump.
    enum : std::int32_t { Climb = 0, Stand = 1, Walk = 2, Jump = 3 };
    return CadrithMachines::MakeMachine<C>(
        "animationSM",
        {
            MakeState<C>("Climb", 0.0f, &C::ShowClimb, nullptr, nullptr,
                         {Step{.targetState = Stand, .condition = &C::IsLeavingVineWithoutJump},
                          Step{.targetState = Jump, .condition = &C::IsLeavingVineWithJump}}),
            MakeState<C>("Stand", 0.0f, &C::ShowStand, nullptr, nullptr,
                         {Step{.targetState = Jump, .condition = &C::IsJumpRequested},
                          Step{.targetState = Walk, .condition = &C::IsWalking},
                          Step{.targetState = Climb, .condition = &C::IsClimbing}}),
            // Short gaps between key presses do not flicker back to Stand.
            MakeState<C>("Walk", 0.0f, &C::ShowWalk, nullptr, nullptr,
                         {Step{.targetState = Stand,
                               .condition = &C::IsNotWalking,
                               .requiredDuration = 0.1f},
                          Step{.targetState = Jump, .condition = &C::IsJumpStarting}}),
            MakeState<C>("Jump", 0.0f, &C::ShowJump, nullptr, nullptr,
                         {Step{.targetState = Stand, .condition = &C::IsJumpOver},
                          Step{.targetState = Climb, .condition = &C::IsClimbing}}),
        },
        Stand, owner);
}
