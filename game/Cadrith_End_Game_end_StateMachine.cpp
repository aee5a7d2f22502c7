// The machine "end" of End_Game: walk, stand, fade, leave.

#include "game/Cadrith_End_Game.h"

End_Game::Machine* End_Game::MakeEndMachine(End_Game* owner) {
    using State = Orvane::State<End_Game>;
    // A negative next gives a state without transitions, where the machine stays. Otherwise the
    // single transition's condition is always true, so minimumTime alone sets how long the state
    // lasts.
    auto make = [](const char* name, float minimumTime, State::Callback enter,
                   State::Callback update, std::int32_t next) {
        auto* state = new (__FILE__, __LINE__) State(minimumTime);
        state->name = name;
        state->SetOnEnter(enter);
        state->SetOnUpdate(update);
        if (next >= 0)
            state->transitions.push_back({next, &End_Game::Always, 0.0f, 0.0f});
        return state;
    };

    // Filled by index because the enum's order is not the playing order, which is 3, 0, 2, 1. The
    // size must cover the highest index, 3.
    Machine::StateList states(4);
    states[StandState] = make("STAND", 3.0f, &End_Game::Stand, nullptr, FadeState);
    states[ExitState] = make("EXIT", 0.0f, &End_Game::Exit, nullptr, -1);
    states[FadeState] = make("FADE", 1.0f, &End_Game::FadeOut, nullptr, ExitState);
    states[StartState] =
        make("START", 5.5f, &End_Game::RestartCurves, &End_Game::WalkAndShowThanks, StandState);

    auto* machine = new (__FILE__, __LINE__) Machine(std::move(states), StartState, 0.0f, owner);
    machine->name = "end";
    return machine;
}
