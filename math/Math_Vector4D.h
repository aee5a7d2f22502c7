#pragma once

// Math::Vector4D: four floats, the homogeneous vectors of the renderer and
// the coefficients (a, b, c, d) of a plane equation.

namespace Core {
class File;
}

namespace Math {

struct Vector4D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4D() = default;
    constexpr Vector4D(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    constexpr bool operator==(const Vector4D&) const = default;
};

// File form: x, y, z, w as 4-byte floats. A read that cannot complete leaves
// v untouched.
Core::File& operator<<(Core::File& file, const Vector4D& v);
Core::File& operator>>(Core::File& file, Vector4D& v);

} // namespace Math
