#pragma once

// Physics2D::ODESolverHeun: Heun's two-stage method, the average of the slope
// at the start and at the Euler end point. Two calls of the derivative.

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

class ODESolverHeun : public ODESolver {
public:
    ODESolverHeun() = default;
    ODESolverHeun(DerivativeFunction function, const StateVector& initialState, RigidBody* body)
        : ODESolver(function, initialState, body), stage(initialState) {}

    void Step(float h) override;

    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(ODESolverHeun); }

protected:
    std::uint32_t GetExtraCount() const override { return 1; }
    StateVector* GetExtra(std::uint32_t) override { return &stage; }

private:
    StateVector stage;
};

} // namespace Physics2D
