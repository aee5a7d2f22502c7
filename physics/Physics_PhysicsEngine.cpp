#include "physics/Physics_PhysicsEngine.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Ranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Physics2D {

namespace {
Core::ClassRegistration physicsEngineRegistration("Physics2D::PhysicsEngine",
                                                  &Core::CreateInstance<PhysicsEngine>);

// The epsilon every engine keeps (nothing sets another).
constexpr float OwnEpsilon = 1e-10f;

// The class-wide values, one set for every engine.
struct WorldValues {
    float plusInfinity = std::numeric_limits<float>::max();
    float simulationStep = 0.0f;
    float simulationInverseStep = 0.0f;
    // 0.02 s: below 50 frames a second the world slows down rather than
    // taking steps the solver cannot hold.
    float maximumSimulationStep = 0.02f;
    float scale = 1.0f;
    float epsilon = OwnEpsilon;
    RigidBody* staticBody = nullptr;
};
WorldValues world;

// What the setters last set. A loaded record brings values of its own into
// the world; a level started afterwards runs with these (RestoreSettings).
struct Settings {
    float scale = 1.0f;
    float maximumSimulationStep = 0.02f;
};
Settings settings;

// The engines alive, the one whose static body is class-wide last; an engine
// moves to the end when it is built or loaded. When that one goes, the
// class-wide static body becomes the next one's instead of dangling.
Core::Vector<PhysicsEngine*>& LiveEngines() {
    static Core::Vector<PhysicsEngine*> engines;
    return engines;
}

void MakeClassWide(PhysicsEngine* engine) {
    Core::Vector<PhysicsEngine*>& engines = LiveEngines();
    engines.erase(std::remove(engines.begin(), engines.end(), engine), engines.end());
    engines.push_back(engine);
    world.staticBody = engine->GetOwnStaticBody();
}

// The class-wide values as a game can leave them (physics/Physics_Ranges.h):
// "infinity" the largest float and the epsilon the engine's own (nothing
// sets others); the largest step and the scale within what the engine's
// arithmetic runs on; the step an update's dt cut to a largest step, and its
// inverse 1 over it (0 for a step of 0).
bool WorldValuesHold(const WorldValues& values) {
    const float inverse = values.simulationStep == 0.0f ? 0.0f : 1.0f / values.simulationStep;
    return values.plusInfinity == std::numeric_limits<float>::max() &&
           values.epsilon == OwnEpsilon && Ranges::IsLargestStep(values.maximumSimulationStep) &&
           Ranges::IsStep(values.simulationStep) && values.simulationInverseStep == inverse &&
           Ranges::IsScale(values.scale);
}
} // namespace

// --- Class-wide values

void PhysicsEngine::SetScale(float value) {
    // An infinite or NaN scale would make every velocity and force of the
    // next step one too.
    if (value == 0.0f || !std::isfinite(value))
        return;
    world.scale = value;
    settings.scale = value;
}
float PhysicsEngine::GetScale() {
    return world.scale;
}
void PhysicsEngine::SetMaximumSimulationStep(float seconds) {
    // NaN is not greater than 0 either.
    if (!(seconds > 0.0f))
        return;
    world.maximumSimulationStep = seconds;
    settings.maximumSimulationStep = seconds;
}
float PhysicsEngine::GetMaximumSimulationStep() {
    return world.maximumSimulationStep;
}
float PhysicsEngine::GetSimulationStep() {
    return world.simulationStep;
}
float PhysicsEngine::GetSimulationInverseStep() {
    return world.simulationInverseStep;
}
float PhysicsEngine::GetEpsilon() {
    return world.epsilon;
}
float PhysicsEngine::GetPlusInfinity() {
    return world.plusInfinity;
}
float PhysicsEngine::GetMinusInfinity() {
    return -world.plusInfinity;
}
RigidBody* PhysicsEngine::GetStaticBody() {
    return world.staticBody;
}

PhysicsEngine::ClassWideValues PhysicsEngine::GetClassWideValues() {
    return {.simulationStep = world.simulationStep,
            .simulationInverseStep = world.simulationInverseStep,
            .maximumSimulationStep = world.maximumSimulationStep,
            .scale = world.scale,
            .maximumAngularVelocity = RigidBody::GetMaximumAngularVelocity()};
}

void PhysicsEngine::SetClassWideValues(const ClassWideValues& values) {
    world.simulationStep = values.simulationStep;
    world.simulationInverseStep = values.simulationInverseStep;
    world.maximumSimulationStep = values.maximumSimulationStep;
    world.scale = values.scale;
    RigidBody::PutMaximumAngularVelocity(values.maximumAngularVelocity);
}

void PhysicsEngine::RestoreSettings() {
    world.scale = settings.scale;
    world.maximumSimulationStep = settings.maximumSimulationStep;
    RigidBody::PutMaximumAngularVelocity(RigidBody::GetMaximumAngularVelocitySetting());
}

// --- Life

PhysicsEngine::PhysicsEngine() {
    world.plusInfinity = std::numeric_limits<float>::max();
    staticBody = new RigidBody(MassProperties(0.0f, 0.0f, {0.0f, 0.0f}), RigidBody::Euler,
                               nullptr, nullptr, nullptr);
    MakeClassWide(this);
}

PhysicsEngine::~PhysicsEngine() {
    solver.FreeArrays();
    // Joints and scripts must not reach a body this engine no longer keeps:
    // the class-wide static body falls back to the engine made or loaded
    // before this one, when there is one.
    Core::Vector<PhysicsEngine*>& engines = LiveEngines();
    engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
    if (world.staticBody == staticBody.Get())
        world.staticBody = engines.empty() ? nullptr : engines.back()->GetOwnStaticBody();
}

void PhysicsEngine::Reset() {
    rigidBodies.clear();
    freeIds.clear();
    constrainedBodies.clear();
    joints.clear();
    contacts.clear();
    touchedBodies.clear();
    keptContacts.clear();
    previousContacts.clear();
    constraints.clear();
}

// --- Bodies

RigidBody* PhysicsEngine::GetRigidBody(std::uint32_t id) const {
    if (id == 0 || id > rigidBodies.size())
        return nullptr;
    return rigidBodies[id - 1].Get();
}

std::uint32_t PhysicsEngine::AddRigidBody(const Core::Ref<RigidBody>& body) {
    if (!body)
        return 0;
    body->UpdateTransform(false);
    if (!freeIds.empty()) {
        const std::uint32_t id = freeIds.back();
        freeIds.pop_back();
        rigidBodies[id - 1] = body;
        return id;
    }
    rigidBodies.push_back(body);
    return static_cast<std::uint32_t>(rigidBodies.size());
}

std::uint32_t PhysicsEngine::CloneRigidBody(std::uint32_t id, void* data) {
    RigidBody* source = GetRigidBody(id);
    if (source == nullptr)
        return 0;
    return AddRigidBody(Core::Ref<RigidBody>(new RigidBody(*source, data)));
}

bool PhysicsEngine::RemoveRigidBody(std::uint32_t id) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    // Keep the body alive until its joints and contacts let go of it.
    const Core::Ref<RigidBody> removed = body;
    rigidBodies[id - 1].Reset();
    // The owner takes its body out as it leaves the world, and may be freed
    // next; the body may still be held where this removal does not reach
    // (another slot of a damaged save's table, a script, a joint outside
    // the engine), and its callbacks must not hand that owner on.
    body->SetData(nullptr);
    // Both ends: a joint between the body and itself would keep it.
    for (const Core::Ref<Joint>& joint : joints) {
        const bool first = joint->GetBody1() == body;
        const bool second = joint->GetBody2() == body;
        if (first)
            joint->SetBody1(staticBody.Get());
        if (second)
            joint->SetBody2(staticBody.Get());
        if (first || second)
            joint->Prepare();
    }
    contacts.remove_if([body](const Core::Ref<Contact>& contact) {
        return contact->GetBody1() == body || contact->GetBody2() == body;
    });
    freeIds.push_back(id);
    return true;
}

bool PhysicsEngine::SetMassProperties(std::uint32_t id, const MassProperties& value) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    body->SetMassProperties(value);
    return true;
}

bool PhysicsEngine::GetMassProperties(std::uint32_t id, MassProperties& out) const {
    const RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    out = body->GetMassProperties();
    return true;
}

bool PhysicsEngine::SetRigidBodyPosition(std::uint32_t id, const Math::Point2D& position) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    body->SetPosition(position);
    return true;
}

bool PhysicsEngine::SetRigidBodyOrientation(std::uint32_t id, float degrees) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    body->SetOrientation(degrees);
    return true;
}

bool PhysicsEngine::SetRigidBodyVelocity(std::uint32_t id, const Math::Vector2D& velocity) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    body->SetVelocity(velocity * world.scale);
    return true;
}

bool PhysicsEngine::GetRigidBodyVelocity(std::uint32_t id, Math::Vector2D& out) const {
    const RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    out = body->GetVelocity() / world.scale;
    return true;
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(std::uint32_t id, float degreesPerSecond) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    body->SetAngularVelocity(degreesPerSecond);
    return true;
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(std::uint32_t id, float& out) const {
    const RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    out = body->GetAngularVelocity();
    return true;
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(std::uint32_t id, Math::Point2D& out) const {
    const RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    out = body->GetCenterOfMass();
    return true;
}

bool PhysicsEngine::AddRigidBodyForce(std::uint32_t id, const Core::Ref<Force>& force,
                                      std::uint32_t& index) {
    RigidBody* body = GetRigidBody(id);
    if (body == nullptr)
        return false;
    index = body->AddForce(force);
    return true;
}

bool PhysicsEngine::RemoveRigidBodyForce(std::uint32_t id, std::uint32_t index) {
    RigidBody* body = GetRigidBody(id);
    return body != nullptr && body->RemoveForce(index);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(std::uint32_t id) {
    RigidBody* body = GetRigidBody(id);
    return body != nullptr && body->RemoveAllForces();
}

// --- Joints and contacts

Joint* PhysicsEngine::AddJoint(std::uint32_t id1, std::uint32_t id2,
                               const Core::Ref<Joint>& joint) {
    if (!joint)
        return nullptr;
    RigidBody* body1 = GetRigidBody(id1);
    RigidBody* body2 = GetRigidBody(id2);
    if (body1 == nullptr && body2 == nullptr)
        return nullptr;
    if (body1 == nullptr)
        body1 = staticBody.Get();
    if (body2 == nullptr)
        body2 = staticBody.Get();
    body1->UpdateTransform(false);
    body2->UpdateTransform(false);
    joint->SetBodies(body1, body2);
    joint->Prepare();
    joints.push_back(joint);
    return joint.Get();
}

void PhysicsEngine::RemoveJoint(Joint* joint) {
    auto found = std::find_if(joints.begin(), joints.end(),
                              [joint](const Core::Ref<Joint>& entry) { return entry == joint; });
    if (found != joints.end())
        joints.erase(found);
}

Contact* PhysicsEngine::AddContact(std::uint32_t id1, std::uint32_t id2,
                                   const Core::Ref<Contact>& contact) {
    if (!contact)
        return nullptr;
    RigidBody* body1 = GetRigidBody(id1);
    RigidBody* body2 = GetRigidBody(id2);
    if (body1 == nullptr && body2 == nullptr)
        return nullptr;
    if (body1 == nullptr) {
        body1 = staticBody.Get();
        contact->SetPosition1({0.0f, 0.0f});
    }
    if (body2 == nullptr) {
        body2 = staticBody.Get();
        contact->SetPosition2({0.0f, 0.0f});
    }
    contact->SetBodies(body1, body2);
    contact->Prepare();
    contacts.push_back(contact);
    return contact.Get();
}

void PhysicsEngine::RemoveContact(const Core::Ref<Contact>& contact) {
    contacts.remove(contact);
}

// --- Passes

void PhysicsEngine::SetAccuracy(std::uint32_t iterations) {
    solver.SetIterations(iterations < 10 ? 10 : iterations);
}

void PhysicsEngine::SetStep(float dt) {
    world.simulationStep = world.maximumSimulationStep < dt ? world.maximumSimulationStep : dt;
    world.simulationInverseStep = dt == 0.0f ? 0.0f : 1.0f / world.simulationStep;
}

namespace {
bool HasBodies(const Joint& joint) {
    return joint.GetBody1() != nullptr && joint.GetBody2() != nullptr;
}
} // namespace

void PhysicsEngine::AssembleVelocityConstraints() {
    constraints.clear();
    for (const Core::Ref<Joint>& joint : joints)
        if (joint->IsActive() && HasBodies(*joint))
            constraints.push_back(joint);
    for (const Core::Ref<Contact>& contact : contacts)
        if (contact->IsActive() && HasBodies(*contact))
            constraints.push_back(contact);
}

void PhysicsEngine::AssemblePositionConstraints() {
    constraints.clear();
    touchedBodies.clear();
    touchedIndex.clear();
    constraintIndex.clear();
    const auto touch = [this](RigidBody* body) {
        touchedIndex.emplace(body, static_cast<std::uint32_t>(touchedBodies.size()));
        touchedBodies.push_back(body);
    };
    const auto touched = [this](const RigidBody* body) { return touchedIndex.contains(body); };

    for (const Core::Ref<Contact>& contact : contacts) {
        if (!contact->IsActive() || !HasBodies(*contact))
            continue;
        RigidBody* body1 = contact->GetBody1();
        RigidBody* body2 = contact->GetBody2();
        // Both are tested against the list as it was before either joins it.
        const bool had1 = touched(body1);
        const bool had2 = touched(body2);
        if (!had1)
            touch(body1);
        if (!had2)
            touch(body2);
        constraintIndex.emplace(contact.Get(), static_cast<std::uint32_t>(constraints.size()));
        constraints.push_back(contact);
    }

    // Every active joint connected to a touched body through a chain of
    // active joints joins the pass. A joint that brings a new body in starts
    // the scan over, so the order is the one of a scan from the first joint.
    bool restart = true;
    while (restart) {
        restart = false;
        for (const Core::Ref<Joint>& joint : joints) {
            if (!joint->IsActive() || !HasBodies(*joint))
                continue;
            RigidBody* body1 = joint->GetBody1();
            RigidBody* body2 = joint->GetBody2();
            const bool has1 = touched(body1);
            const bool has2 = touched(body2);
            if (!has1 && !has2)
                continue;
            if (!constraintIndex.contains(joint.Get())) {
                constraintIndex.emplace(joint.Get(),
                                        static_cast<std::uint32_t>(constraints.size()));
                constraints.push_back(joint);
            }
            if (!has1 || !has2) {
                touch(has1 ? body2 : body1);
                restart = true;
                break;
            }
        }
    }
}

std::uint32_t PhysicsEngine::CollectConstrainedBodies() {
    constrainedBodies.clear();
    constrainedIndex.clear();
    std::uint32_t count = 0;
    const auto append = [&](RigidBody* body) {
        constrainedIndex[body] = count++;
        constrainedBodies.push_back(body);
    };
    for (const Core::Ref<Joint>& constraint : constraints) {
        RigidBody* body1 = constraint->GetBody1();
        RigidBody* body2 = constraint->GetBody2();
        const bool had1 = constrainedIndex.contains(body1);
        const bool had2 = constrainedIndex.contains(body2);
        if (!had1)
            append(body1);
        if (!had2)
            append(body2);
    }
    return count;
}

void PhysicsEngine::AssembleRows(bool sumForces) {
    const std::uint32_t bodyCount = CollectConstrainedBodies();
    std::uint32_t rowSum = 0;
    firstRows.resize(constraints.size());
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        constraints[i]->CountActiveRows();
        firstRows[i] = rowSum;
        rowSum += constraints[i]->GetActiveRowCount();
    }
    solver.BeginPass(rowSum, bodyCount);
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        Joint& constraint = *constraints[i];
        for (std::uint32_t k = 0; k < constraint.GetActiveRowCount(); ++k)
            solver.SetRowBodies(firstRows[i] + k, constraint.GetBody1(), constraint.GetBody2());
    }

    // Forces are summed after the rows have their bodies and before they are
    // built; the position pass sums none.
    for (const Core::Ref<RigidBody>& body : rigidBodies) {
        if (!body)
            continue;
        if (sumForces)
            body->UpdateForces(world.simulationStep);
        else
            body->ClearForceAndTorque();
    }

    for (std::size_t i = 0; i < constraints.size(); ++i) {
        Joint& constraint = *constraints[i];
        const std::uint32_t rows = constraint.GetActiveRowCount();
        if (rows == 0)
            continue;
        constraint.SetRows(solver.GetRows(firstRows[i], rows));
        constraint.BuildRows();
        constraint.ClearRows();
        solver.LinkRows(firstRows[i], rows);
    }

    std::uint32_t k = 0;
    for (const Core::Ref<RigidBody>& body : constrainedBodies)
        body->constraintAcceleration = solver.GetBodyAcceleration(k++);
}

void PhysicsEngine::Update(float dt) {
    SetStep(dt);
    AssembleVelocityConstraints();
    AssembleRows(true);
    solver.Solve();
    for (const Core::Ref<RigidBody>& body : rigidBodies) {
        if (!body)
            continue;
        body->Integrate(world.simulationStep);
        body->constraintAcceleration = nullptr;
    }
    // The static body (and any body outside the table) lets go of the
    // solver's array too.
    for (const Core::Ref<RigidBody>& body : constrainedBodies)
        body->constraintAcceleration = nullptr;
    constrainedBodies.clear();
}

void PhysicsEngine::PostCollisionUpdate(float dt) {
    SetStep(dt);
    solver.SetPositionMode(true);

    previousContacts.clear();
    previousContacts.splice(previousContacts.end(), contacts);
    if (contactListUpdate != nullptr)
        contactListUpdate(this, contactListUpdateData);
    keptContacts.clear();

    // Persistence: old contacts that share a dynamic body with a new one are
    // solved once more.
    if (!contacts.empty()) {
        std::uint32_t kept = 0;
        RigidBody* const fixed = staticBody.Get();
        for (const Core::Ref<Contact>& current : contacts) {
            if (kept >= maximumKeptContacts)
                break;
            RigidBody* body1 = current->GetBody1();
            RigidBody* body2 = current->GetBody2();
            std::uint32_t taken = 0;
            for (auto old = previousContacts.begin();
                 old != previousContacts.end() && taken < maximumKeptPerContact;) {
                const bool matches = ((*old)->GetBody1() == body1 && body1 != fixed) ||
                                     ((*old)->GetBody2() == body2 && body2 != fixed);
                if (!matches) {
                    ++old;
                    continue;
                }
                (*old)->Prepare();
                keptContacts.push_back(*old);
                old = previousContacts.erase(old);
                ++kept;
                ++taken;
            }
        }
    }
    for (const Core::Ref<Contact>& contact : keptContacts)
        contacts.push_back(contact);
    previousContacts.clear();

    AssemblePositionConstraints();
    AssembleRows(false);
    solver.Solve();

    const float h = world.simulationStep * world.simulationStep;
    for (const Core::Ref<RigidBody>& body : constrainedBodies) {
        const float* a = body->constraintAcceleration;
        if (a == nullptr)
            continue;
        // The pose fields only: the solvers keep the integrated pose.
        body->MoveBy(h * a[0], h * a[1], h * a[2]);
        body->UpdateTransform(true);
        body->constraintAcceleration = nullptr;
    }
    for (const Core::Ref<Contact>& contact : contacts) {
        contact->Prepare();
        contact->SetPenetration(contact->UpdatePenetration());
    }
    solver.SetPositionMode(false);
}

// --- Files

int PhysicsEngine::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "PhysicsEngine");
}

Core::File& PhysicsEngine::Save(Core::File& file) {
    file << RecordTag;
    file.WriteObject(staticBody.Get());
    // Most recently freed first.
    file << static_cast<std::uint32_t>(freeIds.size());
    for (auto id = freeIds.rbegin(); id != freeIds.rend(); ++id)
        file << *id;
    Core::WriteObjectRefVector(file, rigidBodies);
    Core::WriteObjectRefVector(file, constrainedBodies);
    Core::WriteObjectRefVector(file, joints);
    solver.Save(file);
    file << maximumKeptContacts << maximumKeptPerContact;
    file << world.plusInfinity << world.simulationStep << world.simulationInverseStep
         << world.maximumSimulationStep << world.scale << world.epsilon;
    Core::WriteObjectRefVector(file, contacts);
    return file;
}

Core::File& PhysicsEngine::Load(Core::File& file) {
    // Each body read sets the class-wide largest angular velocity: a refused
    // record puts it back.
    const ClassWideValues before = GetClassWideValues();
    LoadRecord(file);
    if (file.Failed())
        SetClassWideValues(before);
    return file;
}

void PhysicsEngine::LoadRecord(Core::File& file) {
    std::uint32_t tag = 0;
    file >> tag; // not checked: the record has no version to tell apart
    Core::Ref<RigidBody> readStatic;
    Core::ReadObjectRef(file, readStatic);

    const std::uint32_t freeCount = Core::ReadCount(file, sizeof(std::uint32_t));
    Core::Deque<std::uint32_t> readFree;
    for (std::uint32_t i = 0; i < freeCount && !file.Failed(); ++i) {
        std::uint32_t id = 0;
        file >> id;
        // The first id read was the back of the queue: the next reused.
        readFree.push_front(id);
    }
    BodyTable readBodies;
    Core::ReadObjectRefVector(file, readBodies);
    Core::Vector<Core::Ref<RigidBody>> readConstrained;
    Core::ReadObjectRefVector(file, readConstrained);
    Core::Vector<Core::Ref<Joint>> readJoints;
    Core::ReadObjectRefVector(file, readJoints);
    solver.Load(file);
    std::uint32_t readKept = maximumKeptContacts, readPerContact = maximumKeptPerContact;
    file >> readKept >> readPerContact;
    WorldValues values = world;
    file >> values.plusInfinity >> values.simulationStep >> values.simulationInverseStep >>
        values.maximumSimulationStep >> values.scale >> values.epsilon;
    Core::Vector<Core::Ref<Contact>> readContacts;
    Core::ReadObjectRefVector(file, readContacts);
    if (file.Failed())
        return;

    // AddRigidBody stores into the element a free id names, and joints and
    // contacts fall back on the static body: refuse what would break either.
    bool sound = readStatic != nullptr;
    Core::Vector<std::uint8_t> freed(readBodies.size(), 0);
    for (const std::uint32_t id : readFree) {
        if (id == 0 || id > readBodies.size() || readBodies[id - 1] || freed[id - 1]) {
            sound = false;
            break;
        }
        freed[id - 1] = 1;
    }
    for (const Core::Ref<RigidBody>& body : readBodies)
        sound = sound && body != readStatic;
    for (const Core::Ref<Joint>& joint : readJoints)
        sound = sound && joint && HasBodies(*joint);
    for (const Core::Ref<Contact>& contact : readContacts)
        sound = sound && contact && HasBodies(*contact);
    sound = sound && readKept <= MaximumLoadedKeptContacts &&
            readPerContact <= MaximumLoadedKeptContacts && WorldValuesHold(values);
    if (!sound) {
        file.MarkFailed();
        return;
    }

    staticBody = readStatic;
    freeIds = std::move(readFree);
    rigidBodies = std::move(readBodies);
    for (Core::Ref<RigidBody>& body : readConstrained)
        constrainedBodies.push_back(std::move(body));
    // The joints keep their saved row data; Prepare is not run.
    for (Core::Ref<Joint>& joint : readJoints)
        joints.push_back(std::move(joint));
    for (Core::Ref<Contact>& contact : readContacts)
        contacts.push_back(std::move(contact));
    maximumKeptContacts = readKept;
    maximumKeptPerContact = readPerContact;
    world = values;
    MakeClassWide(this);
}

const char* PhysicsEngine::GetClassName() const {
    return "Physics2D::PhysicsEngine";
}

} // namespace Physics2D
