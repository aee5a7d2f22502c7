#pragma once

// Orvane::StateBase<T>, Orvane::State<T> and Orvane::StateMachine<T>:
// hierarchical finite state machines over an owner class T.
//
// A state calls member functions of its owner when it is entered, on every
// update and when it is left. It carries an ordered list of transitions, each
// a condition (a member function of the owner), the time in seconds for which
// the condition must hold in consecutive tests, and the index of the state to
// go to. A state must have run for its minimum time before its transitions are
// tested. A machine is itself a state, so a machine can stand as a state
// inside another machine.
//
// The owner builds its machines in its constructor: it creates each state with
// its minimum time, names it, sets its callbacks, appends its transitions, puts
// the states into a list at their indices and constructs the machine over that
// list with the initial index and itself as the owner. It then calls the
// machine's Update(dt) from its own per-frame update and saves and loads the
// machine with its own data.
//
// Ownership: a machine holds its states through counted references; the owner
// holds its machine through a Core::Ref. The machine's owner pointer does not
// keep the owner alive.
//
// States keep the class name "Object": they are never registered with the
// class registry, never written into object graphs and never handed to
// scripts. They are copied only through CloneState (the inherited Clone makes
// a plain Core::Object).
//
// Record (Save and Load; no count, no class name, no header). A state is
// loaded into a machine of the same structure that the owner's constructor
// has built; callbacks and conditions are never saved.
//   State: per transition in list order targetState (i32), requiredDuration
//   (f32), elapsed (f32); then name (u32 byte count and bytes); then
//   minimumTime (f32).
//   Machine: the record of each of its states in list order (a nested machine
//   writes a machine record); then timeInState (f32), currentState (i32),
//   pendingState (i32), initialState (i32), isStarting (u8). A machine's own
//   transitions, name and minimum time are not part of its record.
//
// Saved games are outside input: a loaded index that names no state is
// refused (the stream is marked failed and the machine keeps the value it
// had), and a machine never follows an index outside its list, whatever
// wrote it. A state takes the durations, elapsed times, name and minimum
// time its record holds, as the machine takes its timeInState; a time that
// is not finite or is negative is refused: NaN or infinity would stop the
// machine for good (a duration or a minimum time never met).
//
// Main thread only, inside the owner's update; no locks.

#include "core/Core_Allocator.h"
#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_RecordRanges.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"

#include <cstdint>
#include <utility>

namespace Orvane {

template <typename T>
class StateBase : public Core::Object {
public:
    // Called on the owner with the frame time dt in seconds; null means none.
    using Callback = void (T::*)(float dt);
    // Called on the owner with dt; true while the transition's way is open.
    using Condition = bool (T::*)(float dt);

    struct Transition {
        std::int32_t targetState = 0;  // index in the owning machine's states
        Condition condition = nullptr; // never null in a built machine
        float requiredDuration = 0.0f; // seconds the condition must hold; 0 fires at once
        float elapsed = 0.0f;          // seconds it has held so far
    };

    ~StateBase() override = default;

    // One record for every state: its transitions' timing, its name and its
    // minimum time.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

    virtual void SetOnEnter(Callback callback) { onEnter = callback; }
    virtual void SetOnExit(Callback callback) { onExit = callback; }
    // A new copy of this state with count 0; the caller takes the reference.
    virtual StateBase* CloneState() = 0;
    // Starts every transition's time over; a machine also goes back to its
    // initial state. No callback runs.
    virtual void Reset(T* owner, float dt);
    virtual void Update(T* owner, float dt) = 0;
    // Calls onEnter when it is set.
    virtual void Enter(T* owner, float dt);
    // Calls onExit when it is set (a machine resets instead).
    virtual void Exit(T* owner, float dt);
    // Tests the transitions in list order and gives the target index of the
    // first that fires, or -1. Firing starts every transition of this state
    // over (through Reset).
    virtual std::int32_t CheckTransitions(T* owner, float dt);

    Core::Vector<Transition> transitions; // in test order
    Core::String name;                    // empty until the builder names it
    Callback onEnter = nullptr;
    Callback onExit = nullptr;
    float minimumTime = 0.0f; // seconds in the state before transitions are tested

protected:
    explicit StateBase(float minimumTime) : minimumTime(minimumTime) {}
    StateBase(const StateBase&) = default;
    StateBase& operator=(const StateBase&) = delete;
};

// A state whose behaviour is three member functions of the owner.
template <typename T>
class State : public StateBase<T> {
public:
    using typename StateBase<T>::Callback;

    explicit State(float minimumTime) : StateBase<T>(minimumTime) {}

    StateBase<T>* CloneState() override;
    // Calls onUpdate when it is set.
    void Update(T* owner, float dt) override;
    virtual void SetOnUpdate(Callback callback) { onUpdate = callback; }

    Callback onUpdate = nullptr;

protected:
    State(const State&) = default;
};

// A machine over a list of states; itself a state.
template <typename T>
class StateMachine : public StateBase<T> {
public:
    using StateList = Core::Vector<Core::Ref<StateBase<T>>>;

    // Holds every state of the list (one reference each) and starts in the
    // starting condition: the first step enters initialState. minimumTime
    // matters only when the machine stands as a state in another machine.
    StateMachine(StateList states, std::int32_t initialState, float minimumTime, T* owner)
        : StateBase<T>(minimumTime), states(std::move(states)), owner(owner),
          currentState(initialState), initialState(initialState) {}

    // A copy with every state copied through its own CloneState; it still
    // names the old owner until SetOwner.
    StateBase<T>* CloneState() override;
    // Back to the starting condition, and every state reset in list order.
    // No callback runs.
    void Reset(T* owner, float dt) override;
    // One machine step (below), with the owner the outer machine hands in.
    void Update(T* owner, float dt) override;
    // Leaving a machine resets it: neither its onExit nor its current
    // state's exit runs, and it starts over at its initial state when it is
    // entered again.
    void Exit(T* owner, float dt) override;

    // The owner's entry points, with the stored owner; nothing without one.
    void Update(float dt) {
        if (owner != nullptr)
            Update(owner, dt);
    }
    void Reset(float dt) {
        if (owner != nullptr)
            Reset(owner, dt);
    }

    // Stores the owner and hands it down to every nested machine. An owner
    // that copies its machine with CloneState calls this on the copy.
    void SetOwner(T* newOwner);

    // The name of the current state; empty when the index names no state.
    const Core::String& GetCurrentStateName() const;
    // The current state, or null when the index names no state.
    StateBase<T>* GetCurrentState() const { return StateAt(currentState); }
    // The state at index, or null when there is none.
    StateBase<T>* StateAt(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < states.size() ? states[index].Get()
                                                                              : nullptr;
    }

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

    StateList states;            // index order; any of them may be a machine
    T* owner = nullptr;          // not counted
    float timeInState = 0.0f;    // seconds since the current state was entered
    std::int32_t currentState = 0;
    // A state to switch to at the next step without testing transitions; -1
    // when there is none. The owner writes it to force a change.
    std::int32_t pendingState = -1;
    std::int32_t initialState = 0; // where the machine starts and returns to on Reset
    // While set, the next step enters the current state instead of stepping.
    bool isStarting = true;

protected:
    StateMachine(const StateMachine&) = default;

private:
    bool NamesState(std::int32_t index) const { return StateAt(index) != nullptr; }
    bool NamesTargetsInside() const;
};

// --- StateBase

template <typename T>
Core::File& StateBase<T>::Save(Core::File& file) {
    for (const Transition& transition : transitions)
        file << transition.targetState << transition.requiredDuration << transition.elapsed;
    file << name << minimumTime;
    return file;
}

template <typename T>
Core::File& StateBase<T>::Load(Core::File& file) {
    for (Transition& transition : transitions) {
        std::int32_t target = transition.targetState;
        float required = transition.requiredDuration;
        float elapsed = transition.elapsed;
        file >> target >> required >> elapsed;
        if (file.Failed() || !Core::RequireUsable(file, Core::IsFiniteNonNegative(required) &&
                                                            Core::IsFiniteNonNegative(elapsed)))
            return file;
        transition.targetState = target;
        transition.requiredDuration = required;
        transition.elapsed = elapsed;
    }
    Core::String readName = name;
    float minimum = minimumTime;
    file >> readName >> minimum;
    if (file.Failed() || !Core::RequireUsable(file, Core::IsFiniteNonNegative(minimum)))
        return file;
    name = readName;
    minimumTime = minimum;
    return file;
}

template <typename T>
void StateBase<T>::Reset(T*, float) {
    for (Transition& transition : transitions)
        transition.elapsed = 0.0f;
}

template <typename T>
void StateBase<T>::Enter(T* owner, float dt) {
    if (onEnter != nullptr)
        (owner->*onEnter)(dt);
}

template <typename T>
void StateBase<T>::Exit(T* owner, float dt) {
    if (onExit != nullptr)
        (owner->*onExit)(dt);
}

template <typename T>
std::int32_t StateBase<T>::CheckTransitions(T* owner, float dt) {
    for (Transition& transition : transitions) {
        // A missing condition never holds: a builder slip must not crash.
        const bool holds = transition.condition != nullptr && (owner->*transition.condition)(dt);
        if (!holds) {
            transition.elapsed = 0.0f;
            continue;
        }
        transition.elapsed += dt;
        if (transition.requiredDuration <= transition.elapsed) {
            transition.elapsed = 0.0f;
            const std::int32_t target = transition.targetState;
            Reset(owner, dt);
            return target;
        }
    }
    return -1;
}

// --- State

template <typename T>
StateBase<T>* State<T>::CloneState() {
    return new (__FILE__, __LINE__) State(*this);
}

template <typename T>
void State<T>::Update(T* owner, float dt) {
    if (onUpdate != nullptr)
        (owner->*onUpdate)(dt);
}

// --- StateMachine

template <typename T>
StateBase<T>* StateMachine<T>::CloneState() {
    auto* copy = new (__FILE__, __LINE__) StateMachine(*this);
    for (Core::Ref<StateBase<T>>& state : copy->states)
        state = state->CloneState();
    return copy;
}

template <typename T>
void StateMachine<T>::Reset(T* stepOwner, float dt) {
    timeInState = 0.0f;
    currentState = initialState;
    isStarting = true;
    pendingState = -1;
    for (const Core::Ref<StateBase<T>>& state : states)
        state->Reset(stepOwner, dt);
}

// Exactly one of three branches runs per step:
// 1. Starting: enter and update the current state; no transition is tested
//    and timeInState does not grow.
// 2. A pending index: leave the current state, enter and update the pending
//    one; no transition is tested. Starting takes precedence, so a pending
//    index set before the first step waits for the second.
// 3. Otherwise timeInState grows by dt (in single precision: five steps of
//    0.1 reach 0.5); once it reaches the state's minimum time the transitions
//    are tested, and one that fires leaves the state and enters its target.
//    The (possibly new) current state is then updated with the same dt.
template <typename T>
void StateMachine<T>::Update(T* stepOwner, float dt) {
    StateBase<T>* current = StateAt(currentState);
    if (current == nullptr)
        return; // an empty machine, or an index no builder made: nothing to run
    if (isStarting) {
        timeInState = 0.0f;
        isStarting = false;
        current->Enter(stepOwner, dt);
        current->Update(stepOwner, dt);
        return;
    }
    if (pendingState != -1) {
        const std::int32_t pending = pendingState;
        if (StateBase<T>* next = StateAt(pending)) {
            timeInState = 0.0f;
            current->Exit(stepOwner, dt);
            currentState = pending;
            next->Enter(stepOwner, dt);
            next->Update(stepOwner, dt);
            pendingState = -1;
            return;
        }
        pendingState = -1; // names no state: dropped, and the step goes on
    }
    timeInState += dt;
    if (current->minimumTime <= timeInState) {
        const std::int32_t target = current->CheckTransitions(stepOwner, dt);
        if (StateBase<T>* next = target != -1 ? StateAt(target) : nullptr) {
            timeInState = 0.0f;
            current->Exit(stepOwner, dt);
            currentState = target;
            next->Enter(stepOwner, dt);
            current = next;
        }
    }
    current->Update(stepOwner, dt);
}

template <typename T>
void StateMachine<T>::Exit(T* stepOwner, float dt) {
    Reset(stepOwner, dt);
}

template <typename T>
void StateMachine<T>::SetOwner(T* newOwner) {
    owner = newOwner;
    for (const Core::Ref<StateBase<T>>& state : states)
        if (auto* machine = dynamic_cast<StateMachine*>(state.Get()))
            machine->SetOwner(newOwner);
}

template <typename T>
const Core::String& StateMachine<T>::GetCurrentStateName() const {
    static const Core::String none;
    const StateBase<T>* current = StateAt(currentState);
    return current != nullptr ? current->name : none;
}

template <typename T>
Core::File& StateMachine<T>::Save(Core::File& file) {
    for (const Core::Ref<StateBase<T>>& state : states)
        state->Save(file);
    file << timeInState << currentState << pendingState << initialState << isStarting;
    return file;
}

template <typename T>
Core::File& StateMachine<T>::Load(Core::File& file) {
    for (const Core::Ref<StateBase<T>>& state : states)
        state->Load(file);
    float loadedTime = timeInState;
    std::int32_t loadedCurrent = currentState;
    std::int32_t loadedPending = pendingState;
    std::int32_t loadedInitial = initialState;
    bool loadedStarting = isStarting;
    file >> loadedTime >> loadedCurrent >> loadedPending >> loadedInitial >> loadedStarting;
    if (file.Failed())
        return file;
    if (!NamesState(loadedCurrent) || !NamesState(loadedInitial) ||
        (loadedPending != -1 && !NamesState(loadedPending)) || !NamesTargetsInside() ||
        !Core::IsFiniteNonNegative(loadedTime)) {
        file.MarkFailed();
        return file;
    }
    timeInState = loadedTime;
    currentState = loadedCurrent;
    pendingState = loadedPending;
    initialState = loadedInitial;
    isStarting = loadedStarting;
    return file;
}

template <typename T>
bool StateMachine<T>::NamesTargetsInside() const {
    for (const Core::Ref<StateBase<T>>& state : states)
        for (const auto& transition : state->transitions)
            if (!NamesState(transition.targetState))
                return false;
    return true;
}

} // namespace Orvane
