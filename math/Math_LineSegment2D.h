#pragma once

// Math::LineSegment2D: the segment from pointA to pointB. Its direction is
// pointB - pointA, not normalised.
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

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Line2D;
class Ray2D;

class LineSegment2D {
public:
    Point2D pointA;
    Point2D pointB;

    LineSegment2D() = default;
    LineSegment2D(const Point2D& a, const Point2D& b) : pointA(a), pointB(b) {}

    Vector2D Direction() const { return pointB - pointA; }

    // Against another segment: Intersect (0) with point; NoIntersection (1);
    // Coincident (19) with the overlap; Parallel (20); CollinearDisjoint (21).
    // Parallel segments count as collinear when the offset of other.pointA
    // across this segment's unnormalised direction lies within [-1, 1]; the
    // band grows with the segment's length.
    Classification ClassifyToLineSegment(const LineSegment2D& other, Point2D& point,
                                         LineSegment2D& overlap) const;
    // NoIntersection (1), Tangent (13) with out[0], OnePoint (14) with out[0],
    // TwoPoints (15) with both points in order from pointA.
    Classification ClassifyToCircle(const Circle2D& circle, Point2D (&out)[2]) const;
    // Intersect (0) with point, NoIntersection (1), Coincident (19) with the
    // overlap, Parallel (20), CollinearDisjoint (21).
    Classification ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const;
    // Intersect (0) with point, NoIntersection (1), Coincident (19) when the
    // segment lies on the line, Parallel (20).
    Classification ClassifyToLine(const Line2D& line, Point2D& point) const;

    // True with the touching point when the segment touches the circle
    // (discriminant within Epsilon of 0, touching parameter in [0, 1]).
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    bool Perpendicular(const LineSegment2D& other) const;
    bool Parallel(const LineSegment2D& other) const;
    // Parallel, and other.pointA exactly on this segment's line.
    // Spelled so on purpose: scripts call it "Alligned".
    bool Alligned(const LineSegment2D& other) const;
    // The angle between the two directions in radians, 0 to pi; 0 when a
    // segment has zero length.
    float AngleBetween(const LineSegment2D& other) const;

    // pointA then pointB, 4-byte floats (16 bytes). A read that cannot
    // complete changes nothing.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    LuaScript* GetScript() const { return nullptr; }
    // Pushes a userdata holding this segment's address with the metatable
    // "LineSegment2D"; returns 1.
    int PushToScript(lua_State* state);
    // The script table "LineSegment2D" (Math_LineSegment2DBindings.cpp).
    static const BindingTable scriptBindings;
};

// The segment-segment classification without outputs: Intersect (0),
// NoIntersection (1), Coincident (19), Parallel (20), CollinearDisjoint (21).
// Unlike LineSegment2D::ClassifyToLineSegment, parallel segments are
// collinear only when the offset is exactly 0.
Classification ClassifyLineSegments(const LineSegment2D& a, const LineSegment2D& b);

} // namespace Math
