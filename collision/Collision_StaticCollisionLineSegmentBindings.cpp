// The script table of Collision2D::StaticCollisionLineSegment,
// "StaticCollisionLineSegment": its geometry (the property "lineSegment" and the
// methods), z level, shape number and user id. "GetZ_Collision" is the
// system's own name.

#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_StaticShapeBindings.h"

namespace Collision2D::StaticCollisionLineSegmentBindings {

namespace S = StaticShapeScript;
using Shape = StaticCollisionLineSegment;

constexpr ScriptMethod methods[] = {
    Lua::Method<&S::SetZCollision<Shape>>("SetZCollision"),
    Lua::Method<&S::SetGeometry<Shape>>("SetLineSegment"),
    Lua::Method<&S::GetGeometry<Shape>>("GetLineSegment"),
    Lua::Method<&S::GetId<Shape>>("GetId"),
    Lua::Method<&S::SetUserId<Shape>>("SetUserId"),
    Lua::Method<&S::GetUserId<Shape>>("GetUserId"),
    Lua::Method<&S::GetZ_Collision<Shape>>("GetZ_Collision"),
    Lua::EndOfMethods,
};

constexpr ScriptProperty properties[] = {
    {"lineSegment", &S::SetGeometryProperty<Shape>, &S::GetGeometryProperty<Shape>, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(StaticCollisionLineSegment::scriptBindings);

} // namespace Collision2D::StaticCollisionLineSegmentBindings

namespace Collision2D {

const BindingTable StaticCollisionLineSegment::scriptBindings{
    "StaticCollisionLineSegment", StaticCollisionLineSegmentBindings::methods,
    StaticCollisionLineSegmentBindings::properties};

} // namespace Collision2D
