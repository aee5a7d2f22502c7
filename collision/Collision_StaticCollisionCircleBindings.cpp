// The script table of Collision2D::StaticCollisionCircle,
// "StaticCollisionCircle": its geometry (the property "circle" and the
// methods), z level, shape number and user id. "GetZ_Collision" is the
// system's own name.

#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticShapeBindings.h"

namespace Collision2D::StaticCollisionCircleBindings {

namespace S = StaticShapeScript;
using Shape = StaticCollisionCircle;

constexpr ScriptMethod methods[] = {
    Lua::Method<&S::SetZCollision<Shape>>("SetZCollision"),
    Lua::Method<&S::SetGeometry<Shape>>("SetCircle"),
    Lua::Method<&S::GetGeometry<Shape>>("GetCircle"),
    Lua::Method<&S::GetId<Shape>>("GetId"),
    Lua::Method<&S::SetUserId<Shape>>("SetUserId"),
    Lua::Method<&S::GetUserId<Shape>>("GetUserId"),
    Lua::Method<&S::GetZ_Collision<Shape>>("GetZ_Collision"),
    Lua::EndOfMethods,
};

constexpr ScriptProperty properties[] = {
    {"circle", &S::SetGeometryProperty<Shape>, &S::GetGeometryProperty<Shape>, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(StaticCollisionCircle::scriptBindings);

} // namespace Collision2D::StaticCollisionCircleBindings

namespace Collision2D {

const BindingTable StaticCollisionCircle::scriptBindings{"StaticCollisionCircle",
                                                         StaticCollisionCircleBindings::methods,
                                                         StaticCollisionCircleBindings::properties};

} // namespace Collision2D
