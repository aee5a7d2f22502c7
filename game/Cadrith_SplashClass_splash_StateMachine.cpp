// The machine "splash" of SplashClass: the logo sequence.

#include "game/Cadrith_SplashClass.h"

// States are stored by enum index but run in the order their transitions name: 4, 3, 0, 2, 1. The
// constructor's initialiser list calls this, so owner is still being built and its curve has no
// keys yet.
SplashClass::Machine* SplashClass::MakeSplashMachine(SplashClass* owner) {
    using State = Orvane::State<SplashClass>;
    // One shown logo: its curve restarts on entry, its opacity follows it.
    auto logo = [](const char* name, State::Callback show, std::int32_t next) {
        auto* state = new (__FILE__, __LINE__) State(3.1f);
        state->name = name;
        state->SetOnEnter(&SplashClass::RestartFade);
        state->SetOnUpdate(show);
        state->transitions.push_back({next, &SplashClass::Always, 0.0f, 0.0f});
        return state;
    };

    // One slot for each SplashState value; a further state needs a larger list, or its index falls
    // outside.
    Machine::StateList states(5);
    states[OrvaneLogoState] = logo("orvane", &SplashClass::ShowOrvane, LogoState);

    // No transition leaves this state, so the chain ends here once the request is made.
    auto* level = new (__FILE__, __LINE__) State(0.0f);
    level->name = "level";
    level->SetOnEnter(&SplashClass::RequestNextLevel);
    states[NextLevelState] = level;

    states[LogoState] = logo("logo", &SplashClass::ShowLogo, NextLevelState);
    states[LorvastLogoState] = logo("lorvast", &SplashClass::ShowLorvast, OrvaneLogoState);

    auto* start = new (__FILE__, __LINE__) State(3.0f);
    start->name = "START";
    start->transitions.push_back({LorvastLogoState, &SplashClass::Always, 0.0f, 0.0f});
    states[StartState] = start;

    auto* machine = new (__FILE__, __LINE__) Machine(std::move(states), StartState, 0.0f, owner);
    machine->name = "splash";
    return machine;
}
