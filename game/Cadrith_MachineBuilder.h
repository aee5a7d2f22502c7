#pragma once

// Helpers the game's machine builders share: a state from its name, minimum
// time, callbacks and transitions in test order, a named machine over
// states listed in index order, and the copy of a machine for a cloned
// owner.
//
//     using Step = Orvane::StateBase<CharacterClass>::Transition;
//     CadrithMachines::MakeState<CharacterClass>("END", 1.0f,
//         &CharacterClass::EnterLevelEnd, &CharacterClass::UpdateLevelEnd, nullptr,
//         {Step{.targetState = 0, .condition = &CharacterClass::Always}});

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "framework/Orvane_StateMachine.h"

#include <cstdint>
#include <initializer_list>

namespace CadrithMachines {

template <typename T>
Orvane::State<T>* MakeState(const char* name, float minimumTime,
                            typename Orvane::StateBase<T>::Callback enter,
                            typename Orvane::StateBase<T>::Callback update,
                            typename Orvane::StateBase<T>::Callback exit,
                            std::initializer_list<typename Orvane::StateBase<T>::Transition> steps) {
    auto* state = new (__FILE__, __LINE__) Orvane::State<T>(minimumTime);
    state->name = name;
    state->SetOnEnter(enter);
    state->SetOnUpdate(update);
    state->SetOnExit(exit);
    for (const auto& step : steps)
        state->transitions.push_back(step);
    return state;
}

// The machine holds each state (one reference each) and starts in
// initialState at its first update; its own minimum time is 0.
template <typename T>
Core::Ref<Orvane::StateMachine<T>> MakeMachine(const char* name,
                                               std::initializer_list<Orvane::StateBase<T>*> states,
                                               std::int32_t initialState, T* owner) {
    typename Orvane::StateMachine<T>::StateList list;
    for (Orvane::StateBase<T>* state : states)
        list.push_back(Core::Ref<Orvane::StateBase<T>>(state));
    Core::Ref<Orvane::StateMachine<T>> machine(
        new (__FILE__, __LINE__) Orvane::StateMachine<T>(std::move(list), initialState, 0.0f, owner));
    machine->name = name;
    return machine;
}

// A copy of source, every state copied, that drives owner instead of the
// object it was copied from; none when there is no source. A cloned game
// object gives itself its own machines with this.
template <typename T>
Core::Ref<Orvane::StateMachine<T>> CloneMachine(const Core::Ref<Orvane::StateMachine<T>>& source,
                                                T* owner) {
    if (!source)
        return {};
    Core::Ref<Orvane::StateMachine<T>> copy(
        static_cast<Orvane::StateMachine<T>*>(source->CloneState()));
    copy->SetOwner(owner);
    return copy;
}

} // namespace CadrithMachines
