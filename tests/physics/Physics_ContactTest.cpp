/*
 * Runs contacts through a whole engine and checks the velocity or pose of the bodies afterwards.
 * The usual setup is a body of mass 1 one unit above the ground, joined by a contact to id 0, the
 * engine's own static body. Update solves for velocities, while PostCollisionUpdate corrects
 * penetration by moving the pose. A contact takes its geometry and material values at construction
 * and gets its bodies when it is added to an engine.
 */
#include "physics/Physics_Contact.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Core::Ref;
using Physics2D::Contact;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

class ContactTest : public PhysicsTest::WorldTest {
protected:
    // A body of mass 1 at (0, 1) touching the static floor under it.
    std::uint32_t AddBody(Math::Vector2D velocity) {
        // Inertia 0 keeps the body from turning, so the expected values are plain linear ones.
        const std::uint32_t id = engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, {0, 1}));
        engine.GetRigidBody(id)->SetVelocity(velocity);
        return id;
    }
    Ref<Contact> Floor(const RigidBody& body, float penetration, float restitution,
                       float friction) {
        // The normal has length 2 here; the constructor scales it to 1, so the length does not
        // enter the expected speeds.
        return new Contact({body.GetPosition().x, 0.0f}, {0.0f, 2.0f}, body.GetPosition(), {},
                           penetration, restitution, friction, false);
    }

    PhysicsEngine engine;
};

TEST_F(ContactTest, NormalisesItsNormalAndDerivesTheTangent) {
    Contact contact({1, 1}, {0.0f, 2.0f}, {}, {}, 0.1f, 0.3f, 0.5f, true);
    EXPECT_EQ(contact.GetNormal(), Math::Vector2D(0.0f, 1.0f));
    // The tangent is the normal turned a quarter counter-clockwise: (x, y) becomes (-y, x), so (0,
    // 1) gives (-1, 0).
    EXPECT_EQ(contact.GetTangent(), Math::Vector2D(-1.0f, 0.0f));
    EXPECT_EQ(contact.GetType(), 7u);
    EXPECT_EQ(contact.GetRowCount(), 2u);
    EXPECT_TRUE(contact.IsContact());
}

TEST_F(ContactTest, RestitutionSetsTheSeparatingSpeedFromTheApproachSpeed) {
    struct Case {
        float restitution;
        float speedAfter;
    };
    const Case cases[] = {
        {.restitution = 0.0f, .speedAfter = 0.0f},
        {.restitution = 0.3f, .speedAfter = 3.0f},
        {.restitution = 1.0f, .speedAfter = 10.0f},
    };
    for (const Case& c : cases) {
        // A world per case keeps the contact and velocity of one case out of the next. The bounce
        // is restitution times approach speed, for example 0.3 * 10 = 3 upwards.
        PhysicsEngine world;
        const std::uint32_t id = world.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, {0, 1}));
        RigidBody& body = *world.GetRigidBody(id);
        body.SetVelocity({0.0f, -10.0f});
        world.AddContact(id, 0, Floor(body, 0.0f, c.restitution, 0.0f));
        world.Update(0.02f);
        EXPECT_NEAR(body.GetVelocity().y, c.speedAfter, 1e-3f) << c.restitution;
    }
}

TEST_F(ContactTest, FrictionTakesAtMostItsShareOfTheNormalImpulse) {
    struct Case {
        float friction;
        float sidewaysAfter;
    };
    // Stopping a fall of 10 gives a normal change of 10; friction 0.5 may
    // take 5 off a slide of 100.
    const Case cases[] = {
        {.friction = 0.0f, .sidewaysAfter = 100.0f},
        {.friction = 0.5f, .sidewaysAfter = 95.0f},
        {.friction = -0.5f, .sidewaysAfter = 95.0f},
    };
    // A negative coefficient acts by its size, so -0.5 also takes 0.5 * 10 = 5 off the slide and
    // leaves 95.
    for (const Case& c : cases) {
        PhysicsEngine world;
        const std::uint32_t id = world.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, {0, 1}));
        RigidBody& body = *world.GetRigidBody(id);
        body.SetVelocity({100.0f, -10.0f});
        world.AddContact(id, 0, Floor(body, 0.0f, 0.0f, c.friction));
        world.Update(0.02f);
        EXPECT_NEAR(body.GetVelocity().x, c.sidewaysAfter, 1e-2f) << c.friction;
        EXPECT_NEAR(body.GetVelocity().y, 0.0f, 1e-3f) << c.friction;
    }
}

// The body already leaves the floor at 5. Cancelling that would take a negative normal impulse,
// which the normal row does not allow, and without a normal impulse friction has no share to use
// either.
TEST_F(ContactTest, NeverPullsBodiesTogether) {
    const std::uint32_t id = AddBody({0.0f, 5.0f});
    RigidBody& body = *engine.GetRigidBody(id);
    engine.AddContact(id, 0, Floor(body, 0.0f, 0.0f, 0.5f));
    engine.Update(0.02f);
    EXPECT_NEAR(body.GetVelocity().y, 5.0f, 1e-5f);
}

// Contact source for the position pass. It relies on the test's body having id 1, the first one
// added, and puts the contact point at the body's own position so that there is no arm.
void AddPenetratingContact(PhysicsEngine* engine, void*) {
    RigidBody& body = *engine->GetRigidBody(1);
    engine->AddContact(1, 0,
                       new Contact(body.GetPosition(), {0.0f, 1.0f}, body.GetPosition(), {},
                                   0.2f, 0.3f, 0.0f, false));
}

TEST_F(ContactTest, APenetrationIsCorrectedInOnePositionPass) {
    const std::uint32_t id = AddBody({0.0f, 0.0f});
    RigidBody& body = *engine.GetRigidBody(id);
    engine.SetContactListUpdate(&AddPenetratingContact);
    const Math::Point2D before = body.GetPosition();
    // The engine gets its contact from the callback and moves the body by the full 0.2, from y 1
    // to 1.2. The mode is class-wide, so it must be back at 0 afterwards or passes of other
    // engines would see it too.
    engine.PostCollisionUpdate(1.0f / 60.0f);
    EXPECT_NEAR(body.GetPosition().x, before.x, 1e-5f);
    EXPECT_NEAR(body.GetPosition().y, before.y + 0.2f, 1e-4f);
    // The correction is a pose correction: the integration state is kept.
    EXPECT_EQ(body.GetPositionSolver()->GetState()[1], before.y);
    EXPECT_EQ(Physics2D::Joint::positionMode, 0);
}

TEST_F(ContactTest, AgainstStaticGeometryMovesOnlyTheDynamicBody) {
    const std::uint32_t id = AddBody({0.0f, 0.0f});
    RigidBody& body = *engine.GetRigidBody(id);
    // The second position of (5, 5) does not survive: adding the contact against id 0 replaces it
    // by the origin, where the static body stays.
    Ref<Contact> contact = new Contact({0, 0}, {0, 1}, body.GetPosition(), {5.0f, 5.0f}, 0.2f,
                                       0.0f, 0.0f, false);
    engine.AddContact(id, 0, contact);
    EXPECT_EQ(contact->GetBody2(), engine.GetOwnStaticBody());
    EXPECT_EQ(contact->GetPosition2(), Math::Point2D());
    EXPECT_EQ(contact->GetDisplacement2(), Math::Vector2D());
    engine.Update(0.02f);
    EXPECT_EQ(engine.GetOwnStaticBody()->GetPosition(), Math::Point2D());
}

TEST_F(ContactTest, WhoseBodiesMovedAlikeHasNoPenetration) {
    const std::uint32_t a = engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, {0, 1}));
    const std::uint32_t b = engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, {0, -1}));
    Ref<Contact> contact =
        new Contact({0, 0}, {0, 1}, {0, 1}, {0, -1}, 0.5f, 0.0f, 0.0f, true);
    engine.AddContact(a, b, contact);
    engine.Update(0.0f); // builds the rows (and the carried points) without moving
    engine.GetRigidBody(a)->SetPosition({3.0f, 1.0f});
    engine.GetRigidBody(b)->SetPosition({3.0f, -1.0f});
    // Both bodies have shifted by 3 along x, so their relative motion is nil and the recomputed
    // penetration is 0, not the 0.5 given at construction.
    contact->Prepare();
    EXPECT_EQ(contact->UpdatePenetration(), 0.0f);
}

TEST_F(ContactTest, SavesAndLoadsEveryField) {
    const std::uint32_t id = AddBody({1.0f, -2.0f});
    RigidBody& body = *engine.GetRigidBody(id);
    Ref<Contact> contact = Floor(body, 0.25f, 0.3f, 0.5f);
    engine.AddContact(id, 0, contact);
    engine.Update(0.02f);
    const auto bytes = PhysicsTest::SaveGraph(contact);
    bool failed = true;
    Ref<Contact> loaded = PhysicsTest::LoadGraph<Contact>(bytes, &failed);
    ASSERT_FALSE(failed);
    // Comparing the bytes of a second save also covers stored fields that are not read through a
    // getter here.
    EXPECT_EQ(PhysicsTest::SaveGraph(loaded), bytes);
    EXPECT_EQ(loaded->GetFriction(), 0.5f);
    EXPECT_EQ(loaded->GetPenetration(), 0.25f);
}

} // namespace
