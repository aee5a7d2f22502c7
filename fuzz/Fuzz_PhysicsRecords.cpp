// Fuzzes the physics records that saved games carry: the bytes are read as
// one object graph (a physics engine, a body, a force, a joint, a contact or
// an integrator, whichever class the bytes name), and what comes back is put
// to work: an engine runs a few frames with contacts between its bodies and
// is saved again; a body, a force or a joint is placed in a fresh engine that
// runs; an integrator steps. Whatever the bytes, reading must not overrun or
// allocate without bound, and nothing read may leave the engine a pointer it
// cannot follow.

#include "FuzzSupport.h"

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_PhysicsEngine.h"

#include <cstdint>

namespace FuzzPhysicsRecords {

using Core::Ref;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// Loads overwrite the class-wide values; every input starts from the same.
void ResetWorld() {
    PhysicsEngine::SetScale(15.0f);
    PhysicsEngine::SetMaximumSimulationStep(0.02f);
    RigidBody::SetMaximumAngularVelocity(6.2831855f);
    Physics2D::Joint::positionMode = 0;
}

// Touching pairs of consecutive bodies, as the framework's generator would
// report them.
void Contacts(PhysicsEngine* engine, void*) {
    const auto& bodies = engine->GetRigidBodyList();
    for (std::uint32_t id = 1; id <= bodies.size() && id <= 16; ++id) {
        const RigidBody* body = engine->GetRigidBody(id);
        if (body == nullptr)
            continue;
        engine->AddContact(id, id + 1 <= bodies.size() ? id + 1 : 0,
                           new Physics2D::Contact(body->GetPosition(), {0.0f, 1.0f},
                                                  body->GetPosition(), {}, 0.5f, 0.3f, 0.5f, true));
    }
}

void Run(PhysicsEngine& engine, int frames) {
    // A loaded solver may ask for any number of sweeps up to its limit; keep
    // each input quick.
    if (engine.GetAccuracy() > 150)
        engine.SetAccuracy(150);
    engine.SetContactListUpdate(&Contacts);
    for (int frame = 0; frame < frames; ++frame) {
        engine.Update(1.0f / 60.0f);
        engine.PostCollisionUpdate(1.0f / 60.0f);
    }
    Core::MemoryFile again;
    again.WriteObject(&engine);
}

Ref<RigidBody> Body(float x) {
    Ref<RigidBody> body = new RigidBody(Physics2D::MassProperties(15.0f, 2.0f, {0.0f, 0.0f}), 0,
                                        nullptr, nullptr, nullptr);
    body->SetPosition({x, 0.0f});
    return body;
}

void Slope(float, const Physics2D::ODESolver::StateVector&,
           Physics2D::ODESolver::StateVector& output, RigidBody*) {
    for (float& value : output)
        value = 1.0f;
}

void Exercise(Core::Object* object) {
    if (object == nullptr)
        return;
    if (auto* engine = dynamic_cast<PhysicsEngine*>(object)) {
        Run(*engine, 4);
        return;
    }
    PhysicsEngine engine;
    const std::uint32_t first = engine.AddRigidBody(Body(0.0f));
    const std::uint32_t second = engine.AddRigidBody(Body(40.0f));
    if (auto* body = dynamic_cast<RigidBody*>(object)) {
        const std::uint32_t id = engine.AddRigidBody(body);
        engine.AddJoint(first, id, new Physics2D::JointNail());
        engine.CloneRigidBody(id, nullptr);
    } else if (auto* force = dynamic_cast<Physics2D::Force*>(object)) {
        std::uint32_t index = 0;
        engine.AddRigidBodyForce(first, force, index);
        Ref<Physics2D::Force> copy = force->Clone();
        engine.AddRigidBodyForce(second, copy, index);
    } else if (auto* contact = dynamic_cast<Physics2D::Contact*>(object)) {
        engine.AddContact(first, second, contact);
    } else if (auto* joint = dynamic_cast<Physics2D::Joint*>(object)) {
        engine.AddJoint(first, second, joint);
    } else if (auto* solver = dynamic_cast<Physics2D::ODESolver*>(object)) {
        solver->SetFunction(&Slope);
        solver->SetBody(nullptr);
        solver->Step(0.02f);
        solver->Step(0.0f);
    }
    Run(engine, 3);
}

// Records written by the engine's own writers: a whole world, and each kind
// of object on its own.
void WriteSeeds(Fuzz::Seeds& seeds) {
    ResetWorld();
    Ref<PhysicsEngine> engine = new PhysicsEngine();
    engine->SetAccuracy(20);
    for (int i = 0; i < 5; ++i)
        engine->AddRigidBody(Body(i * 40.0f));
    engine->GetRigidBody(1)->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, 9.8f));
    engine->GetRigidBody(1)->AddForce(new Physics2D::DragForce(0.5f, 0.1f));
    engine->GetRigidBody(2)->AddForce(new Physics2D::ConstantForce({1.0f, 0.0f}, 2.0f));
    engine->GetRigidBody(2)->RemoveForce(0);
    Ref<Physics2D::JointNail> nail = new Physics2D::JointNail();
    nail->SetWorldAxis({1.0f, 0.0f});
    nail->SetAngleLimit(30.0f);
    engine->AddJoint(1, 2, nail);
    engine->AddJoint(2, 3, new Physics2D::JointHinge());
    engine->AddJoint(3, 0, new Physics2D::JointSpring());
    Ref<Physics2D::JointSlider> slider = new Physics2D::JointSlider();
    slider->SetDirection({0.0f, 1.0f});
    engine->AddJoint(3, 4, slider);
    engine->AddJoint(4, 5, new Physics2D::JointFixed(0.7f));
    engine->AddJoint(5, 1, new Physics2D::JointAngularMotor(1.0f, 10.0f));
    engine->RemoveRigidBody(4);
    engine->AddRigidBody(
        new RigidBody(Physics2D::MassProperties(1.0f, 1.0f, {}), 1, nullptr, nullptr, nullptr));
    engine->AddRigidBody(
        new RigidBody(Physics2D::MassProperties(1.0f, 1.0f, {}), 2, nullptr, nullptr, nullptr));
    engine->RemoveRigidBody(2);
    Run(*engine, 2);

    Core::MemoryFile world;
    world.WriteObject(engine);
    seeds.Add("world", world);
    Core::MemoryFile body;
    body.WriteObject(engine->GetRigidBody(1));
    seeds.Add("body", body);
    Core::MemoryFile joint;
    joint.WriteObject(nail);
    seeds.Add("nail", joint);
    Ref<Physics2D::Contact> touching =
        new Physics2D::Contact({1, 2}, {0, 1}, {1, 3}, {}, 0.5f, 0.3f, 0.5f, false);
    engine->AddContact(1, 0, touching);
    Core::MemoryFile contact;
    contact.WriteObject(touching);
    seeds.Add("contact", contact);
    Core::MemoryFile solver;
    solver.WriteObject(engine->GetRigidBody(6)->GetVelocitySolver());
    seeds.Add("solver", solver);
    ResetWorld();
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzPhysicsRecords

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzPhysicsRecords;
    if (size > (1u << 16))
        return 0;
    ResetWorld();
    {
        // What a refused read leaves behind must be as safe to use as what a
        // sound one gives, so both are put to work.
        Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
        Ref<Core::Object> object = file.ReadObject();
        Exercise(object);
    }
    ResetWorld();
    return 0;
}
