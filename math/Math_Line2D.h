#pragma once

// Math::Line2D: the infinite line through point along direction (not
// normalised).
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
class LineSegment2D;
class Ray2D;

class Line2D {
public:
    Point2D point;
    Vector2D direction;

    Line2D() = default;
    Line2D(const Point2D& point, const Vector2D& direction) : point(point), direction(direction) {}

    // Intersect (0) with the crossing point, Coincident (19) for the same
    // line, Parallel (20).
    Classification ClassifyToLine(const Line2D& other, Point2D& point) const;
    // Intersect (0) with both crossing points, NoIntersection (1), Tangent
    // (13) with out[0].
    Classification ClassifyToCircle(const Circle2D& circle, Point2D (&out)[2]) const;
    // Intersect (0) with point, NoIntersection (1), Coincident (19) when the
    // ray lies on the line, Parallel (20).
    Classification ClassifyToRay(const Ray2D& ray, Point2D& point) const;
    // segment.ClassifyToLine(*this, point).
    Classification ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point) const;

    // True with the touching point when the line touches the circle
    // (discriminant within Epsilon of 0).
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Line2D& other) const;
    // The angle between the two directions in degrees, 0 to 180; 0 when a
    // direction is zero.
    float AngleBetween(const Line2D& other) const;

    LuaScript* GetScript() const { return nullptr; }
    // Pushes a userdata holding this line's address with the metatable
    // "Line2D"; returns 1.
    int PushToScript(lua_State* state);
    // The script table "Line2D" (Math_Line2DBindings.cpp).
    static const BindingTable scriptBindings;
};

} // namespace Math
