#pragma once

// Math::Ray2D: a half-line from origin along direction.
//
// The constructor normalises the direction only when both components lie
// outside the open band (-Epsilon, Epsilon): an axis-aligned direction such
// as (0, 5) keeps its length. Assigning to the fields never normalises.
//
// A degenerate shape (a segment of zero length, a ray or line whose direction
// is zero or too short to divide by) meets nothing: every classify test with
// one gives NoIntersection, Tangent gives false, and no output is written.

#include "math/Math_Classification.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

struct lua_State;
class LuaScript;
struct BindingTable;

namespace Math {

class Circle2D;
class Line2D;
class LineSegment2D;

class Ray2D {
public:
    Point2D origin;
    Vector2D direction;

    Ray2D() = default;
    Ray2D(const Point2D& origin, const Vector2D& direction);

    // Against another ray: Intersect (0) with point; NoIntersection (1);
    // Parallel (20); CollinearDisjoint (21); RayOverlap (22) with segment =
    // (this origin, other origin); SameRay (23) with ray = the inner ray.
    // SameRay needs the dot product of the two directions to be exactly 1.
    Classification ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment,
                                 Ray2D& ray) const;
    // NoIntersection (1), OnePoint (14) with out[0], TwoPoints (15) with both
    // points in order along the ray. Touching counts as OnePoint.
    Classification ClassifyToCircle(const Circle2D& circle, Point2D (&out)[2]) const;
    // segment.ClassifyToRay(*this, point, overlap).
    Classification ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point,
                                         LineSegment2D& overlap) const;
    // line.ClassifyToRay(*this, point).
    Classification ClassifyToLine(const Line2D& line, Point2D& point) const;

    // True with the touching point when the ray touches the circle
    // (discriminant within Epsilon of 0, touching parameter >= 0).
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    // abs(dot of the directions) <= Epsilon.
    bool Perpendicular(const Ray2D& other) const;
    // abs(cross of the directions) <= Epsilon.
    bool Parallel(const Ray2D& other) const;
    // The angle between the two directions in degrees, 0 to 180; 0 when a
    // direction is zero.
    float AngleBetween(const Ray2D& other) const;

    // The script side: no script of its own; PushToScript pushes a userdata
    // holding this ray's address with the metatable "Ray2D" and returns 1.
    LuaScript* GetScript() const { return nullptr; }
    int PushToScript(lua_State* state);
    // The script table "Ray2D" (Math_Ray2DBindings.cpp).
    static const BindingTable scriptBindings;
};

} // namespace Math
