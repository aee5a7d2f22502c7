#include "game/Cadrith_CharacterClass_deadSM_StateMachine.h"

#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MachineBuilder.h"

Core::Ref<Orvane::StateMachine<CharacterClass>> BuildCharacterDeadSM(CharacterClass* owner) {
    using C = CharacterClass;
    using Step = Orvane::StateBase<C>::Transition;
    using CadrithMachines::MakeState;
    constexpr std::int32_t Alive = C::LifeAlive, Respawn = C::LifeRespawn, Dead = C::LifeDead;
    return CadrithMachines::MakeMachine<C>(
        "deadSM",
        {
            MakeState<C>("Alive", 0.0f, nullptr, nullptr, nullptr,
                         {Step{.targetState = Dead, .condition = &C::IsDead}}),
            // Put at the flag: the screen fades in, and the next update
            // is alive again.
            MakeState<C>("Respawn", 0.0f, &C::FadeInScreen, &C::ClearAfterRespawn, nullptr,
                         {Step{.targetState = Alive, .condition = &C::Always}}),
            // The screen fades out for at least a second before the move.
            MakeState<C>("Dead", 1.0f, &C::FadeOutScreen, nullptr, &C::RespawnAtStart,
                         {Step{.targetState = Respawn, .condition = &C::Always}}),
        },
        Alive, owner);
}
