/*
 * Classifies a half-line against other shapes through parameters along its direction, where 0 or
 * more lies on the ray. Ray against ray is solved here, first by the cross product and then, for
 * rays on one line, by where each origin falls along the other. Circles go to the shared Carrier
 * functions, while segments and lines run their own test with this ray as the argument.
 */
#include "math/Math_Ray2D.h"

#include "math/Math_Carrier.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"

namespace Math {

using namespace Detail;

Ray2D::Ray2D(const Point2D& origin, const Vector2D& direction)
    : origin(origin), direction(direction) {
    // (3, 4) becomes (0.6, 0.8), while a zero vector never reaches Normalize.
    const bool xOutside = direction.x <= -Epsilon || direction.x >= Epsilon;
    const bool yOutside = direction.y <= -Epsilon || direction.y >= Epsilon;
    if (xOutside && yOutside)
        this->direction.Normalize();
}

Classification Ray2D::ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment,
                                    Ray2D& ray) const {
    const Vector2D& dA = direction;
    const Vector2D& dB = other.direction;
    if (IsDegenerate(dA) || IsDegenerate(dB))
        return Classification::NoIntersection;

    const float c = Cross(dA, dB);
    if (!IsParallel(c)) {
        const Crossing x = Meet(origin, dA, other.origin, dB, c);
        // s runs along this ray and t along the other; a negative value puts the crossing behind
        // that ray's origin.
        if (x.s >= 0.0f && x.t >= 0.0f) {
            point = origin + x.s * dA;
            return Classification::Intersect;
        }
        return Classification::NoIntersection;
    }

    // Parallel: apart unless the other origin lies exactly on this ray's line.
    if (Cross(dA, other.origin - origin) != 0.0f)
        return Classification::Parallel;

    // Collinear. l: this origin along the other ray; m: the other origin
    // along this one.
    const float l = ParameterAlong(origin, other.origin, dB);
    const float m = ParameterAlong(other.origin, origin, dA);
    // The exact test uses the directions as stored: (0, 5) against (0, 5) gives 25, so such rays
    // take the RayOverlap branches.
    const bool sameDirection = Dot(dA, dB) == 1.0f;
    // This origin lies ahead on the other ray. With the other at (0, 0) and this one at (3, 0),
    // both along (1, 0), this ray is the inner one.
    if (l > 0.0f) {
        if (sameDirection) {
            ray = *this;
            return Classification::SameRay;
        }
        segment = LineSegment2D(origin, other.origin);
        return Classification::RayOverlap;
    }
    if (m > 0.0f) {
        if (sameDirection) {
            ray = other;
            return Classification::SameRay;
        }
        segment = LineSegment2D(origin, other.origin);
        return Classification::RayOverlap;
    }
    // Neither origin is ahead on the other ray. Rays that share an origin end here, identical ones
    // included.
    if (l == 0.0f) {
        point = origin;
        return Classification::Intersect;
    }
    if (m == 0.0f) {
        point = other.origin;
        return Classification::Intersect;
    }
    return Classification::CollinearDisjoint;
}

Classification Ray2D::ClassifyToCircle(const Circle2D& circle, Point2D (&out)[2]) const {
    return CarrierToCircle(origin, direction, circle, Range::Ray, out);
}

Classification Ray2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point,
                                            LineSegment2D& overlap) const {
    return segment.ClassifyToRay(*this, point, overlap);
}

Classification Ray2D::ClassifyToLine(const Line2D& line, Point2D& point) const {
    return line.ClassifyToRay(*this, point);
}

bool Ray2D::Tangent(const Circle2D& circle, Point2D& point) const {
    return CarrierTangent(
        origin, direction, circle, [](float t) { return t >= 0.0f; }, point);
}

bool Ray2D::Perpendicular(const Ray2D& other) const {
    // The product is not divided by the lengths, so longer directions narrow the angular tolerance
    // and a zero direction passes.
    return std::fabs(Dot(direction, other.direction)) <= Epsilon;
}

bool Ray2D::Parallel(const Ray2D& other) const {
    return std::fabs(Cross(direction, other.direction)) <= Epsilon;
}

float Ray2D::AngleBetween(const Ray2D& other) const {
    return AngleOf(Normalized(direction), Normalized(other.direction)) * RadiansToDegrees;
}

int Ray2D::PushToScript(lua_State* state) {
    return PushShape(state, this, "Ray2D");
}

} // namespace Math
