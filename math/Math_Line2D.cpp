/*
 * Tests an infinite line, held as a point and a direction of any usable length, against other
 * shapes. Against a line or a ray it refuses degenerate directions, settles the parallel case with
 * a cross product, and only then computes the crossing parameters. Circles go through a quadratic
 * in the line's parameter, and segments are handed to LineSegment2D.
 */
#include "math/Math_Line2D.h"

#include "math/Math_Carrier.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

namespace Math {

using namespace Detail;

Classification Line2D::ClassifyToLine(const Line2D& other, Point2D& out) const {
    if (IsDegenerate(direction) || IsDegenerate(other.direction))
        return Classification::NoIntersection;
    const float c = Cross(direction, other.direction);
    // Parallel lines count as the same line only when this second cross product is exactly 0;
    // there is no tolerance, and out stays unwritten.
    if (IsParallel(c)) {
        return Cross(direction, other.point - point) == 0.0f ? Classification::Coincident
                                                             : Classification::Parallel;
    }
    const Crossing x = Meet(point, direction, other.point, other.direction, c);
    // x.s counts in multiples of direction: from (1, 0) along (2, 0), s = 1.5 gives (4, 0).
    out = point + x.s * direction;
    return Classification::Intersect;
}

Classification Line2D::ClassifyToCircle(const Circle2D& circle, Point2D (&out)[2]) const {
    if (IsDegenerate(direction))
        return Classification::NoIntersection;
    const CircleQuadratic q = SolveCircle(point, direction, circle);
    if (q.discriminant < 0.0f)
        return Classification::NoIntersection;
    if (q.discriminant == 0.0f) {
        out[0] = point + (-q.b / (2.0f * q.a)) * direction;
        return Classification::Tangent;
    }
    const float root = std::sqrt(q.discriminant);
    // With a = 1, b = -10 and a discriminant of 64 the root is 8, so the two parameters are 1 and
    // 9.
    out[0] = point + ((-q.b - root) / (2.0f * q.a)) * direction;
    out[1] = point + ((root - q.b) / (2.0f * q.a)) * direction;
    return Classification::Intersect;
}

Classification Line2D::ClassifyToRay(const Ray2D& ray, Point2D& out) const {
    if (IsDegenerate(direction) || IsDegenerate(ray.direction))
        return Classification::NoIntersection;
    const float c = Cross(direction, ray.direction);
    if (IsParallel(c)) {
        return Cross(direction, ray.origin - point) == 0.0f ? Classification::Coincident
                                                            : Classification::Parallel;
    }
    const Crossing x = Meet(point, direction, ray.origin, ray.direction, c);
    // t = 0, the ray's own origin, still counts as a hit, and the negated test also turns away a
    // NaN.
    if (!(x.t >= 0.0f))
        return Classification::NoIntersection;
    out = ray.origin + x.t * ray.direction;
    return Classification::Intersect;
}

Classification Line2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& out) const {
    return segment.ClassifyToLine(*this, out);
}

bool Line2D::Tangent(const Circle2D& circle, Point2D& out) const {
    return CarrierTangent(
        point, direction, circle, [](float) { return true; }, out);
}

bool Line2D::Perpendicular(const Line2D& other) const {
    // The directions are not normalised, so the same Epsilon allows a smaller angular error as
    // they get longer.
    return std::fabs(Dot(direction, other.direction)) <= Epsilon;
}

bool Line2D::Parallel(const Line2D& other) const {
    return std::fabs(Cross(direction, other.direction)) <= Epsilon;
}

float Line2D::AngleBetween(const Line2D& other) const {
    return AngleOf(Normalized(direction), Normalized(other.direction)) * RadiansToDegrees;
}

int Line2D::PushToScript(lua_State* state) {
    return PushShape(state, this, "Line2D");
}

} // namespace Math
