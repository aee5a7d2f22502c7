#pragma once

// Physics2D::ODESolverEuler: explicit Euler, y += h f(t, y). One call of the
// derivative per step.

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

class ODESolverEuler : public ODESolver {
public:
    ODESolverEuler() = default;
    ODESolverEuler(DerivativeFunction function, const StateVector& initialState, RigidBody* body)
        : ODESolver(function, initialState, body) {}

    void Step(float h) override;

    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(ODESolverEuler); }
};

} // namespace Physics2D
