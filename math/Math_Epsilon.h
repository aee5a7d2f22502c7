#pragma once

// The math library's tolerance and angle factors.
//
// Each test states its own comparison against Epsilon (strictly below, at
// most, exactly zero); the comment at the site says which. The angle factors
// are the engine's literal constants, not values derived from pi: stored
// angles and saved results depend on their exact float values.

namespace Math {

// The library-wide tolerance, 0.0005 world units (texels). Used by the
// parallel tests of lines, rays and segments, the tangent tests, the choice of
// axis when a parameter along a direction is computed, Vector2D::Normalize,
// the Ray2D constructor and the tolerant matrix inverses.
inline constexpr float Epsilon = 0.0005f;

// Degrees to radians (pi / 180).
inline constexpr float DegreesToRadians = 0.017453292f;
// Radians to degrees (180 / pi).
inline constexpr float RadiansToDegrees = 57.29578f;
// Degrees to half an angle in radians (pi / 360), for quaternions.
inline constexpr float DegreesToHalfRadians = 0.008726646f;

// True when center - tolerance <= value <= center + tolerance (both ends
// inclusive).
constexpr bool IsWithin(float value, float center, float tolerance) {
    return center - tolerance <= value && value <= center + tolerance;
}

} // namespace Math
