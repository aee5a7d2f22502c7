#pragma once

// Math::Circle2D: a circle of radius around center (radius 1 by default).

#include "math/Math_Classification.h"
#include "math/Math_Point2D.h"

struct lua_State;
class LuaScript;
struct BindingTable;

namespace Core {
class File;
}

namespace Math {

class LineSegment2D;

class Circle2D {
public:
    Point2D center;
    float radius = 1.0f;

    Circle2D() = default;
    Circle2D(const Point2D& center, float radius) : center(center), radius(radius) {}

    // Against another circle, tested in this order: Contains (26), Inside (3),
    // Coincident (19, identical circles), InternallyTangent (27) with out[0],
    // Outside (2), ExternallyTangent (28) with out[0], TwoPoints (15) with
    // both crossing points. Tangency is exact float equality of the squared
    // distance.
    Classification ClassifyToCircle(const Circle2D& other, Point2D (&out)[2]) const;
    // segment.ClassifyToCircle(*this, out).
    Classification ClassifyToLineSegment(const LineSegment2D& segment, Point2D (&out)[2]) const;

    // The center (8 bytes) then the radius, 4-byte floats. A read that cannot
    // complete changes nothing.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    LuaScript* GetScript() const { return nullptr; }
    // Pushes a userdata holding this circle's address with the metatable
    // "Circle2D"; returns 1.
    int PushToScript(lua_State* state);
    // The script table "Circle2D" (Math_Circle2DBindings.cpp).
    static const BindingTable scriptBindings;
};

} // namespace Math
