#pragma once

// Math::Vector3D: three floats, the renderer's points and directions
// (bounding-box corners, frustum planes, camera positions).

#include <cmath>

namespace Core {
class File;
}

namespace Math {

struct Vector3D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3D() = default;
    constexpr Vector3D(float x, float y, float z) : x(x), y(y), z(z) {}

    constexpr Vector3D operator-(const Vector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vector3D operator+(const Vector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vector3D operator-() const { return {-x, -y, -z}; }
    Vector3D& operator+=(const Vector3D& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3D operator*(float s) const { return {x * s, y * s, z * s}; }

    constexpr float Dot(const Vector3D& v) const { return x * v.x + y * v.y + z * v.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // Divides by the length in place; a vector of length exactly 0 is left as
    // it is.
    void Normalize() {
        const float length = Length();
        if (length == 0.0f)
            return;
        x /= length;
        y /= length;
        z /= length;
    }

    constexpr bool operator==(const Vector3D&) const = default;
};

constexpr float Dot(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The cross product of (x1, y1, z1) and (x2, y2, z2).
constexpr Vector3D Cross(float x1, float y1, float z1, float x2, float y2, float z2) {
    return {y1 * z2 - z1 * y2, z1 * x2 - z2 * x1, y2 * x1 - y1 * x2};
}
constexpr Vector3D Cross(const Vector3D& a, const Vector3D& b) {
    return Cross(a.x, a.y, a.z, b.x, b.y, b.z);
}

// File form: x, y, z as 4-byte floats. A read that cannot complete leaves v
// untouched.
Core::File& operator<<(Core::File& file, const Vector3D& v);
Core::File& operator>>(Core::File& file, Vector3D& v);

} // namespace Math
