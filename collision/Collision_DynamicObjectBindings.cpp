// The script table of Collision2D::DynamicObject, "DynamicObject": its
// settings, its binding to a collision actor, and its shapes and rectangles.
// Setters return nothing, acted or not. Rectangles come back as script-owned
// copies taken at the call; the current-pose lists refer to the object's own
// world copies (valid while the object lives and stays bound). "CanCollid"
// is the system's own spelling.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::DynamicObjectBindings {

using namespace ScriptDetail;

// Level 255 arrives as 254, because the object's setter lowers it: the collide table has entries
// for 0 to 254 only.
int SetZCollision(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        object.SetZCollision(CheckLevel(state, 1));
    return 0;
}

// The point is the last argument, whatever comes before it.
int SetPosition(DynamicObject& object, lua_State* state) {
    // The argument count doubles as the stack index of the last argument: with three arguments the
    // point is read from index 3. It is taken before anything else touches the stack.
    const int count = lua_gettop(state);
    if (count >= 1)
        object.SetPosition(CheckPointFields(state, count));
    return 0;
}

// The old position is where the next sweep starts. The object stores it less its offset, so (10,
// 4) with offset (2, 1) is kept as (8, 3). Set the offset first: a later change of offset adjusts
// the position but not this value.
int SetOldPosition(DynamicObject& object, lua_State* state) {
    const int count = lua_gettop(state);
    if (count >= 1)
        object.SetOldPosition(CheckPointFields(state, count));
    return 0;
}

// Degrees are stored as given, with no wrapping: 370 stays 370 and is not the same pose value as
// 10.
int SetOrientation(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        object.SetOrientation(Lua::CheckFloat(state, 1));
    return 0;
}

// A value set here lasts until the pose is next committed or the interpolation reset, since both
// overwrite it with the current orientation.
int SetOldOrientation(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        object.SetOldOrientation(Lua::CheckFloat(state, 1));
    return 0;
}

// The flag matters for a pair in which neither object moved: the still test then runs only if the
// object asks for it.
int SetUpdateOnIdle(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        object.SetUpdateOnIdle(Lua::ToBoolean(state, 1));
    return 0;
}

// (actor [, animation [, frame]]): missing indices are 0.
int AddCollisionData(DynamicObject& object, lua_State* state) {
    const int count = lua_gettop(state);
    if (count < 1)
        return 0;
    // The actor is borrowed, so whoever owns it must keep it alive while the object is bound to
    // it.
    CollisionActor* actor = ScriptUserdata::To<CollisionActor>(state, 1);
    const std::uint32_t animation = count >= 2 ? Lua::CheckWrappedUnsigned(state, 2) : 0;
    const std::uint32_t frame = count >= 3 ? Lua::CheckWrappedUnsigned(state, 3) : 0;
    // Binding this way appends to the world copies already there. An actor whose largest frame has
    // 2 circles, bound twice, leaves 4 entries in the circle list; SetCollisionActor drops the old
    // ones first.
    if (actor != nullptr)
        object.AddCollisionData(actor, animation, frame);
    return 0;
}

// (rectangle [, mirror]): mirrored when the flag is absent.
int SetBoundingRectangle(DynamicObject& object, lua_State* state) {
    const int count = lua_gettop(state);
    if (count < 1)
        return 0;
    // The rectangle is passed on by value, so the script may change or release its own afterwards
    // without affecting the frame.
    if (const ZelRect* rectangle = ScriptUserdata::To<ZelRect>(state, 1))
        object.SetBoundingRectangle(*rectangle, count >= 2 ? Lua::ToBoolean(state, 2) : true);
    return 0;
}

// Every flag is true but nil and false: the number 0 selects shapes too.
int SetCollisionType(DynamicObject& object, lua_State* state) {
    // A pair is tested by shapes only when both objects have type 1; one object left at 0 puts the
    // pair on bounding rectangles.
    if (Lua::HasArguments(state, 1))
        object.SetCollisionType(Lua::ToBoolean(state, 1) ? 1 : 0);
    return 0;
}

int SetCanCollid(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 2))
        object.SetCanCollid(CheckLevel(state, 1), Lua::ToBoolean(state, 2));
    return 0;
}

// Unlike AddCollisionData, this has no default indices: without all three arguments nothing is
// bound. Rebinding drops the world copies, so current-pose shapes a script obtained earlier must
// not be used after it.
int SetCollisionActor(DynamicObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 3))
        return 0;
    CollisionActor* actor = ScriptUserdata::To<CollisionActor>(state, 1);
    const std::uint32_t animation = Lua::CheckWrappedUnsigned(state, 2);
    const std::uint32_t frame = Lua::CheckWrappedUnsigned(state, 3);
    if (actor != nullptr)
        object.SetCollisionActor(actor, animation, frame);
    return 0;
}

// The arguments are animation, frame, horizontal flip and vertical flip. They take effect at the
// next preparation; until then the shape getters still answer for the previous frame.
int SetCurrentCollisionFrame(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 4))
        object.SetCurrentCollisionFrame(Lua::CheckWrappedUnsigned(state, 1),
                                        Lua::CheckWrappedUnsigned(state, 2),
                                        Lua::ToBoolean(state, 3), Lua::ToBoolean(state, 4));
    return 0;
}

// The thickness limits which overlaps at the start of a sub-step count in sweeps against static
// shapes: with 2, an overlap of 1.5 counts and one of 3 does not.
int SetCollisionThickness(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        object.SetCollisionThickness(Lua::CheckFloat(state, 1));
    return 0;
}

int SetBoundingRectangleCheckingTileMap(DynamicObject& object, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        object.SetBoundingRectangleCheckingTileMap(Lua::ToBoolean(state, 1));
    return 0;
}

// Entry k (low 8 bits) of the current-pose hot spots; (0, 0) past the list.
int GetCurrentHotSpot(DynamicObject& object, lua_State* state) {
    // Without an argument no value is returned, which a script sees as nil, unlike the (0, 0)
    // given for an index past the list.
    if (!Lua::HasArguments(state, 1))
        return 0;
    LuaPushPoint2D(state, object.GetCurrentHotSpot(CheckLevel(state, 1)));
    return 1;
}

// This rectangle is local to the frame and dates from the last preparation;
// GetCurrentBoundingRectangle gives the placed one.
int GetBoundingRectangle(DynamicObject& object, lua_State* state) {
    return ScriptUserdata::PushOwned(state, object.GetBoundingRectangle());
}

int GetBoundingRectangleCheckingTileMap(DynamicObject& object, lua_State* state) {
    return PushBool(state, object.GetBoundingRectangleCheckingTileMap());
}

// Level 255 gives false. A missing argument gives nil, which a script condition cannot tell from
// false.
int GetCanCollid(DynamicObject& object, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    return PushBool(state, object.GetCanCollid(CheckLevel(state, 1)));
}

// One body serves the three shape kinds of a frame. Without a current frame the script gets nil
// rather than an empty list, so it must test the result before walking it.
template <typename Shape>
int PushFrameShapes(lua_State* state, const Core::Vector<Shape*>* shapes) {
    if (shapes == nullptr)
        return 0; // no current frame
    return PushList(state, *shapes, [state](Shape* shape) { shape->PushToScript(state); });
}

int GetCircles(DynamicObject& object, lua_State* state) {
    return PushFrameShapes(state, object.GetCircles());
}

int GetCurrentBoundingRectangle(DynamicObject& object, lua_State* state) {
    return ScriptUserdata::PushOwned(state, object.GetCurrentBoundingRectangle());
}

// The list is sized for the actor's largest frame, so it can be longer than the current frame
// needs: with 3 entries and a frame of 1 circle, the last 2 take no part in the pass. The lambda
// takes each circle by reference so that the script is handed the object's element, not a
// temporary.
int GetCurrentCircles(DynamicObject& object, lua_State* state) {
    return PushList(state, object.currentCircles,
                    [state](Math::Circle2D& circle) { circle.PushToScript(state); });
}

int GetCurrentHotSpots(DynamicObject& object, lua_State* state) {
    return PushList(state, object.currentHotSpots,
                    [state](const Math::Point2D& point) { LuaPushPoint2D(state, point); });
}

int GetCurrentLineSegments(DynamicObject& object, lua_State* state) {
    return PushList(state, object.currentLineSegments,
                    [state](Math::LineSegment2D& segment) { segment.PushToScript(state); });
}

int GetHotSpots(DynamicObject& object, lua_State* state) {
    return PushFrameShapes(state, object.GetHotSpots());
}

int GetLineSegments(DynamicObject& object, lua_State* state) {
    return PushFrameShapes(state, object.GetLineSegments());
}

// Scripts call methods by these strings, so changing one breaks its callers even though the code
// still compiles. New entries go before the end marker.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetZCollision>("SetZCollision"),
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&SetOldPosition>("SetOldPosition"),
    Lua::Method<&SetOrientation>("SetOrientation"),
    Lua::Method<&SetOldOrientation>("SetOldOrientation"),
    Lua::Method<&SetUpdateOnIdle>("SetUpdateOnIdle"),
    Lua::Method<&AddCollisionData>("AddCollisionData"),
    Lua::Method<&SetBoundingRectangle>("SetBoundingRectangle"),
    Lua::Method<&SetCollisionType>("SetCollisionType"),
    Lua::Method<&SetCanCollid>("SetCanCollid"),
    Lua::Method<&SetCollisionActor>("SetCollisionActor"),
    Lua::Method<&SetCurrentCollisionFrame>("SetCurrentCollisionFrame"),
    Lua::Method<&SetCollisionThickness>("SetCollisionThickness"),
    Lua::Method<&SetBoundingRectangleCheckingTileMap>("SetBoundingRectangleCheckingTileMap"),
    Lua::Method<&GetCurrentHotSpot>("GetCurrentHotSpot"),
    Lua::Method<&GetBoundingRectangle>("GetBoundingRectangle"),
    Lua::Method<&GetBoundingRectangleCheckingTileMap>("GetBoundingRectangleCheckingTileMap"),
    Lua::Method<&GetCanCollid>("GetCanCollid"),
    Lua::Method<&GetCircles>("GetCircles"),
    Lua::Method<&GetCurrentBoundingRectangle>("GetCurrentBoundingRectangle"),
    Lua::Method<&GetCurrentCircles>("GetCurrentCircles"),
    Lua::Method<&GetCurrentHotSpots>("GetCurrentHotSpots"),
    Lua::Method<&GetCurrentLineSegments>("GetCurrentLineSegments"),
    Lua::Method<&GetHotSpots>("GetHotSpots"),
    Lua::Method<&GetLineSegments>("GetLineSegments"),
    Lua::EndOfMethods,
};

// Dynamic initialisation within a source file follows the order of definition, and scriptBindings
// is defined below. The registration can rely on the table's address, but on its contents only if
// the table is initialised at compile time.
const BindingRegistration registration(DynamicObject::scriptBindings);

} // namespace Collision2D::DynamicObjectBindings

namespace Collision2D {

// The definition stands outside DynamicObjectBindings because a static member must be defined in a
// namespace that encloses its class.
const BindingTable DynamicObject::scriptBindings{"DynamicObject", DynamicObjectBindings::methods};

} // namespace Collision2D
