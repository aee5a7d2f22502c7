// The script table of Math::LineSegment2D, "LineSegment2D".

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_ScriptShapes.h"

namespace Math::LineSegment2DBindings {

using namespace ScriptShapes;

int GetPointA(LineSegment2D& segment, lua_State* state) {
    LuaPushPoint2D(state, segment.pointA);
    return 1;
}

int SetPointA(LineSegment2D& segment, lua_State* state) {
    // Without an argument the old end stays, so a script cannot reset pointA by calling this with
    // nothing.
    if (Lua::HasArguments(state))
        segment.pointA = LuaToPoint2D(state, 1);
    return 0;
}

int GetPointB(LineSegment2D& segment, lua_State* state) {
    LuaPushPoint2D(state, segment.pointB);
    return 1;
}

int SetPointB(LineSegment2D& segment, lua_State* state) {
    if (Lua::HasArguments(state))
        segment.pointB = LuaToPoint2D(state, 1);
    return 0;
}

// Against a segment userdata, or against the segment of two points.
int ClassifyToLineSegment(LineSegment2D& segment, lua_State* state) {
    LineSegment2D other;
    // Two arguments are taken as the end points; otherwise argument 1 has to be a segment. Both
    // ways fill the same local, so the classification below is written once.
    if (Lua::HasArguments(state, 2)) {
        other = LineSegment2D(LuaToPoint2D(state, 1), LuaToPoint2D(state, 2));
    } else {
        const LineSegment2D* given = ShapeArgument<LineSegment2D>(state, 1);
        if (given == nullptr)
            return 0;
        // A copy is enough, as the test only reads the other segment, and it also covers a script
        // passing the segment itself.
        other = *given;
    }
    Point2D point;
    LineSegment2D overlap;
    // The push order is the order in which the script receives the results: code, point, overlap.
    // All three are pushed whatever the code is, but Intersect sets only point and Coincident sets
    // only overlap, so the script has to look at the code first.
    PushCode(state, segment.ClassifyToLineSegment(other, point, overlap));
    LuaPushPoint2D(state, point);
    // overlap is a local that ends with this call, so PushToScript, which pushes an address, would
    // leave the script with a dangling pointer.
    ScriptUserdata::PushOwned(state, overlap);
    return 3;
}

int Perpendicular(LineSegment2D& segment, lua_State* state) {
    const LineSegment2D* other = ShapeArgument<LineSegment2D>(state, 1);
    // No value, rather than false, is returned for a null shape, so a script that tests the result
    // for truth treats both alike but can tell nil from false.
    return other != nullptr ? PushBool(state, segment.Perpendicular(*other)) : 0;
}

int Parallel(LineSegment2D& segment, lua_State* state) {
    const LineSegment2D* other = ShapeArgument<LineSegment2D>(state, 1);
    return other != nullptr ? PushBool(state, segment.Parallel(*other)) : 0;
}

int Alligned(LineSegment2D& segment, lua_State* state) {
    // The test is not symmetric: it measures the argument's pointA against this segment's line,
    // with this segment's length as the scale.
    const LineSegment2D* other = ShapeArgument<LineSegment2D>(state, 1);
    return other != nullptr ? PushBool(state, segment.Alligned(*other)) : 0;
}

// Radians, unlike the ray's and the line's degrees.
int AngleBetween(LineSegment2D& segment, lua_State* state) {
    const LineSegment2D* other = ShapeArgument<LineSegment2D>(state, 1);
    if (other == nullptr)
        return 0;
    // The angle goes out without conversion, so a script comparing it with a line's AngleBetween
    // has to convert one of them.
    lua_pushnumber(state, segment.AngleBetween(*other));
    return 1;
}

int ClassifyToCircle(LineSegment2D& segment, lua_State* state) {
    const Circle2D* circle = ShapeArgument<Circle2D>(state, 1);
    if (circle == nullptr)
        return 0;
    Point2D points[2];
    // One point is set for Tangent and OnePoint and two for TwoPoints, so the code has to be
    // passed along with the array.
    const Classification code = segment.ClassifyToCircle(*circle, points);
    return PushCodeAndPoints(state, code, points);
}

int Tangent(LineSegment2D& segment, lua_State* state) {
    const Circle2D* circle = ShapeArgument<Circle2D>(state, 1);
    if (circle == nullptr)
        return 0;
    Point2D point;
    const bool touches = segment.Tangent(*circle, point);
    return PushTangent(state, touches, point);
}

int ClassifyToRay(LineSegment2D& segment, lua_State* state) {
    const Ray2D* ray = ShapeArgument<Ray2D>(state, 1);
    if (ray == nullptr)
        return 0;
    Point2D point;
    LineSegment2D overlap;
    // The results have the same layout as in ClassifyToLineSegment. A collinear segment that only
    // touches the ray's origin comes back as Intersect with point set, not as an overlap.
    PushCode(state, segment.ClassifyToRay(*ray, point, overlap));
    LuaPushPoint2D(state, point);
    ScriptUserdata::PushOwned(state, overlap);
    return 3;
}

int ClassifyToLine(LineSegment2D& segment, lua_State* state) {
    const Line2D* line = ShapeArgument<Line2D>(state, 1);
    if (line == nullptr)
        return 0;
    Point2D point;
    // A segment lying on the line gives only the code Coincident: the overlap would be the whole
    // segment, so there is no third result as there is for a ray.
    const Classification code = segment.ClassifyToLine(*line, point);
    return PushCodeAndPoint(state, code, point);
}

// Scripts find these functions by the quoted names, so the names have to stay stable. New entries
// go above EndOfMethods.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetPointA>("GetPointA"),
    Lua::Method<&SetPointA>("SetPointA"),
    Lua::Method<&GetPointB>("GetPointB"),
    Lua::Method<&SetPointB>("SetPointB"),
    Lua::Method<&ClassifyToLineSegment>("ClassifyToLineSegment"),
    Lua::Method<&Perpendicular>("Perpendicular"),
    Lua::Method<&Parallel>("Parallel"),
    // Spelled so on purpose: scripts call it by this name.
    Lua::Method<&Alligned>("Alligned"),
    Lua::Method<&AngleBetween>("AngleBetween"),
    Lua::Method<&ClassifyToCircle>("ClassifyToCircle"),
    Lua::Method<&Tangent>("Tangent"),
    Lua::Method<&ClassifyToRay>("ClassifyToRay"),
    Lua::Method<&ClassifyToLine>("ClassifyToLine"),
    Lua::EndOfMethods,
};

// Runs during static initialisation; the table is handed over by reference, not built here.
const BindingRegistration registration(LineSegment2D::scriptBindings);

} // namespace Math::LineSegment2DBindings

namespace Math {

// The name has to stay equal to the one in LineSegment2D::PushToScript, and the type given to
// DestroyOwned has to be the one this table describes.
const BindingTable LineSegment2D::scriptBindings{"LineSegment2D", LineSegment2DBindings::methods,
                                                 nullptr, nullptr,
                                                 &Lua::DestroyOwned<LineSegment2D>};

} // namespace Math
