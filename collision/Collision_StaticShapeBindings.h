#pragma once

// Internal to the collision library: the rows the script tables of the
// static shapes ("StaticCollisionCircle", "StaticCollisionLineSegment")
// share, each for any StaticCollisionShape. Each table names them itself,
// beside its class: "SetCircle" and "SetLineSegment" are one row here.

#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::StaticShapeScript {

// Copies the geometry at index (a userdata of the geometry's class) into
// the shape's own; anything else is ignored.
template <class Shape>
void CopyGeometry(Shape& shape, lua_State* state, int index) {
    using Geometry = typename Shape::Geometry;
    if (const Geometry* given = ScriptUserdata::To<Geometry>(state, index)) {
        if (shape.GetGeometry() == nullptr)
            shape.SetGeometry(new Geometry(*given));
        else
            *shape.GetGeometry() = *given;
    }
}

template <class Shape>
int SetZCollision(Shape& shape, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        shape.SetZCollision(ScriptDetail::CheckLevel(state, 1));
    return 0;
}

template <class Shape>
int SetGeometry(Shape& shape, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        CopyGeometry(shape, state, 1);
    return 0;
}

template <class Shape>
int GetGeometry(Shape& shape, lua_State* state) {
    return ScriptDetail::PushObject(state, shape.GetGeometry());
}

template <class Shape>
int GetId(Shape& shape, lua_State* state) {
    return ScriptDetail::PushNumber(state, shape.GetShapeNumber());
}

template <class Shape>
int SetUserId(Shape& shape, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        shape.SetUserId(Lua::CheckWrappedUnsigned(state, 1));
    return 0;
}

template <class Shape>
int GetUserId(Shape& shape, lua_State* state) {
    return ScriptDetail::PushNumber(state, shape.GetUserId());
}

template <class Shape>
int GetZ_Collision(Shape& shape, lua_State* state) {
    return ScriptDetail::PushNumber(state, shape.GetZCollision());
}

// The geometry property: reading pushes the geometry (nil without one),
// assigning one of the geometry's class copies it in. The accessors take
// the shape itself (offset 0).
template <class Shape>
int GetGeometryProperty(lua_State* state, void* held) {
    return GetGeometry(*static_cast<Shape*>(held), state);
}

template <class Shape>
int SetGeometryProperty(lua_State* state, void* held) {
    CopyGeometry(*static_cast<Shape*>(held), state, 3);
    return 0;
}

} // namespace Collision2D::StaticShapeScript
