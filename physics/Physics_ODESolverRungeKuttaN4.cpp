/*
 * Samples the slope four times, each stage setting out from the unchanged state, and combines the
 * samples with weights 1, 2, 2, 1. The state is replaced only after the last sum, and the clock
 * moves last because the stages read the start time.
 */
#include "physics/Physics_ODESolverRungeKuttaN4.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

namespace {
Core::ClassRegistration rungeKuttaRegistration("Physics2D::ODESolverRungeKuttaN4",
                                               &Core::CreateInstance<ODESolverRungeKuttaN4>);
} // namespace

void ODESolverRungeKuttaN4::Step(float h) {
    if (function != nullptr) {
        const std::size_t n = derivative.size();
        const float half = static_cast<float>(static_cast<double>(h) * 0.5);
        function(time, state, k1, body);
        for (std::size_t i = 0; i < n; ++i)
            k2[i] = static_cast<float>(static_cast<double>(half) * k1[i] + state[i]);
        // k2 goes in as the midpoint estimate and comes out as the slope there, which the next
        // stage builds on.
        function(time + half, k2, k2, body);
        for (std::size_t i = 0; i < n; ++i)
            k3[i] = static_cast<float>(static_cast<double>(half) * k2[i] + state[i]);
        function(time + half, k3, k3, body);
        for (std::size_t i = 0; i < n; ++i)
            k4[i] = static_cast<float>(static_cast<double>(h) * k3[i] + state[i]);
        function(time + h, k4, k4, body);
        // Four slopes of 10 with h 0.02 add 60 x 0.02 x 0.166667, about 0.2000004.
        const double weight = static_cast<double>(h) * static_cast<double>(Weight);
        for (std::size_t i = 0; i < n; ++i)
            derivative[i] = static_cast<float>(
                (static_cast<double>(k1[i]) + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]) * weight +
                state[i]);
        state = derivative;
    }
    time = time + h;
}

// Save and Load walk these by index, so reordering them would change the record's layout.
ODESolver::StateVector* ODESolverRungeKuttaN4::GetExtra(std::uint32_t index) {
    StateVector* extras[] = {&k1, &k2, &k3, &k4};
    return index < 4 ? extras[index] : nullptr;
}

const char* ODESolverRungeKuttaN4::GetClassName() const {
    return "Physics2D::ODESolverRungeKuttaN4";
}

} // namespace Physics2D
