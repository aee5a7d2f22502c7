/*
 * Feeds hand-made rows to the constraint solver and checks the impulses and body accelerations
 * that come out, with no joint or contact in between. The fixture sets the class-wide step through
 * a throwaway engine and holds two bodies of mass 1 and inertia 1. RunPass takes the solver
 * through the order it needs: size the pass, name the bodies, fill and link the rows, attach the
 * acceleration arrays, solve.
 */
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_PhysicsEngine.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Core::Ref;
using Physics2D::ConstraintSolver;
using Physics2D::RigidBody;

// Sets the class-wide step the solver reads, as a pass would.
void SetStep(float dt) {
    Physics2D::PhysicsEngine engine;
    engine.Update(dt);
}

// j holds x, y and rotation for body a, then the same for body b. The default bounds are wide
// enough to leave the impulse free, and a link of -1 ties the row to no other.
struct Row {
    float j[6];
    float bias = 0.0f;
    float lower = -3e38f;
    float upper = 3e38f;
    std::int32_t link = -1;
    float factor = 0.0f;
};

// Runs one pass of rows between a and b (bodies 0 and 1 of the pass).
void RunPass(ConstraintSolver& solver, RigidBody* a, RigidBody* b,
             const std::vector<Row>& rows) {
    solver.BeginPass(static_cast<std::uint32_t>(rows.size()), 2);
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        solver.SetRowBodies(i, a, b);
    Physics2D::RowPointers p = solver.GetRows(0, static_cast<std::uint32_t>(rows.size()));
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        std::copy(rows[i].j, rows[i].j + 6, p.jacobian + 6 * i);
        p.bias[i] = rows[i].bias;
        p.lowerBound[i] = rows[i].lower;
        p.upperBound[i] = rows[i].upper;
        p.rowInfo[i].linkedRow = rows[i].link;
        p.rowInfo[i].linkFactor = rows[i].factor;
    }
    // Linking has to follow the loop, because it works from the linkedRow and linkFactor values
    // just written.
    solver.LinkRows(0, static_cast<std::uint32_t>(rows.size()));
    a->constraintAcceleration = solver.GetBodyAcceleration(0);
    b->constraintAcceleration = solver.GetBodyAcceleration(1);
    solver.Solve();
}

class ConstraintSolverTest : public PhysicsTest::WorldTest {
protected:
    void SetUp() override { SetStep(0.02f); }
    // The bodies outlive the solver, which is a local of each test, so their pointers into its
    // storage are dropped here before the bodies go.
    void TearDown() override {
        a->constraintAcceleration = nullptr;
        b->constraintAcceleration = nullptr;
        PhysicsTest::WorldTest::TearDown();
    }
    Ref<RigidBody> a = PhysicsTest::MakeBody(1.0f, 1.0f);
    Ref<RigidBody> b = PhysicsTest::MakeBody(1.0f, 1.0f);
};

TEST_F(ConstraintSolverTest, APassWithoutRowsLeavesEveryAccelerationAtZero) {
    ConstraintSolver solver;
    solver.BeginPass(0, 2);
    solver.Solve();
    for (std::uint32_t k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(solver.GetBodyAcceleration(k)[i], 0.0f);
}

// Two bodies of mass 1 share the speed of 1, so the impulse is -1 / (2 * 0.02) = -25: a ends at 1
// - 25 * 0.02 = 0.5 and b at 25 * 0.02 = 0.5.
TEST_F(ConstraintSolverTest, DrivesARowTowardsItsTargetVelocity) {
    // Body a moves at 1 along x towards b, which rests; the row asks for
    // equal x velocities.
    a->SetVelocity({1.0f, 0.0f});
    ConstraintSolver solver;
    RunPass(solver, a, b, {Row{.j = {1, 0, 0, -1, 0, 0}}});
    const float* accA = solver.GetBodyAcceleration(0);
    const float* accB = solver.GetBodyAcceleration(1);
    // After the step both move at 0.5.
    EXPECT_NEAR(1.0f + accA[0] * 0.02f, 0.5f, 1e-4f);
    EXPECT_NEAR(0.0f + accB[0] * 0.02f, 0.5f, 1e-4f);
}

// Mass 0 and inertia 0 both mean immovable, so the bias of 5 has nothing to act on and the impulse
// is merely clamped from 0 up to the lower bound of 2.
TEST_F(ConstraintSolverTest, ARowBetweenImmovableBodiesHasNoEffectiveMass) {
    Ref<RigidBody> wall = PhysicsTest::MakeBody(0.0f, 0.0f);
    Ref<RigidBody> rock = PhysicsTest::MakeBody(0.0f, 0.0f);
    ConstraintSolver solver;
    RunPass(solver, wall, rock, {Row{.j = {1, 0, 1, -1, 0, -1}, .bias = 5.0f, .lower = 2.0f}});
    EXPECT_EQ(solver.GetEffectiveMass(0), 0.0f);
    // Only its bound moved the impulse.
    EXPECT_EQ(solver.GetImpulse(0), 2.0f);
    // These two are not fixture members, so TearDown does not clear their pointers.
    wall->constraintAcceleration = nullptr;
    rock->constraintAcceleration = nullptr;
}

TEST_F(ConstraintSolverTest, BoundsALinkedRowByTheFactorTimesTheOtherRowsImpulse) {
    // Row 0 pushes a off b along y; row 1 (friction-like) would stop a large
    // sideways speed.
    a->SetVelocity({-50.0f, -2.0f});
    ConstraintSolver solver;
    RunPass(solver, a, b,
            {Row{.j = {0, 1, 0, 0, -1, 0}, .lower = 0.0f},
             Row{.j = {1, 0, 0, -1, 0, 0}, .link = 0, .factor = 0.5f}});
    // Row 0 needs 2 / (2 * 0.02) = 50 to cancel the approach speed of 2. Row 1 would need 1250
    // against the sideways 50 but is held to 0.5 * 50 = 25.
    EXPECT_GT(solver.GetImpulse(0), 0.0f);
    EXPECT_NEAR(std::fabs(solver.GetImpulse(1)), 0.5f * solver.GetImpulse(0), 1e-3f);
    EXPECT_LE(std::fabs(solver.GetImpulse(1)), 0.5f * solver.GetImpulse(0) * 1.0001f);
}

TEST_F(ConstraintSolverTest, WithoutWarmStartStartsEveryPassFromZero) {
    ConstraintSolver solver;
    a->SetVelocity({1.0f, 0.0f});
    RunPass(solver, a, b, {Row{.j = {1, 0, 0, -1, 0, 0}}});
    const float first = solver.GetImpulse(0);
    RunPass(solver, a, b, {Row{.j = {1, 0, 0, -1, 0, 0}}});
    EXPECT_EQ(solver.GetImpulse(0), first);
}

TEST_F(ConstraintSolverTest, ALoadedWarmStartCarriesNineTenthsOfTheImpulses) {
    ConstraintSolver solver;
    PhysicsTest::Bytes bytes;
    bytes.Put<std::uint32_t>(75).Put<std::uint8_t>(1).Put(1.0f); // warm start on
    Core::MemoryFile file(bytes.data.data(), static_cast<std::uint32_t>(bytes.data.size()));
    solver.Load(file);
    ASSERT_FALSE(file.Failed());
    ASSERT_TRUE(solver.GetWarmStart());
    a->SetVelocity({1.0f, 0.0f});
    RunPass(solver, a, b, {Row{.j = {1, 0, 0, -1, 0, 0}}});
    const float first = solver.GetImpulse(0);
    ASSERT_NE(first, 0.0f);
    // With no sweeps the accelerations are those of the warm start alone.
    solver.SetIterations(0);
    // The stored impulse of -25 becomes -22.5. With mass 1 the acceleration is the same number,
    // and b gets it with the opposite sign.
    RunPass(solver, a, b, {Row{.j = {1, 0, 0, -1, 0, 0}}});
    EXPECT_EQ(solver.GetImpulse(0), first * 0.9f);
    EXPECT_EQ(solver.GetBodyAcceleration(0)[0], first * 0.9f);
    EXPECT_EQ(solver.GetBodyAcceleration(1)[0], -(first * 0.9f));
}

TEST(ConstraintSolverLoad, RefusesAnIterationCountNoFrameCouldFinish) {
    ConstraintSolver solver;
    PhysicsTest::Bytes bytes;
    bytes.Put<std::uint32_t>(0xFFFFFFFFu).Put<std::uint8_t>(0).Put(1.0f);
    Core::MemoryFile file(bytes.data.data(), static_cast<std::uint32_t>(bytes.data.size()));
    solver.Load(file);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(solver.GetIterations(), ConstraintSolver::DefaultIterations);
}

TEST(ConstraintSolver, HandsOutNoRowsPastThePass) {
    ConstraintSolver solver;
    solver.BeginPass(3, 1);
    // Rows 0 to 2 exist: row 2 alone fits, two rows from row 2 would run one past the end, and row
    // 4 starts beyond it.
    EXPECT_EQ(solver.GetRows(2, 1).count, 1u);
    EXPECT_EQ(solver.GetRows(2, 2).jacobian, nullptr);
    EXPECT_EQ(solver.GetRows(4, 1).jacobian, nullptr);
}

} // namespace
