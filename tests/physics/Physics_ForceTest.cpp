/*
 * Covers the kinds of force and the slot list that holds them. A force is bound to a body,
 * evaluated by Update, and then read back as a force and a torque; the list sums its forces, drops
 * the expired ones and keeps emptied slots on a stack for reuse. Indices therefore stay valid
 * while other forces come and go. The tests pin down the order of that stack, since it decides
 * which index a new force gets and is part of the saved record.
 */
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_GravityForce.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Physics2D::ConstantForce;
using Physics2D::Force;
using Physics2D::Forces;
using Core::Ref;

Ref<Force> Push(float x = 1.0f) {
    return new ConstantForce({x, 0.0f}, 0.0f);
}

// The top of the stack is the back of the vector, hence the reverse iterators.
std::vector<std::uint32_t> FreeStackTopFirst(const Forces& list) {
    const auto& stack = list.GetFreeSlots();
    return {stack.rbegin(), stack.rend()};
}

TEST(Force, WithATimeToLiveIsStillCountedInTheStepItExpiresAndFreesItsSlot) {
    Forces list;
    list.AddForce(new ConstantForce({2.0f, 0.0f}, 0.5f));
    Math::Vector2D sum;
    float torque = 0.0f;
    // UpdateForces adds to sum without clearing it, so two steps of 0.25 collect 2 + 2 = 4. The
    // second step uses up the time to live of 0.5: the force still counts, then slot 0 goes on the
    // free stack.
    list.UpdateForces(0.25f, sum, torque);
    EXPECT_NE(list.GetForce(0), nullptr);
    list.UpdateForces(0.25f, sum, torque);
    EXPECT_EQ(sum.x, 4.0f); // both updates counted
    EXPECT_EQ(list.GetForce(0), nullptr);
    EXPECT_EQ(FreeStackTopFirst(list), std::vector<std::uint32_t>{0});
}

TEST(Force, WithoutATimeToLiveNeverExpiresAndTheBodyTurnsANegativeOneIntoZero) {
    Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(1.0f);
    Ref<Force> force = new ConstantForce({1.0f, 0.0f}, -3.0f);
    const std::uint32_t index = body->AddForce(force);
    EXPECT_EQ(force->GetTimeToLive(), 0.0f);
    // Update reports whether the force is still alive. A time to live of 0 is not a countdown, so
    // 100 seconds change nothing.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(force->Update(1.0f));
    EXPECT_EQ(body->GetForces().GetForce(index), force.Get());
}

// After the removals the stack holds 0 with 2 above it, so D takes 2 and E takes 0. F finds the
// stack empty and opens slot 3.
TEST(Forces, ReuseTheMostRecentlyFreedSlotFirst) {
    Forces list;
    EXPECT_EQ(list.AddForce(Push()), 0u); // A
    EXPECT_EQ(list.AddForce(Push()), 1u); // B
    EXPECT_EQ(list.AddForce(Push()), 2u); // C
    EXPECT_TRUE(list.RemoveForce(0));
    EXPECT_TRUE(list.RemoveForce(2));
    EXPECT_EQ(list.AddForce(Push()), 2u); // D
    EXPECT_EQ(list.AddForce(Push()), 0u); // E
    EXPECT_EQ(list.AddForce(Push()), 3u); // F
}

TEST(Forces, RefuseToRemoveAnIndexPastTheEndOrAnEmptySlot) {
    Forces list;
    for (int i = 0; i < 3; ++i)
        list.AddForce(Push());
    EXPECT_FALSE(list.RemoveForce(7));
    EXPECT_TRUE(list.RemoveForce(1));
    // A second removal has to fail, or index 1 would be on the free stack twice and two later
    // forces would be given the same slot. Removing empties a slot without shrinking the list, so
    // the count stays 3.
    EXPECT_FALSE(list.RemoveForce(1));
    EXPECT_EQ(list.GetSlotCount(), 3u);
}

TEST(Forces, RemoveAllLeavesTheHighestIndexOnTop) {
    Forces list;
    for (int i = 0; i < 3; ++i)
        list.AddForce(Push());
    // The slots are freed in rising order, so they are handed out again as 2, 1, 0.
    EXPECT_TRUE(list.RemoveAllForces());
    EXPECT_EQ(list.AddForce(Push()), 2u);
    EXPECT_EQ(list.AddForce(Push()), 1u);
    EXPECT_EQ(list.AddForce(Push()), 0u);
}

TEST(Forces, RefuseAnEmptyReference) {
    Forces list;
    EXPECT_EQ(list.AddForce(nullptr), Forces::NoSlot);
    EXPECT_EQ(list.GetSlotCount(), 0u);
    // The NoSlot returned by a refused add can be passed on to RemoveForce, which just answers
    // false.
    EXPECT_FALSE(list.RemoveForce(Forces::NoSlot));
}

TEST(Forces, SaveTheFreeStackTopFirstAndLoadItBackInThatOrder) {
    Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(2.0f);
    for (int i = 0; i < 3; ++i)
        body->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 1.0f));
    body->RemoveForce(0);
    body->RemoveForce(2); // stack 0, 2 with 2 on top
    Core::MemoryFile file;
    body->GetForces().Save(file);
    // 2, 0 from the top down, then three slots.
    const std::uint8_t* data = file.GetBuffer().GetData();
    // The first word is the number of free slots and the second the index on top; both happen to
    // be 2.
    std::uint32_t words[3];
    std::memcpy(words, data, sizeof words);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(words[2], 0u);

    Ref<Physics2D::RigidBody> other = PhysicsTest::MakeBody(3.0f);
    Core::MemoryFile input(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    other->GetForces().Load(input);
    ASSERT_FALSE(input.Failed());
    EXPECT_EQ(FreeStackTopFirst(other->GetForces()), (std::vector<std::uint32_t>{2, 0}));
    // The forces read are bound to the list's body and act at once.
    Physics2D::Force* gravity = other->GetForces().GetForce(1);
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->GetBody(), other.Get());
    // Gravity follows its new owner: mass 3 times magnitude 1 gives -3, where the body that saved
    // it would give -2.
    gravity->Update(0.1f);
    EXPECT_EQ(gravity->GetEvaluatedForce().y, -3.0f);
}

TEST(Forces, RefuseAFreeIndexThatNamesAForceOrNoSlot) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> free;
    };
    const Case cases[] = {
        {.name = "past the end", .free = {5}},
        {.name = "a slot holding a force", .free = {0}},
        {.name = "an empty slot twice", .free = {1, 1}},
    };
    for (const Case& c : cases) {
        PhysicsTest::Bytes bytes;
        // The record holds the number of free indices, the indices, the number of slots, then one
        // object reference per slot. With slot 0 filled and slot 1 empty, 1 is the sole index that
        // may be listed, and just once.
        bytes.Put(static_cast<std::uint32_t>(c.free.size()));
        for (std::uint32_t index : c.free)
            bytes.Put(index);
        bytes.Put<std::uint32_t>(2);
        Ref<Force> force = new ConstantForce({1.0f, 0.0f}, 0.0f);
        Core::MemoryFile forceBytes;
        forceBytes.WriteObject(force);
        const auto& b = forceBytes.GetBuffer();
        bytes.data.insert(bytes.data.end(), b.GetData(), b.GetData() + b.GetSize());
        bytes.Null();

        Forces list;
        // A force already in the list lets the checks below tell an untouched list from a cleared
        // one.
        list.AddForce(Push());
        Core::MemoryFile file(bytes.data.data(), static_cast<std::uint32_t>(bytes.data.size()));
        list.Load(file);
        EXPECT_TRUE(file.Failed()) << c.name;
        EXPECT_EQ(list.GetSlotCount(), 1u) << c.name; // unchanged
        EXPECT_TRUE(list.GetFreeSlots().empty()) << c.name;
    }
}

TEST(GravityForce, PullsMassTimesMagnitudeAlongItsDirectionAndNothingUnbound) {
    Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(15.0f);
    Physics2D::GravityForce gravity({0.0f, -2.0f}, 9.8f);
    EXPECT_EQ(gravity.GetDirection(), Math::Vector2D(0.0f, -1.0f));
    gravity.Update(0.1f); // unbound: keeps its previous (zero) result
    EXPECT_EQ(gravity.GetEvaluatedForce(), Math::Vector2D());
    gravity.Initialize(body);
    // Mass times magnitude is 15 * 9.8 = 147. The direction was scaled to length 1, so the 2
    // passed in does not double it.
    gravity.Update(0.1f);
    EXPECT_FLOAT_EQ(gravity.GetEvaluatedForce().x, 0.0f);
    EXPECT_FLOAT_EQ(gravity.GetEvaluatedForce().y, -147.0f);
    EXPECT_EQ(gravity.GetEvaluatedTorque(), 0.0f);
}

TEST(DragForce, OpposesTheStoredVelocityAndTheAngularVelocityInDegrees) {
    Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(1.0f);
    body->SetVelocity({3.0f, -1.0f});
    body->SetAngularVelocity(180.0f); // pi rad/s
    Physics2D::DragForce drag(2.0f, 1.0f);
    drag.Initialize(body);
    // Drag is minus the factor times the velocity: -2 * (3, -1) = (-6, 2). The spin is taken in
    // degrees, so factor 1 gives -180 and not -3.14.
    drag.Update(0.1f);
    EXPECT_EQ(drag.GetEvaluatedForce(), Math::Vector2D(-6.0f, 2.0f));
    EXPECT_NEAR(drag.GetEvaluatedTorque(), -180.0f, 1e-3f);
}

TEST(ConstantForce, InEachModeGivesItsForceAndTorque) {
    struct Case {
        ConstantForce::Mode mode;
        Math::Vector2D force;
        float torque;
    };
    // vector (3, 10) applied at (2, 0) from the centre of mass.
    const Case cases[] = {
        {.mode = ConstantForce::AtCenterOfMass, .force = {3.0f, 10.0f}, .torque = 0.0f},
        {.mode = ConstantForce::PureTorque, .force = {0.0f, 0.0f}, .torque = 3.0f},
        {.mode = ConstantForce::AtPoint, .force = {3.0f, 10.0f}, .torque = 20.0f},
    };
    // At a point, the torque is the cross product of arm and force, 2 * 10 - 0 * 3 = 20. As a pure
    // torque, the vector's x of 3 is the torque and no force results.
    for (const Case& c : cases) {
        Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(1.0f);
        Ref<Force> force = new ConstantForce({3.0f, 10.0f}, 0.0f, c.mode);
        // The position is set before AddForce, which binds the force and turns its world point
        // into a body-space one.
        force->SetPosition({2.0f, 0.0f});
        body->AddForce(force);
        force->Update(0.1f);
        EXPECT_EQ(force->GetArm(), Math::Vector2D(2.0f, 0.0f)) << c.mode;
        EXPECT_EQ(force->GetEvaluatedForce(), c.force) << c.mode;
        EXPECT_EQ(force->GetEvaluatedTorque(), c.torque) << c.mode;
    }
}

// The point (12, 0) on a body at (10, 0) is (2, 0) in body space. Turned by 90 degrees it becomes
// (0, 2), and the body's new position (0, 5) brings it to (0, 7).
TEST(Force, BoundFollowsItsBodyFromItsBodySpacePoint) {
    Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(1.0f, 0.0f, {10.0f, 0.0f});
    body->UpdateTransform(false);
    Ref<Force> force = new ConstantForce({1.0f, 0.0f}, 0.0f);
    force->SetPosition({12.0f, 0.0f});
    body->AddForce(force);
    EXPECT_EQ(force->GetLocalPosition(), Math::Point2D(2.0f, 0.0f));
    body->SetPosition({0.0f, 5.0f});
    body->SetOrientation(90.0f);
    force->Update(0.0f);
    EXPECT_NEAR(force->GetPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(force->GetPosition().y, 7.0f, 1e-5f);
}

TEST(Force, ClonesAndSavesWithItsKindsFields) {
    Ref<Force> gravity = new Physics2D::GravityForce({1.0f, 0.0f}, 3.0f);
    Ref<Force> drag = new Physics2D::DragForce(0.5f, 0.25f);
    for (const Ref<Force>& original : {gravity, drag}) {
        Ref<Force> copy = original->Clone();
        EXPECT_STREQ(copy->GetClassName(), original->GetClassName());
        bool failed = true;
        Ref<Force> loaded = PhysicsTest::LoadGraph<Force>(PhysicsTest::SaveGraph(original), &failed);
        ASSERT_FALSE(failed);
        EXPECT_EQ(PhysicsTest::SaveGraph(loaded), PhysicsTest::SaveGraph(original));
    }
    auto* clone = dynamic_cast<Physics2D::GravityForce*>(gravity->Clone());
    // Clone returns a bare pointer, so this reference takes ownership and releases the clone at
    // the end.
    Ref<Force> keep = clone;
    EXPECT_EQ(clone->GetMagnitude(), 3.0f);
    EXPECT_EQ(clone->GetBody(), nullptr);
}

// The inner block ends the body while the outer reference keeps the force alive. The body clears
// the force's pointer as it goes, so the last update takes the unbound path.
TEST(Force, HeldByADestroyedBodyIsUnboundInsteadOfLeftPointingAtIt) {
    Ref<Force> gravity = new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f);
    {
        Ref<Physics2D::RigidBody> body = PhysicsTest::MakeBody(2.0f);
        body->AddForce(gravity);
        EXPECT_EQ(gravity->GetBody(), body.Get());
    }
    EXPECT_EQ(gravity->GetBody(), nullptr);
    gravity->Update(0.1f); // would read the dead body
}

} // namespace
