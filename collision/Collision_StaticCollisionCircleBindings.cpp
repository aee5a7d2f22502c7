// The script table of Collision2D::StaticCollisionCircle,
// "StaticCollisionCircle": its geometry (the property "circle" and the
// methods), z level, shape number and user id. "GetZ_Collision" is the
// system's own name.

#include "collision/Collision_ScriptHelpers.h"
#include "collision/Collision_StaticCollisionCircle.h"

#include <cstddef>

namespace Collision2D::StaticCollisionCircleBindings {

using namespace ScriptDetail;

int SetZCollision(StaticCollisionCircle& shape, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        shape.SetZCollision(CheckLevel(state, 1));
    return 0;
}

// Copies the circle given into the shape's own geometry.
int SetCircle(StaticCollisionCircle& shape, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    if (const Math::Circle2D* given = ScriptUserdata::To<Math::Circle2D>(state, 1)) {
        if (shape.circle == nullptr)
            shape.SetCircle(new Math::Circle2D(*given));
        else
            *shape.circle = *given;
    }
    return 0;
}

int GetCircle(StaticCollisionCircle& shape, lua_State* state) {
    return PushObject(state, shape.circle);
}

int GetId(StaticCollisionCircle& shape, lua_State* state) {
    return PushNumber(state, shape.GetShapeNumber());
}

int SetUserId(StaticCollisionCircle& shape, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        shape.SetUserId(CheckLow32(state, 1));
    return 0;
}

int GetUserId(StaticCollisionCircle& shape, lua_State* state) {
    return PushNumber(state, shape.GetUserId());
}

int GetZ_Collision(StaticCollisionCircle& shape, lua_State* state) {
    return PushNumber(state, shape.GetZCollision());
}

// The property "circle": reading pushes the geometry (nil without one),
// assigning a "Circle2D" copies it in.
int GetCircleProperty(lua_State* state, void* held) {
    return GetCircle(*static_cast<StaticCollisionCircle*>(held), state);
}

int SetCircleProperty(lua_State* state, void* held) {
    auto& shape = *static_cast<StaticCollisionCircle*>(held);
    if (const Math::Circle2D* given = ScriptUserdata::To<Math::Circle2D>(state, 3)) {
        if (shape.circle == nullptr)
            shape.SetCircle(new Math::Circle2D(*given));
        else
            *shape.circle = *given;
    }
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&SetZCollision>("SetZCollision"),   Lua::Method<&SetCircle>("SetCircle"),
    Lua::Method<&GetCircle>("GetCircle"),           Lua::Method<&GetId>("GetId"),
    Lua::Method<&SetUserId>("SetUserId"),           Lua::Method<&GetUserId>("GetUserId"),
    Lua::Method<&GetZ_Collision>("GetZ_Collision"), Lua::EndOfMethods,
};

// Offset 0: the accessors take the shape itself.
constexpr ScriptProperty properties[] = {
    {"circle", &SetCircleProperty, &GetCircleProperty, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(StaticCollisionCircle::scriptBindings);

} // namespace Collision2D::StaticCollisionCircleBindings

namespace Collision2D {

const BindingTable StaticCollisionCircle::scriptBindings{"StaticCollisionCircle",
                                                         StaticCollisionCircleBindings::methods,
                                                         StaticCollisionCircleBindings::properties};

} // namespace Collision2D
