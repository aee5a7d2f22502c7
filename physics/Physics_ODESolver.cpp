#include "physics/Physics_ODESolver.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Ranges.h"

#include <array>

namespace Physics2D {

ODESolver::ODESolver(DerivativeFunction function, const StateVector& initialState,
                     RigidBody* body)
    : function(function), state(initialState), derivative(initialState), body(body) {}

bool ODESolver::HasLength(std::uint32_t count) const {
    if (state.size() != count || derivative.size() != count)
        return false;
    auto* self = const_cast<ODESolver*>(this);
    for (std::uint32_t i = 0; i < GetExtraCount(); ++i)
        if (self->GetExtra(i)->size() != count)
            return false;
    return true;
}

Core::File& ODESolver::Save(Core::File& file) {
    Detail::WriteFloats(file, state);
    Detail::WriteFloats(file, derivative);
    file << time;
    for (std::uint32_t i = 0; i < GetExtraCount(); ++i)
        Detail::WriteFloats(file, *GetExtra(i));
    return file;
}

Core::File& ODESolver::Load(Core::File& file) {
    // Read everything first: a step indexes every vector by the derivative's
    // length, so vectors of unequal length are refused as a whole.
    StateVector readState, readDerivative;
    std::array<StateVector, 4> extras;
    float readTime = time;
    Detail::ReadFloats(file, readState);
    Detail::ReadFloats(file, readDerivative);
    file >> readTime;
    const std::uint32_t extraCount = GetExtraCount();
    for (std::uint32_t i = 0; i < extraCount; ++i)
        Detail::ReadFloats(file, extras[i]);
    if (file.Failed())
        return file;
    bool equal = readState.size() == readDerivative.size();
    for (std::uint32_t i = 0; i < extraCount; ++i)
        equal = equal && extras[i].size() == readState.size();
    // The game's states (a body's motion or pose, and the slopes between)
    // lie within the world's extent (physics/Physics_Ranges.h), and its clock
    // starts at 0 and moves on by steps of at least 0: a NaN or an infinity
    // in any vector would spread through the body at its first step, a value
    // near the float's limit within a few.
    const auto inRange = [](const StateVector& values) {
        return Core::AllWithinMagnitudeIn(values, Ranges::MaximumMagnitude);
    };
    bool usable = inRange(readState) && inRange(readDerivative) &&
                  Core::IsWithin(readTime, 0.0f, Ranges::MaximumMagnitude);
    for (std::uint32_t i = 0; i < extraCount; ++i)
        usable = usable && inRange(extras[i]);
    if (!Core::RequireUsable(file, equal && usable))
        return file;
    state = std::move(readState);
    derivative = std::move(readDerivative);
    time = readTime;
    for (std::uint32_t i = 0; i < extraCount; ++i)
        *GetExtra(i) = std::move(extras[i]);
    return file;
}

namespace Detail {

void WriteFloats(Core::File& file, const ODESolver::StateVector& values) {
    file << static_cast<std::uint32_t>(values.size());
    for (const float value : values)
        file << value;
}

bool ReadFloats(Core::File& file, ODESolver::StateVector& values) {
    const std::uint32_t count = Core::ReadCount(file, sizeof(float));
    if (file.Failed())
        return false;
    values.assign(count, 0.0f);
    for (float& value : values)
        file >> value;
    return !file.Failed();
}

} // namespace Detail

} // namespace Physics2D
