#pragma once

// Math::Point2D: a position in the plane, two floats.
//
// Points and vectors are distinct types with the same layout: a point plus a
// vector is a point, a point minus a point is the vector between them.

#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

namespace Math {

struct Point2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point2D() = default;
    constexpr Point2D(float x, float y) : x(x), y(y) {}
    constexpr explicit Point2D(const Vector2D& v) : x(v.x), y(v.y) {}

    constexpr Point2D operator+(const Vector2D& v) const { return {x + v.x, y + v.y}; }
    // The displacement from p to this point.
    constexpr Vector2D operator-(const Point2D& p) const { return {x - p.x, y - p.y}; }
    constexpr Point2D operator-(const Vector2D& v) const { return {x - v.x, y - v.y}; }
    constexpr Point2D operator*(float s) const { return {x * s, y * s}; }
    Point2D& operator+=(const Vector2D& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Point2D& operator-=(const Vector2D& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    // Exact comparison of both coordinates.
    constexpr bool operator==(const Point2D&) const = default;

    // Distance to the infinite line through linePoint along direction; the
    // foot of the perpendicular is written out. A zero direction makes the
    // line its point: foot = linePoint.
    float DistanceToLine(const Point2D& linePoint, const Vector2D& direction, Point2D& foot) const;

    // x then y, 4-byte floats. A read that cannot complete changes nothing.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

constexpr Vector2D::Vector2D(const Point2D& point) : x(point.x), y(point.y) {}

Core::File& operator<<(Core::File& file, const Point2D& p);
Core::File& operator>>(Core::File& file, Point2D& p);

} // namespace Math
