/*
 * Takes a Heun step with one extra vector, which holds first the predicted end point and then the
 * slope there.
 */
#include "physics/Physics_ODESolverHeun.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

namespace {
Core::ClassRegistration heunRegistration("Physics2D::ODESolverHeun",
                                         &Core::CreateInstance<ODESolverHeun>);
} // namespace

void ODESolverHeun::Step(float h) {
    if (function != nullptr) {
        const std::size_t n = derivative.size();
        const double step = h;
        function(time, state, derivative, body);
        for (std::size_t i = 0; i < n; ++i)
            stage[i] = static_cast<float>(step * derivative[i] + state[i]);
        // The prediction is overwritten by its slope; derivative still holds the start slope for
        // the average.
        function(time + h, stage, stage, body);
        // With h 0.02, state 1 and slopes 10 and 20 this gives 0.01 x 30 + 1 = 1.3.
        for (std::size_t i = 0; i < n; ++i)
            derivative[i] = static_cast<float>(
                (step * 0.5) * (static_cast<double>(stage[i]) + derivative[i]) + state[i]);
        state = derivative;
    }
    time = time + h;
}

const char* ODESolverHeun::GetClassName() const {
    return "Physics2D::ODESolverHeun";
}

} // namespace Physics2D
