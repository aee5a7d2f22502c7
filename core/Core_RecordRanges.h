#pragma once

// Range checks on the numbers a record carries.
//
// A record is outside input. Beside a truncated or malformed one, a record
// holding a value its class could never have written (out of the range the
// class's own code keeps the field in) is damaged too, and the arithmetic
// the next update does with it could overflow, turn to NaN or stand still
// for good. A reader refuses such a record as it refuses a truncated one: it
// marks the stream failed, so that a saved game is refused whole and the
// running world stays as it was. Each reader says beside its ranges why
// every real record passes them.

#include "core/Core_File.h"

#include <cmath>
#include <initializer_list>

namespace Core {

// Marks the stream failed unless usable; gives usable.
inline bool RequireUsable(File& file, bool usable) {
    if (!usable)
        file.MarkFailed();
    return usable;
}

// low <= value <= high (never for NaN).
template <typename T>
constexpr bool IsWithin(T value, T low, T high) {
    return low <= value && value <= high;
}

// Neither NaN nor an infinity: the one finiteness check of every reader
// (the helpers below, Core::ReadFloats, the rectangles and the fuzz
// targets' checks of a loaded world all come here).
inline bool IsFinite(float value) {
    return std::isfinite(value);
}

// Finite and not negative: a time, a length, a count of seconds.
inline bool IsFiniteNonNegative(float value) {
    return IsFinite(value) && value >= 0.0f;
}

// Finite and at most bound in size (never for NaN or an infinity).
inline bool IsWithinMagnitude(float value, float bound) {
    return IsFinite(value) && std::fabs(value) <= bound;
}

// Every element of an array or vector of floats finite.
template <typename Floats>
bool AllFiniteIn(const Floats& values) {
    for (const float value : values)
        if (!IsFinite(value))
            return false;
    return true;
}

// Every value finite: the fields of a record that the next update computes
// with, listed at once (AllFinite({p.x, p.y, angle})).
inline bool AllFinite(std::initializer_list<float> values) {
    return AllFiniteIn(values);
}

// Every element finite and at most bound in size.
template <typename Floats>
bool AllWithinMagnitudeIn(const Floats& values, float bound) {
    for (const float value : values)
        if (!IsWithinMagnitude(value, bound))
            return false;
    return true;
}

// Every value finite and at most bound in size, listed at once.
inline bool AllWithinMagnitude(std::initializer_list<float> values, float bound) {
    return AllWithinMagnitudeIn(values, bound);
}

} // namespace Core
