/*
 * Moves the state along the slope taken at its start, then advances the clock.
 */
#include "physics/Physics_ODESolverEuler.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

namespace {
Core::ClassRegistration eulerRegistration("Physics2D::ODESolverEuler",
                                          &Core::CreateInstance<ODESolverEuler>);
} // namespace

void ODESolverEuler::Step(float h) {
    if (function != nullptr) {
        function(time, state, derivative, body);
        // Each element's slope is read before the sum overwrites it, so no second buffer is
        // needed: h 0.02, slope 10 and state 1 give 1.2.
        for (std::size_t i = 0; i < derivative.size(); ++i)
            derivative[i] = static_cast<float>(static_cast<double>(h) * derivative[i] + state[i]);
        state = derivative;
    }
    time = time + h;
}

const char* ODESolverEuler::GetClassName() const {
    return "Physics2D::ODESolverEuler";
}

} // namespace Physics2D
