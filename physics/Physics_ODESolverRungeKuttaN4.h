#pragma once

// Physics2D::ODESolverRungeKuttaN4: the classic four-stage Runge-Kutta method.
// Four calls of the derivative per step.
//
// The final weight is the float 0.166667 (0.16666699945926666), not an exact
// sixth: saved states and replays depend on it, so a constant slope c over a
// step h adds 6 x 0.166667 x h x c, slightly more than h x c.

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

class ODESolverRungeKuttaN4 : public ODESolver {
public:
    static constexpr float Weight = 0.166667f;

    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(DerivativeFunction function, const StateVector& initialState,
                          RigidBody* body)
        : ODESolver(function, initialState, body), k1(initialState), k2(initialState),
          k3(initialState), k4(initialState) {}

    void Step(float h) override;

    const char* GetClassName() const override;
    std::uint32_t GetSize() const override { return sizeof(ODESolverRungeKuttaN4); }

protected:
    std::uint32_t GetExtraCount() const override { return 4; }
    StateVector* GetExtra(std::uint32_t index) override;

private:
    StateVector k1, k2, k3, k4;
};

} // namespace Physics2D
