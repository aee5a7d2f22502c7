// The machine "level_SM" of MenuLevel_Class: the menu's pages.

#include "game/Cadrith_MachineBuilder.h"
#include "game/Cadrith_MenuLevel_Class.h"

// Builds the menu as a graph of eight states centred on MAIN. INITIALISATION starts the fade-in
// and its Always condition hands over to MAIN, which leads to OPTIONS, START, CREDITS or EXIT. The
// first three lead back to MAIN, and START can also go through TRANSITION to LEVEL. EXIT and LEVEL
// have no steps out, so their entry callbacks end the menu's flow. Steps name their targets by
// MenuState index, so the list must keep that enum's order: inserting or moving a state means
// renumbering the enum too.
Core::Ref<MenuLevel_Class::Machine> MenuLevel_Class::MakeLevelMachine(MenuLevel_Class* owner) {
    using CadrithMachines::MakeState;
    using Step = Orvane::StateBase<MenuLevel_Class>::Transition;
    using M = MenuLevel_Class;
    // TRANSITION's condition is Always, so the 1.0 s of TransitionTime is what separates
    // StartTransition from GoToChosenLevel. IsEscape serves four pages, but its target differs:
    // EXIT from MAIN, MAIN from the others.
    return CadrithMachines::MakeMachine<M>(
        "level_SM",
        {
            MakeState<M>("EXIT", 0.0f, &M::ExitGame, nullptr, nullptr, {}),
            MakeState<M>("INITIALISATION", 0.0f, &M::StartFadeIn, nullptr, nullptr,
                         {Step{.targetState = MainState, .condition = &M::Always}}),
            MakeState<M>("CREDITS", 0.0f, &M::EnterCredits, &M::ClearEnterGuard, nullptr,
                         {Step{.targetState = MainState, .condition = &M::IsCreditsBackClicked},
                          Step{.targetState = MainState, .condition = &M::IsEscape}}),
            MakeState<M>("START", 0.0f, &M::EnterStart, &M::ClearEnterGuard, nullptr,
                         {Step{.targetState = MainState, .condition = &M::IsBackChosen},
                          Step{.targetState = MainState, .condition = &M::IsEscape},
                          Step{.targetState = TransitionState, .condition = &M::IsLevelChosen}}),
            MakeState<M>("MAIN", 0.0f, &M::EnterMain, &M::UpdateMain, nullptr,
                         {Step{.targetState = OptionsState, .condition = &M::IsOptionsChosen},
                          Step{.targetState = ExitState, .condition = &M::IsExitChosen},
                          Step{.targetState = StartState, .condition = &M::IsStartChosen},
                          Step{.targetState = CreditsState, .condition = &M::IsCreditsChosen},
                          Step{.targetState = ExitState, .condition = &M::IsEscape}}),
            MakeState<M>("LEVEL", 0.0f, &M::GoToChosenLevel, nullptr, nullptr, {}),
            MakeState<M>("TRANSITION", TransitionTime, &M::StartTransition, nullptr, nullptr,
                         {Step{.targetState = LevelState, .condition = &M::Always}}),
            MakeState<M>("OPTIONS", 0.0f, &M::EnterOptions, &M::UpdateOptions, nullptr,
                         {Step{.targetState = MainState, .condition = &M::IsBackClicked},
                          Step{.targetState = MainState, .condition = &M::IsEscape}}),
        },
        InitialisationState, owner);
}
