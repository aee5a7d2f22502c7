#pragma once

// Math::Classification: the result codes of the geometry classify tests.
//
// The values are fixed: scripts receive them as plain integers, and the
// collision engine stores them in its results.

#include <cstdint>

namespace Math {

enum class Classification : std::int32_t {
    // The shapes meet in one point (given out). Also: a point on a circle or
    // on a plane, a box partly inside a frustum, a line crossing a circle in
    // two points.
    Intersect = 0,
    NoIntersection = 1,
    // A point outside a circle; circles apart; a box outside a frustum.
    Outside = 2,
    // A point inside a circle; this circle inside the other; a box inside a
    // frustum.
    Inside = 3,
    // A point in front of or behind a plane.
    Front = 8,
    Back = 9,
    // A segment or line touches a circle in one point.
    Tangent = 13,
    // One crossing point (ray or segment against a circle).
    OnePoint = 14,
    // Two crossing points (ray, segment or circle against a circle).
    TwoPoints = 15,
    // Collinear and overlapping, the same line, or identical circles.
    Coincident = 19,
    // Parallel and apart.
    Parallel = 20,
    // On one line but without a common point.
    CollinearDisjoint = 21,
    // Two collinear rays facing each other.
    RayOverlap = 22,
    // Two collinear rays with the same direction, one inside the other.
    SameRay = 23,
    // The other circle lies inside this one.
    Contains = 26,
    InternallyTangent = 27,
    ExternallyTangent = 28,
};

} // namespace Math
