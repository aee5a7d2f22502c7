// The script table of Math::Circle2D, "Circle2D".

#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_ScriptShapes.h"

namespace Math::Circle2DBindings {

using namespace ScriptShapes;

int GetCenter(Circle2D& circle, lua_State* state) {
    LuaPushPoint2D(state, circle.center);
    return 1;
}

// Without arguments the centre stays as it is; the script gets no results either way.
int SetCenter(Circle2D& circle, lua_State* state) {
    if (Lua::HasArguments(state))
        circle.center = LuaToPoint2D(state, 1);
    return 0;
}

int GetRadius(Circle2D& circle, lua_State* state) {
    lua_pushnumber(state, circle.radius);
    return 1;
}

int SetRadius(Circle2D& circle, lua_State* state) {
    if (Lua::HasArguments(state))
        circle.radius = Lua::CheckFloat(state, 1);
    return 0;
}

// Against a circle userdata, or against the circle of a point and a radius.
int ClassifyToCircle(Circle2D& circle, lua_State* state) {
    // Holds a copy in both branches, so the test below reads the same object whichever form the
    // script used.
    Circle2D other;
    if (Lua::HasArguments(state, 2)) {
        other = Circle2D(LuaToPoint2D(state, 1), Lua::CheckFloat(state, 2));
    } else {
        const Circle2D* given = ShapeArgument<Circle2D>(state, 1);
        // Without a circle to test against, the script gets no results rather than a code.
        if (given == nullptr)
            return 0;
        other = *given;
    }
    // How many points are filled depends on the code: none for Outside, one for a tangency, two
    // for TwoPoints. The code therefore goes along with the array.
    Point2D points[2];
    const Classification code = circle.ClassifyToCircle(other, points);
    return PushCodeAndPoints(state, code, points);
}

int ClassifyToLineSegment(Circle2D& circle, lua_State* state) {
    const LineSegment2D* segment = ShapeArgument<LineSegment2D>(state, 1);
    if (segment == nullptr)
        return 0;
    Point2D points[2];
    // Calls the segment's test directly, the same one that Circle2D::ClassifyToLineSegment
    // forwards to.
    const Classification code = segment->ClassifyToCircle(circle, points);
    return PushCodeAndPoints(state, code, points);
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&GetCenter>("GetCenter"),
    Lua::Method<&SetCenter>("SetCenter"),
    Lua::Method<&GetRadius>("GetRadius"),
    Lua::Method<&SetRadius>("SetRadius"),
    Lua::Method<&ClassifyToCircle>("ClassifyToCircle"),
    Lua::Method<&ClassifyToLineSegment>("ClassifyToLineSegment"),
    Lua::EndOfMethods,
};

// Its constructor runs during static initialisation, so no other code has to call anything here.
const BindingRegistration registration(Circle2D::scriptBindings);

} // namespace Math::Circle2DBindings

namespace Math {

// Has to be defined in this file: methods is constexpr at namespace scope and so has internal
// linkage.
const BindingTable Circle2D::scriptBindings{"Circle2D", Circle2DBindings::methods, nullptr, nullptr,
                                            &Lua::DestroyOwned<Circle2D>};

} // namespace Math
