#pragma once

// Physics2D::Force: once a physics step, computes a force and a torque for the
// rigid body it is bound to. The kinds are ConstantForce, GravityForce and
// DragForce; a body's force list (Physics_Forces.h) holds them in slots.
//
// Units: positions in world units, forces in mass x world units / s^2 before
// the engine's scale (the body multiplies the sum by it), torque likewise.
// Times are seconds; a time to live of 0 or less means the force never
// expires.
//
// Binding: a bound force follows its body: its application point is kept in
// body space (localPosition) and carried back into the world at every update.
// The body pointer does not own; a body that is destroyed unbinds the forces
// still bound to it.

#include "core/Core_Object.h"
#include "core/Lua_BindingTable.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Physics2D {

class RigidBody;

class Force : public Core::Object {
public:
    Force(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive);
    // Copies position, vector, time and time to live; the copy is unbound.
    Force(const Force& other);
    Force& operator=(const Force&) = delete;

    // A new force of the same kind with the same settings, unbound.
    Force* Clone() override = 0;

    // Binds the force: its application point is taken into body space (the
    // position itself without a body).
    void Initialize(RigidBody* owner);
    // Binds without touching localPosition (a force list that was loaded).
    void Bind(RigidBody* owner) { body = owner; }

    // Advances the clock by dt, follows the body, evaluates; true while the
    // force is alive. The step in which it expires is still evaluated.
    bool Update(float dt);
    // Writes evaluatedForce and evaluatedTorque. dt is unused by every kind.
    virtual void Evaluate(float dt) = 0;

    const Math::Point2D& GetPosition() const { return position; }
    // Sets the world point only: a bound force takes its point from the body
    // again at its next update.
    void SetPosition(const Math::Point2D& point) { position = point; }
    const Math::Vector2D& GetVector() const { return vector; }
    RigidBody* GetBody() const { return body; }
    const Math::Point2D& GetLocalPosition() const { return localPosition; }
    const Math::Vector2D& GetArm() const { return arm; }
    float GetTime() const { return time; }
    float GetTimeToLive() const { return timeToLive; }
    void SetTimeToLive(float seconds) { timeToLive = seconds; }
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce; }
    float GetEvaluatedTorque() const { return evaluatedTorque; }

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    // position, vector, localPosition, arm, time, timeToLive, evaluatedForce,
    // evaluatedTorque; the body is never saved.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

protected:
    Math::Point2D position;
    Math::Vector2D vector;
    RigidBody* body = nullptr;
    Math::Point2D localPosition;
    Math::Vector2D arm;
    float time = 0.0f;
    float timeToLive = 0.0f;
    Math::Vector2D evaluatedForce;
    float evaluatedTorque = 0.0f;
};

} // namespace Physics2D
