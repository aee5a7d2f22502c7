/*
 * Binds the camera's free look to CameraClass methods: the table says when each runs, and the
 * methods do the moving.
 */
#include "game/Cadrith_CameraClass_ChangeCamSM_StateMachine.h"

#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_MachineBuilder.h"

Core::Ref<Orvane::StateMachine<CameraClass>> BuildCameraChangeCamSM(CameraClass* owner) {
    using C = CameraClass;
    using Step = Orvane::StateBase<C>::Transition;
    using CadrithMachines::MakeState;
    // Each value is its state's place in the list below, and transitions name their target by it,
    // so enum and list must change together.
    enum : std::int32_t { PanBack = 0, Panning = 1 };
    return CadrithMachines::MakeMachine<C>(
        "ChangeCamSM",
        {
            MakeState<C>("panBack", 0.0f, &C::HideArrows, &C::GlideBack, nullptr,
                         {Step{.targetState = Panning, .condition = &C::CanStartPanning}}),
            MakeState<C>("panning", 0.0f, &C::StartPanning, &C::UpdatePanning, &C::StopPanning,
                         {Step{.targetState = PanBack, .condition = &C::CanStopPanning}}),
        },
        PanBack, owner);
}
