#include "physics/Physics_RigidBody.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "math/Math_Epsilon.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Ranges.h"

#include <cmath>

namespace Physics2D {

namespace {
Core::ClassRegistration rigidBodyRegistration("Physics2D::RigidBody",
                                              &Core::CreateInstance<RigidBody>);

// 2 pi as the engine's float; the limit is this times the engine's scale.
// The value in force, and the one the setter last set.
float maximumAngularVelocity = 6.2831855f;
float maximumAngularVelocitySetting = 6.2831855f;

bool IsTurnLimit(float radiansPerSecond) {
    return Core::IsWithin(radiansPerSecond, 0.0f, Ranges::MaximumTurnLimit);
}

// A matrix RebuildMatrices could have made: a rotation block of cosines and
// sines, a translation of a point and a centre of mass of the world turned
// (within a few times the world's extent), a last row of 0 0 1. An inverse
// divides by the rotation's determinant, which the float sum of a squared
// cosine and sine leaves an ulp or so from 1: its entries may be that much
// larger.
bool IsPlacement(const Math::Matrix3& matrix) {
    constexpr float Rounding = 0x1p-20f;
    const float* m = matrix.m;
    return Core::AllWithinMagnitude({m[0], m[1], m[3], m[4]}, 1.0f + Rounding) &&
           Core::AllWithinMagnitude({m[2], m[5]}, 4.0f * Ranges::MaximumMagnitude) &&
           m[6] == 0.0f && m[7] == 0.0f && Core::IsWithin(m[8], 1.0f - Rounding, 1.0f + Rounding);
}
} // namespace

float RigidBody::GetMaximumAngularVelocity() {
    return maximumAngularVelocity;
}

void RigidBody::SetMaximumAngularVelocity(float radiansPerSecond) {
    if (!IsTurnLimit(radiansPerSecond))
        return;
    maximumAngularVelocity = radiansPerSecond;
    maximumAngularVelocitySetting = radiansPerSecond;
}

void RigidBody::PutMaximumAngularVelocity(float radiansPerSecond) {
    maximumAngularVelocity = radiansPerSecond;
}

float RigidBody::GetMaximumAngularVelocitySetting() {
    return maximumAngularVelocitySetting;
}

RigidBody::RigidBody() {
    // A body made by class name can be handed to the engine before (or
    // without) a load; it integrates like a kind-0 body instead of stepping
    // solvers that are not there.
    forces.SetBody(this);
    CreateSolvers();
}

RigidBody::RigidBody(const MassProperties& massProperties, std::int32_t solverKind,
                     RigidBodyCallback update, RigidBodyCallback postCollision, void* data)
    : massProperties(massProperties), solverKind(solverKind), updateCallback(update),
      postCollisionUpdateCallback(postCollision), data(data) {
    forces.SetBody(this);
    CreateSolvers();
}

RigidBody::RigidBody(const RigidBody& source, void* data)
    : Core::Object(source), massProperties(source.massProperties),
      solverKind(source.solverKind), velocity(source.velocity),
      angularVelocity(source.angularVelocity), position(source.position),
      orientation(source.orientation), updateCallback(source.updateCallback),
      postCollisionUpdateCallback(source.postCollisionUpdateCallback), data(data) {
    forces.SetBody(this);
    CreateSolvers();
    const Forces& sourceForces = source.forces;
    for (std::uint32_t index = 0; index < sourceForces.GetSlotCount(); ++index) {
        Force* original = sourceForces.GetForce(index);
        if (original == nullptr)
            continue;
        Core::Ref<Force> copy = original->Clone();
        AddForce(copy);
    }
}

RigidBody::~RigidBody() {
    for (ODESolver* solver : {velocitySolver.Get(), positionSolver.Get()})
        if (solver != nullptr && solver->GetBody() == this)
            solver->SetBody(nullptr);
}

void RigidBody::CreateSolvers() {
    const ODESolver::StateVector motion{velocity.x, velocity.y, angularVelocity};
    const ODESolver::StateVector pose{position.x, position.y, orientation};
    // Kinds other than 1 and 2 are Euler, 3 included: a body always has both
    // solvers.
    switch (solverKind) {
    case Heun:
        velocitySolver = new ODESolverHeun(&VelocityDerivative, motion, this);
        positionSolver = new ODESolverHeun(&PositionDerivative, pose, this);
        break;
    case RungeKutta:
        velocitySolver = new ODESolverRungeKuttaN4(&VelocityDerivative, motion, this);
        positionSolver = new ODESolverRungeKuttaN4(&PositionDerivative, pose, this);
        break;
    default:
        velocitySolver = new ODESolverEuler(&VelocityDerivative, motion, this);
        positionSolver = new ODESolverEuler(&PositionDerivative, pose, this);
        break;
    }
}

void RigidBody::VelocityDerivative(float, const ODESolver::StateVector&,
                                   ODESolver::StateVector& output, RigidBody* body) {
    const MassProperties& mass = body->massProperties;
    float out0 = mass.GetInverseMass() * body->force.x;
    float out1 = mass.GetInverseMass() * body->force.y;
    float out2 = mass.GetInverseInertia() * body->torque;
    if (const float* a = body->constraintAcceleration) {
        out0 += a[0];
        out1 += a[1];
        out2 += a[2];
    }
    output[0] = out0;
    output[1] = out1;
    output[2] = out2;
}

void RigidBody::PositionDerivative(float, const ODESolver::StateVector&,
                                   ODESolver::StateVector& output, RigidBody* body) {
    output[0] = body->velocity.x;
    output[1] = body->velocity.y;
    output[2] = body->angularVelocity;
}

void RigidBody::UpdateForces(float dt) {
    force = {0.0f, 0.0f};
    torque = 0.0f;
    forces.UpdateForces(dt, force, torque);
    const float scale = PhysicsEngine::GetScale();
    force.x *= scale;
    force.y *= scale;
    torque *= scale;
}

void RigidBody::Integrate(float dt) {
    velocitySolver->Step(dt);
    ODESolver::StateVector& motion = velocitySolver->GetState();
    velocity = {motion[0], motion[1]};
    angularVelocity = motion[2];

    // Only the fields are cleaned; the solver keeps the small values.
    const float epsilon = PhysicsEngine::GetEpsilon();
    if (std::fabs(velocity.x) <= epsilon)
        velocity.x = 0.0f;
    if (std::fabs(velocity.y) <= epsilon)
        velocity.y = 0.0f;
    if (std::fabs(angularVelocity) <= epsilon)
        angularVelocity = 0.0f;

    // The clamp goes through degrees and back, so the stored bound is the
    // float the degree interface would give. The bound is the limit's size:
    // under a scale below 0 a signed limit would set every body turning at
    // it, a body at rest too.
    const float limit = std::fabs(PhysicsEngine::GetScale() * maximumAngularVelocity);
    float bound = 0.0f;
    bool clamped = false;
    if (angularVelocity < -limit) {
        bound = -limit;
        clamped = true;
    } else if (angularVelocity > limit) {
        bound = limit;
        clamped = true;
    }
    if (clamped) {
        const float degrees = bound * Math::RadiansToDegrees;
        angularVelocity = degrees * Math::DegreesToRadians;
        motion[2] = angularVelocity;
    }

    positionSolver->Step(dt);
    const ODESolver::StateVector& pose = positionSolver->GetState();
    position = {pose[0], pose[1]};
    orientation = pose[2];
    UpdateTransform(false);
}

void RigidBody::RebuildMatrices() {
    const Math::Point2D& c = massProperties.GetCenterOfMass();
    const float degrees = orientation * Math::RadiansToDegrees;
    rotationMatrix = Math::Matrix3::Rotation(degrees);
    // A body-space point q goes to position + R (q - c): the centre of mass
    // lies at position.
    matrix = Math::Matrix3::Translation(position.x - c.x, position.y - c.y) *
             Math::Matrix3::Translation(c.x, c.y) * rotationMatrix *
             Math::Matrix3::Translation(-c.x, -c.y);
    Math::Matrix3::Inverse(matrix, inverseMatrix);
    centerOfMass = matrix * c;
}

void RigidBody::UpdateTransform(bool postCollision) {
    RebuildMatrices();
    if (!postCollision && updateCallback != nullptr)
        updateCallback(this, data);
    else if (postCollisionUpdateCallback != nullptr)
        postCollisionUpdateCallback(this, data);
}

void RigidBody::SetPosition(const Math::Point2D& point) {
    position = point;
    ODESolver::StateVector& pose = positionSolver->GetState();
    pose[0] = point.x;
    pose[1] = point.y;
    RebuildMatrices();
}

float RigidBody::GetOrientation() const {
    return orientation * Math::RadiansToDegrees;
}

void RigidBody::SetOrientation(float degrees) {
    orientation = degrees * Math::DegreesToRadians;
    positionSolver->GetState()[2] = orientation;
    RebuildMatrices();
}

void RigidBody::SetVelocity(const Math::Vector2D& value) {
    velocity = value;
    ODESolver::StateVector& motion = velocitySolver->GetState();
    motion[0] = value.x;
    motion[1] = value.y;
}

float RigidBody::GetAngularVelocity() const {
    return angularVelocity * Math::RadiansToDegrees;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond * Math::DegreesToRadians;
    velocitySolver->GetState()[2] = angularVelocity;
}

std::uint32_t RigidBody::AddForce(const Core::Ref<Force>& value) {
    if (value && value->GetTimeToLive() < 0.0f)
        value->SetTimeToLive(0.0f);
    return forces.AddForce(value);
}

int RigidBody::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "RigidBody");
}

Core::File& RigidBody::Save(Core::File& file) {
    massProperties.Save(file);
    forces.Save(file);
    file << force << torque << velocity << angularVelocity << position << orientation;
    rotationMatrix.Save(file);
    matrix.Save(file);
    inverseMatrix.Save(file);
    file << centerOfMass << maximumAngularVelocity << solverKind;
    file.WriteObject(velocitySolver.Get());
    file.WriteObject(positionSolver.Get());
    return file;
}

Core::File& RigidBody::Load(Core::File& file) {
    massProperties.Load(file);
    forces.Load(file);
    file >> force >> torque >> velocity >> angularVelocity >> position >> orientation;
    rotationMatrix.Load(file);
    matrix.Load(file);
    inverseMatrix.Load(file);
    float readMaximum = maximumAngularVelocity;
    file >> centerOfMass >> readMaximum >> solverKind;
    Core::Ref<ODESolver> readVelocity, readPosition;
    Core::ReadObjectRef(file, readVelocity);
    Core::ReadObjectRef(file, readPosition);
    if (file.Failed())
        return file;

    // The derivatives write three elements into whatever the solvers hold, and
    // a solver keeps a plain pointer to one body: refuse anything else.
    const auto usable = [this](const ODESolver* solver) {
        return solver != nullptr && solver->HasLength(3) &&
               (solver->GetBody() == nullptr || solver->GetBody() == this);
    };
    // Every number of the body goes into its next step: the game's bodies
    // hold their state within the world's extent, matrices RebuildMatrices
    // made, mass properties the engine's arithmetic runs on, and a largest
    // angular velocity the setter takes.
    const bool inRange =
        massProperties.IsUsable() &&
        Ranges::AreState({force.x, force.y, torque, velocity.x, velocity.y, angularVelocity, position.x,
                 position.y, orientation, centerOfMass.x, centerOfMass.y}) &&
        IsPlacement(rotationMatrix) && IsPlacement(matrix) && IsPlacement(inverseMatrix) &&
        IsTurnLimit(readMaximum);
    if (!usable(readVelocity) || !usable(readPosition) || readVelocity == readPosition ||
        !inRange) {
        file.MarkFailed();
        return file;
    }
    maximumAngularVelocity = readMaximum;
    velocitySolver = readVelocity;
    positionSolver = readPosition;
    velocitySolver->SetFunction(&VelocityDerivative);
    velocitySolver->SetBody(this);
    positionSolver->SetFunction(&PositionDerivative);
    positionSolver->SetBody(this);
    return file;
}

const char* RigidBody::GetClassName() const {
    return "Physics2D::RigidBody";
}

} // namespace Physics2D
