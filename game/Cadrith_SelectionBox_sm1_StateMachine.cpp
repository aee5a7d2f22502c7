// The machine "sm1" of SelectionBox: wait, press, drag, release.

#include "game/Cadrith_MachineBuilder.h"
#include "game/Cadrith_SelectionBox.h"

// The list order below must match BoxState, since transitions name their targets by index: moving
// a state without its enumerator would send the drag to the wrong one. The three callbacks of a
// state run on entering, on each update and on leaving.
Core::Ref<SelectionBox::Machine> SelectionBox::BuildSm1(SelectionBox* owner) {
    using CadrithMachines::MakeState;
    using Step = Orvane::StateBase<SelectionBox>::Transition;
    // A click without movement goes from MOUSEDOWN straight to MOUSEUP, so Drag never runs, the
    // scale stays at BeginDrag's 0 and FinishDrag destroys the box.
    return CadrithMachines::MakeMachine<SelectionBox>(
        "sm1",
        {
            MakeState<SelectionBox>(
                "IDLE", 0.0f, nullptr, nullptr, &SelectionBox::SpawnNextBox,
                {Step{.targetState = MouseDownState, .condition = &SelectionBox::CanStartDrag}}),
            MakeState<SelectionBox>(
                "MOUSEDOWN", 0.0f, &SelectionBox::BeginDrag, nullptr, nullptr,
                {Step{.targetState = MouseUpState, .condition = &SelectionBox::LeftButtonReleased},
                 Step{.targetState = MouseMoveState, .condition = &SelectionBox::MouseMoved}}),
            MakeState<SelectionBox>("MOUSEMOVE", 0.0f, nullptr, &SelectionBox::Drag, nullptr,
                                    {Step{.targetState = MouseUpState,
                                          .condition = &SelectionBox::LeftButtonReleased}}),
            MakeState<SelectionBox>(
                "MOUSEUP", 0.0f, &SelectionBox::FinishDrag, nullptr, &SelectionBox::MarkDone,
                {Step{.targetState = IdleState, .condition = &SelectionBox::Always}}),
        },
        IdleState, owner);
}
