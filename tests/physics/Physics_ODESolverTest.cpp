/*
 * Steps three integrators, Euler, Heun and Runge-Kutta, and compares their results with
 * hand-worked numbers. The parameterised tests build a solver through each row of the kinds table,
 * step it, and read back its state, derivative and clock. The two slope functions count their
 * calls in one shared counter, so a test that reads the counter must clear it between building the
 * solver and stepping. The remaining tests feed the loader records that are cut short,
 * inconsistent or too large, and expect it to report failure.
 */
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using Physics2D::ODESolver;
using Vector = ODESolver::StateVector;

// The slopes are plain functions that get no pointer to the test, so they count through this
// variable. Nothing clears it automatically between tests.
int calls = 0;

// A slope that ignores its input, as the bodies' derivatives do.
void ConstantSlope(float, const Vector&, Vector& output, Physics2D::RigidBody*) {
    ++calls;
    for (float& value : output)
        value = 1.0f;
}

// y' = y: a slope that reads its input, to tell the methods apart.
void Growth(float, const Vector& input, Vector& output, Physics2D::RigidBody*) {
    ++calls;
    for (std::size_t i = 0; i < output.size(); ++i)
        output[i] = input[i];
}

// One row per integrator. The factories return raw pointers, which the tests put straight into a
// Core::Ref to own them.
struct Kind {
    const char* name;
    std::function<ODESolver*(ODESolver::DerivativeFunction, const Vector&)> make;
    std::function<ODESolver*()> makeEmpty;
    int callsPerStep;
    float growthAfterOneStep; // e^1 approximated with h = 1 from y = 1
};

// For y' = y from y = 1 with a step of 1, Euler gives 1 + 1 = 2. Heun averages the slopes at both
// ends, 1 and 2, and gives 1 + 1.5 = 2.5.
const Kind kinds[] = {
    {.name = "Euler",
     .make = [](auto f, const Vector& s) { return new Physics2D::ODESolverEuler(f, s, nullptr); },
     .makeEmpty = [] { return new Physics2D::ODESolverEuler(); },
     .callsPerStep = 1,
     .growthAfterOneStep = 2.0f},
    {.name = "Heun",
     .make = [](auto f, const Vector& s) { return new Physics2D::ODESolverHeun(f, s, nullptr); },
     .makeEmpty = [] { return new Physics2D::ODESolverHeun(); },
     .callsPerStep = 2,
     .growthAfterOneStep = 2.5f},
    {.name = "RungeKutta",
     .make = [](auto f,
                const Vector& s) { return new Physics2D::ODESolverRungeKuttaN4(f, s, nullptr); },
     .makeEmpty = [] { return new Physics2D::ODESolverRungeKuttaN4(); },
     // 1 + 1 + 1/2 + 1/6 + 1/24 with the weight 0.166667
     .callsPerStep = 4,
     .growthAfterOneStep = 2.7083375f},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

class SolverKinds : public ::testing::TestWithParam<Kind> {};

// The tolerance makes room for Runge-Kutta's rounded weight: six parts of 0.166667 make 1.000002,
// so a step of 0.5 lands about 1e-6 too high.
TEST_P(SolverKinds, AConstantSlopeAddsStepTimesSlopeAndAdvancesTheClock) {
    Core::Ref<ODESolver> solver = GetParam().make(&ConstantSlope, Vector{0.0f, 2.0f, -1.0f});
    calls = 0;
    solver->Step(0.5f);
    EXPECT_EQ(calls, GetParam().callsPerStep);
    EXPECT_NEAR(solver->GetState()[0], 0.5f, 2e-6f);
    EXPECT_NEAR(solver->GetState()[1], 2.5f, 2e-6f);
    EXPECT_NEAR(solver->GetState()[2], -0.5f, 2e-6f);
    EXPECT_FLOAT_EQ(solver->GetTime(), 0.5f);
    // The derivative buffer holds the new state after a step.
    EXPECT_EQ(solver->GetDerivative(), solver->GetState());
}

TEST_P(SolverKinds, AStepOfZeroChangesNothingButStillCallsTheSlope) {
    Core::Ref<ODESolver> solver = GetParam().make(&ConstantSlope, Vector{3.0f, 4.0f});
    calls = 0;
    solver->Step(0.0f);
    EXPECT_EQ(calls, GetParam().callsPerStep);
    EXPECT_EQ(solver->GetState(), (Vector{3.0f, 4.0f}));
    EXPECT_EQ(solver->GetTime(), 0.0f);
}

// The slope is still called with an empty output, so a derivative function has to cope with zero
// values.
TEST_P(SolverKinds, AnEmptyStateOnlyAdvancesTheClock) {
    Core::Ref<ODESolver> solver = GetParam().make(&ConstantSlope, Vector{});
    calls = 0;
    solver->Step(0.25f);
    EXPECT_EQ(calls, GetParam().callsPerStep);
    EXPECT_TRUE(solver->GetState().empty());
    EXPECT_FLOAT_EQ(solver->GetTime(), 0.25f);
}

// The expected results, 2, 2.5 and about 2.70834, lie much further apart than the tolerance of
// 1e-5, so a solver using another method's formula fails.
TEST_P(SolverKinds, ASlopeThatReadsItsInputShowsTheMethodsOrder) {
    Core::Ref<ODESolver> solver = GetParam().make(&Growth, Vector{1.0f});
    solver->Step(1.0f);
    EXPECT_NEAR(solver->GetState()[0], GetParam().growthAfterOneStep, 1e-5f);
}

TEST_P(SolverKinds, SaveAndLoadGiveTheSameVectorsAndClock) {
    Core::Ref<ODESolver> solver = GetParam().make(&Growth, Vector{1.0f, -2.0f, 0.5f});
    solver->Step(0.1f);
    solver->Step(0.2f);
    const auto bytes = PhysicsTest::SaveGraph(solver);
    // Starts as true so that the assertion passes only if the load itself reports success.
    bool failed = true;
    Core::Ref<ODESolver> loaded = PhysicsTest::LoadGraph<ODESolver>(bytes, &failed);
    ASSERT_FALSE(failed);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetClassName(), solver->GetClassName());
    EXPECT_EQ(loaded->GetState(), solver->GetState());
    EXPECT_EQ(loaded->GetDerivative(), solver->GetDerivative());
    EXPECT_EQ(loaded->GetTime(), solver->GetTime());
    EXPECT_TRUE(loaded->HasLength(3));
    // Ready to step once it has a function again.
    loaded->SetFunction(&Growth);
    // Both solvers take the same step from the same state, so even a rounding difference would
    // fail the exact comparison.
    loaded->Step(0.1f);
    solver->Step(0.1f);
    EXPECT_EQ(loaded->GetState(), solver->GetState());
}

TEST_P(SolverKinds, ATruncatedRecordIsRefusedAtEveryLength) {
    Core::Ref<ODESolver> solver = GetParam().make(&Growth, Vector{1.0f, 2.0f, 3.0f});
    const auto bytes = PhysicsTest::SaveGraph(solver);
    // Covers each proper prefix, from no bytes up to one byte short, so a cut inside a count, a
    // float or the class name must be noticed as well.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
        bool failed = false;
        PhysicsTest::LoadGraph<ODESolver>(cut, &failed);
        EXPECT_TRUE(failed) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, SolverKinds, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// With a slope of 1, the stages weighted 1, 2, 2, 1 add up to 6, and 6 times 0.166667 gives
// 1.000002. An exact sixth would give 1, so the comparison has no tolerance.
TEST(RungeKuttaSolver, WeighsTheStagesWithTheFloatOneSixthNotTheExactOne) {
    Core::Ref<ODESolver> solver =
        new Physics2D::ODESolverRungeKuttaN4(&ConstantSlope, Vector{0.0f}, nullptr);
    solver->Step(1.0f);
    EXPECT_EQ(solver->GetState()[0], 1.000002f);
}

TEST(ODESolverLoad, RefusesVectorsOfUnequalLengthAndKeepsTheSolverAsItWas) {
    // Heun: state of 3, derivative of 3, time, stage of 2.
    PhysicsTest::Bytes bytes;
    bytes.Object("Physics2D::ODESolverHeun", 1);
    bytes.Put<std::uint32_t>(3).Put(1.0f).Put(2.0f).Put(3.0f);
    bytes.Put<std::uint32_t>(3).Put(1.0f).Put(2.0f).Put(3.0f);
    bytes.Put(0.5f);
    bytes.Put<std::uint32_t>(2).Put(1.0f).Put(2.0f);
    bool failed = false;
    PhysicsTest::LoadGraph<ODESolver>(bytes.data, &failed);
    EXPECT_TRUE(failed);

    // Loads straight into a living solver, whose state of 7 must survive a record holding one
    // state value but two derivative values.
    Physics2D::ODESolverEuler solver(&ConstantSlope, Vector{7.0f}, nullptr);
    PhysicsTest::Bytes record;
    record.Put<std::uint32_t>(1).Put(1.0f).Put<std::uint32_t>(2).Put(1.0f).Put(2.0f).Put(0.0f);
    Core::MemoryFile file(record.data.data(), static_cast<std::uint32_t>(record.data.size()));
    solver.Load(file);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(solver.GetState(), Vector{7.0f});
}

TEST(ODESolverLoad, RefusesACountLargerThanTheBytesLeftWithoutAllocatingIt) {
    PhysicsTest::Bytes bytes;
    // 0x40000000 floats take 2^32 bytes, which wraps to 0 in 32 bits. The count therefore has to
    // be checked against the remaining bytes without that multiplication overflowing.
    bytes.Object("Physics2D::ODESolverEuler", 1).Put<std::uint32_t>(0x40000000u).Put(1.0f);
    bool failed = false;
    PhysicsTest::LoadGraph<ODESolver>(bytes.data, &failed);
    EXPECT_TRUE(failed);
}

} // namespace
