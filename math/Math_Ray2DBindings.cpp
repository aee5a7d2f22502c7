// The script table of Math::Ray2D, "Ray2D".

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_ScriptShapes.h"

namespace Math::Ray2DBindings {

using namespace ScriptShapes;

// The functions in this table push their results in order and return how many they pushed, the
// usual Lua convention. The ray comes by reference, so the setters change it in place.
int GetOrigin(Ray2D& ray, lua_State* state) {
    LuaPushPoint2D(state, ray.origin);
    return 1;
}

// Without an argument the origin stays as it was, unlike SetDirection, which then stores a zero
// vector.
int SetOrigin(Ray2D& ray, lua_State* state) {
    if (Lua::HasArguments(state))
        ray.origin = LuaToPoint2D(state, 1);
    return 0;
}

int GetDirection(Ray2D& ray, lua_State* state) {
    LuaPushVector2D(state, ray.direction);
    return 1;
}

// Stored as given, not normalised; without an argument the direction
// becomes (0, 0).
int SetDirection(Ray2D& ray, lua_State* state) {
    // Writing the field bypasses the constructor, so (3, 4) keeps its length of 5. Two such rays
    // on one line cannot give SameRay, as their dot product is 25.
    ray.direction = LuaToVector2D(state, 1);
    return 0;
}

int ClassifyToRay(Ray2D& ray, lua_State* state) {
    const Ray2D* other = ShapeArgument<Ray2D>(state, 1);
    if (other == nullptr)
        return 0;
    // Outputs that the test does not write keep their defaults, yet all four results are pushed; a
    // script must read the code first to know which of them count.
    Point2D point;
    LineSegment2D overlap;
    Ray2D inner;
    // The test runs inside this push and fills the three locals, so it has to come before the
    // pushes that read them.
    PushCode(state, ray.ClassifyToRay(*other, point, overlap, inner));
    LuaPushPoint2D(state, point);
    // The script gets its own copy, since the local ends with this function.
    ScriptUserdata::PushOwned(state, overlap);
    ScriptUserdata::PushOwned(state, inner);
    return 4;
}

int Perpendicular(Ray2D& ray, lua_State* state) {
    const Ray2D* other = ShapeArgument<Ray2D>(state, 1);
    return other != nullptr ? PushBool(state, ray.Perpendicular(*other)) : 0;
}

int Parallel(Ray2D& ray, lua_State* state) {
    const Ray2D* other = ShapeArgument<Ray2D>(state, 1);
    return other != nullptr ? PushBool(state, ray.Parallel(*other)) : 0;
}

// Degrees.
int AngleBetween(Ray2D& ray, lua_State* state) {
    const Ray2D* other = ShapeArgument<Ray2D>(state, 1);
    if (other == nullptr)
        return 0;
    lua_pushnumber(state, ray.AngleBetween(*other));
    return 1;
}

int ClassifyToCircle(Ray2D& ray, lua_State* state) {
    const Circle2D* circle = ShapeArgument<Circle2D>(state, 1);
    if (circle == nullptr)
        return 0;
    Point2D points[2];
    const Classification code = ray.ClassifyToCircle(*circle, points);
    // Two points go out whatever the code is; with OnePoint only the first is a result.
    return PushCodeAndPoints(state, code, points);
}

int Tangent(Ray2D& ray, lua_State* state) {
    const Circle2D* circle = ShapeArgument<Circle2D>(state, 1);
    if (circle == nullptr)
        return 0;
    Point2D point;
    const bool touches = ray.Tangent(*circle, point);
    return PushTangent(state, touches, point);
}

int ClassifyToLineSegment(Ray2D& ray, lua_State* state) {
    const LineSegment2D* segment = ShapeArgument<LineSegment2D>(state, 1);
    if (segment == nullptr)
        return 0;
    Point2D point;
    LineSegment2D overlap;
    PushCode(state, segment->ClassifyToRay(ray, point, overlap));
    LuaPushPoint2D(state, point);
    ScriptUserdata::PushOwned(state, overlap);
    return 3;
}

int ClassifyToLine(Ray2D& ray, lua_State* state) {
    const Line2D* line = ShapeArgument<Line2D>(state, 1);
    if (line == nullptr)
        return 0;
    Point2D point;
    const Classification code = line->ClassifyToRay(ray, point);
    return PushCodeAndPoint(state, code, point);
}

// Binds each function to the name that scripts call. EndOfMethods closes the list, so new entries
// go before it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetOrigin>("GetOrigin"),
    Lua::Method<&SetOrigin>("SetOrigin"),
    Lua::Method<&GetDirection>("GetDirection"),
    Lua::Method<&SetDirection>("SetDirection"),
    Lua::Method<&ClassifyToRay>("ClassifyToRay"),
    Lua::Method<&Perpendicular>("Perpendicular"),
    Lua::Method<&Parallel>("Parallel"),
    Lua::Method<&AngleBetween>("AngleBetween"),
    Lua::Method<&ClassifyToCircle>("ClassifyToCircle"),
    Lua::Method<&Tangent>("Tangent"),
    Lua::Method<&ClassifyToLineSegment>("ClassifyToLineSegment"),
    Lua::Method<&ClassifyToLine>("ClassifyToLine"),
    Lua::EndOfMethods,
};

// Nothing refers to this object by name; it exists for its constructor, which receives the table
// during static initialisation.
const BindingRegistration registration(Ray2D::scriptBindings);

} // namespace Math::Ray2DBindings

namespace Math {

// The last entry serves rays that the script owns, such as the inner ray from ClassifyToRay; a ray
// pushed by PushToScript is only an address and stays with its C++ owner.
const BindingTable Ray2D::scriptBindings{"Ray2D", Ray2DBindings::methods, nullptr, nullptr,
                                         &Lua::DestroyOwned<Ray2D>};

} // namespace Math
