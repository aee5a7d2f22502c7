// The script table of Collision2D::DynamicCollisionCircle,
// "DynamicCollisionCircle": its four flip variants as properties (reading
// pushes the variant, a "Circle2D" referring to it; assigning a "Circle2D"
// copies it in) and its user id.

#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::DynamicCollisionCircleBindings {

using namespace ScriptDetail;

// The rows' offset is 0: the accessors take the shape itself.
template <Math::Circle2D DynamicCollisionCircle::*Variant>
int GetVariant(lua_State* state, void* held) {
    return (static_cast<DynamicCollisionCircle*>(held)->*Variant).PushToScript(state);
}

template <Math::Circle2D DynamicCollisionCircle::*Variant>
int SetVariant(lua_State* state, void* held) {
    if (const Math::Circle2D* given = ScriptUserdata::To<Math::Circle2D>(state, 3))
        static_cast<DynamicCollisionCircle*>(held)->*Variant = *given;
    return 0;
}

int SetUserId(DynamicCollisionCircle& shape, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        shape.userId = Lua::CheckWrappedUnsigned(state, 1);
    return 0;
}

int GetUserId(DynamicCollisionCircle& shape, lua_State* state) {
    return PushNumber(state, shape.userId);
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&SetUserId>("SetUserId"),
    Lua::Method<&GetUserId>("GetUserId"),
    Lua::EndOfMethods,
};

using Shape = DynamicCollisionCircle;
constexpr ScriptProperty properties[] = {
    {"circleNoFlip", &SetVariant<&Shape::circleNoFlip>, &GetVariant<&Shape::circleNoFlip>, 0},
    {"circleHVFlip", &SetVariant<&Shape::circleHVFlip>, &GetVariant<&Shape::circleHVFlip>, 0},
    {"circleHFlip", &SetVariant<&Shape::circleHFlip>, &GetVariant<&Shape::circleHFlip>, 0},
    {"circleVFlip", &SetVariant<&Shape::circleVFlip>, &GetVariant<&Shape::circleVFlip>, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(DynamicCollisionCircle::scriptBindings);

} // namespace Collision2D::DynamicCollisionCircleBindings

namespace Collision2D {

const BindingTable DynamicCollisionCircle::scriptBindings{
    "DynamicCollisionCircle", DynamicCollisionCircleBindings::methods,
    DynamicCollisionCircleBindings::properties};

} // namespace Collision2D
