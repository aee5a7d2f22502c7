// The script table of Collision2D::CollisionFrame, "CollisionFrame": adding
// shapes and setting the frame's rectangle, as the level content's scripts
// build actors.

#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::CollisionFrameBindings {

using namespace ScriptDetail;

// (point, mirror): a hot spot. (start, end, userId, mirror): a line segment.
// (center, radius, userId, mirror): a circle. Other counts do nothing.
int AddCollisionData(CollisionFrame& frame, lua_State* state) {
    const int count = lua_gettop(state);
    if (count == 2) {
        frame.AddHotSpot(CheckPointFields(state, 1), Lua::ToBoolean(state, 2));
    } else if (count == 4) {
        const Math::Point2D first = CheckPointFields(state, 1);
        if (lua_istable(state, 2)) {
            const Math::Point2D end = CheckPointFields(state, 2);
            frame.AddLineSegment(first, end, Lua::CheckWrapped(state, 3), Lua::ToBoolean(state, 4));
        } else {
            const float radius = Lua::CheckFloat(state, 2);
            frame.AddCircle(first, radius, Lua::CheckWrapped(state, 3), Lua::ToBoolean(state, 4));
        }
    }
    return 0;
}

// (rectangle [, mirror]): mirrored when the flag is absent; more arguments
// do nothing.
int SetBoundingRectangle(CollisionFrame& frame, lua_State* state) {
    const int count = lua_gettop(state);
    if (count < 1 || count > 2)
        return 0;
    if (const ZelRect* rectangle = ScriptUserdata::To<ZelRect>(state, 1))
        frame.SetBoundingRectangle(*rectangle, count == 2 ? Lua::ToBoolean(state, 2) : true);
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&AddCollisionData>("AddCollisionData"),
    Lua::Method<&SetBoundingRectangle>("SetBoundingRectangle"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(CollisionFrame::scriptBindings);

} // namespace Collision2D::CollisionFrameBindings

namespace Collision2D {

const BindingTable CollisionFrame::scriptBindings{"CollisionFrame",
                                                  CollisionFrameBindings::methods};

} // namespace Collision2D
