/*
 * Checks each kind of joint by adding it between two bodies, disturbing one of them and stepping
 * the engine. A joint takes the pose at the time it is added as its rest state, so a body moved or
 * turned afterwards counts as an error to correct or an angle to limit. Other tests look at the
 * solver rows: how many a joint claims, what bounds it writes and that it keeps out of its
 * neighbours' rows. The last ones cover saved records, both hand-built ones that must be refused
 * and round trips of real joints.
 */
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"

#include "core/Core_ClassRegistry.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Core::Ref;
using Physics2D::Joint;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// An open bound is the largest finite float and not the IEEE infinity, and the tests compare
// bounds with it exactly.
constexpr float Infinity = std::numeric_limits<float>::max();

class JointTest : public PhysicsTest::WorldTest {
protected:
    std::uint32_t Add(float mass, float inertia, Math::Point2D at) {
        return engine.AddRigidBody(PhysicsTest::MakeBody(mass, inertia, at));
    }
    RigidBody& Body(std::uint32_t id) { return *engine.GetRigidBody(id); }

    PhysicsEngine engine;
};

template <typename T>
Ref<T> Create(const char* name) {
    // The cast gives null when the class made is not a T, so a caller can assert on the reference.
    return Ref<T>(dynamic_cast<T*>(Core::CreateObject(name)));
}

TEST_F(JointTest, MadeByClassNameKnowsItsTypeAndRows) {
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint32_t rows;
    };
    const Case cases[] = {
        {.name = "Physics2D::JointNail", .type = 1, .rows = 2},
        {.name = "Physics2D::JointHinge", .type = 2, .rows = 2},
        {.name = "Physics2D::JointSpring", .type = 3, .rows = 2},
        {.name = "Physics2D::JointSlider", .type = 4, .rows = 2},
        {.name = "Physics2D::JointFixed", .type = 5, .rows = 3},
        {.name = "Physics2D::JointAngularMotor", .type = 6, .rows = 1},
        {.name = "Physics2D::Contact", .type = 7, .rows = 2},
    };
    // The row count belongs to the kind and does not change with use. A nail reports 2 here
    // although a pass may give it a third row for its angle limit.
    for (const Case& c : cases) {
        Ref<Joint> joint = Create<Joint>(c.name);
        ASSERT_TRUE(joint) << c.name;
        EXPECT_EQ(joint->GetType(), c.type) << c.name;
        EXPECT_EQ(joint->GetRowCount(), c.rows) << c.name;
        EXPECT_TRUE(joint->IsActive()) << c.name;
    }
}

TEST_F(JointTest, ANailMadeByClassNameWritesOnlyItsOwnRows) {
    const std::uint32_t a = Add(1.0f, 1.0f, {0.0f, 0.0f});
    const std::uint32_t b = Add(1.0f, 1.0f, {2.0f, 0.0f});
    Ref<Physics2D::JointNail> nail = Create<Physics2D::JointNail>("Physics2D::JointNail");
    nail->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    nail->SetWorldAxis({1.0f, 0.0f});
    ASSERT_NE(engine.AddJoint(a, b, nail), nullptr);
    // angleLimit 0: always a limit row.
    nail->CountActiveRows();
    EXPECT_EQ(nail->GetActiveRowCount(), 3u);

    // Handed a single row (as a nail counted with no rows once was), it
    // leaves the next constraint's rows alone.
    Physics2D::ConstraintSolver solver;
    // One row goes to the nail, and the other three stand for its neighbours. The nail has three
    // active rows at this point, so BuildRows and ClearRows must stop at the one row they were
    // given.
    solver.BeginPass(4, 2);
    nail->SetRows(solver.GetRows(0, 1));
    nail->BuildRows();
    nail->ClearRows();
    for (std::uint32_t row = 1; row < 4; ++row) {
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(solver.GetJacobianRow(row)[k], 0.0f) << row;
        EXPECT_EQ(solver.GetBias(row), 0.0f);
        EXPECT_EQ(solver.GetLowerBound(row), 0.0f);
        EXPECT_EQ(solver.GetUpperBound(row), 0.0f);
    }

    // In a pass the engine hands it its three rows and the motor behind it
    // keeps its own.
    engine.AddJoint(a, b, new Physics2D::JointAngularMotor(1.0f, 4.0f));
    engine.Update(0.02f);
    Physics2D::ConstraintSolver& pass = engine.GetSolver();
    ASSERT_EQ(pass.GetRowCount(), 4u);
    EXPECT_EQ(pass.GetLowerBound(2), -Infinity); // the nail's limit row
    EXPECT_EQ(pass.GetUpperBound(2), 0.0f);
    EXPECT_EQ(pass.GetLowerBound(3), -4.0f);      // the motor's row
    EXPECT_EQ(pass.GetUpperBound(3), 4.0f);
}

// The nail keeps its default limit of 0 degrees. A turn of 0.005 degrees still counts as being at
// the limit, so the row pushes one way; at 5 degrees the limit is passed and the bounds swap, so
// that it can only push the other way.
TEST_F(JointTest, ANailLimitRowPushesOneWayOnEachSideOfTheLimit) {
    struct Case {
        float turned; // degrees body 2 has turned since Prepare
        float lower;
        float upper;
    };
    const Case cases[] = {
        {.turned = 0.0f, .lower = -Infinity, .upper = 0.0f},
        {.turned = 0.005f, .lower = -Infinity, .upper = 0.0f},
        {.turned = 5.0f, .lower = 0.0f, .upper = Infinity},
    };
    for (const Case& c : cases) {
        PhysicsEngine world;
        const std::uint32_t a = world.AddRigidBody(PhysicsTest::MakeBody(1.0f, 1.0f));
        const std::uint32_t b = world.AddRigidBody(PhysicsTest::MakeBody(1.0f, 1.0f, {1, 0}));
        Ref<Physics2D::JointNail> nail = new Physics2D::JointNail();
        world.AddJoint(a, b, nail);
        // Turning after AddJoint matters: the angle the bodies had when the joint was added is the
        // zero the nail measures from.
        world.GetRigidBody(b)->SetOrientation(c.turned);
        world.Update(0.02f);
        ASSERT_EQ(world.GetSolver().GetRowCount(), 3u) << c.turned;
        EXPECT_EQ(world.GetSolver().GetLowerBound(2), c.lower) << c.turned;
        EXPECT_EQ(world.GetSolver().GetUpperBound(2), c.upper) << c.turned;
    }
}

// The remainder keeps the sign of the angle, so -370 gives -10 and not 350. No step is needed in
// between, because the getter reads the current orientations of the bodies.
TEST_F(JointTest, ANailMeasuresItsRelativeAngleAsARemainderOf360) {
    const std::uint32_t a = Add(1.0f, 1.0f, {0.0f, 0.0f});
    const std::uint32_t b = Add(1.0f, 1.0f, {1.0f, 0.0f});
    Ref<Physics2D::JointNail> nail = new Physics2D::JointNail();
    engine.AddJoint(a, b, nail);
    Body(b).SetOrientation(370.0f);
    EXPECT_NEAR(nail->GetRelativeAngle(), 10.0f, 1e-3f);
    Body(b).SetOrientation(-370.0f);
    EXPECT_NEAR(nail->GetRelativeAngle(), -10.0f, 1e-3f);
}

TEST_F(JointTest, ANailHoldsAHangingBodyToTheStaticBody) {
    PhysicsEngine::SetScale(15.0f);
    const std::uint32_t hanging = Add(15.0f, 0.0f, {0.0f, 0.0f});
    // The free body is the control that shows gravity at work. In one second an acceleration of
    // 9.8 alone gives a fall of about 4.9; the scale of 15 stretches that to about 73, past the
    // -50 checked below.
    const std::uint32_t falling = Add(15.0f, 0.0f, {50.0f, 0.0f});
    for (const std::uint32_t id : {hanging, falling})
        Body(id).AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f));
    Ref<Physics2D::JointNail> nail = new Physics2D::JointNail();
    nail->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    nail->SetWorldAxis({1.0f, 0.0f});
    nail->SetAngleLimit(180.0f);
    ASSERT_NE(engine.AddJoint(hanging, 0, nail), nullptr);
    EXPECT_EQ(nail->GetBody2(), engine.GetOwnStaticBody());
    for (int frame = 0; frame < 60; ++frame) {
        engine.Update(1.0f / 60.0f);
        engine.PostCollisionUpdate(1.0f / 60.0f);
    }
    EXPECT_NEAR(Body(hanging).GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Body(hanging).GetPosition().y, 0.0f, 1e-3f);
    EXPECT_LT(Body(falling).GetPosition().y, -50.0f);
    // Fixed in the world: the axis does not turn with anything.
    EXPECT_EQ(nail->GetWorldAxis(), Math::Vector2D(1.0f, 0.0f));
}

TEST_F(JointTest, AFixedJointMadeByClassNameCorrectsSevenTenthsOfItsErrorPerStep) {
    const std::uint32_t a = Add(1.0f, 0.0f, {0.0f, 0.0f});
    const std::uint32_t b = Add(1.0f, 0.0f, {2.0f, 0.0f});
    Ref<Physics2D::JointFixed> fixed = Create<Physics2D::JointFixed>("Physics2D::JointFixed");
    EXPECT_FLOAT_EQ(fixed->GetBiasFactor(), 0.7f);
    engine.AddJoint(a, b, fixed);
    Body(b).SetPosition({3.0f, 0.0f}); // one unit out of place
    engine.Update(0.02f);
    // The error of 1 shrinks by 0.7, which leaves a gap of 2.3. Equal masses share the move, so a
    // goes from 0 to 0.35 and b from 3 to 2.65.
    const float gap = Body(b).GetPosition().x - Body(a).GetPosition().x;
    EXPECT_NEAR(gap - 2.0f, 0.3f, 1e-3f);
    EXPECT_NEAR(Body(a).GetPosition().x, 0.35f, 1e-3f);
}

TEST_F(JointTest, ASliderLetsBodyTwoSlideAlongItsDirectionOnly) {
    // Mass 0 and inertia 0 make body a a fixed rail. The joint then takes away the speed of 4
    // across the direction and leaves the 3 along it.
    const std::uint32_t a = Add(0.0f, 0.0f, {0.0f, 0.0f});
    const std::uint32_t b = Add(1.0f, 1.0f, {2.0f, 0.0f});
    Ref<Physics2D::JointSlider> slider = new Physics2D::JointSlider();
    slider->SetDirection({1.0f, 0.0f});
    engine.AddJoint(a, b, slider);
    Body(b).SetVelocity({3.0f, 4.0f});
    engine.Update(0.1f);
    EXPECT_NEAR(Body(b).GetVelocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Body(b).GetVelocity().y, 0.0f, 1e-3f);
    // It keeps the direction it slides along, which a later Prepare reads.
    EXPECT_EQ(slider->GetDirection(), Math::Vector2D(1.0f, 0.0f));
    // The test's own reference keeps the slider alive after one of its bodies has left the engine.
    // Body a never turned, so the local direction is the same as the one set in the world.
    engine.RemoveRigidBody(a);
    EXPECT_EQ(slider->GetLocalDirection(), Math::Vector2D(1.0f, 0.0f));
}

// The motor works on the spin of body 1 minus that of body 2. Reaching 5 in one step takes 5 / (2
// * 0.02) = 125 with inertia 1 on both sides, well inside 1e6, while a limit of 0 allows no change
// at all.
TEST_F(JointTest, AnAngularMotorDrivesTheRelativeSpinWithinItsTorque) {
    struct Case {
        float maximumTorque;
        float relativeSpin; // radians per second after one step
    };
    const Case cases[] = {
        {.maximumTorque = 0.0f, .relativeSpin = 0.0f},
        {.maximumTorque = 1e6f, .relativeSpin = 5.0f},
    };
    for (const Case& c : cases) {
        PhysicsEngine world;
        const std::uint32_t a = world.AddRigidBody(PhysicsTest::MakeBody(1.0f, 1.0f));
        const std::uint32_t b = world.AddRigidBody(PhysicsTest::MakeBody(1.0f, 1.0f, {1, 0}));
        world.AddJoint(a, b, new Physics2D::JointAngularMotor(5.0f, c.maximumTorque));
        world.Update(0.02f);
        const float spin = world.GetRigidBody(a)->GetAngularVelocityRadians() -
                           world.GetRigidBody(b)->GetAngularVelocityRadians();
        EXPECT_NEAR(spin, c.relativeSpin, 1e-3f) << c.maximumTorque;
    }
}

TEST_F(JointTest, AnInactiveJointIsLeftOutOfThePass) {
    const std::uint32_t a = Add(1.0f, 0.0f, {0.0f, 0.0f});
    const std::uint32_t b = Add(1.0f, 0.0f, {2.0f, 0.0f});
    Joint* fixed = engine.AddJoint(a, b, new Physics2D::JointFixed(0.7f));
    // Active, this joint would bring 3 rows to the pass; switched off, it brings none.
    fixed->SetActive(false);
    engine.Update(0.02f);
    EXPECT_EQ(engine.GetSolver().GetRowCount(), 0u);
}

// A nail-family record: the base fields, then 24 floats of the nail.
std::vector<std::uint8_t> NailRecord(const char* name, std::uint32_t type, std::uint32_t rows,
                                     std::uint32_t activeRows) {
    PhysicsTest::Bytes bytes;
    bytes.Object(name, 1);
    // The type and the two row counts are what the cases vary. The values after them stay the same
    // and are ones that a matching nail or hinge accepts.
    bytes.Put(type).Put(rows).Put(activeRows).Put<std::uint8_t>(1).Put(0.5f);
    bytes.Put<std::uint8_t>(0).Put<std::uint8_t>(0).Null().Null();
    // The record has to be full length, so that a refusal comes from the values above and not from
    // the stream running out.
    for (int i = 0; i < 24; ++i)
        bytes.Put(0.0f);
    return bytes.data;
}

// The type and row count must be those of the class named in the record, and the active rows may
// not pass 3, the two rows plus the limit row. A spring with type 5 therefore fails even though
// its row counts fit.
TEST_F(JointTest, LoadRefusesARecordThatDoesNotMatchItsKind) {
    struct Case {
        const char* name;
        std::uint32_t type, rows, activeRows;
        bool accepted;
    };
    const Case cases[] = {
        {.name = "Physics2D::JointNail", .type = 1, .rows = 2, .activeRows = 3, .accepted = true},
        {.name = "Physics2D::JointHinge", .type = 2, .rows = 2, .activeRows = 2, .accepted = true},
        // A nail as it was saved before it knew its rows.
        {.name = "Physics2D::JointNail", .type = 0, .rows = 0, .activeRows = 1, .accepted = false},
        {.name = "Physics2D::JointNail", .type = 1, .rows = 3, .activeRows = 3, .accepted = false},
        {.name = "Physics2D::JointNail", .type = 1, .rows = 2, .activeRows = 4, .accepted = false},
        {.name = "Physics2D::JointSpring", .type = 5, .rows = 2, .activeRows = 2,
         .accepted = false},
    };
    for (const Case& c : cases) {
        bool failed = false;
        PhysicsTest::LoadGraph<Joint>(NailRecord(c.name, c.type, c.rows, c.activeRows), &failed);
        EXPECT_EQ(failed, !c.accepted) << c.name << " type " << c.type << " rows " << c.rows
                                       << " active " << c.activeRows;
    }
}

TEST_F(JointTest, EveryKindSavesAndLoadsWithItsBodies) {
    const std::uint32_t a = Add(1.0f, 1.0f, {0.0f, 0.0f});
    const std::uint32_t b = Add(2.0f, 1.0f, {2.0f, 1.0f});
    Ref<Physics2D::JointSpring> spring = new Physics2D::JointSpring();
    spring->SetAnchors({0.0f, 0.0f}, {2.0f, 1.0f});
    spring->SetWorldAxis({1.0f, 1.0f});
    spring->SetStiffness(40.0f);
    spring->SetDamping(2.0f);
    Ref<Physics2D::JointSlider> slider = new Physics2D::JointSlider();
    slider->SetDirection({0.0f, 1.0f});
    const Ref<Joint> joints[] = {spring, new Physics2D::JointHinge(), slider,
                                 new Physics2D::JointFixed(0.3f),
                                 new Physics2D::JointAngularMotor(2.0f, 3.0f)};
    for (const Ref<Joint>& joint : joints)
        engine.AddJoint(a, b, joint);
    // A step before saving puts solved state into the joints, so the comparison covers more than
    // freshly set values.
    engine.Update(0.02f);
    for (const Ref<Joint>& joint : joints) {
        const auto bytes = PhysicsTest::SaveGraph(joint);
        bool failed = true;
        Ref<Joint> loaded = PhysicsTest::LoadGraph<Joint>(bytes, &failed);
        ASSERT_FALSE(failed) << joint->GetClassName();
        EXPECT_STREQ(loaded->GetClassName(), joint->GetClassName());
        ASSERT_NE(loaded->GetBody1(), nullptr);
        EXPECT_EQ(loaded->GetBody1()->GetPosition(), Body(a).GetPosition());
        // The record of a joint carries its bodies along, so equal bytes mean that the joint and
        // its bodies came back alike.
        EXPECT_EQ(PhysicsTest::SaveGraph(loaded), bytes) << joint->GetClassName();
    }
}

} // namespace
