#pragma once

// Physics2D::ODESolver: advances a vector of floats y by one fixed step h of
// y' = f(t, y). The kinds are Euler, Heun and classic fourth-order
// Runge-Kutta (Physics_ODESolverEuler.h, Physics_ODESolverHeun.h,
// Physics_ODESolverRungeKuttaN4.h).
//
// Every rigid body owns two solvers of one kind: one for
// [velocity.x, velocity.y, angular velocity], one for
// [position.x, position.y, orientation]. The owner supplies f as a plain
// function plus a pointer to itself (the body), which the solver only hands on.
//
// A step allocates nothing: every buffer has the state's length from
// construction (or from a load, which refuses vectors of unequal length).
// Arithmetic runs in double and every stored element is rounded to float.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"

#include <cstdint>

namespace Physics2D {

class RigidBody;

class ODESolver : public Core::Object {
public:
    using StateVector = Core::Vector<float>;
    // Writes f(t, input) into output, which already has the state's length.
    // input and output may be one vector: a function must not rely on its
    // input keeping its values while it writes its output.
    using DerivativeFunction = void (*)(float t, const StateVector& input, StateVector& output,
                                        RigidBody* body);

    // Default construction: empty vectors, no function and no body; a load
    // and the two setters make it ready to step.
    ODESolver() = default;
    ODESolver(DerivativeFunction function, const StateVector& initialState, RigidBody* body);

    // One step of size h; time += h. Without a function only the clock moves.
    virtual void Step(float h) = 0;

    void SetFunction(DerivativeFunction f) { function = f; }
    void SetBody(RigidBody* owner) { body = owner; }
    RigidBody* GetBody() const { return body; }

    StateVector& GetState() { return state; }
    const StateVector& GetState() const { return state; }
    const StateVector& GetDerivative() const { return derivative; }
    float GetTime() const { return time; }

    // True when every vector of the solver holds count elements.
    virtual bool HasLength(std::uint32_t count) const;

    // Record: state, derivative (each a u32 count and the floats), time.
    // A load that is truncated, whose vectors differ in length, or that holds
    // a value that is not finite or beyond the world's extent
    // (Ranges::MaximumMagnitude), or a time below 0, marks the stream failed
    // and leaves the solver as it was.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

protected:
    // The kinds' extra vectors, saved after the base record in this order.
    virtual std::uint32_t GetExtraCount() const { return 0; }
    virtual StateVector* GetExtra(std::uint32_t) { return nullptr; }

    DerivativeFunction function = nullptr;
    StateVector state;
    // Receives f, then assembles the new state: after a step it holds a copy
    // of the new state.
    StateVector derivative;
    float time = 0.0f;
    RigidBody* body = nullptr;
};

namespace Detail {
// Writes and reads the file form of a float vector: a u32 count, the floats.
void WriteFloats(Core::File& file, const ODESolver::StateVector& values);
// False (and the stream failed) when the count does not fit the bytes left.
bool ReadFloats(Core::File& file, ODESolver::StateVector& values);
} // namespace Detail

} // namespace Physics2D
