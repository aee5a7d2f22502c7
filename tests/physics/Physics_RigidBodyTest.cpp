/*
 * Pins how a rigid body turns forces into motion and how its state survives copying, saving and
 * loading. A step takes two calls in order: UpdateForces sums the forces, then Integrate advances
 * a velocity solver and a position solver, whose states hold x, y and the turn. Orientation goes
 * in through its setter as degrees but lies in the solver as radians. The engine scale and the
 * largest angular velocity are static, so a test that changes them affects bodies it makes later.
 * The load tests build records by hand, and their field order has to match what loading reads.
 */
#include "core/Core_ClassRegistry.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_RigidBody.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Core::Ref;
using Physics2D::MassProperties;
using Physics2D::RigidBody;

class RigidBodyTest : public PhysicsTest::WorldTest {};

// A value of 0 gets the inverse 0 instead of infinity. Multiplying by the inverse then leaves a
// massless body unmoved by forces, with no special case in the step.
TEST(MassProperties, DeriveZeroInversesFromZeroValues) {
    const MassProperties none(0.0f, 0.0f, {0.0f, 0.0f});
    EXPECT_EQ(none.GetInverseMass(), 0.0f);
    EXPECT_EQ(none.GetInverseInertia(), 0.0f);
    const MassProperties box(15.0f, 4.0f, {1.0f, 2.0f});
    EXPECT_FLOAT_EQ(box.GetInverseMass(), 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(box.GetInverseInertia(), 0.25f);
}

// Assignment keeps a stored inverse as it is, while the copy constructor works it out again from
// the mass. The pair has to disagree for this to show, so the test loads mass 2 with inverse 0:
// the body keeps 0 and the copy gets 1 / 2 = 0.5.
TEST(MassProperties, AreCopiedIntoABodyAsTheyAreButDerivedAgainByACopy) {
    MassProperties odd(2.0f, 0.0f, {0.0f, 0.0f});
    MassProperties stored;
    stored = odd;
    Ref<RigidBody> body = PhysicsTest::MakeBody(1.0f);
    // Mass 2 with inverse mass 0, as a saved or scripted value may be.
    PhysicsTest::Bytes bytes;
    // Six floats in the order of the record: mass, its inverse, inertia, its inverse, then x and y
    // of the centre of mass.
    bytes.Put(2.0f).Put(0.0f).Put(0.0f).Put(0.0f).Put(0.0f).Put(0.0f);
    Core::MemoryFile file(bytes.data.data(), static_cast<std::uint32_t>(bytes.data.size()));
    stored.Load(file);
    // The inverse stays 0 only if the value reaches the body by assignment. A copy constructed on
    // the way in would already carry 0.5.
    body->SetMassProperties(stored);
    EXPECT_EQ(body->GetMassProperties().GetInverseMass(), 0.0f);
    const MassProperties copy(body->GetMassProperties());
    EXPECT_EQ(copy.GetInverseMass(), 0.5f);
    MassProperties scripted;
    scripted.SetMass(0.0f);
    EXPECT_EQ(scripted.GetInverseMass(), 0.0f);
}

TEST_F(RigidBodyTest, WithoutMassIgnoresForcesButNotItsSetters) {
    Ref<RigidBody> body = PhysicsTest::MakeBody(0.0f);
    // With an inverse mass of 0 the 100 units of force add no velocity. A velocity set directly
    // still moves the body: 1 x 0.5 seconds gives x 0.5.
    body->AddForce(new Physics2D::ConstantForce({100.0f, 0.0f}, 0.0f));
    body->UpdateForces(0.1f);
    body->Integrate(0.1f);
    EXPECT_EQ(body->GetVelocity(), Math::Vector2D());
    body->SetVelocity({1.0f, 0.0f});
    body->Integrate(0.5f);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 0.5f);
}

TEST_F(RigidBodyTest, ScalesTheSummedForceByTheEngineScale) {
    Physics2D::PhysicsEngine::SetScale(15.0f);
    Ref<RigidBody> body = PhysicsTest::MakeBody(15.0f);
    // Gravity gives 9.8 x mass 15 = 147 downwards, and the engine scale of 15 makes the sum -2205.
    // Dividing by the mass leaves -147 per second, so a step of 0.02 ends at -2.94.
    body->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f));
    body->UpdateForces(0.02f);
    EXPECT_FLOAT_EQ(body->GetForce().y, -147.0f * 15.0f);
    body->Integrate(0.02f);
    // The stored velocity gains scale x 9.8 per second.
    EXPECT_FLOAT_EQ(body->GetVelocity().y, -147.0f * 0.02f);
}

TEST_F(RigidBodyTest, TurnsOrientationBetweenDegreesAndRadians) {
    Ref<RigidBody> body = PhysicsTest::MakeBody(1.0f);
    body->SetOrientation(90.0f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);
    // A turn of 90 degrees takes the x axis onto the y axis, so positive angles run from x towards
    // y. The tolerance absorbs the cosine of a rounded right angle, which is not exactly 0.
    const Math::Vector2D x = body->GetRotationMatrix() * Math::Vector2D(1.0f, 0.0f);
    EXPECT_NEAR(x.x, 0.0f, 1e-6f);
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
    // Slot 2 of the position state is the angle in radians, after x and y in slots 0 and 1.
    EXPECT_FLOAT_EQ(body->GetPositionSolver()->GetState()[2], 90.0f * 0.017453292f);
}

TEST_F(RigidBodyTest, ZeroesTinyVelocitiesInItsFieldsButNotInItsSolver) {
    Ref<RigidBody> body = PhysicsTest::MakeBody(1.0f, 0.0f, {3.0f, 4.0f});
    // Written straight into the solver, past the setter. Integrate reads the state from here and
    // cleans only the body's own field, so the two differ afterwards, and code that needs the
    // cleaned value has to ask the body.
    body->GetVelocitySolver()->GetState()[0] = 5e-11f;
    body->Integrate(0.1f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->GetVelocitySolver()->GetState()[0], 5e-11f);
    EXPECT_EQ(body->GetPosition(), Math::Point2D(3.0f, 4.0f));
}

TEST_F(RigidBodyTest, ClampsAngularVelocityToScaleTimesTwoPiThroughDegrees) {
    Physics2D::PhysicsEngine::SetScale(15.0f);
    for (const float sign : {1.0f, -1.0f}) {
        Ref<RigidBody> body = PhysicsTest::MakeBody(1.0f, 1.0f);
        // 100 radians per second is above the limit of 15 x 2 pi = 94.24778. The step of zero
        // length leaves the clamp as the only thing that can change the speed.
        body->SetAngularVelocity(sign * 100.0f * 57.29578f);
        body->Integrate(0.0f);
        // Repeats the clamp's own route through degrees and back, with the same cast, because the
        // next check compares exactly. The plain product in radians may differ in the last bits,
        // hence the tolerance in the check after it. Unlike the zeroing of tiny velocities, the
        // clamp also reaches the solver's state.
        const float expected = static_cast<float>(sign * 15.0f * 6.2831855f * 57.29578f) *
                               0.017453292f;
        EXPECT_EQ(body->GetAngularVelocityRadians(), expected);
        EXPECT_NEAR(body->GetAngularVelocityRadians(), sign * 94.24778f, 1e-4f);
        EXPECT_EQ(body->GetVelocitySolver()->GetState()[2], expected);
    }
}

// A scale below 0 (its setter takes one) bounds the turning by its size: a
// body at rest stays at rest, one turning within the bound keeps its speed,
// a faster one is cut to the bound with its own sign.
TEST_F(RigidBodyTest, UnderAScaleBelowZeroTurnsNoFasterThanTheLimitsSize) {
    // The product of scale and limit is now -94.24778. Used as a signed upper bound it would push
    // even a resting body to that speed, so the first case guards against taking it without its
    // size.
    Physics2D::PhysicsEngine::SetScale(-15.0f);
    const struct {
        float before;
        float after;
    } cases[] = {
        {.before = 0.0f, .after = 0.0f},
        {.before = 50.0f, .after = 50.0f},
        {.before = 100.0f, .after = 94.24778f},
        {.before = -100.0f, .after = -94.24778f},
    };
    for (const auto& c : cases) {
        Ref<RigidBody> body = PhysicsTest::MakeBody(1.0f, 1.0f);
        body->SetAngularVelocity(c.before * 57.29578f);
        body->Integrate(1.0f / 60.0f);
        EXPECT_NEAR(body->GetAngularVelocityRadians(), c.after, 1e-3f) << c.before;
    }
}

TEST_F(RigidBodyTest, PlacesItsCentreOfMassAtItsPosition) {
    Ref<RigidBody> body = new RigidBody(MassProperties(1.0f, 1.0f, {1.0f, 0.0f}), 0, nullptr,
                                        nullptr, nullptr);
    body->SetPosition({10.0f, 10.0f});
    body->SetOrientation(90.0f);
    // The matrix moves the centre of mass to the origin, turns, then moves to the position. Local
    // (0, 0) becomes (-1, 0), turns to (0, -1) and lands on (10, 9), while the centre (1, 0) lands
    // on the position (10, 10) whatever the angle.
    const Math::Point2D origin = body->GetMatrix() * Math::Point2D(0.0f, 0.0f);
    const Math::Point2D centre = body->GetMatrix() * Math::Point2D(1.0f, 0.0f);
    EXPECT_NEAR(origin.x, 10.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 9.0f, 1e-5f);
    EXPECT_NEAR(centre.x, 10.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 10.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().y, 10.0f, 1e-5f);
    const Math::Point2D back = body->GetInverseMatrix() * origin;
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

struct CallbackLog {
    std::string calls;
};
// The callbacks append one letter each to the log passed as user data, so a single string shows
// both which ran and in what order.
void OnUpdate(RigidBody*, void* data) {
    static_cast<CallbackLog*>(data)->calls += "U";
}
void OnPostCollision(RigidBody*, void* data) {
    static_cast<CallbackLog*>(data)->calls += "P";
}

// Integrate reports to the update callback, or to the post-collision callback when there is no
// other. UpdateTransform(true) reports to the post-collision callback. A body with that callback
// alone therefore hears twice per round, and the callback has to bear being called before
// collisions are resolved.
TEST_F(RigidBodyTest, WithoutAnUpdateCallbackReportsEveryStepToItsPostCollisionCallback) {
    CallbackLog log;
    Ref<RigidBody> both = new RigidBody(MassProperties(1.0f, 0.0f, {}), 0, &OnUpdate,
                                        &OnPostCollision, &log);
    both->Integrate(0.1f);
    both->UpdateTransform(true);
    EXPECT_EQ(log.calls, "UP");
    log.calls.clear();
    Ref<RigidBody> postOnly =
        new RigidBody(MassProperties(1.0f, 0.0f, {}), 0, nullptr, &OnPostCollision, &log);
    postOnly->Integrate(0.1f);
    postOnly->UpdateTransform(true);
    EXPECT_EQ(log.calls, "PP");
    // The setters rebuild the matrices without reporting.
    log.calls.clear();
    postOnly->SetPosition({1.0f, 1.0f});
    postOnly->SetOrientation(10.0f);
    EXPECT_EQ(log.calls, "");
}

TEST_F(RigidBodyTest, OfEveryKindGetsSolversAndKindsOtherThanOneAndTwoAreEuler) {
    struct Case {
        std::int32_t kind;
        const char* solver;
    };
    // Kinds 3 and -7 stand for values outside the known range, which fall back to Euler instead of
    // leaving the body without solvers.
    const Case cases[] = {
        {.kind = 0, .solver = "Physics2D::ODESolverEuler"},
        {.kind = 1, .solver = "Physics2D::ODESolverHeun"},
        {.kind = 2, .solver = "Physics2D::ODESolverRungeKuttaN4"},
        {.kind = 3, .solver = "Physics2D::ODESolverEuler"},
        {.kind = -7, .solver = "Physics2D::ODESolverEuler"},
    };
    for (const Case& c : cases) {
        Ref<RigidBody> body = PhysicsTest::MakeBody(2.0f, 0.0f, {1.0f, 2.0f}, c.kind);
        ASSERT_NE(body->GetVelocitySolver(), nullptr) << c.kind;
        EXPECT_STREQ(body->GetVelocitySolver()->GetClassName(), c.solver) << c.kind;
        EXPECT_STREQ(body->GetPositionSolver()->GetClassName(), c.solver) << c.kind;
        body->SetVelocity({1.0f, 0.0f});
        body->Integrate(0.5f);
        // Started at x 1 and moved at speed 1 for half a second, the kinds agree on 1.5. The
        // tolerance covers their different rounding.
        EXPECT_NEAR(body->GetPosition().x, 1.5f, 1e-5f) << c.kind;
    }
    // A body made by class name can be stepped before it is loaded.
    Ref<RigidBody> blank = dynamic_cast<RigidBody*>(Core::CreateObject("Physics2D::RigidBody"));
    ASSERT_TRUE(blank);
    blank->Integrate(0.1f);
    blank->SetPosition({1.0f, 1.0f});
}

TEST_F(RigidBodyTest, CopyClonesForcesIntoSlotsFromZeroAndRestartsItsSolvers) {
    CallbackLog log;
    Ref<RigidBody> source = new RigidBody(MassProperties(2.0f, 0.0f, {}), 1, &OnUpdate, nullptr,
                                          &log);
    source->SetPosition({5.0f, 0.0f});
    source->SetVelocity({1.0f, 2.0f});
    source->AddForce(new Physics2D::ConstantForce({1.0f, 0.0f}, 0.0f));
    source->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f));
    source->AddForce(new Physics2D::ConstantForce({0.0f, 1.0f}, 0.0f));
    // Leaves slot 0 empty, with gravity in slot 1 and a constant force in slot 2. The copy closes
    // the gap: gravity moves to slot 0 and the count is 2, so slot numbers of the source are not
    // valid for the copy.
    source->RemoveForce(0);
    CallbackLog other;
    Ref<RigidBody> copy = new RigidBody(*source, &other);
    EXPECT_EQ(copy->GetData(), &other);
    EXPECT_STREQ(copy->GetVelocitySolver()->GetClassName(), "Physics2D::ODESolverHeun");
    // The new solver starts from the source's current velocity (1, 2) and turn 0.
    EXPECT_EQ(copy->GetVelocitySolver()->GetState(), (Physics2D::ODESolver::StateVector{1, 2, 0}));
    EXPECT_EQ(copy->GetForces().GetSlotCount(), 2u);
    ASSERT_NE(copy->GetForces().GetForce(0), nullptr);
    EXPECT_STREQ(copy->GetForces().GetForce(0)->GetClassName(), "Physics2D::GravityForce");
    // A force belongs to one body, so the copy holds clones bound to itself. Sharing the source's
    // objects would leave them pointing at the wrong body.
    EXPECT_EQ(copy->GetForces().GetForce(0)->GetBody(), copy.Get());
    EXPECT_NE(copy->GetForces().GetForce(0), source->GetForces().GetForce(1));
    // The source's setter placed its matrix at x 5, yet the copy's is still the identity. Rebuild
    // the copy's transform before drawing or colliding with it.
    EXPECT_EQ(copy->GetMatrix(), Math::Matrix3());
}

TEST_F(RigidBodyTest, SavesAndLoadsItsStateWithTheClassWideAngularLimit) {
    CallbackLog log;
    Ref<RigidBody> body = new RigidBody(MassProperties(3.0f, 2.0f, {0.5f, 0.0f}), 2, &OnUpdate,
                                        nullptr, &log);
    body->SetPosition({1.0f, 2.0f});
    body->SetOrientation(30.0f);
    body->SetVelocity({4.0f, -1.0f});
    body->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f));
    body->UpdateForces(0.02f);
    body->Integrate(0.02f);
    // The limit is static but is written with a body. Setting 3 just for the save and 2 pi right
    // after it means that a 3 seen later can only have come from the load.
    RigidBody::SetMaximumAngularVelocity(3.0f);
    const auto bytes = PhysicsTest::SaveGraph(body);
    RigidBody::SetMaximumAngularVelocity(6.2831855f);

    // Starts as true, so a helper that left the flag unwritten would fail the check.
    bool failed = true;
    Ref<RigidBody> loaded = PhysicsTest::LoadGraph<RigidBody>(bytes, &failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(RigidBody::GetMaximumAngularVelocity(), 3.0f);
    // Saving again gives the same bytes, which compares the whole record at once. It works because
    // the load has already brought back the limit of 3 that the first save wrote.
    EXPECT_EQ(PhysicsTest::SaveGraph(loaded), bytes);
    EXPECT_EQ(loaded->GetData(), nullptr);
    // It moves on exactly as the original does.
    body->UpdateForces(0.02f);
    // Both bodies step under the limit just loaded, as it is shared, and the results are compared
    // exactly. Any solver state lost in the record would show here.
    body->Integrate(0.02f);
    loaded->UpdateForces(0.02f);
    loaded->Integrate(0.02f);
    EXPECT_EQ(loaded->GetPosition(), body->GetPosition());
    EXPECT_EQ(loaded->GetMatrix(), body->GetMatrix());
}

// The record of a body up to its solver references: a body at rest at the
// origin without mass, its matrices the identity, and the values given.
struct BodyValues {
    float mass = 0.0f;
    float velocityX = 0.0f;
    float positionX = 0.0f;
    // Goes into the class-wide angular limit when the record loads, so it outlives the body it
    // came with.
    float largestTurn = 0.0f;
};
// Writes the fields in loading order with nothing to mark them. A field added, dropped or resized
// in the body's record has to change here too, or the values after it are read from the wrong
// place.
PhysicsTest::Bytes BodyHead(const BodyValues& values = {}) {
    PhysicsTest::Bytes bytes;
    // Follows the zero rule of MassProperties, so a refused record is refused for the value under
    // test and not for a mismatched inverse.
    const float inverse = values.mass == 0.0f ? 0.0f : 1.0f / values.mass;
    bytes.Put(values.mass).Put(inverse);
    for (int i = 0; i < 4; ++i)
        bytes.Put(0.0f); // inertia, its inverse, the centre of mass
    bytes.Put<std::uint32_t>(0).Put<std::uint32_t>(0); // no forces
    for (int i = 0; i < 2 + 1; ++i)
        bytes.Put(0.0f); // force, torque
    bytes.Put(values.velocityX).Put(0.0f).Put(0.0f);
    bytes.Put(values.positionX).Put(0.0f).Put(0.0f);
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 9; ++i)
            bytes.Put(i % 4 == 0 ? 1.0f : 0.0f); // the identity
    bytes.Put(0.0f).Put(0.0f).Put(values.largestTurn);
    bytes.Put<std::int32_t>(0); // solver kind
    return bytes;
}

// Writes a solver's class name and stream id, then two vectors, each led by its length, and one
// closing float. A body needs a length of 3; other lengths make a well-formed solver that it
// cannot step.
void PutSolver(PhysicsTest::Bytes& bytes, std::uint32_t id, std::uint32_t length) {
    bytes.Object("Physics2D::ODESolverEuler", id);
    for (int v = 0; v < 2; ++v) {
        bytes.Put(length);
        for (std::uint32_t i = 0; i < length; ++i)
            bytes.Put(0.0f);
    }
    bytes.Put(0.0f);
}

TEST_F(RigidBodyTest, LoadRefusesSolversItCannotStep) {
    struct Case {
        const char* name;
        void (*solvers)(PhysicsTest::Bytes&);
    };
    const Case cases[] = {
        {.name = "two solvers of three, loaded",
         .solvers = [](PhysicsTest::Bytes& b) {
             PutSolver(b, 2, 3);
             PutSolver(b, 3, 3);
         }},
        {.name = "missing velocity solver",
         .solvers = [](PhysicsTest::Bytes& b) {
             b.Null();
             PutSolver(b, 3, 3);
         }},
        {.name = "state of two",
         .solvers = [](PhysicsTest::Bytes& b) {
             PutSolver(b, 2, 2);
             PutSolver(b, 3, 3);
         }},
        {.name = "one solver for both",
         .solvers = [](PhysicsTest::Bytes& b) {
             PutSolver(b, 2, 3);
             // Id 2 is already in the stream, so this names the earlier solver again and no
             // contents follow. Sharing one state would let velocity and position overwrite each
             // other.
             b.Object("Physics2D::ODESolverEuler", 2);
         }},
        {.name = "a force in place of a solver",
         .solvers = [](PhysicsTest::Bytes& b) {
             // A registered class that can be created by name, so the refusal has to come from its
             // type.
             b.Object("Physics2D::DragForce", 2);
             for (int i = 0; i < 15; ++i)
                 b.Put(0.0f);
             PutSolver(b, 3, 3);
         }},
    };
    for (const Case& c : cases) {
        PhysicsTest::Bytes bytes;
        bytes.Object("Physics2D::RigidBody", 1);
        const PhysicsTest::Bytes head = BodyHead();
        bytes.data.insert(bytes.data.end(), head.data.begin(), head.data.end());
        c.solvers(bytes);
        bool failed = false;
        Ref<RigidBody> body = PhysicsTest::LoadGraph<RigidBody>(bytes.data, &failed);
        // The first row is the only one that loads, and it is told apart by address. It has to
        // stay first, and c has to stay a reference.
        EXPECT_EQ(failed, &c != &cases[0]) << c.name;
        // Whatever was refused, the body still steps on solvers of its own.
        if (body) {
            body->Integrate(0.1f);
            EXPECT_TRUE(body->GetVelocitySolver()->HasLength(3)) << c.name;
        }
    }
}

// A body's values held to the world's ranges (physics/Physics_Ranges.h):
// finite values the engine's arithmetic cannot run on are refused as a NaN
// is; the masses the setters take load.
TEST_F(RigidBodyTest, LoadRefusesValuesBeyondTheWorldsRanges) {
    struct Case {
        const char* name;
        BodyValues values;
        bool accepted = false;
    };
    // The refused values are finite, but a velocity of 1e30 squared, for one, is beyond a float's
    // largest value of about 3.4e38. The masses show a range on size, not sign: -1 and 1e-4 load,
    // while -1e30 and 1e-30 do not.
    const Case cases[] = {
        {.name = "a body of the game",
         .values =
             {.mass = 15.0f, .velocityX = 1500.0f, .positionX = 4000.0f, .largestTurn = 6.2831855f},
         .accepted = true},
        {.name = "a velocity of 1e30", .values = {.mass = 1.0f, .velocityX = 1.0e30f}},
        {.name = "a place of 1e38", .values = {.mass = 1.0f, .positionX = 1.0e38f}},
        {.name = "a mass of 1e30", .values = {.mass = 1.0e30f}},
        {.name = "a mass of 1e-30", .values = {.mass = 1.0e-30f}},
        {.name = "a mass of -1e30", .values = {.mass = -1.0e30f}},
        {.name = "a mass of 1e-4", .values = {.mass = 1.0e-4f}, .accepted = true},
        {.name = "a mass below 0", .values = {.mass = -1.0f}, .accepted = true},
        {.name = "a turn limit of 1e20", .values = {.largestTurn = 1.0e20f}},
    };
    for (const Case& c : cases) {
        PhysicsTest::Bytes bytes;
        bytes.Object("Physics2D::RigidBody", 1);
        const PhysicsTest::Bytes head = BodyHead(c.values);
        bytes.data.insert(bytes.data.end(), head.data.begin(), head.data.end());
        PutSolver(bytes, 2, 3);
        PutSolver(bytes, 3, 3);
        bool failed = false;
        PhysicsTest::LoadGraph<RigidBody>(bytes.data, &failed);
        EXPECT_EQ(failed, !c.accepted) << c.name;
        // An accepted record has just replaced the static limit, by 0 where the row gives none.
        // Restoring it keeps one row from changing what the next sees.
        RigidBody::SetMaximumAngularVelocity(6.2831855f);
    }
}

// The setters trust their arguments: every value is stored, with its
// inverse by the zero rule, but one that is not finite or whose inverse is
// not (a subnormal), which would make the body's next step NaN.
TEST(MassProperties, TheSettersTakeEveryValueWithAFiniteInverse) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Member pointers run mass and inertia through the same checks, since both follow one rule.
    const struct {
        const char* name;
        void (MassProperties::*set)(float);
        float (MassProperties::*get)() const;
        float (MassProperties::*getInverse)() const;
    } setters[] = {
        {"mass", &MassProperties::SetMass, &MassProperties::GetMass,
         &MassProperties::GetInverseMass},
        {"inertia", &MassProperties::SetInertia, &MassProperties::GetInertia,
         &MassProperties::GetInverseInertia},
    };
    for (const auto& setter : setters) {
        MassProperties mass(15.0f, 15.0f, {0.0f, 0.0f});
        // The last value has to be 15, as the second loop expects the ignored values to leave
        // exactly that behind. Sizes such as 1e30 are taken here although a load refuses them.
        for (const float taken : {1.0e-4f, -1.0f, 0.0f, 2.0e6f, 1.0e30f, 1.0e-30f, 15.0f}) {
            (mass.*setter.set)(taken);
            EXPECT_EQ((mass.*setter.get)(), taken) << setter.name << " " << taken;
            EXPECT_EQ((mass.*setter.getInverse)(), taken == 0.0f ? 0.0f : 1.0f / taken)
                << setter.name << " " << taken;
        }
        // The smallest subnormal is finite, but 1 divided by it overflows to infinity, so it is
        // ignored like the others.
        for (const float ignored : {std::numeric_limits<float>::quiet_NaN(), Infinity, -Infinity,
                                    std::numeric_limits<float>::denorm_min()}) {
            (mass.*setter.set)(ignored);
            EXPECT_EQ((mass.*setter.get)(), 15.0f) << setter.name << " " << ignored;
        }
    }
}

TEST_F(RigidBodyTest, LoadRefusesASolverAnotherBodyAlreadySteps) {
    Ref<RigidBody> first = PhysicsTest::MakeBody(1.0f);
    Ref<RigidBody> second = PhysicsTest::MakeBody(2.0f);
    // Both bodies in one stream; the second names the first's solvers.
    Core::MemoryFile file;
    file.WriteObject(first);
    const auto& buffer = file.GetBuffer();
    PhysicsTest::Bytes bytes;
    bytes.data.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    // The first body took id 1 and its two solvers 2 and 3, so this one is 4. A force on the first
    // body would be an object in the stream as well and shift these numbers.
    bytes.Object("Physics2D::RigidBody", 4);
    const PhysicsTest::Bytes head = BodyHead();
    bytes.data.insert(bytes.data.end(), head.data.begin(), head.data.end());
    bytes.Object("Physics2D::ODESolverEuler", 2).Object("Physics2D::ODESolverEuler", 3);

    Core::MemoryFile input(bytes.data.data(), static_cast<std::uint32_t>(bytes.data.size()));
    Ref<RigidBody> loadedFirst, loadedSecond;
    // Both reads use one file object, because an id means something only within the stream that
    // introduced it. The check between them ties the failure to the second body.
    Core::ReadObjectRef(input, loadedFirst);
    ASSERT_FALSE(input.Failed());
    Core::ReadObjectRef(input, loadedSecond);
    EXPECT_TRUE(input.Failed());
    // The refused load must not have rebound the solver: it still points back to the first body.
    EXPECT_EQ(loadedFirst->GetVelocitySolver()->GetBody(), loadedFirst.Get());
}

} // namespace
