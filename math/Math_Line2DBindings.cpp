// The script table of Math::Line2D, "Line2D".

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_ScriptShapes.h"

namespace Math::Line2DBindings {

using namespace ScriptShapes;

// The int returned is the number of values left on the Lua stack for the script, here the one
// point.
int GetPoint(Line2D& line, lua_State* state) {
    LuaPushPoint2D(state, line.point);
    return 1;
}

int SetPoint(Line2D& line, lua_State* state) {
    // Index 1 is the script's first argument, as the line itself comes in as a reference. A call
    // without arguments leaves the point as it was.
    if (Lua::HasArguments(state))
        line.point = LuaToPoint2D(state, 1);
    return 0;
}

int GetDirection(Line2D& line, lua_State* state) {
    LuaPushVector2D(state, line.direction);
    return 1;
}

// Unlike the ray's, without an argument nothing changes.
int SetDirection(Line2D& line, lua_State* state) {
    if (Lua::HasArguments(state))
        line.direction = LuaToVector2D(state, 1);
    return 0;
}

int ClassifyToLine(Line2D& line, lua_State* state) {
    const Line2D* other = ShapeArgument<Line2D>(state, 1);
    // On a null shape the script gets no result at all, not a NoIntersection code.
    if (other == nullptr)
        return 0;
    Point2D point;
    // Only Intersect writes point. For the other codes it is still as default-constructed when
    // passed on, so the code has to go with it.
    const Classification code = line.ClassifyToLine(*other, point);
    return PushCodeAndPoint(state, code, point);
}

int Perpendicular(Line2D& line, lua_State* state) {
    const Line2D* other = ShapeArgument<Line2D>(state, 1);
    // Returning 0 values keeps a missing shape, which reads as nil in the script, distinct from an
    // answer of false.
    return other != nullptr ? PushBool(state, line.Perpendicular(*other)) : 0;
}

int Parallel(Line2D& line, lua_State* state) {
    const Line2D* other = ShapeArgument<Line2D>(state, 1);
    return other != nullptr ? PushBool(state, line.Parallel(*other)) : 0;
}

// Degrees.
int AngleBetween(Line2D& line, lua_State* state) {
    const Line2D* other = ShapeArgument<Line2D>(state, 1);
    if (other == nullptr)
        return 0;
    lua_pushnumber(state, line.AngleBetween(*other));
    return 1;
}

int ClassifyToCircle(Line2D& line, lua_State* state) {
    const Circle2D* circle = ShapeArgument<Circle2D>(state, 1);
    if (circle == nullptr)
        return 0;
    Point2D points[2];
    // Tangent fills only points[0] and NoIntersection fills neither, so the code decides how much
    // of the array has a meaning.
    const Classification code = line.ClassifyToCircle(*circle, points);
    return PushCodeAndPoints(state, code, points);
}

int Tangent(Line2D& line, lua_State* state) {
    const Circle2D* circle = ShapeArgument<Circle2D>(state, 1);
    if (circle == nullptr)
        return 0;
    Point2D point;
    const bool touches = line.Tangent(*circle, point);
    return PushTangent(state, touches, point);
}

int ClassifyToRay(Line2D& line, lua_State* state) {
    const Ray2D* ray = ShapeArgument<Ray2D>(state, 1);
    if (ray == nullptr)
        return 0;
    Point2D point;
    const Classification code = line.ClassifyToRay(*ray, point);
    return PushCodeAndPoint(state, code, point);
}

int ClassifyToLineSegment(Line2D& line, lua_State* state) {
    const LineSegment2D* segment = ShapeArgument<LineSegment2D>(state, 1);
    if (segment == nullptr)
        return 0;
    Point2D point;
    // Asks the segment directly, which is the same call that Line2D::ClassifyToLineSegment
    // forwards to.
    const Classification code = segment->ClassifyToLine(line, point);
    return PushCodeAndPoint(state, code, point);
}

// The quoted names are what scripts call, so renaming one breaks scripts while renaming the C++
// function does not. EndOfMethods closes the list, so new entries go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetPoint>("GetPoint"),
    Lua::Method<&SetPoint>("SetPoint"),
    Lua::Method<&GetDirection>("GetDirection"),
    Lua::Method<&SetDirection>("SetDirection"),
    Lua::Method<&ClassifyToLine>("ClassifyToLine"),
    Lua::Method<&Perpendicular>("Perpendicular"),
    Lua::Method<&Parallel>("Parallel"),
    Lua::Method<&AngleBetween>("AngleBetween"),
    Lua::Method<&ClassifyToCircle>("ClassifyToCircle"),
    Lua::Method<&Tangent>("Tangent"),
    Lua::Method<&ClassifyToRay>("ClassifyToRay"),
    Lua::Method<&ClassifyToLineSegment>("ClassifyToLineSegment"),
    Lua::EndOfMethods,
};

// Constructed during static initialisation, so no explicit call is needed to hand the table over.
const BindingRegistration registration(Line2D::scriptBindings);

} // namespace Math::Line2DBindings

namespace Math {

// The name has to stay equal to the one in Line2D::PushToScript, which picks the metatable of a
// pushed line by it.
const BindingTable Line2D::scriptBindings{"Line2D", Line2DBindings::methods, nullptr, nullptr,
                                          &Lua::DestroyOwned<Line2D>};

} // namespace Math
