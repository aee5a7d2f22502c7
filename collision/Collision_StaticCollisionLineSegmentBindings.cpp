// The script table of Collision2D::StaticCollisionLineSegment,
// "StaticCollisionLineSegment": its geometry (the property "lineSegment" and the
// methods), z level, shape number and user id. "GetZ_Collision" is the
// system's own name.

#include "collision/Collision_ScriptHelpers.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

#include <cstddef>

namespace Collision2D::StaticCollisionLineSegmentBindings {

using namespace ScriptDetail;

int SetZCollision(StaticCollisionLineSegment& shape, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        shape.SetZCollision(CheckLevel(state, 1));
    return 0;
}

// Copies the segment given into the shape's own geometry.
int SetLineSegment(StaticCollisionLineSegment& shape, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    if (const Math::LineSegment2D* given = ScriptUserdata::To<Math::LineSegment2D>(state, 1)) {
        if (shape.lineSegment == nullptr)
            shape.SetLineSegment(new Math::LineSegment2D(*given));
        else
            *shape.lineSegment = *given;
    }
    return 0;
}

int GetLineSegment(StaticCollisionLineSegment& shape, lua_State* state) {
    return PushObject(state, shape.lineSegment);
}

int GetId(StaticCollisionLineSegment& shape, lua_State* state) {
    return PushNumber(state, shape.GetShapeNumber());
}

int SetUserId(StaticCollisionLineSegment& shape, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        shape.SetUserId(CheckLow32(state, 1));
    return 0;
}

int GetUserId(StaticCollisionLineSegment& shape, lua_State* state) {
    return PushNumber(state, shape.GetUserId());
}

int GetZ_Collision(StaticCollisionLineSegment& shape, lua_State* state) {
    return PushNumber(state, shape.GetZCollision());
}

// The property "lineSegment": reading pushes the geometry (nil without one),
// assigning a "LineSegment2D" copies it in.
int GetLineSegmentProperty(lua_State* state, void* held) {
    return GetLineSegment(*static_cast<StaticCollisionLineSegment*>(held), state);
}

int SetLineSegmentProperty(lua_State* state, void* held) {
    auto& shape = *static_cast<StaticCollisionLineSegment*>(held);
    if (const Math::LineSegment2D* given = ScriptUserdata::To<Math::LineSegment2D>(state, 3)) {
        if (shape.lineSegment == nullptr)
            shape.SetLineSegment(new Math::LineSegment2D(*given));
        else
            *shape.lineSegment = *given;
    }
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&SetZCollision>("SetZCollision"),   Lua::Method<&SetLineSegment>("SetLineSegment"),
    Lua::Method<&GetLineSegment>("GetLineSegment"), Lua::Method<&GetId>("GetId"),
    Lua::Method<&SetUserId>("SetUserId"),           Lua::Method<&GetUserId>("GetUserId"),
    Lua::Method<&GetZ_Collision>("GetZ_Collision"), Lua::EndOfMethods,
};

// Offset 0: the accessors take the shape itself.
constexpr ScriptProperty properties[] = {
    {"lineSegment", &SetLineSegmentProperty, &GetLineSegmentProperty, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(StaticCollisionLineSegment::scriptBindings);

} // namespace Collision2D::StaticCollisionLineSegmentBindings

namespace Collision2D {

const BindingTable StaticCollisionLineSegment::scriptBindings{
    "StaticCollisionLineSegment", StaticCollisionLineSegmentBindings::methods,
    StaticCollisionLineSegmentBindings::properties};

} // namespace Collision2D
