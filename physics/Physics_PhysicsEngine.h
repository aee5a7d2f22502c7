#pragma once

// Physics2D::PhysicsEngine: the world of the rigid-body library.
//
// Owns the rigid bodies under 1-based ids (0 names no body), the joints, the
// contacts, one constraint solver and a static body of infinite mass that
// stands in for a missing body of a joint or contact. The framework drives it
// once a frame:
//   Update (dt)               the velocity pass: forces, joints and the contacts
//                             kept from the last frame, then integration;
//   ... collision pass and the game's post-collision hook ...
//   PostCollisionUpdate (dt)  the position pass: the contact-list callback (the
//                             framework's contact generator) adds this frame's
//                             contacts, some older contacts are kept, and the
//                             constrained bodies are moved out of penetration.
// Collision and physics never call each other.
//
// Units: positions pass through unchanged, orientations in degrees at every
// interface. Linear velocities cross the by-id interface in interface units
// and are stored in the bodies multiplied by the scale (the game sets 15);
// forces are multiplied by it when a body sums them; angular velocities are
// not scaled.
//
// Step: dt is cut to the maximum step (0.02 s by default); the rest of a long
// frame is dropped, not sub-stepped, so below 50 frames a second the world
// runs in slow motion instead of blowing up.
//
// Class-wide values (one set for all engines): the step and its inverse, the
// maximum step, the scale, the epsilon under which bodies zero a velocity,
// "infinity" for unbounded rows, and the static body of the most recently
// built or loaded engine, which joints read. A loaded engine's record sets
// the step, the maximum step and the scale (and each body's the bodies'
// largest angular velocity) for as long as that saved game runs; the game
// puts its own settings back when a level starts (RestoreSettings). Every
// value a record holds is held to the ranges of physics/Physics_Ranges.h.
//
// Main thread only; the callback runs synchronously inside
// PostCollisionUpdate.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Lua_BindingTable.h"
#include "core/Core_Ref.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_RigidBody.h"

#include <cstdint>

namespace Physics2D {

class PhysicsEngine;
using ContactListUpdateCallback = void (*)(PhysicsEngine* engine, void* data);

class PhysicsEngine : public Core::Object {
public:
    using BodyTable = Core::Vector<Core::Ref<RigidBody>>;

    // Contact persistence: an old contact that shares a dynamic body with a
    // new one is solved once more, up to this many per new contact and in
    // all. More keeps stacks steadier at the cost of more rows per pass.
    static constexpr std::uint32_t DefaultMaximumKeptContacts = 500;
    static constexpr std::uint32_t DefaultMaximumKeptPerContact = 25;
    // Nothing sets the limits: a loaded record may hold up to this many
    // (far above the defaults, low enough that a damaged value cannot make
    // the persistence pass walk millions of contacts).
    static constexpr std::uint32_t MaximumLoadedKeptContacts = 1u << 16;
    // The tag that opens the record.
    static constexpr std::uint32_t RecordTag = 245;

    PhysicsEngine();
    ~PhysicsEngine() override;
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    // Empties the body table, the free ids, the joints and the contacts; the
    // static body, the solver, the callback and the settings stay.
    void Reset();

    // Bodies --------------------------------------------------------------
    // The new id (last freed id first), or 0 for a null body. Runs the body's
    // UpdateTransform (false) first.
    std::uint32_t AddRigidBody(const Core::Ref<RigidBody>& body);
    // A copy of the body (forces cloned) with data as its owner; 0 when the
    // id names no body.
    std::uint32_t CloneRigidBody(std::uint32_t id, void* data);
    // Re-points the body's joints to the static body at either end or both
    // (and prepares them again), drops its contacts, frees the id and
    // clears the body's data: the owner that removes its body may be freed
    // next, while the body can still be held elsewhere.
    bool RemoveRigidBody(std::uint32_t id);
    // Null when the id names no body.
    RigidBody* GetRigidBody(std::uint32_t id) const;
    const BodyTable& GetRigidBodyList() const { return rigidBodies; }

    // By id; false when the id names no body.
    bool SetMassProperties(std::uint32_t id, const MassProperties& value);
    bool GetMassProperties(std::uint32_t id, MassProperties& out) const;
    bool SetRigidBodyPosition(std::uint32_t id, const Math::Point2D& position);
    bool SetRigidBodyOrientation(std::uint32_t id, float degrees);
    // In interface units: stored times the scale, read back divided by it.
    bool SetRigidBodyVelocity(std::uint32_t id, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(std::uint32_t id, Math::Vector2D& out) const;
    bool SetRigidBodyAngularVelocity(std::uint32_t id, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(std::uint32_t id, float& out) const;
    bool GetRigidBodyCenterOfMass(std::uint32_t id, Math::Point2D& out) const;
    bool AddRigidBodyForce(std::uint32_t id, const Core::Ref<Force>& force, std::uint32_t& index);
    bool RemoveRigidBodyForce(std::uint32_t id, std::uint32_t index);
    bool RemoveAllRigidBodyForces(std::uint32_t id);

    // Joints and contacts ---------------------------------------------------
    // A missing body is the static body; with both missing nothing is added
    // and the result is null. Runs the joint's Prepare.
    Joint* AddJoint(std::uint32_t id1, std::uint32_t id2, const Core::Ref<Joint>& joint);
    void RemoveJoint(Joint* joint);
    // As AddJoint; a body replaced by the static body also gets its contact
    // position set to (0, 0).
    Contact* AddContact(std::uint32_t id1, std::uint32_t id2, const Core::Ref<Contact>& contact);
    void RemoveContact(const Core::Ref<Contact>& contact);
    const Core::List<Core::Ref<Joint>>& GetJoints() const { return joints; }
    const Core::List<Core::Ref<Contact>>& GetContacts() const { return contacts; }

    void SetContactListUpdate(ContactListUpdateCallback callback) { contactListUpdate = callback; }
    void SetContactListUpdateData(void* data) { contactListUpdateData = data; }
    ContactListUpdateCallback GetContactListUpdate() const { return contactListUpdate; }
    void* GetContactListUpdateData() const { return contactListUpdateData; }

    // Steps -------------------------------------------------------------------
    void Update(float dt);
    void PostCollisionUpdate(float dt);

    // Settings ----------------------------------------------------------------
    // Solver sweeps per pass, at least 10 (the game sets 150).
    void SetAccuracy(std::uint32_t iterations);
    std::uint32_t GetAccuracy() const { return solver.GetIterations(); }
    // 0 is ignored, and so is a value that is not finite; every other
    // value is taken, negative ones too (a saved game holds one from 2^-20
    // to 2^20 in size: physics/Physics_Ranges.h).
    static void SetScale(float value);
    static float GetScale();
    // Values not greater than 0 (and NaN) are ignored; an infinite one cuts
    // no dt (a saved game holds one of at least 2^-20 s).
    static void SetMaximumSimulationStep(float seconds);
    static float GetMaximumSimulationStep();
    static float GetSimulationStep();
    static float GetSimulationInverseStep();
    static float GetEpsilon();
    static float GetPlusInfinity();
    static float GetMinusInfinity();
    // The static body of the most recently built or loaded engine still
    // alive (null when there is none).
    static RigidBody* GetStaticBody();
    RigidBody* GetOwnStaticBody() const { return staticBody.Get(); }

    // The class-wide values a record carries that a load can change, with
    // the bodies' largest angular velocity (RigidBody), all at once: what a
    // game keeps aside while it reads a saved game and puts back when it
    // refuses it. ("Infinity" and the epsilon are constants a load checks.)
    struct ClassWideValues {
        float simulationStep = 0.0f;
        float simulationInverseStep = 0.0f;
        float maximumSimulationStep = 0.0f;
        float scale = 0.0f;
        float maximumAngularVelocity = 0.0f;
    };
    static ClassWideValues GetClassWideValues();
    // Puts values taken by GetClassWideValues back as they were.
    static void SetClassWideValues(const ClassWideValues& values);
    // The scale, the largest step and the bodies' largest angular velocity
    // as their setters last left them, in place of the values a loaded
    // record brought: a level started after a saved game runs with the
    // game's own. The game calls it as every level starts.
    static void RestoreSettings();

    ConstraintSolver& GetSolver() { return solver; }
    std::uint32_t GetMaximumKeptContacts() const { return maximumKeptContacts; }
    std::uint32_t GetMaximumKeptPerContact() const { return maximumKeptPerContact; }
    const Core::Deque<std::uint32_t>& GetFreeIds() const { return freeIds; }
    const Core::List<Core::Ref<RigidBody>>& GetConstrainedBodies() const {
        return constrainedBodies;
    }

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    // The record: the tag, the static body, the free ids, the bodies, the
    // constrained bodies, the joints, the solver, the two contact limits, the
    // class-wide values, then the contacts of the last position pass, which
    // the next velocity pass solves (without them a loaded world's first
    // step would let every resting body fall for a frame).
    Core::File& Save(Core::File& file) override;
    // Refuses (stream failed, engine and class-wide values unchanged) a
    // record without a static body, with a free id that names no empty
    // element or appears twice, with the static body in the table, with a
    // joint or contact that lacks a body, with contact limits above
    // MaximumLoadedKeptContacts, or with class-wide values the engine's
    // arithmetic cannot run on (physics/Physics_Ranges.h): a scale or a
    // largest step outside its range, a step outside it or an inverse step
    // other than 1 over it, an epsilon or an "infinity" other than the
    // engine's own. Accepted, the record's class-wide values are in force
    // until RestoreSettings.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(PhysicsEngine); }

private:
    // Load's reading and checks; a refusal marks the stream failed.
    void LoadRecord(Core::File& file);
    void SetStep(float dt);
    void AssembleVelocityConstraints();
    void AssemblePositionConstraints();
    std::uint32_t CollectConstrainedBodies();
    // Counts, hands out and builds the rows of the current constraints and
    // gives every constrained body its acceleration entry. The velocity pass
    // sums the forces between assigning bodies to rows and building them.
    void AssembleRows(bool sumForces);
    void SolveAndRelease();

    ContactListUpdateCallback contactListUpdate = nullptr;
    void* contactListUpdateData = nullptr;
    Core::Ref<RigidBody> staticBody;
    BodyTable rigidBodies;
    Core::Deque<std::uint32_t> freeIds;
    Core::List<Core::Ref<RigidBody>> constrainedBodies;
    Core::List<Core::Ref<Joint>> joints;
    Core::List<Core::Ref<Contact>> contacts;
    Core::List<Core::Ref<Contact>> previousContacts;
    Core::Vector<Core::Ref<Joint>> constraints;
    Core::Vector<RigidBody*> touchedBodies;
    Core::List<Core::Ref<Contact>> keptContacts;
    ConstraintSolver solver;
    std::uint32_t maximumKeptContacts = DefaultMaximumKeptContacts;
    std::uint32_t maximumKeptPerContact = DefaultMaximumKeptPerContact;
    // Scratch of a pass: first row per constraint, membership of the lists.
    Core::Vector<std::uint32_t> firstRows;
    Core::HashMap<const RigidBody*, std::uint32_t> constrainedIndex;
    Core::HashMap<const RigidBody*, std::uint32_t> touchedIndex;
    Core::HashMap<const Joint*, std::uint32_t> constraintIndex;
};

} // namespace Physics2D
