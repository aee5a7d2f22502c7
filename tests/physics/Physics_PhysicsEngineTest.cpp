/*
 * Drives the physics world through its public calls and checks ids, stepping, joints, contacts,
 * saving and loading. A frame is an Update, which moves the bodies, followed where contacts matter
 * by a PostCollisionUpdate, which runs the contact callback and merges its contacts with older
 * ones. The scale, the step, the largest step and the static body are class-wide, so engines alive
 * together share them and loading a record can replace them. Load tests use either a saved world
 * or EngineRecord, which writes the fields by hand so that a chosen part can be invalid.
 */
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointNail.h"

#include "support/PhysicsScenes.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Core::Ref;
using Physics2D::Contact;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// The engine is a member, so it is built after the WorldTest base and destroyed before it. Tests
// that create a second engine therefore have two alive at once.
class EngineTest : public PhysicsTest::WorldTest {
protected:
    // Returns the id the engine hands out. In a fresh engine the first is 1, and some tests below
    // write that number directly.
    std::uint32_t Add(Math::Point2D at = {}) {
        return engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 0.0f, at));
    }
    PhysicsEngine engine;
};

// Freed ids form a stack: 2 and then 1 are freed, so 1 comes back first, then 2, and only then
// does the table grow to 4.
TEST_F(EngineTest, ReusesTheLastFreedIdFirst) {
    EXPECT_EQ(Add(), 1u);
    EXPECT_EQ(Add(), 2u);
    EXPECT_EQ(Add(), 3u);
    EXPECT_TRUE(engine.RemoveRigidBody(2));
    EXPECT_TRUE(engine.RemoveRigidBody(1));
    // Removing an id twice must fail. Otherwise 1 would stand on the free list twice and two
    // bodies could be given the same id.
    EXPECT_FALSE(engine.RemoveRigidBody(1));
    EXPECT_EQ(Add(), 1u);
    EXPECT_EQ(Add(), 2u);
    EXPECT_EQ(Add(), 4u);
}

TEST_F(EngineTest, AnswersFalseForIdsThatNameNoBody) {
    Add();
    Physics2D::MassProperties mass;
    Math::Vector2D velocity;
    // With one body in the world, 0 is the id that stands for no body of the table, 2 is just past
    // the end, and 0xFFFFFFFF catches index arithmetic that wraps.
    for (const std::uint32_t id : {0u, 2u, 0xFFFFFFFFu}) {
        EXPECT_EQ(engine.GetRigidBody(id), nullptr) << id;
        EXPECT_FALSE(engine.GetMassProperties(id, mass)) << id;
        EXPECT_FALSE(engine.SetRigidBodyVelocity(id, {1, 1})) << id;
        EXPECT_FALSE(engine.GetRigidBodyVelocity(id, velocity)) << id;
        EXPECT_FALSE(engine.RemoveAllRigidBodyForces(id)) << id;
        EXPECT_EQ(engine.CloneRigidBody(id, nullptr), 0u) << id;
    }
    // Since ids start at 1, a return value of 0 can signal failure.
    EXPECT_EQ(engine.AddRigidBody(nullptr), 0u);
}

// At a scale of 15 a velocity of 1 is stored in the body as 15 and divided back to 1 when read
// through the engine. Code that reads the body directly sees the scaled number.
TEST_F(EngineTest, KeepsLinearVelocitiesMultipliedByItsScale) {
    PhysicsEngine::SetScale(15.0f);
    PhysicsEngine::SetScale(0.0f); // ignored
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    const std::uint32_t id = Add();
    ASSERT_TRUE(engine.SetRigidBodyVelocity(id, {1.0f, 0.0f}));
    EXPECT_EQ(engine.GetRigidBody(id)->GetVelocity(), Math::Vector2D(15.0f, 0.0f));
    Math::Vector2D out;
    ASSERT_TRUE(engine.GetRigidBodyVelocity(id, out));
    EXPECT_EQ(out, Math::Vector2D(1.0f, 0.0f));
    // Angular velocity is not scaled.
    engine.SetRigidBodyAngularVelocity(id, 30.0f);
    float spin = 0.0f;
    engine.GetRigidBodyAngularVelocity(id, spin);
    EXPECT_NEAR(spin, 30.0f, 1e-4f);
}

// A frame of 0.05 s moves the world by only 0.02 s and the other 0.03 s are not made up later. At
// a velocity of 1 the position goes 0, 0.01, 0.03. The inverse of a zero step is reported as 0
// rather than infinity.
TEST_F(EngineTest, CutsTheStepToTheMaximumAndDropsTheRest) {
    struct Case {
        float dt;
        float step;
        float inverseStep;
    };
    const Case cases[] = {
        {.dt = 0.0f, .step = 0.0f, .inverseStep = 0.0f},
        {.dt = 0.01f, .step = 0.01f, .inverseStep = 100.0f},
        {.dt = 0.05f, .step = 0.02f, .inverseStep = 50.0f},
    };
    const std::uint32_t id = Add();
    engine.GetRigidBody(id)->SetVelocity({1.0f, 0.0f});
    float x = 0.0f;
    for (const Case& c : cases) {
        engine.Update(c.dt);
        EXPECT_EQ(PhysicsEngine::GetSimulationStep(), c.step) << c.dt;
        EXPECT_FLOAT_EQ(PhysicsEngine::GetSimulationInverseStep(), c.inverseStep) << c.dt;
        x += c.step;
        EXPECT_FLOAT_EQ(engine.GetRigidBody(id)->GetPosition().x, x) << c.dt;
    }
    PhysicsEngine::SetMaximumSimulationStep(-1.0f); // ignored
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
}

// A request below ten is raised to ten instead of being ignored, so 5 reads back as 10 while 150
// stays as given.
TEST_F(EngineTest, KeepsItsAccuracyAtTenOrMore) {
    engine.SetAccuracy(5);
    EXPECT_EQ(engine.GetAccuracy(), 10u);
    engine.SetAccuracy(150);
    EXPECT_EQ(engine.GetAccuracy(), 150u);
}

// With no rows to solve, the velocity comes from the force alone: 2 times 0.02 s on a mass of 1
// gives 0.04. The body must not be left holding a constraint acceleration pointer after the step.
TEST_F(EngineTest, IntegratesEveryBodyWithoutJointsOrContacts) {
    const std::uint32_t id = Add();
    engine.GetRigidBody(id)->AddForce(new Physics2D::ConstantForce({2.0f, 0.0f}, 0.0f));
    engine.Update(0.02f);
    EXPECT_EQ(engine.GetSolver().GetRowCount(), 0u);
    EXPECT_FLOAT_EQ(engine.GetRigidBody(id)->GetVelocity().x, 0.04f);
    EXPECT_EQ(engine.GetRigidBody(id)->constraintAcceleration, nullptr);
}

// The joint survives the removal with the static body in place of the lost one. Of the two
// contacts only the one touching b goes; the one between a and the static body stays.
TEST_F(EngineTest, RemovingABodyRepointsItsJointsAndDropsItsContacts) {
    const std::uint32_t a = Add({0, 0});
    const std::uint32_t b = Add({2, 0});
    RigidBody* removed = engine.GetRigidBody(b);
    Physics2D::Joint* joint = engine.AddJoint(a, b, new Physics2D::JointFixed(0.5f));
    engine.AddContact(a, b, new Contact({1, 0}, {1, 0}, {0, 0}, {2, 0}, 0.0f, 0.3f, 0.5f, true));
    engine.AddContact(a, 0, new Contact({0, -1}, {0, 1}, {0, 0}, {}, 0.0f, 0.3f, 0.5f, false));
    ASSERT_EQ(engine.GetContacts().size(), 2u);
    // Holds the removed body alive until the end of the test, after the engine has given up its
    // own hold.
    Ref<RigidBody> keep = removed;
    EXPECT_TRUE(engine.RemoveRigidBody(b));
    EXPECT_EQ(joint->GetBody2(), engine.GetOwnStaticBody());
    EXPECT_EQ(engine.GetContacts().size(), 1u);
    // The next body takes over the freed id. The joint must not attach itself to it, which is why
    // the joint is repointed at removal and not looked up again by id.
    EXPECT_EQ(Add(), b);
    engine.Update(0.02f); // the joint now holds against the static body
}

TEST_F(EngineTest, AddsNoJointOrContactWithoutABody) {
    Add();
    // Id 0 twice would join the static body to itself, and 5 and 7 name nothing in a world whose
    // single body is 1. Both pairs give null and leave the lists empty.
    for (const auto& [id1, id2] : {std::pair{0u, 0u}, std::pair{5u, 7u}}) {
        // A reference is held here so that the contact is released properly when the engine
        // refuses it.
        Ref<Contact> contact = new Contact({}, {0, 1}, {}, {}, 0.0f, 0.3f, 0.5f, false);
        EXPECT_EQ(engine.AddContact(id1, id2, contact), nullptr);
        EXPECT_EQ(engine.AddJoint(id1, id2, new Physics2D::JointNail()), nullptr);
    }
    EXPECT_TRUE(engine.GetContacts().empty());
    EXPECT_TRUE(engine.GetJoints().empty());
    EXPECT_EQ(engine.AddJoint(1, 0, nullptr), nullptr);
}

// The contact generator of the persistence tests: one contact per frame,
// between the bodies the test names.
struct Generator {
    // Ids rather than pointers, as AddContact takes them; 0 means the static body. A test may
    // change them between passes.
    std::uint32_t id1 = 0, id2 = 0;
    // Plain pointers used to compare identity. They do not keep a contact alive, so they must not
    // be followed once the engine may have dropped it.
    std::vector<Contact*> made = {};
    // Static, so that its address fits the engine's callback. The object comes back through the
    // data pointer, which the test registers separately and which must stay valid for each later
    // pass.
    static void Run(PhysicsEngine* engine, void* data) {
        auto* self = static_cast<Generator*>(data);
        Ref<Contact> contact = new Contact({0, 0}, {0, 1}, {}, {}, 0.0f, 0.3f, 0.5f, false);
        // Records only contacts the engine accepted. The local reference ends with the function,
        // so an accepted contact lives on through the engine's list.
        if (engine->AddContact(self->id1, self->id2, contact) != nullptr)
            self->made.push_back(contact.Get());
    }
};

// Both contacts touch body a, so the first survives the second pass. The Update in between calls
// no generator, which is why exactly two contacts have been made.
TEST_F(EngineTest, KeepsAnOldContactThatSharesADynamicBodyWithANewOne) {
    const std::uint32_t a = Add();
    Generator generator{.id1 = a, .id2 = 0};
    engine.SetContactListUpdate(&Generator::Run);
    engine.SetContactListUpdateData(&generator);
    engine.PostCollisionUpdate(0.02f);
    engine.Update(0.02f);
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(generator.made.size(), 2u);
    std::vector<Contact*> now;
    for (const Ref<Contact>& contact : engine.GetContacts())
        now.push_back(contact.Get());
    // The new contact first, the kept one after it.
    EXPECT_EQ(now, (std::vector<Contact*>{generator.made[1], generator.made[0]}));
}

// The old and the new contact have only the static body in common. If that counted, a single touch
// on the floor would keep old floor contacts of unrelated bodies alive.
TEST_F(EngineTest, KeepsNoContactThroughTheStaticBodyAlone) {
    const std::uint32_t a = Add();
    const std::uint32_t b = Add();
    // Old: static body against a; new: static body against b.
    Generator generator{.id1 = 0, .id2 = a};
    engine.SetContactListUpdate(&Generator::Run);
    engine.SetContactListUpdateData(&generator);
    engine.PostCollisionUpdate(0.02f);
    generator.id2 = b;
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine.GetContacts().size(), 1u);
    EXPECT_EQ(engine.GetContacts().front().Get(), generator.made[1]);
}

// The 30 old contacts all share body a with the new one, so the limit alone decides how many stay.
// The count of 30 has to remain above DefaultMaximumKeptPerContact for the test to reach it.
TEST_F(EngineTest, KeepsAtMostTheLimitPerNewContact) {
    const std::uint32_t a = Add();
    for (int i = 0; i < 30; ++i)
        engine.AddContact(a, 0, new Contact({}, {0, 1}, {}, {}, 0.0f, 0.3f, 0.5f, false));
    Generator generator{.id1 = a, .id2 = 0};
    engine.SetContactListUpdate(&Generator::Run);
    engine.SetContactListUpdateData(&generator);
    engine.PostCollisionUpdate(0.02f);
    EXPECT_EQ(engine.GetContacts().size(), 1u + PhysicsEngine::DefaultMaximumKeptPerContact);
}

TEST_F(EngineTest, SavesAndLoadsItsBodiesFreeIdsJointsAndTheClassWideValues) {
    for (int i = 0; i < 5; ++i)
        Add({float(i), 0.0f});
    // The order 2, 5, 4 is neither rising nor falling, so a loader that sorted the free list would
    // be caught. As the list is a stack, the ids are handed out again as 4, 5, 2.
    engine.RemoveRigidBody(2);
    engine.RemoveRigidBody(5);
    engine.RemoveRigidBody(4);
    engine.AddJoint(1, 3, new Physics2D::JointFixed(0.7f));
    engine.SetAccuracy(40);
    PhysicsEngine::SetScale(15.0f);
    PhysicsEngine::SetMaximumSimulationStep(0.03f);
    // A step of 0.025 stays below the largest step of 0.03, so it is not cut and the two saved
    // values can be told apart after loading.
    engine.Update(0.025f);
    const auto bytes = PhysicsTest::SaveGraph(&engine);
    // Moves the class-wide values away from the saved ones, so that the checks after loading pass
    // only if the record brought them back.
    PhysicsEngine::SetScale(2.0f);
    PhysicsEngine::SetMaximumSimulationStep(0.5f);

    bool failed = true;
    Ref<PhysicsEngine> loaded = PhysicsTest::LoadGraph<PhysicsEngine>(bytes, &failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.03f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.025f);
    EXPECT_EQ(loaded->GetAccuracy(), 40u);
    // Loading an engine also makes its static body the class-wide one, although the fixture's
    // engine is still alive.
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), loaded->GetOwnStaticBody());
    // Saving again must give identical bytes. This covers fields with no check of their own, and
    // has to happen before the calls below add bodies and advance the world.
    EXPECT_EQ(PhysicsTest::SaveGraph(loaded), bytes);
    ASSERT_EQ(loaded->GetJoints().size(), 1u);
    EXPECT_EQ(loaded->GetJoints().front()->GetBody2(), loaded->GetRigidBody(3));
    EXPECT_FLOAT_EQ(loaded->GetRigidBody(3)->GetPosition().x, 2.0f);
    // The freed ids come back in the order they were freed.
    EXPECT_EQ(loaded->AddRigidBody(PhysicsTest::MakeBody(1.0f)), 4u);
    EXPECT_EQ(loaded->AddRigidBody(PhysicsTest::MakeBody(1.0f)), 5u);
    EXPECT_EQ(loaded->AddRigidBody(PhysicsTest::MakeBody(1.0f)), 2u);
    loaded->Update(0.02f);
}

// An engine record written field by field through the file's own writer:
// the static body, the free ids, a table of bodies (null where absent), no
// constrained bodies, one joint and one contact.
// The class-wide values a record carries: infinity, the step and its
// inverse, the largest step, the scale, the epsilon.
using WorldValues = std::array<float, 6>;
// Tests replace single entries by index, so the order matters: 3 is the largest step, 4 the scale
// and 5 the epsilon.
constexpr WorldValues OwnValues = {3.4028235e38f, 0.0f, 0.0f, 0.02f, 1.0f, 1e-10f};

// The defaults of a valid record are changed through the arguments, each of which affects one
// part. The writes must follow the engine's own field order exactly, because the record carries no
// field names.
std::vector<std::uint8_t> EngineRecord(bool withStaticBody, const std::vector<std::uint32_t>& free,
                                       const std::vector<bool>& bodies,
                                       bool jointWithoutBody, bool staticInTable,
                                       bool contactWithoutBody,
                                       const WorldValues& values = OwnValues) {
    Core::MemoryFile file;
    file << std::uint8_t(1) << "Physics2D::PhysicsEngine" << std::uint32_t(1000);
    file << PhysicsEngine::RecordTag;
    Ref<RigidBody> fixed = PhysicsTest::MakeBody(0.0f);
    file.WriteObject(withStaticBody ? fixed.Get() : nullptr);
    file << static_cast<std::uint32_t>(free.size());
    for (const std::uint32_t id : free)
        file << id;
    file << static_cast<std::uint32_t>(bodies.size());
    // Keeps the bodies alive until the record is complete, since the joint and the contact written
    // later refer to the first of them again.
    std::vector<Ref<RigidBody>> keep;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        keep.push_back(PhysicsTest::MakeBody(1.0f));
        // Slot i belongs to id i + 1. An absent body is written as null so that the slot still
        // counts, and staticInTable puts the static body into slot 0 in place of an ordinary one.
        file.WriteObject(!bodies[i] ? nullptr : staticInTable && i == 0 ? fixed.Get() : keep.back().Get());
    }
    file << std::uint32_t(0);
    Ref<Physics2D::JointFixed> joint = new Physics2D::JointFixed(0.7f);
    // Skipping SetBodies leaves the joint with neither body, which is the state the loader has to
    // refuse. An empty table falls back to the static body on both sides.
    if (!jointWithoutBody)
        joint->SetBodies(keep.empty() ? fixed.Get() : keep[0].Get(), fixed.Get());
    file << std::uint32_t(1);
    file.WriteObject(joint);
    file << std::uint32_t(75) << std::uint8_t(0) << 1.0f;
    file << std::uint32_t(500) << std::uint32_t(25);
    for (const float value : values)
        file << value;
    Ref<Contact> contact = new Contact({0, 0}, {0, 1}, {}, {}, 0.0f, 0.3f, 0.5f, false);
    // The contact comes near the end of the record, so a failure here happens after the bodies,
    // the joint and the class-wide values have been written.
    if (!contactWithoutBody)
        contact->SetBodies(keep.empty() ? fixed.Get() : keep[0].Get(), fixed.Get());
    file << std::uint32_t(1);
    file.WriteObject(contact);
    const auto& buffer = file.GetBuffer();
    // Copies the bytes out, because the buffer belongs to the local file and goes away with it.
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST_F(EngineTest, ALoadedWorldSolvesTheContactsOfTheSavedOnesLastPositionPass) {
    const std::uint32_t a = Add();
    engine.GetRigidBody(a)->AddForce(new Physics2D::ConstantForce({0.0f, -10.0f}, 0.0f));
    Generator generator{.id1 = a, .id2 = 0};
    engine.SetContactListUpdate(&Generator::Run);
    engine.SetContactListUpdateData(&generator);
    // Each frame ends with the collision pass, so the save happens while contacts are waiting for
    // the next velocity pass. Those are the ones that would be lost if only bodies and joints were
    // stored.
    for (int i = 0; i < 3; ++i) {
        engine.Update(0.02f);
        engine.PostCollisionUpdate(0.02f);
    }
    ASSERT_FALSE(engine.GetContacts().empty());
    const auto bytes = PhysicsTest::SaveGraph(&engine);
    bool failed = true;
    Ref<PhysicsEngine> loaded = PhysicsTest::LoadGraph<PhysicsEngine>(bytes, &failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(loaded->GetContacts().size(), engine.GetContacts().size());
    EXPECT_EQ(loaded->GetContacts().front()->GetBody1(), loaded->GetRigidBody(a));
    // The next velocity pass holds the body up in both worlds alike.
    loaded->Update(0.02f);
    engine.Update(0.02f);
    const Math::Vector2D saved = engine.GetRigidBody(a)->GetVelocity();
    const Math::Vector2D read = loaded->GetRigidBody(a)->GetVelocity();
    // Compares both float components at once as one 64-bit pattern. This is stricter than ==,
    // which treats 0 and -0 as equal. It compiles only while Vector2D is 8 bytes and trivially
    // copyable.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(saved));
}

TEST_F(EngineTest, LoadRefusesWhatWouldBreakItsIdsJointsOrContacts) {
    // The default table has bodies 1 and 3 with a gap at 2, so 2 is the one id that may be listed
    // as free. A row names just the fields in which it differs from the defaults.
    struct Case {
        const char* name;
        bool withStaticBody = true;
        std::vector<std::uint32_t> free = {};
        std::vector<bool> bodies = {true, false, true};
        bool jointWithoutBody = false;
        bool staticInTable = false;
        bool contactWithoutBody = false;
        bool accepted = false;
    };
    const Case cases[] = {
        {.name = "a sound record", .free = {2}, .accepted = true},
        {.name = "no static body", .withStaticBody = false},
        {.name = "a free id past the table", .free = {4}},
        {.name = "free id 0", .free = {0}},
        {.name = "a free id naming a body", .free = {1}},
        {.name = "a free id twice", .free = {2, 2}},
        {.name = "a joint without bodies", .jointWithoutBody = true},
        {.name = "the static body in the table", .staticInTable = true},
        {.name = "a contact without bodies", .contactWithoutBody = true},
    };
    for (const Case& c : cases) {
        bool failed = false;
        Ref<PhysicsEngine> loaded = PhysicsTest::LoadGraph<PhysicsEngine>(
            EngineRecord(c.withStaticBody, c.free, c.bodies, c.jointWithoutBody,
                         c.staticInTable, c.contactWithoutBody),
            &failed);
        EXPECT_EQ(failed, !c.accepted) << c.name;
        if (c.accepted) {
            // The free id 2 from the record must be used before the table grows to 4, and the
            // loaded world must be able to step.
            EXPECT_EQ(loaded->AddRigidBody(PhysicsTest::MakeBody(1.0f)), 2u);
            loaded->Update(0.02f);
        } else if (loaded) {
            // A refused engine is left empty and still works.
            EXPECT_TRUE(loaded->GetRigidBodyList().empty()) << c.name;
            // An id of 1 shows that neither table slots nor free ids from the refused record are
            // left behind.
            EXPECT_EQ(loaded->AddRigidBody(PhysicsTest::MakeBody(1.0f)), 1u) << c.name;
            loaded->Update(0.02f);
        }
    }
}

// The scale takes every value but 0 and the largest step every value above
// 0, whatever a saved game may hold (physics/Physics_Ranges.h); each refuses
// only what would make the next step NaN. The bodies' largest angular
// velocity, a value of the engine's own, keeps its range.
TEST_F(EngineTest, TheSettersTakeEveryValueTheirRulesTake) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Max = std::numeric_limits<float>::max();
    constexpr float Tiny = std::numeric_limits<float>::denorm_min();
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Setter and getter are static functions, so plain function pointers let one loop test all
    // three settings. Each value in taken must read back exactly; each value in ignored must leave
    // kept in place.
    struct Case {
        const char* name;
        void (*set)(float);
        float (*get)();
        float kept;
        std::vector<float> taken;
        std::vector<float> ignored;
    };
    const Case cases[] = {
        {.name = "scale",
         .set = &PhysicsEngine::SetScale,
         .get = &PhysicsEngine::GetScale,
         .kept = 15.0f,
         .taken = {2048.0f, -15.0f, 0.0005f, Tiny, 1.0e38f, -Max},
         .ignored = {0.0f, -0.0f, NaN, Infinity, -Infinity}},
        {.name = "largest step",
         .set = &PhysicsEngine::SetMaximumSimulationStep,
         .get = &PhysicsEngine::GetMaximumSimulationStep,
         .kept = 0.02f,
         .taken = {2.0f, Tiny, 1.0e-30f, Max, Infinity},
         .ignored = {-1.0f, 0.0f, -Infinity, NaN}},
        {.name = "largest angular velocity",
         .set = &RigidBody::SetMaximumAngularVelocity,
         .get = &RigidBody::GetMaximumAngularVelocity,
         .kept = 6.2831855f,
         .taken = {0.0f, 1024.0f},
         .ignored = {-1.0f, 2048.0f, Max, NaN}},
    };
    for (const Case& c : cases) {
        for (const float value : c.taken) {
            c.set(value);
            EXPECT_EQ(c.get(), value) << c.name << " " << value;
        }
        // Sets a known value after the accepted ones, so that an ignored call has something
        // definite to leave unchanged. NaN needs care in a setter: every ordered comparison with
        // it is false, so a test such as value <= 0 lets it through while a negated value > 0
        // stops it.
        c.set(c.kept);
        for (const float value : c.ignored) {
            c.set(value);
            EXPECT_EQ(c.get(), c.kept) << c.name << " " << value;
        }
    }
}

// A record whose class-wide values the engine cannot run on is refused, and
// so is one whose body would bring a largest angular velocity before a
// later part fails: neither changes a class-wide value.
TEST_F(EngineTest, ARefusedRecordChangesNoClassWideValue) {
    constexpr float Max = std::numeric_limits<float>::max();
    // Copies the usual values and replaces one of them, so that a refusal can be put down to that
    // single entry.
    const auto with = [](std::size_t at, float value) {
        WorldValues values = OwnValues;
        values[at] = value;
        return values;
    };
    // A scale of 0 (which its setter ignores), one whose quotients or
    // products overflow, a largest step whose steps would, and an epsilon
    // other than the engine's.
    const WorldValues refused[] = {
        with(4, 0.0f),     with(4, std::numeric_limits<float>::denorm_min()),
        with(4, 1.0e38f),  with(4, -Max),
        with(4, 0x1p21f),  with(4, -0x1p-21f),
        with(3, 1.0e-30f), with(3, 0x1p-21f),
        with(5, 1.0e30f),  with(5, 1.0e-9f),
    };
    // The records carry a scale of 1 unless a row changes it, so with 15 set beforehand even a
    // partly applied record shows up as a difference.
    PhysicsEngine::SetScale(15.0f);
    const PhysicsEngine::ClassWideValues before = PhysicsEngine::GetClassWideValues();
    const auto unchanged = [&before] {
        // Compares the whole structure byte by byte, so a value added to it later is covered too.
        // This relies on the structure being plain data without padding.
        const PhysicsEngine::ClassWideValues now = PhysicsEngine::GetClassWideValues();
        return std::memcmp(&now, &before, sizeof(now)) == 0;
    };
    for (const WorldValues& values : refused) {
        bool failed = false;
        // The result is dropped on purpose: the test looks only at the failure flag and at what
        // the attempt did to the class-wide values.
        PhysicsTest::LoadGraph<PhysicsEngine>(
            EngineRecord(true, {}, {true}, false, false, false, values), &failed);
        EXPECT_TRUE(failed) << values[3] << " " << values[4] << " " << values[5];
        EXPECT_TRUE(unchanged()) << values[3] << " " << values[4] << " " << values[5];
    }
    // Bodies written while the limit was 3, read into a record refused for
    // its contact.
    RigidBody::SetMaximumAngularVelocity(3.0f);
    // Built while the limit of 3 is in force, so that the bodies carry it. The contact without
    // bodies then makes the load fail after those bodies have been read.
    const auto record = EngineRecord(true, {}, {true}, false, false, true);
    // Put back before loading, so that a limit of 3 found afterwards could only have come from the
    // refused record.
    RigidBody::SetMaximumAngularVelocity(6.2831855f);
    bool failed = false;
    PhysicsTest::LoadGraph<PhysicsEngine>(record, &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(unchanged());
}

// A loaded record's values are in force until the setters' come back.
TEST_F(EngineTest, ALoadedRecordsValuesGiveWayToTheSettersOnes) {
    PhysicsEngine::SetScale(15.0f);
    // The limit has to be set before the record is built, because it travels with the bodies and
    // is not among the six values passed to EngineRecord.
    RigidBody::SetMaximumAngularVelocity(3.0f);
    const auto record =
        EngineRecord(true, {}, {true}, false, false, false, {std::numeric_limits<float>::max(), 0.0f, 0.0f, 0.5f, 2.0f, 1e-10f});
    // This is now the last value given through the setter, and so the one RestoreSettings must
    // return to, not the 3 that the load brings in.
    RigidBody::SetMaximumAngularVelocity(6.2831855f);
    bool failed = true;
    Ref<PhysicsEngine> loaded = PhysicsTest::LoadGraph<PhysicsEngine>(record, &failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(PhysicsEngine::GetScale(), 2.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.5f);
    EXPECT_EQ(RigidBody::GetMaximumAngularVelocity(), 3.0f);
    // The engine has to remember what the setters were given apart from what is in force. If
    // loading overwrote that memory, the scale would stay at 2 instead of returning to 15.
    PhysicsEngine::RestoreSettings();
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
    EXPECT_EQ(RigidBody::GetMaximumAngularVelocity(), 6.2831855f);
}

// The generator of a body sliding on the floor with friction -0.5: the
// sliding is bounded as by 0.5.
void SlideOnTheFloor(PhysicsEngine* engine, void*) {
    // The ids are fixed: the sliding body must be the first one added to its world, which makes it
    // 1. The contact is given to the engine at once, so nothing here has to release it.
    engine->AddContact(1, 0, new Contact({0, 0}, {0, 1}, {}, {}, 0.0f, 0.3f, -0.5f, false));
}

// A world given values the setters and constructors take, far from the
// game's own (the scale 2048, -15 or 0.0005, the largest step 2 s, a body
// whose mass and inertia are 1e-4, a contact of negative friction), runs,
// saves, and its record loads again whole: the loaded world holds those
// values and saves the same bytes.
TEST_F(EngineTest, AWorldOfTheValuesTheSettersTakeSavesAndLoadsAgain) {
    for (const float scale : {2048.0f, -15.0f, 0.0005f}) {
        SCOPED_TRACE(scale);
        PhysicsEngine::SetScale(scale);
        PhysicsEngine::SetMaximumSimulationStep(2.0f);
        // Built inside the loop, so each scale starts with an empty world and its body gets id 1,
        // the id the contact callback uses.
        PhysicsEngine world;
        Physics2D::MassProperties light;
        light.SetMass(1.0e-4f);
        light.SetInertia(1.0e-4f);
        const std::uint32_t id = world.AddRigidBody(PhysicsTest::MakeBody(1.0f));
        ASSERT_TRUE(world.SetMassProperties(id, light));
        world.GetRigidBody(id)->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f));
        ASSERT_TRUE(world.SetRigidBodyVelocity(id, {3.0f, 0.0f}));
        world.SetContactListUpdate(&SlideOnTheFloor);
        // Contacts appear only at the end of a frame, so three frames let the second and third
        // Update solve the sliding contact before the world is saved. A frame of 1/60 s is far
        // below the largest step and is not cut.
        for (int frame = 0; frame < 3; ++frame) {
            world.Update(1.0f / 60.0f);
            world.PostCollisionUpdate(1.0f / 60.0f);
        }
        const auto bytes = PhysicsTest::SaveGraph(&world);
        // Returns to the usual values before loading, so that the odd ones checked below must come
        // from the record.
        PhysicsEngine::SetScale(15.0f);
        PhysicsEngine::SetMaximumSimulationStep(0.02f);

        bool failed = true;
        Ref<PhysicsEngine> loaded = PhysicsTest::LoadGraph<PhysicsEngine>(bytes, &failed);
        ASSERT_FALSE(failed);
        EXPECT_EQ(PhysicsEngine::GetScale(), scale);
        EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 2.0f);
        Physics2D::MassProperties mass;
        ASSERT_TRUE(loaded->GetMassProperties(id, mass));
        EXPECT_EQ(mass.GetMass(), 1.0e-4f);
        EXPECT_EQ(mass.GetInertia(), 1.0e-4f);
        ASSERT_FALSE(loaded->GetContacts().empty());
        // The friction must come back with its sign. A loader that stored the bound of 0.5 instead
        // of -0.5 would change the record on the next save.
        for (const Ref<Contact>& contact : loaded->GetContacts())
            EXPECT_EQ(contact->GetFriction(), -0.5f);
        EXPECT_EQ(PhysicsTest::SaveGraph(loaded), bytes);
    }
}

TEST_F(EngineTest, HandsTheClassWideStaticBodyBackWhenItIsDestroyed) {
    {
        // Constructing a second engine takes over the class-wide static body. Its destructor has
        // to give that role back to the fixture's engine, or the pointer would refer to a
        // destroyed engine's body.
        PhysicsEngine temporary;
        EXPECT_EQ(PhysicsEngine::GetStaticBody(), temporary.GetOwnStaticBody());
    }
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), engine.GetOwnStaticBody());
    // A joint to the static body keeps its axis fixed in the world again.
    const std::uint32_t id = Add();
    Ref<Physics2D::JointNail> nail = new Physics2D::JointNail();
    nail->SetWorldAxis({1.0f, 0.0f});
    engine.AddJoint(id, 0, nail);
    // Turning the body by 90 degrees would carry an axis fixed to the body away from (1, 0). The
    // axis stays only if the joint recognises its other body as the static one, which depends on
    // the pointer handed back above.
    engine.GetRigidBody(id)->SetOrientation(90.0f);
    engine.Update(0.02f);
    EXPECT_EQ(nail->GetWorldAxis(), Math::Vector2D(1.0f, 0.0f));
}

// Uses no fixture, because the fixture's engine would still be alive and the class-wide static
// body would pass to it instead of becoming null.
TEST(PhysicsEngineLife, TheLastEngineGoneLeavesNoClassWideStaticBody) {
    { PhysicsEngine only; }
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), nullptr);
}

TEST_F(EngineTest, ResetEmptiesTheWorldButKeepsItsSettings) {
    Add();
    engine.SetAccuracy(30);
    engine.AddContact(1, 0, new Contact({}, {0, 1}, {}, {}, 0.0f, 0.3f, 0.5f, false));
    // Removing the body puts id 1 on the free list, so Reset has both lists to deal with. Clearing
    // the table alone would leave a free id that points past its end.
    engine.RemoveRigidBody(1);
    engine.Reset();
    EXPECT_TRUE(engine.GetRigidBodyList().empty());
    EXPECT_TRUE(engine.GetFreeIds().empty());
    EXPECT_EQ(engine.GetAccuracy(), 30u);
    EXPECT_EQ(Add(), 1u);
}

TEST_F(EngineTest, AStackOfBoxesComesToRestOnTheFloor) {
    OrvaneTest::BoxStackScene scene(10, 150);
    float deepest = 0.0f;
    // 600 frames of 1/60 s make ten seconds. Penetration is measured only from frame 301 on, so
    // that the impacts while the stack settles do not count.
    for (int frame = 0; frame < 600; ++frame) {
        scene.Step(1.0f / 60.0f);
        if (frame > 300)
            deepest = std::max(deepest, scene.CurrentPenetration());
    }
    EXPECT_LT(scene.MaximumSpeed(), 1.0f);
    // Every box stands above the floor and above the one under it.
    for (std::uint32_t i = 0; i < scene.Count(); ++i) {
        // The position is the centre, so half the size is taken off to get the lower edge. It may
        // sink less than 2 below y = 0, and the sideways limit of 1 catches a stack that leans or
        // topples.
        const float bottom = scene.Body(i).GetPosition().y - OrvaneTest::BoxStackScene::HalfSize;
        EXPECT_GT(bottom, -2.0f) << i;
        EXPECT_NEAR(scene.Body(i).GetPosition().x, 0.0f, 1.0f) << i;
    }
    EXPECT_LT(deepest, 2.0f);
}

} // namespace
