#pragma once

// Physics2D::RigidBody: one simulated body in the plane.
//
// Holds mass properties, its force list, linear and angular velocity, position
// (the world position of the centre of mass) and orientation, the three
// matrices derived from them, and two callbacks through which it reports each
// new pose to its owner (the framework's game object, kept in data).
//
// Units: orientation in degrees and angular velocity in degrees per second at
// every interface, radians inside (x 0.017453292 in, x 57.29578 out). The
// physics engine stores linear velocities multiplied by its scale and scales
// forces when a body sums them; angular velocity is not scaled.
//
// Integration state: two solvers of one kind (solverKind 1 Heun, 2 Runge-Kutta,
// any other value Euler) hold [velocity, angular velocity] and
// [position, orientation]; the fields are copies refreshed after each step.
// The setters write both; a direct write to a field (the engine's position
// correction) lasts until the next Integrate.
//
// Ownership: the engine holds bodies by counted reference; a body owns its
// solvers and its forces. constraintAcceleration points into the engine's
// solver while a pass runs and is null otherwise.

#include "core/Core_Object.h"
#include "core/Lua_BindingTable.h"
#include "core/Core_Ref.h"
#include "math/Math_Matrix3.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ODESolver.h"

#include <cstdint>

namespace Physics2D {

class RigidBody;
using RigidBodyCallback = void (*)(RigidBody* body, void* data);

class RigidBody : public Core::Object {
public:
    enum SolverKind : std::int32_t { Euler = 0, Heun = 1, RungeKutta = 2 };

    // A default body (the registry's creator): mass properties 0, Euler
    // solvers at rest, no callbacks. A load fills the rest.
    RigidBody();
    RigidBody(const MassProperties& massProperties, std::int32_t solverKind,
              RigidBodyCallback update, RigidBodyCallback postCollision, void* data);
    // The engine's CloneRigidBody: mass properties (inverses derived again),
    // callbacks, motion, pose and solver kind; new solvers from those values;
    // each force cloned into the copy's list from slot 0 without gaps.
    RigidBody(const RigidBody& source, void* data);
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;
    ~RigidBody() override;

    // Steps the velocity solver, cleans and clamps the velocities, steps the
    // position solver, then UpdateTransform (false).
    virtual void Integrate(float dt);
    // Sums the forces for dt and multiplies the sum by the engine's scale.
    void UpdateForces(float dt);
    // Rebuilds the matrices from the pose, then calls the update callback
    // (postCollision false and one is set) or else the post-collision one.
    void UpdateTransform(bool postCollision);

    const Math::Point2D& GetPosition() const { return position; }
    void SetPosition(const Math::Point2D& point);
    // Degrees.
    float GetOrientation() const;
    void SetOrientation(float degrees);
    const Math::Vector2D& GetVelocity() const { return velocity; }
    void SetVelocity(const Math::Vector2D& value);
    // Degrees per second.
    float GetAngularVelocity() const;
    // The stored value, radians per second.
    float GetAngularVelocityRadians() const { return angularVelocity; }
    void SetAngularVelocity(float degreesPerSecond);

    const MassProperties& GetMassProperties() const { return massProperties; }
    // Copies all five values unchanged (no inverse derived).
    void SetMassProperties(const MassProperties& value) { massProperties = value; }

    const Math::Matrix3& GetRotationMatrix() const { return rotationMatrix; }
    const Math::Matrix3& GetMatrix() const { return matrix; }
    const Math::Matrix3& GetInverseMatrix() const { return inverseMatrix; }
    // The centre of mass in world coordinates.
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass; }

    const Math::Vector2D& GetForce() const { return force; }
    float GetTorque() const { return torque; }
    void ClearForceAndTorque() {
        force = {0.0f, 0.0f};
        torque = 0.0f;
    }

    // A negative time to live becomes 0 (unlimited); the slot index, or
    // Forces::NoSlot for an empty reference.
    std::uint32_t AddForce(const Core::Ref<Force>& value);
    bool RemoveForce(std::uint32_t index) { return forces.RemoveForce(index); }
    bool RemoveAllForces() { return forces.RemoveAllForces(); }
    Forces& GetForces() { return forces; }

    void SetUpdateCallback(RigidBodyCallback callback) { updateCallback = callback; }
    void SetPostCollisionUpdateCallback(RigidBodyCallback callback) {
        postCollisionUpdateCallback = callback;
    }
    void SetData(void* value) { data = value; }
    void* GetData() const { return data; }

    std::int32_t GetSolverKind() const { return solverKind; }
    ODESolver* GetVelocitySolver() const { return velocitySolver.Get(); }
    ODESolver* GetPositionSolver() const { return positionSolver.Get(); }

    // The engine's position correction: writes the pose fields only.
    void MoveBy(float dx, float dy, float dRadians) {
        position.x += dx;
        position.y += dy;
        orientation += dRadians;
    }

    // Radians per second before the engine's scale; shared by all bodies and
    // carried by every saved body. Initially 2 pi; the setter ignores a value
    // outside 0 to Ranges::MaximumTurnLimit. A loaded body brings its
    // record's value, which lasts until the engine's RestoreSettings puts the
    // setter's back (PhysicsEngine).
    static float GetMaximumAngularVelocity();
    static void SetMaximumAngularVelocity(float radiansPerSecond);

    // Set by the engine while a pass runs: (x, y, angular) from its solver.
    float* constraintAcceleration = nullptr;

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    Core::File& Save(Core::File& file) override;
    // Refuses (stream failed, body unchanged but for plain values) missing or
    // shared solvers, solvers whose vectors are not 3 long, a force list
    // that does not load, mass properties the engine cannot run on
    // (MassProperties::IsUsable), a largest angular velocity outside the
    // setter's range, matrices that are no placement (a rotation block of
    // entries within 1, a last row of 0 0 1), and any other value that is not
    // finite or larger than Ranges::MaximumMagnitude (physics/Physics_Ranges.h).
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(RigidBody); }

    // The solvers' derivative functions.
    static void VelocityDerivative(float t, const ODESolver::StateVector& input,
                                   ODESolver::StateVector& output, RigidBody* body);
    static void PositionDerivative(float t, const ODESolver::StateVector& input,
                                   ODESolver::StateVector& output, RigidBody* body);

private:
    friend class PhysicsEngine;
    // The value in force, which a load sets and the engine puts back, and
    // the setter's.
    static void PutMaximumAngularVelocity(float radiansPerSecond);
    static float GetMaximumAngularVelocitySetting();

    void CreateSolvers();
    void RebuildMatrices();

    Core::Ref<ODESolver> velocitySolver;
    Core::Ref<ODESolver> positionSolver;
    MassProperties massProperties;
    std::int32_t solverKind = Euler;
    Forces forces;
    Math::Vector2D force;
    float torque = 0.0f;
    Math::Vector2D velocity;
    float angularVelocity = 0.0f;
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Matrix3 rotationMatrix;
    Math::Matrix3 matrix;
    Math::Matrix3 inverseMatrix;
    Math::Point2D centerOfMass;
    RigidBodyCallback updateCallback = nullptr;
    RigidBodyCallback postCollisionUpdateCallback = nullptr;
    void* data = nullptr;
};

} // namespace Physics2D
