/*
 * Drives small state machines one step at a time and compares the exact order of calls, the state
 * reached and the times held. Walker is the owner for a two-level machine and logs its callbacks
 * and conditions; Racer is the owner for a flat machine whose two transitions compete. The
 * builders wire states to the owner's member functions, and the tests then set the owner's flags,
 * call Update and read the log and the machine's fields. The later tests save machines into
 * memory, change bytes or fields, and load them into freshly built machines of the same shape,
 * since a record holds no structure of its own. Time steps are 0.1 s throughout, and most times
 * are compared exactly.
 */
#include "framework/Orvane_StateMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// An owner whose callbacks and conditions write what they were called with
// into one log line ("Idle.enter Idle.update wantNested?"), so a step's
// whole order of calls is one string to compare.
struct Walker {
    // The values index stateNames, so the two lists have to keep the same order. They are not the
    // indices in a machine's list: InnerB is 4 here but 1 in the nested machine.
    enum StateId { Idle, Nested, Other, InnerA, InnerB, StateCount };
    enum Flag { WantNested, InnerGo, SelfLoop, Leave, Back, FlagCount };
    static constexpr const char* stateNames[StateCount] = {"Idle", "Nested", "Other", "InnerA",
                                                           "InnerB"};
    static constexpr const char* flagNames[FlagCount] = {"wantNested", "innerGo", "selfLoop",
                                                         "leave", "back"};

    // The tests set these directly. Each condition returns its flag, and all of them start as
    // false.
    bool flags[FlagCount] = {};
    std::string log;
    std::vector<float> dts; // the dt of every call, to show one step hands one dt to all

    // The callbacks receive nothing but the time step, so the state's identity is a template
    // argument. Each instance is a separate member function whose address can be given to one
    // state.
    template <int Id>
    void OnEnter(float dt) {
        Note(std::string(stateNames[Id]) + ".enter", dt);
    }
    template <int Id>
    void OnUpdate(float dt) {
        Note(std::string(stateNames[Id]) + ".update", dt);
    }
    template <int Id>
    void OnExit(float dt) {
        Note(std::string(stateNames[Id]) + ".exit", dt);
    }
    template <int F>
    bool Holds(float dt) {
        // The call is logged before the answer is known, so a condition that fails also appears,
        // and one that was never tested is missing from the log.
        Note(std::string(flagNames[F]) + "?", dt);
        return flags[F];
    }

    void Note(const std::string& entry, float dt) {
        log += log.empty() ? entry : " " + entry;
        dts.push_back(dt);
    }
    // Empties the records but leaves the flags, so a test can clear the log between two steps
    // without changing which conditions hold.
    void Clear() {
        log.clear();
        dts.clear();
    }
};

using WalkerState = Orvane::State<Walker>;
using WalkerMachine = Orvane::StateMachine<Walker>;
using Transition = Orvane::StateBase<Walker>::Transition;

template <int Id>
Core::Ref<WalkerState> MakeState(float minimumTime) {
    Core::Ref<WalkerState> state(new WalkerState(minimumTime));
    // The state gets the same name the log uses, so a test can compare the machine's current name
    // with the text in the log.
    state->name = Walker::stateNames[Id];
    state->SetOnEnter(&Walker::OnEnter<Id>);
    state->SetOnUpdate(&Walker::OnUpdate<Id>);
    state->SetOnExit(&Walker::OnExit<Id>);
    return state;
}

// Two levels, built the way the game's builders build theirs:
//   0 Idle   (minimum time 0.5) -> 1 when wantNested holds
//   1 Nested, a machine:        -> 2 when leave holds
//       0 InnerA -> 1 when innerGo has held for 0.3 s
//       1 InnerB -> 1 (itself) when selfLoop holds
//   2 Other                     -> 1 when back holds
// Nested has enter and exit callbacks of its own; its exit must never run.
Core::Ref<WalkerMachine> BuildWalkerMachine(Walker* owner) {
    Core::Ref<WalkerState> innerA = MakeState<Walker::InnerA>(0.0f);
    // The target is an index in the list of the machine that holds this state, here the nested
    // one, so 1 means InnerB and not the outer machine's state 1.
    innerA->transitions.push_back({.targetState = 1,
                                   .condition = &Walker::Holds<Walker::InnerGo>,
                                   .requiredDuration = 0.3f});
    Core::Ref<WalkerState> innerB = MakeState<Walker::InnerB>(0.0f);
    innerB->transitions.push_back(
        {.targetState = 1, .condition = &Walker::Holds<Walker::SelfLoop>});
    // The nested machine gets the same owner as the outer one, because it calls the callbacks and
    // conditions of its inner states itself.
    Core::Ref<WalkerMachine> nested(new WalkerMachine({innerA, innerB}, 0, 0.0f, owner));
    nested->name = "Nested";
    nested->SetOnEnter(&Walker::OnEnter<Walker::Nested>);
    nested->SetOnExit(&Walker::OnExit<Walker::Nested>);
    // This transition belongs to the nested machine in its role as a state of the outer one, so
    // target 2 is Other in the outer list.
    nested->transitions.push_back({.targetState = 2, .condition = &Walker::Holds<Walker::Leave>});

    Core::Ref<WalkerState> idle = MakeState<Walker::Idle>(0.5f);
    idle->transitions.push_back(
        {.targetState = 1, .condition = &Walker::Holds<Walker::WantNested>});
    Core::Ref<WalkerState> other = MakeState<Walker::Other>(0.0f);
    other->transitions.push_back({.targetState = 1, .condition = &Walker::Holds<Walker::Back>});

    // The order of this list defines the outer indices that the transitions above rely on.
    // Inserting a state would send them elsewhere.
    Core::Ref<WalkerMachine> machine(new WalkerMachine({idle, nested, other}, 0, 0.0f, owner));
    machine->name = "Outer";
    return machine;
}

WalkerMachine& InnerOf(WalkerMachine& outer) {
    // The unchecked cast is valid because BuildWalkerMachine puts the nested machine at index 1. A
    // change of the outer order has to be made here too.
    return static_cast<WalkerMachine&>(*outer.states[1]);
}

// Not -1, because that is the machine's own value for no pending state. The walk needs a separate
// mark for leaving the field alone.
constexpr int NoPending = -2;
// A time in state is never negative in this walk, so -1 can stand for a step that does not check
// it.
constexpr float Unchecked = -1.0f;

// One step of the walk: the conditions that hold, what the step must call,
// and where the machine stands after it.
struct Step {
    const char* what;
    bool wantNested = false, innerGo = false, selfLoop = false, leave = false, back = false;
    int pending = NoPending; // written into pendingState before the step
    bool reload = false;     // save, build a fresh owner and machine, load, then step
    const char* calls;
    const char* outer;
    const char* inner = "InnerA";
    float innerTime = Unchecked;
};

TEST(StateMachine, WalksATwoLevelMachineThroughItsCases) {
    // The steps form one continuous walk, each starting where the one before it ended, so they
    // cannot be reordered or removed alone. Idle is entered again in the second step and its time
    // starts at 0; the next four steps bring it to 0.4 without a test, and the fifth reaches 0.5
    // and tests wantNested. In the nested machine, leave is tested before the inner state's own
    // condition, so the outer level decides first.
    const Step steps[] = {
        {.what = "the first step enters and updates and tests nothing, even with a pending index",
         .wantNested = true, .pending = 0,
         .calls = "Idle.enter Idle.update", .outer = "Idle"},
        {.what = "the pending index waits for the step after the starting one",
         .wantNested = true,
         .calls = "Idle.exit Idle.enter Idle.update", .outer = "Idle"},
        {.what = "below the minimum time no condition is called (0.1 s)", .wantNested = true,
         .calls = "Idle.update", .outer = "Idle"},
        {.what = "below the minimum time (0.2 s)", .wantNested = true,
         .calls = "Idle.update", .outer = "Idle"},
        {.what = "below the minimum time (0.3 s)", .wantNested = true,
         .calls = "Idle.update", .outer = "Idle"},
        {.what = "below the minimum time (0.4 s)", .wantNested = true,
         .calls = "Idle.update", .outer = "Idle"},
        {.what = "five float steps of 0.1 reach the minimum time 0.5; entering the nested machine "
                 "enters and updates its initial state in the same step",
         .wantNested = true,
         .calls = "wantNested? Idle.exit Nested.enter InnerA.enter InnerA.update",
         .outer = "Nested", .innerTime = 0.0f},
        {.what = "a required duration: held 0.1 s", .innerGo = true,
         .calls = "leave? innerGo? InnerA.update", .outer = "Nested", .innerTime = 0.1f},
        {.what = "held 0.2 s", .innerGo = true,
         .calls = "leave? innerGo? InnerA.update", .outer = "Nested"},
        {.what = "a condition that fails once starts its time over",
         .calls = "leave? innerGo? InnerA.update", .outer = "Nested"},
        {.what = "held 0.1 s again", .innerGo = true,
         .calls = "leave? innerGo? InnerA.update", .outer = "Nested"},
        {.what = "held 0.2 s again", .innerGo = true,
         .calls = "leave? innerGo? InnerA.update", .outer = "Nested"},
        {.what = "held the whole 0.3 s again: the transition fires", .innerGo = true,
         .calls = "leave? innerGo? InnerA.exit InnerB.enter InnerB.update",
         .outer = "Nested", .inner = "InnerB", .innerTime = 0.0f},
        {.what = "a time in state that runs on", .calls = "leave? selfLoop? InnerB.update",
         .outer = "Nested", .inner = "InnerB", .innerTime = 0.1f},
        {.what = "a self-transition exits, enters and updates the state and restarts its time",
         .selfLoop = true,
         .calls = "leave? selfLoop? InnerB.exit InnerB.enter InnerB.update",
         .outer = "Nested", .inner = "InnerB", .innerTime = 0.0f},
        {.what = "a loaded machine resumes in its saved state and time without entering it",
         .reload = true,
         .calls = "leave? selfLoop? InnerB.update",
         .outer = "Nested", .inner = "InnerB", .innerTime = 0.1f},
        {.what = "leaving a nested machine runs no exit of it or of its state and resets it",
         .leave = true,
         .calls = "leave? Other.enter Other.update", .outer = "Other", .inner = "InnerA",
         .innerTime = 0.0f},
        {.what = "entering it again starts over at its initial state", .back = true,
         .calls = "back? Other.exit Nested.enter InnerA.enter InnerA.update", .outer = "Nested",
         .inner = "InnerA"},
    };

    // On the heap, because the reload step replaces the owner in the middle of the walk.
    auto owner = std::make_unique<Walker>();
    Core::Ref<WalkerMachine> machine = BuildWalkerMachine(owner.get());
    const float dt = 0.1f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.reload) {
            // The same file is written and then read back. The fresh machine has the same
            // structure, but only the record can tell it that it was in InnerB with time 0.1
            // already... the next step would otherwise enter Idle.
            Core::MemoryFile file;
            machine->Save(file);
            owner = std::make_unique<Walker>();
            machine = BuildWalkerMachine(owner.get());
            machine->Load(file);
            ASSERT_FALSE(file.Failed());
            EXPECT_EQ(file.GetRemaining(), 0u);
        }
        // All flags are written on each step, so a flag the step does not name is false and
        // nothing carries over from the step before.
        owner->flags[Walker::WantNested] = step.wantNested;
        owner->flags[Walker::InnerGo] = step.innerGo;
        owner->flags[Walker::SelfLoop] = step.selfLoop;
        owner->flags[Walker::Leave] = step.leave;
        owner->flags[Walker::Back] = step.back;
        if (step.pending != NoPending)
            machine->pendingState = step.pending;
        // Cleared right before the update, so the log holds the calls of this one step.
        owner->Clear();

        machine->Update(dt);

        EXPECT_EQ(owner->log, step.calls);
        // The nested machine must pass on the full step, not a remainder or a sum, so each logged
        // value equals dt exactly.
        for (float seen : owner->dts)
            EXPECT_EQ(seen, dt);
        EXPECT_EQ(machine->GetCurrentStateName(), step.outer);
        EXPECT_EQ(InnerOf(*machine).GetCurrentStateName(), step.inner);
        if (step.innerTime != Unchecked) {
            // Exact comparison works because a time of 0.1 is a single addition to zero and
            // involves no rounding.
            EXPECT_EQ(InnerOf(*machine).timeInState, step.innerTime);
        }
    }
}

TEST(StateMachine, TimeInStateAccumulatesInSinglePrecision) {
    Walker owner;
    Core::Ref<WalkerMachine> machine = BuildWalkerMachine(&owner);
    // The step that enters a state does not count towards its time, so the sum below starts at 0.
    machine->Update(0.1f); // enters Idle
    float expected = 0.0f;
    for (int i = 0; i < 4; ++i) {
        machine->Update(0.1f);
        // The expected value is built by the same float additions as the machine's, so rounding is
        // equal on both sides. A sum kept in double would drift away from it and fail the exact
        // comparison.
        expected += 0.1f;
        EXPECT_EQ(machine->timeInState, expected);
    }
}

TEST(StateMachine, ResetInTheMiddleOfAStateCallsNothingAndTheNextStepEntersTheInitialState) {
    Walker owner;
    Core::Ref<WalkerMachine> machine = BuildWalkerMachine(&owner);
    // The quickest way into Nested: the first step only starts the machine and keeps the index,
    // and the second one follows it without waiting for Idle's minimum time of 0.5.
    machine->pendingState = 1;
    machine->Update(0.1f);
    machine->Update(0.1f); // pending: now in Nested
    ASSERT_EQ(machine->GetCurrentStateName(), "Nested");
    owner.flags[Walker::InnerGo] = true;
    machine->Update(0.1f);
    // Makes sure there is a held time to lose, or the check for zero after the reset would prove
    // nothing.
    ASSERT_GT(InnerOf(*machine).states[0]->transitions[0].elapsed, 0.0f);
    owner.Clear();

    // The reset goes down into the nested machine as well. It clears the held time of 0.1 there
    // and marks both levels as starting, so neither resumes halfway.
    machine->Reset(0.1f);
    EXPECT_EQ(owner.log, "");
    EXPECT_EQ(machine->currentState, 0);
    EXPECT_TRUE(machine->isStarting);
    EXPECT_EQ(machine->pendingState, -1);
    EXPECT_EQ(machine->timeInState, 0.0f);
    EXPECT_EQ(InnerOf(*machine).states[0]->transitions[0].elapsed, 0.0f);
    EXPECT_TRUE(InnerOf(*machine).isStarting);

    machine->Update(0.1f);
    EXPECT_EQ(owner.log, "Idle.enter Idle.update");
}

// Three transitions out of one state, to tell who fired by the state reached.
struct Racer {
    // Both flags belong to the owner, so either transition can be made to hold without touching
    // the machine.
    bool a = false, b = false;
    // Counts the tests of B, which shows whether the machine went on to the second transition
    // after looking at the first.
    int bCalls = 0;
    bool A(float) { return a; }
    bool B(float) {
        ++bCalls;
        return b;
    }
};

Core::Ref<Orvane::StateMachine<Racer>> BuildRace(Racer* owner, float durationA, float durationB) {
    using S = Orvane::State<Racer>;
    Core::Ref<S> start(new S(0.0f));
    // The list order is the priority: A stands before B, so A wins when both have met their
    // duration in the same step.
    start->transitions.push_back(
        {.targetState = 1, .condition = &Racer::A, .requiredDuration = durationA});
    start->transitions.push_back(
        {.targetState = 2, .condition = &Racer::B, .requiredDuration = durationB});
    // The two target states have no callbacks or transitions; only their names matter, as they
    // tell which transition fired.
    Core::Ref<S> reachedA(new S(0.0f));
    reachedA->name = "A";
    Core::Ref<S> reachedB(new S(0.0f));
    reachedB->name = "B";
    return new Orvane::StateMachine<Racer>({start, reachedA, reachedB}, 0, 0.0f, owner);
}

TEST(StateMachine, OfTwoHoldingTransitionsTheFirstThatMeetsItsDurationFires) {
    struct Case {
        const char* what;
        float durationA, durationB;
        const char* reached;
        int bCalls; // conditions behind a firing transition are not called
    };
    // After one tested step both conditions have held for 0.1. With durations of 0 the first one
    // fires and B is never asked. With 0.3 and 0.1 the first falls short, so B is asked once and
    // fires.
    const Case cases[] = {
        {"both at once: the first in list order", 0.0f, 0.0f, "A", 0},
        {"only the second has met its duration", 0.3f, 0.1f, "B", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Racer owner{.a = true, .b = true};
        auto machine = BuildRace(&owner, c.durationA, c.durationB);
        machine->Update(0.1f); // enters the start state
        Orvane::StateBase<Racer>& start = *machine->states[0];
        machine->Update(0.1f);
        EXPECT_EQ(machine->GetCurrentStateName(), c.reached);
        EXPECT_EQ(owner.bCalls, c.bCalls);
        // Firing starts every transition of the state over.
        EXPECT_EQ(start.transitions[0].elapsed, 0.0f);
        EXPECT_EQ(start.transitions[1].elapsed, 0.0f);
    }
}

TEST(StateMachine, AMachineWithoutAnOwnerDoesNothing) {
    // A step would call the callbacks on no owner at all.
    Core::Ref<WalkerMachine> machine = BuildWalkerMachine(nullptr);
    // With an owner this step would enter Idle and clear isStarting, so the flag still being set
    // shows that nothing ran.
    machine->Update(0.1f);
    EXPECT_TRUE(machine->isStarting);
    // Reset would normally set this flag, so it is cleared by hand first. If it stays false, the
    // reset did nothing either.
    machine->isStarting = false;
    machine->Reset(0.1f);
    EXPECT_FALSE(machine->isStarting);
}

TEST(StateMachine, ACloneIsADeepCopyThatSetOwnerHandsToItsNestedMachines) {
    Walker first;
    Core::Ref<WalkerMachine> machine = BuildWalkerMachine(&first);
    // Brings the machine into Nested with some time held on innerGo, so that the copy has more
    // than starting values to take over.
    machine->pendingState = 1;
    machine->Update(0.1f);
    machine->Update(0.1f);
    first.flags[Walker::InnerGo] = true;
    machine->Update(0.1f); // innerGo has held 0.1 s
    first.Clear();

    Core::Ref<WalkerMachine> copy(static_cast<WalkerMachine*>(machine->CloneState()));
    // The clone arrives with no reference left over, so this Ref alone owns it and frees it at the
    // end.
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_STREQ(copy->GetClassName(), "Object");
    EXPECT_EQ(copy->name, "Outer");
    EXPECT_EQ(copy->currentState, 1);
    EXPECT_FALSE(copy->isStarting);
    ASSERT_EQ(copy->states.size(), 3u);
    for (std::size_t i = 0; i < copy->states.size(); ++i) {
        // A shared state would let a step of the copy change the held times of the original, so
        // each state must be a separate object.
        EXPECT_NE(copy->states[i].Get(), machine->states[i].Get());
        EXPECT_EQ(copy->states[i]->name, machine->states[i]->name);
    }
    WalkerMachine& copiedInner = InnerOf(*copy);
    EXPECT_EQ(copiedInner.states[0]->transitions[0].elapsed, 0.1f);
    // The clone still calls the first owner at every level. It must get its own owner before it is
    // stepped, or it would act on the original's.
    EXPECT_EQ(copiedInner.owner, &first); // until SetOwner

    Walker second;
    second.flags[Walker::InnerGo] = true;
    copy->SetOwner(&second);
    EXPECT_EQ(copy->owner, &second);
    EXPECT_EQ(copiedInner.owner, &second);
    // The copied 0.1 plus two steps of 0.1 reach the required 0.3. Had the copy lost its held
    // time, it would stand at 0.2 and stay in InnerA.
    copy->Update(0.1f);
    copy->Update(0.1f); // 0.3 s held in the copy: it moves on
    EXPECT_EQ(copiedInner.GetCurrentStateName(), "InnerB");
    EXPECT_EQ(first.log, "");
    EXPECT_EQ(InnerOf(*machine).GetCurrentStateName(), "InnerA");
    // The original keeps its 0.1 and its state, so the copy's steps changed nothing in it.
    EXPECT_EQ(InnerOf(*machine).states[0]->transitions[0].elapsed, 0.1f);
}

// Field-by-field expected bytes.
struct Bytes {
    std::vector<std::uint8_t> data;
    template <typename V>
    Bytes& Put(V value) {
        // Copies the value as it lies in memory, in the machine's own byte order and without
        // padding between fields. Integer fields name their type at the call, because the width is
        // part of the format.
        std::uint8_t raw[sizeof(V)];
        std::memcpy(raw, &value, sizeof(V));
        data.insert(data.end(), raw, raw + sizeof(V));
        return *this;
    }
    Bytes& Text(const std::string& text) {
        // A text is a four-byte length followed by its characters, with no terminating zero. An
        // \"A\" takes 4 + 1 = 5 bytes.
        Put(static_cast<std::uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
};

std::vector<std::uint8_t> BytesOf(const Core::MemoryFile& file) {
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST(StateMachine, SaveWritesEachStateThenTheMachineFieldsWithoutItsOwnTransitionsOrName) {
    Racer owner{.a = true};
    auto machine = BuildRace(&owner, 0.5f, 0.25f);
    machine->name = "Race";
    // The machine's own name and transition are set only so that they would show up in the bytes
    // if Save wrote them. As a state inside another machine, these would be written by the outer
    // one.
    machine->transitions.push_back({.targetState = 0, .condition = &Racer::A});
    machine->states[0]->name = "start";
    machine->Update(0.1f);
    machine->Update(0.1f); // A has held 0.1 s

    Core::MemoryFile file;
    machine->Save(file);

    Bytes expected;
    // A transition is its target, the required duration and the time held, 12 bytes in all. No
    // count comes before them, so the loading machine must have the same number of transitions.
    expected.Put<std::int32_t>(1).Put(0.5f).Put(0.1f);
    expected.Put<std::int32_t>(2).Put(0.25f).Put(0.0f);
    // After its transitions a state writes its name and minimum time. The start state takes 24 + 9
    // + 4 = 37 bytes, and A and B take 9 each.
    expected.Text("start").Put(0.0f);
    expected.Text("A").Put(0.0f);
    expected.Text("B").Put(0.0f);
    // The machine's fields close the record: time in state, current, pending and initial index,
    // then the starting flag as one byte. That makes 17 bytes, and 37 + 9 + 9 + 17 = 72 for the
    // whole record.
    expected.Put(0.1f).Put<std::int32_t>(0).Put<std::int32_t>(-1).Put<std::int32_t>(0);
    expected.Put<std::uint8_t>(0);
    EXPECT_EQ(BytesOf(file), expected.data);
}

TEST(StateMachine, LoadRefusesARecordThatIsShortOrNamesNoStateAndKeepsTheMachineAsItWas) {
    // The walker machine's record: Idle (1 transition), Nested (a machine
    // record of InnerA and InnerB, each 1 transition), Other (1 transition),
    // then the outer fields. Offsets are counted from the end.
    Walker owner;
    Core::Ref<WalkerMachine> saved = BuildWalkerMachine(&owner);
    // One step clears the starting flag, so the saved record differs from a fresh machine and a
    // load that took it over would be noticed.
    saved->Update(0.1f);
    Core::MemoryFile file;
    saved->Save(file);
    const std::vector<std::uint8_t> good = BytesOf(file);
    // 4 for the time, 3 x 4 for the indices and 1 for the flag give 17. The current index is then
    // at fields + 4, the pending one at + 8 and the initial one at + 12.
    const std::size_t fields = good.size() - 17; // f32 time, i32 current, pending, initial, u8

    struct Case {
        const char* what;
        std::size_t offset; // where the patch goes
        std::int32_t value;
        std::size_t keep; // bytes of the record kept (truncation); 0 keeps all
    };
    // The outer list has three states, so 3 is the first index past it. Offset 0 is the target of
    // Idle's transition, the first field of the record. Dropping 3 bytes cuts into the initial
    // index, and 10 bytes end inside the first 12-byte transition.
    const Case cases[] = {
        {"a current state past the list", fields + 4, 3, 0},
        {"a negative current state", fields + 4, -5, 0},
        {"a pending state that names nothing", fields + 8, 7, 0},
        {"an initial state past the list", fields + 12, 3, 0},
        {"a transition target past the list", 0, 9, 0},
        {"a record cut inside the machine fields", 0, 0, good.size() - 3},
        {"a record cut inside a state", 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        // A case either shortens the record or overwrites one index in it, never both.
        if (c.keep != 0)
            bytes.resize(c.keep);
        else
            std::memcpy(bytes.data() + c.offset, &c.value, sizeof(c.value));
        Core::MemoryFile input(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        Walker fresh;
        Core::Ref<WalkerMachine> machine = BuildWalkerMachine(&fresh);
        machine->Load(input);
        EXPECT_TRUE(input.Failed());
        // These are the values the builder gave. The record holds false for the starting flag, so
        // true shows that no machine field was taken from it.
        EXPECT_EQ(machine->currentState, 0);
        EXPECT_EQ(machine->pendingState, -1);
        EXPECT_EQ(machine->initialState, 0);
        EXPECT_TRUE(machine->isStarting);
        // Whatever was read, the machine steps without leaving its list.
        fresh.flags[Walker::WantNested] = true;
        // Enough steps to use a loaded target: the first enters Idle, the next five bring its time
        // to 0.5 and fire the transition, and two more run in the state reached. A target of 9
        // that had been kept would lead out of the list here.
        for (int i = 0; i < 8; ++i)
            machine->Update(0.1f);
        EXPECT_NE(machine->GetCurrentState(), nullptr);
    }
}

// A state's record carries its timing: a loaded state takes the durations,
// elapsed times, name and minimum time it was saved with, even where they
// differ from what the owner's constructor built, and runs by them.
TEST(StateMachine, ALoadedStateRunsByTheTimingItWasSavedWith) {
    Racer savedOwner;
    auto saved = BuildRace(&savedOwner, 0.5f, 0.25f);
    Orvane::StateBase<Racer>& savedStart = *saved->states[0];
    // All of these differ from what BuildRace sets, so each value read back can only have come
    // from the record.
    savedStart.transitions[0].requiredDuration = 0.2f;
    savedStart.transitions[0].elapsed = 0.1f;
    savedStart.transitions[1].requiredDuration = 3.0f;
    savedStart.name = "renamed";
    savedStart.minimumTime = 0.15f;
    Core::MemoryFile file;
    saved->Save(file);

    Racer owner{.a = true};
    auto machine = BuildRace(&owner, 0.5f, 0.25f);
    machine->Load(file);
    ASSERT_FALSE(file.Failed());
    EXPECT_EQ(file.GetRemaining(), 0u);
    const Orvane::StateBase<Racer>& start = *machine->states[0];
    EXPECT_EQ(start.transitions[0].requiredDuration, 0.2f);
    EXPECT_EQ(start.transitions[0].elapsed, 0.1f);
    EXPECT_EQ(start.transitions[1].requiredDuration, 3.0f);
    EXPECT_EQ(start.name, "renamed");
    EXPECT_EQ(start.minimumTime, 0.15f);

    // Entered, then steps of 0.1 s: A is not tested before the loaded
    // minimum time, then meets its loaded duration with the 0.1 s it had
    // held. The built minimum time would test it a step earlier, the built
    // duration would not let it fire yet.
    machine->Update(0.1f);
    // The time in state is now 0.1, still below the loaded minimum of 0.15, so A is not tested and
    // its held time stays at 0.1.
    machine->Update(0.1f);
    EXPECT_EQ(machine->GetCurrentStateName(), "renamed");
    // The time reaches 0.2 and passes 0.15, so A is tested, and 0.1 + 0.1 meets the loaded
    // duration of 0.2. With the built 0.5 it would have to hold for longer.
    machine->Update(0.1f);
    EXPECT_EQ(machine->GetCurrentStateName(), "A");
}

// A time of a state's record that is not finite or is negative is refused
// (a duration or minimum time of NaN or infinity would never be met); any
// other value loads as saved.
TEST(StateMachine, LoadRefusesOnlyAStateTimeThatIsNotFiniteOrIsNegative) {
    enum class Field { Required, Elapsed, Minimum };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Field field;
        float value;
        bool refused;
    };
    // The limit is on the kind of number, not its size: 0 and 1e30 load as they are. Infinity gets
    // a case for each field, as a simple check for negative values would let it through, and so
    // would NaN.
    const Case cases[] = {
        {"a longer duration than built", Field::Required, 2.5f, false},
        {"a duration of 0", Field::Required, 0.0f, false},
        {"a duration of 1e30 s", Field::Required, 1.0e30f, false},
        {"a negative duration", Field::Required, -0.25f, true},
        {"a duration of NaN", Field::Required, nan, true},
        {"an endless duration", Field::Required, infinity, true},
        {"an elapsed time of 1e30 s", Field::Elapsed, 1.0e30f, false},
        {"a negative elapsed time", Field::Elapsed, -1.0f, true},
        {"an endless elapsed time", Field::Elapsed, infinity, true},
        {"a minimum time other than built", Field::Minimum, 4.0f, false},
        {"a negative minimum time", Field::Minimum, -0.5f, true},
        {"a minimum time of NaN", Field::Minimum, nan, true},
        {"an endless minimum time", Field::Minimum, infinity, true},
    };
    // Returns a reference, so the same function serves to write the value before saving and to
    // read it after loading. Durations and held times are those of the start state's first
    // transition.
    auto fieldOf = [](Orvane::StateBase<Racer>& state, Field field) -> float& {
        switch (field) {
        case Field::Required:
            return state.transitions[0].requiredDuration;
        case Field::Elapsed:
            return state.transitions[0].elapsed;
        case Field::Minimum:
            // Leaves the switch for the return below, so the function also has a return after the
            // last case.
            break;
        }
        return state.minimumTime;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Racer owner;
        auto saved = BuildRace(&owner, 0.5f, 0.25f);
        fieldOf(*saved->states[0], c.field) = c.value;
        Core::MemoryFile file;
        saved->Save(file);

        auto machine = BuildRace(&owner, 0.5f, 0.25f);
        // Read before the load, because it is the value that has to survive a refusal.
        const float built = fieldOf(*machine->states[0], c.field);
        machine->Load(file);
        EXPECT_EQ(file.Failed(), c.refused);
        const float loaded = fieldOf(*machine->states[0], c.field);
        // The two outcomes need separate comparisons. NaN is never equal to itself, but it appears
        // only in refused cases, where the loaded field is compared with the built value instead.
        if (c.refused)
            EXPECT_EQ(loaded, built) << "a refused time is not stored";
        else
            EXPECT_EQ(loaded, c.value);
    }
}

TEST(StateMachine, APendingIndexThatNamesNoStateIsDroppedAndTheStepGoesOn) {
    Walker owner;
    Core::Ref<WalkerMachine> machine = BuildWalkerMachine(&owner);
    machine->Update(0.1f);
    owner.Clear();
    // The last valid index is 2, so 3 is the first that names no state.
    machine->pendingState = 3;
    machine->Update(0.1f);
    // The bad index costs nothing but itself: Idle is neither left nor entered again, and it still
    // gets its update. No condition is logged, since 0.1 is below the minimum time of 0.5.
    EXPECT_EQ(owner.log, "Idle.update");
    EXPECT_EQ(machine->pendingState, -1);
    EXPECT_EQ(machine->GetCurrentStateName(), "Idle");
}

TEST(StateMachine, AnEmptyMachineStepsWithoutCallingAnythingAndHasNoCurrentName) {
    Walker owner;
    // With no states even the initial index 0 names nothing, so the step must check the list
    // before it uses an index.
    WalkerMachine machine({}, 0, 0.0f, &owner);
    machine.Update(0.1f);
    EXPECT_EQ(owner.log, "");
    EXPECT_EQ(machine.GetCurrentStateName(), "");
}

} // namespace
