// Fuzzes the state-machine record that saved games carry: the bytes are
// loaded into a freshly built two-level machine, which is then stepped with
// conditions taken from the same bytes and saved again. Whatever the bytes,
// loading must not overrun, the machine must never step outside its list of
// states, and a record loaded whole leaves every time of its states finite
// and not negative.

#include "FuzzSupport.h"

#include "core/Core_RecordRanges.h"
#include "framework/Orvane_StateMachine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace FuzzStateMachineRecord {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// An owner whose conditions read the next bit of its input.
struct Owner {
    const std::uint8_t* bits = nullptr;
    std::size_t bitCount = 0;
    std::size_t next = 0;
    int calls = 0;

    bool Bit(float) {
        if (bitCount == 0)
            return false;
        const std::size_t at = next++ % bitCount;
        return (bits[at / 8] >> (at % 8)) & 1;
    }
    void Called(float) { ++calls; }
};

using State = Orvane::State<Owner>;
using Machine = Orvane::StateMachine<Owner>;

Core::Ref<State> MakeState(float minimumTime, std::initializer_list<std::int32_t> targets) {
    Core::Ref<State> state(new State(minimumTime));
    state->SetOnEnter(&Owner::Called);
    state->SetOnUpdate(&Owner::Called);
    state->SetOnExit(&Owner::Called);
    for (std::int32_t target : targets)
        state->transitions.push_back(
            {.targetState = target, .condition = &Owner::Bit, .requiredDuration = 0.2f});
    return state;
}

// Three outer states, the middle one a machine of two.
Core::Ref<Machine> Build(Owner* owner) {
    Core::Ref<Machine> inner(
        new Machine({MakeState(0.0f, {1}), MakeState(0.1f, {0, 1})}, 0, 0.0f, owner));
    inner->name = "inner";
    inner->transitions.push_back({.targetState = 2, .condition = &Owner::Bit});
    Core::Ref<Machine> outer(
        new Machine({MakeState(0.3f, {1, 2}), inner, MakeState(0.0f, {0})}, 0, 0.0f, owner));
    outer->name = "outer";
    return outer;
}

// Every duration, elapsed time and minimum time of machine's states, nested
// machines included, finite and not negative.
void CheckTimes(const Machine& machine) {
    for (const Core::Ref<Orvane::StateBase<Owner>>& state : machine.states) {
        Check(Core::IsFiniteNonNegative(state->minimumTime));
        for (const auto& transition : state->transitions)
            Check(Core::IsFiniteNonNegative(transition.requiredDuration) &&
                  Core::IsFiniteNonNegative(transition.elapsed));
        if (const auto* nested = dynamic_cast<const Machine*>(state.Get()))
            CheckTimes(*nested);
    }
}

void Walk(Machine& machine, int steps) {
    for (int i = 0; i < steps; ++i) {
        machine.Update(0.1f);
        Check(machine.GetCurrentState() != nullptr);
    }
}

} // namespace FuzzStateMachineRecord

namespace FuzzStateMachineRecord {

// Records saved by one machine at several points of a walk.
void WriteSeeds(Fuzz::Seeds& seeds) {
    const std::uint8_t pattern[] = {0xB5, 0x3C, 0xFF, 0x0F};
    Owner owner{.bits = pattern, .bitCount = sizeof(pattern) * 8};
    Core::Ref<Machine> machine = Build(&owner);
    for (int seed = 0; seed < 6; ++seed) {
        Core::MemoryFile record;
        machine->Save(record);
        seeds.Add("record-" + std::to_string(seed), record);
        Walk(*machine, 3);
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzStateMachineRecord

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzStateMachineRecord;
    if (size > (1u << 16))
        return 0;
    Owner owner{.bits = data, .bitCount = size * 8};
    Core::Ref<Machine> machine = Build(&owner);
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    machine->Load(file);
    if (!file.Failed())
        CheckTimes(*machine);
    Walk(*machine, 24);
    Core::MemoryFile again;
    machine->Save(again);
    return 0;
}
