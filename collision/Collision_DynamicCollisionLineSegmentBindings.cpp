// The script table of Collision2D::DynamicCollisionLineSegment,
// "DynamicCollisionLineSegment": its four flip variants as properties (reading
// pushes the variant, a "LineSegment2D" referring to it; assigning a "LineSegment2D"
// copies it in) and its user id.

#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::DynamicCollisionLineSegmentBindings {

using namespace ScriptDetail;

// The rows' offset is 0: the accessors take the shape itself.
template <Math::LineSegment2D DynamicCollisionLineSegment::*Variant>
int GetVariant(lua_State* state, void* held) {
    return (static_cast<DynamicCollisionLineSegment*>(held)->*Variant).PushToScript(state);
}

template <Math::LineSegment2D DynamicCollisionLineSegment::*Variant>
int SetVariant(lua_State* state, void* held) {
    if (const Math::LineSegment2D* given = ScriptUserdata::To<Math::LineSegment2D>(state, 3))
        static_cast<DynamicCollisionLineSegment*>(held)->*Variant = *given;
    return 0;
}

int SetUserId(DynamicCollisionLineSegment& shape, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        shape.userId = Lua::CheckWrappedUnsigned(state, 1);
    return 0;
}

int GetUserId(DynamicCollisionLineSegment& shape, lua_State* state) {
    return PushNumber(state, shape.userId);
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&SetUserId>("SetUserId"),
    Lua::Method<&GetUserId>("GetUserId"),
    Lua::EndOfMethods,
};

using Shape = DynamicCollisionLineSegment;
constexpr ScriptProperty properties[] = {
    {"lineSegmentNoFlip", &SetVariant<&Shape::lineSegmentNoFlip>,
     &GetVariant<&Shape::lineSegmentNoFlip>, 0},
    {"lineSegmentHVFlip", &SetVariant<&Shape::lineSegmentHVFlip>,
     &GetVariant<&Shape::lineSegmentHVFlip>, 0},
    {"lineSegmentHFlip", &SetVariant<&Shape::lineSegmentHFlip>,
     &GetVariant<&Shape::lineSegmentHFlip>, 0},
    {"lineSegmentVFlip", &SetVariant<&Shape::lineSegmentVFlip>,
     &GetVariant<&Shape::lineSegmentVFlip>, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(DynamicCollisionLineSegment::scriptBindings);

} // namespace Collision2D::DynamicCollisionLineSegmentBindings

namespace Collision2D {

const BindingTable DynamicCollisionLineSegment::scriptBindings{
    "DynamicCollisionLineSegment", DynamicCollisionLineSegmentBindings::methods,
    DynamicCollisionLineSegmentBindings::properties};

} // namespace Collision2D
