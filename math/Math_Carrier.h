#pragma once

// Internal to the math library: the pieces that the ray, segment and line
// tests share. A "carrier" is the line a shape lies on: a start S and a
// direction d, with the points S + t d; rays keep t >= 0, segments t in
// [0, 1], lines every t.

#include "math/Math_Circle2D.h"
#include "math/Math_Classification.h"
#include "math/Math_Epsilon.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cmath>
#include <limits>

struct lua_State;

namespace Math::Detail {

// A direction too short to divide by: zero, or so short that its squared
// length is no longer a normal float (below about 1e-19). Shapes with such a
// direction meet nothing; every other direction gives finite parameters.
inline bool IsDegenerate(const Vector2D& d) {
    return !(d.x * d.x + d.y * d.y >= std::numeric_limits<float>::min());
}

// Two carriers are parallel when the cross product of their directions lies
// in [-Epsilon, Epsilon].
inline bool IsParallel(float cross) {
    return cross >= -Epsilon && cross <= Epsilon;
}

inline bool InUnitRange(float t) {
    return t >= 0.0f && t <= 1.0f;
}

// The parameter of p along the carrier (s, d), measured on x when
// abs(d.x) >= Epsilon and on y otherwise. When both components are below
// Epsilon the larger one is used, so that a short direction such as
// (0.0001, 0) never divides by a zero y.
inline float ParameterAlong(const Point2D& p, const Point2D& s, const Vector2D& d) {
    const float ax = std::fabs(d.x);
    if (ax >= Epsilon || ax > std::fabs(d.y))
        return (p.x - s.x) / d.x;
    return (p.y - s.y) / d.y;
}

// The crossing of two non-parallel carriers P + s dP and Q + t dQ, with
// c = cross(dP, dQ) outside the parallel band.
struct Crossing {
    float s;
    float t;
};
inline Crossing Meet(const Point2D& p, const Vector2D& dP, const Point2D& q, const Vector2D& dQ,
                     float c) {
    const Vector2D w = q - p;
    return {Cross(w, dQ) / c, Cross(w, dP) / c};
}

// The quadratic a t² + b t + c = 0 of |S + t d - C| = r: a = dot(d, d),
// b = 2 dot(d, f), c = dot(f, f) - r², with f = S - C.
struct CircleQuadratic {
    float a;
    float b;
    float discriminant;
};
inline CircleQuadratic SolveCircle(const Point2D& s, const Vector2D& d, const Circle2D& circle) {
    const Vector2D f = s - circle.center;
    const float a = Dot(d, d);
    const float b = 2.0f * Dot(d, f);
    // b² - 4ac, computed as 4 (a r² - cross(d, f)²), the same value by
    // Lagrange's identity. Taken directly, b² and 4ac are both about
    // 4 |d|² |f|² and cancel: a carrier 100 units from a circle would lose all
    // but a few bits of the discriminant and report crossings for lines that
    // miss by hundredths of a unit.
    const float cross = Cross(d, f);
    const float r2 = circle.radius * circle.radius;
    return {a, b, 4.0f * (a * r2 - cross * cross)};
}

enum class Range { Ray, Segment };

inline bool IsValid(Range range, float t) {
    return range == Range::Ray ? t >= 0.0f : InUnitRange(t);
}

// The ray and segment circle tests: a touching point is OnePoint for a ray
// and Tangent for a segment.
inline Classification CarrierToCircle(const Point2D& s, const Vector2D& d, const Circle2D& circle,
                                      Range range, Point2D (&out)[2]) {
    if (IsDegenerate(d))
        return Classification::NoIntersection;
    const CircleQuadratic q = SolveCircle(s, d, circle);
    if (q.discriminant < 0.0f)
        return Classification::NoIntersection;
    if (q.discriminant == 0.0f) {
        const float t = -q.b / (2.0f * q.a);
        if (!IsValid(range, t))
            return Classification::NoIntersection;
        out[0] = s + t * d;
        return range == Range::Ray ? Classification::OnePoint : Classification::Tangent;
    }
    const float root = std::sqrt(q.discriminant);
    const float t1 = (-q.b - root) / (2.0f * q.a);
    const float t2 = (root - q.b) / (2.0f * q.a);
    if (IsValid(range, t1)) {
        out[0] = s + t1 * d;
        if (!IsValid(range, t2))
            return Classification::OnePoint;
        out[1] = s + t2 * d;
        return Classification::TwoPoints;
    }
    if (IsValid(range, t2)) {
        out[0] = s + t2 * d;
        return Classification::OnePoint;
    }
    return Classification::NoIntersection;
}

// The tangent test of every carrier: the discriminant within Epsilon of 0
// and the touching parameter valid for the shape (checked by valid).
template <typename Valid>
bool CarrierTangent(const Point2D& s, const Vector2D& d, const Circle2D& circle, Valid valid,
                    Point2D& point) {
    if (IsDegenerate(d))
        return false;
    const CircleQuadratic q = SolveCircle(s, d, circle);
    if (q.discriminant < -Epsilon || q.discriminant > Epsilon)
        return false;
    const float t = -q.b / (2.0f * q.a);
    if (!valid(t))
        return false;
    point = s + t * d;
    return true;
}

// acos of the cosine between two directions, clamped to [-1, 1] so that a
// product rounding just past 1 gives 0 rather than NaN; 0 when a direction
// has no length.
inline float AngleOf(const Vector2D& a, const Vector2D& b) {
    const float lengths = a.Length() * b.Length();
    if (!(lengths > 0.0f))
        return 0.0f;
    float cosine = Dot(a, b) / lengths;
    if (cosine > 1.0f)
        cosine = 1.0f;
    else if (cosine < -1.0f)
        cosine = -1.0f;
    return std::acos(cosine);
}

// Pushes a userdata holding address with the metatable registered under
// name; returns 1.
int PushShape(lua_State* state, void* address, const char* name);

} // namespace Math::Detail
