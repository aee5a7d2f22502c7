// The machine "pauseTM" of GameLevel_Class: the pause menu's pages.

#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MachineBuilder.h"

// Builds the pause menu's state graph for owner, whose methods serve as callbacks and conditions.
// The states are listed in the order of PauseMenuState, because targetState and the start value
// GameState are positions in this list; a state inserted or moved here needs the same change in
// the enum. TRANSITION is the one state with a minimum time, which gives the fade its second
// before the Always condition leads to EXIT, and EXIT has no way out.
Core::Ref<GameLevel_Class::Machine> GameLevel_Class::BuildPauseTM(GameLevel_Class* owner) {
    using CadrithMachines::MakeState;
    using G = GameLevel_Class;
    using Step = Orvane::StateBase<G>::Transition;
    // Within a state the order of the steps settles ties. In PAUSE, Escape together with a click
    // on "pauseoptions" opens the options, as that step stands before ResumeOnEscape, and the
    // character is not thawed.
    return CadrithMachines::MakeMachine<G>(
        "pauseTM",
        {
            MakeState<G>("RESTARTLEVEL", 0.0f, &G::EnterRestartConfirm, &G::UpdateRestartConfirm,
                         nullptr,
                         {Step{.targetState = PauseState, .condition = &G::NoClicked},
                          Step{.targetState = PauseState, .condition = &G::EscapePressed}}),
            MakeState<G>("EXIT", 0.0f, &G::GoToMainMenu, nullptr, nullptr, {}),
            MakeState<G>("EXITCONFIRM", 0.0f, &G::EnterExitConfirm, nullptr, nullptr,
                         {Step{.targetState = PauseState, .condition = &G::EscapePressed},
                          Step{.targetState = TransitionState, .condition = &G::YesClicked},
                          Step{.targetState = PauseState, .condition = &G::NoClicked}}),
            MakeState<G>("TRANSITION", TransitionTime, &G::FadeOutToMenu, nullptr, nullptr,
                         {Step{.targetState = ExitState, .condition = &G::Always}}),
            MakeState<G>("OPTIONS", 0.0f, &G::EnterOptions, &G::UpdateOptions, nullptr,
                         {Step{.targetState = PauseState, .condition = &G::EscapePressed},
                          Step{.targetState = PauseState, .condition = &G::BackClicked}}),
            MakeState<G>(
                "PAUSE", 0.0f, &G::EnterPause, nullptr, nullptr,
                {Step{.targetState = OptionsState, .condition = &G::PauseOptionsClicked},
                 Step{.targetState = ExitConfirmState, .condition = &G::ExitToMainClicked},
                 Step{.targetState = RestartLevelState, .condition = &G::RestartLevelClicked},
                 Step{.targetState = GameState, .condition = &G::ResumeOnEscape},
                 Step{.targetState = GameState, .condition = &G::ResumeClicked}}),
            MakeState<G>("GAME", 0.0f, &G::EnterGame, nullptr, nullptr,
                         {Step{.targetState = PauseState, .condition = &G::PauseOnEscape}}),
        },
        GameState, owner);
}
