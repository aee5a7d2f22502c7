/*
 * Decides when the camera re-centres vertically, leaving the movement itself to CameraClass
 * callbacks. Leaving the inner zone starts a wait in the band, which ends back at rest or in
 * re-centring.
 */
#include "game/Cadrith_CameraClass_DeadZoneSM_StateMachine.h"

#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_MachineBuilder.h"

Core::Ref<Orvane::StateMachine<CameraClass>> BuildCameraDeadZoneSM(CameraClass* owner) {
    using C = CameraClass;
    using Step = Orvane::StateBase<C>::Transition;
    using CadrithMachines::MakeState;
    // These values must match the order of the list below, since transitions and the initial state
    // use them as indices.
    enum : std::int32_t { DZEnd = 0, DZMiddle = 1, AdjustCam = 2, InDZ = 3 };
    // DZEnd has no callbacks and always moves on, so crossing the outer zone skips the wait. A
    // character back in the inner zone after 1 s, never past the outer one, returns to inDZ
    // without AdjustCam running.
    return CadrithMachines::MakeMachine<C>(
        "DeadZoneSM",
        {
            MakeState<C>("DZEnd", 0.0f, nullptr, nullptr, nullptr,
                         {Step{.targetState = AdjustCam, .condition = &C::Always}}),
            // In the band between the zones the camera waits 1.5 s, so a
            // jump does not shake it.
            MakeState<C>("DZMiddle", 0.0f, nullptr, nullptr, nullptr,
                         {Step{.targetState = InDZ, .condition = &C::InsideInnerZone},
                          Step{.targetState = DZEnd, .condition = &C::OutsideOuterZone},
                          Step{.targetState = AdjustCam,
                               .condition = &C::OutsideInnerZone,
                               .requiredDuration = 1.5f}}),
            MakeState<C>("AdjustCam", 0.0f, nullptr, &C::AdjustCam, &C::SnapToCharacter,
                         {Step{.targetState = InDZ, .condition = &C::IsCentred}}),
            MakeState<C>("inDZ", 0.0f, nullptr, nullptr, nullptr,
                         {Step{.targetState = DZMiddle, .condition = &C::OutsideInnerZone}}),
        },
        InDZ, owner);
}
