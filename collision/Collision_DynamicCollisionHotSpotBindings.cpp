// The script table of Collision2D::DynamicCollisionHotSpot,
// "DynamicCollisionHotSpot": its four flip variants read and written as
// point tables ("CreatePoint").

#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::DynamicCollisionHotSpotBindings {

using namespace ScriptDetail;

// The variant is a template argument, so each row of the method table gets a function of its own
// and needs no name lookup inside it.
template <Math::Point2D DynamicCollisionHotSpot::*Variant>
int GetVariant(DynamicCollisionHotSpot& shape, lua_State* state) {
    LuaPushPoint2D(state, shape.*Variant);
    // One value is left on the stack: the point table pushed above.
    return 1;
}

template <Math::Point2D DynamicCollisionHotSpot::*Variant>
int SetVariant(DynamicCollisionHotSpot& shape, lua_State* state) {
    // Called without its argument, the setter leaves the point as it is. It writes the one variant
    // only and does not mirror the others, so a script that moves a hot spot has to set all four
    // to keep them consistent.
    if (Lua::HasArguments(state, 1))
        shape.*Variant = LuaToPoint2D(state, 1);
    return 0;
}

using Shape = DynamicCollisionHotSpot;
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetVariant<&Shape::hotSpotNoFlip>>("GetHotSpotNoFlip"),
    Lua::Method<&GetVariant<&Shape::hotSpotHVFlip>>("GetHotSpotHVFlip"),
    Lua::Method<&GetVariant<&Shape::hotSpotHFlip>>("GetHotSpotHFlip"),
    Lua::Method<&GetVariant<&Shape::hotSpotVFlip>>("GetHotSpotVFlip"),
    Lua::Method<&SetVariant<&Shape::hotSpotNoFlip>>("SetHotSpotNoFlip"),
    Lua::Method<&SetVariant<&Shape::hotSpotHVFlip>>("SetHotSpotHVFlip"),
    Lua::Method<&SetVariant<&Shape::hotSpotHFlip>>("SetHotSpotHFlip"),
    Lua::Method<&SetVariant<&Shape::hotSpotVFlip>>("SetHotSpotVFlip"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(DynamicCollisionHotSpot::scriptBindings);

} // namespace Collision2D::DynamicCollisionHotSpotBindings

namespace Collision2D {

// No property table is passed, unlike for circles and segments: scripts reach the points through
// the methods.
const BindingTable DynamicCollisionHotSpot::scriptBindings{
    "DynamicCollisionHotSpot", DynamicCollisionHotSpotBindings::methods};

} // namespace Collision2D
