#pragma once

// Math::Vector2D: a displacement or direction in the plane, two floats.
//
// A plain value: trivially copyable, no virtual operations. Point2D (the
// position type, same layout) converts to it explicitly.

#include "math/Math_Epsilon.h"

#include <cmath>

namespace Core {
class File;
}

namespace Math {

struct Point2D;

struct Vector2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2D() = default;
    constexpr Vector2D(float x, float y) : x(x), y(y) {}
    // The copy of the point's two coordinates.
    constexpr explicit Vector2D(const Point2D& point);

    void SetZero() { x = y = 0.0f; }
    // Exactly zero, no tolerance.
    constexpr bool IsZero() const { return x == 0.0f && y == 0.0f; }

    constexpr float Dot(const Vector2D& v) const { return x * v.x + y * v.y; }
    float Length() const { return std::sqrt(x * x + y * y); }

    // Divides by the length in place. A vector shorter than Epsilon is left as
    // it is (one of length exactly Epsilon is normalised).
    void Normalize() {
        const float length = Length();
        if (length < Epsilon)
            return;
        x /= length;
        y /= length;
    }

    constexpr Vector2D operator-() const { return {-x, -y}; }
    constexpr Vector2D operator+(const Vector2D& v) const { return {x + v.x, y + v.y}; }
    constexpr Vector2D operator-(const Vector2D& v) const { return {x - v.x, y - v.y}; }
    Vector2D& operator+=(const Vector2D& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2D& operator-=(const Vector2D& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2D& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }

    // Exact comparison of both components.
    constexpr bool operator==(const Vector2D&) const = default;
};

constexpr Vector2D operator*(const Vector2D& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2D operator*(float s, const Vector2D& v) {
    return {v.x * s, v.y * s};
}
// s is not tested for zero.
constexpr Vector2D operator/(const Vector2D& v, float s) {
    return {v.x / s, v.y / s};
}

constexpr float Dot(const Vector2D& a, const Vector2D& b) {
    return a.x * b.x + a.y * b.y;
}
// The z of the 3D cross product: a.x b.y - a.y b.x.
constexpr float Cross(const Vector2D& a, const Vector2D& b) {
    return a.x * b.y - a.y * b.x;
}

// A unit vector in the direction of v; (0, 0) when v's length is exactly 0.
// Unlike Vector2D::Normalize there is no tolerance: tiny vectors are scaled up.
inline Vector2D Normalized(const Vector2D& v) {
    const float length = v.Length();
    if (length == 0.0f)
        return {0.0f, 0.0f};
    return {v.x / length, v.y / length};
}

// File form: x then y, 4-byte floats. A read that cannot complete leaves v
// untouched.
Core::File& operator<<(Core::File& file, const Vector2D& v);
Core::File& operator>>(Core::File& file, Vector2D& v);

} // namespace Math

// Point2D completes the conversion constructor above.
#include "math/Math_Point2D.h"
