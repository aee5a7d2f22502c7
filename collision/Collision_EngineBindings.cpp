// The script table of Collision2D::CollisionEngine, "CollisionEngine": the
// by-id forms of the dynamic-object settings, the layers' static shapes and
// the rectangles. Ids are numbers (the packed 32-bit ids); functions marked
// for dynamic objects act only on an id naming a stored dynamic object and
// otherwise do nothing or answer the stated default. "CanCollid" is the
// system's own spelling.

#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::EngineBindings {

using namespace ScriptDetail;

// Reads script argument 1 as an object id and looks it up in the engine. The pointer stays the
// engine's, and it is null when the id names no stored dynamic object, so every caller here tests
// it before use. Static shapes and tile maps are not reached this way, even with a valid id.
DynamicObject* DynamicArgument(CollisionEngine& engine, lua_State* state) {
    return engine.GetDynamicObject(Lua::CheckWrappedUnsigned(state, 1));
}

// The engine argument is unnamed because the cap belongs to DynamicObject as a whole: one call
// changes it for the dynamic objects of every layer. It also survives a Clear, and it is the value
// RestoreSettings brings back after a loaded world has put its own in place.
int SetMaximumInterpolationValue(CollisionEngine&, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        DynamicObject::SetMaximumInterpolationValue(Lua::CheckWrapped(state, 1));
    return 0;
}

int GetMaximumInterpolationValue(CollisionEngine&, lua_State* state) {
    lua_pushinteger(state, DynamicObject::GetMaximumInterpolationValue());
    return 1;
}

// Two different empty answers: a call without an id returns no value at all, while an id that
// names no stored object gives false. The getters below that end in PushBool follow the same
// pattern.
int ObjectInCollision(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    return PushBool(state, engine.ObjectInCollision(Lua::CheckWrappedUnsigned(state, 1)));
}

// The level is part of the id, so a script should keep the id returned here: GetObjectZCollision
// reads the level out of the number it is given and would still report the old level for the old
// id. For a dynamic object set to 255, the returned id carries 254.
int SetObjectZCollision(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const CollisionObjectId id = Lua::CheckWrappedUnsigned(state, 1);
    const CollisionObjectId result = engine.SetObjectZCollision(id, CheckLevel(state, 2));
    // The cast pushes the 32 bits as a signed number, so an id with its top bit set reaches the
    // script as a negative one: 0xFFFF0001 becomes -65535. Ids coming back are read through
    // CheckWrappedUnsigned for this reason, and a script should not test them with "greater than
    // 0".
    lua_pushinteger(state, static_cast<std::int32_t>(result));
    return 1;
}

// The level the id was made with; the object is not consulted.
int GetObjectZCollision(CollisionEngine&, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The level sits in bits 16 to 23. For 0x12030045 the shift leaves 0x1203 and the mask drops
    // the upper byte, giving level 3. An id that names no object is decoded just the same.
    lua_pushinteger(state, (Lua::CheckWrappedUnsigned(state, 1) >> 16) & 0xFFu);
    return 1;
}

int SetDynamicObjectCanCollid(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 3))
        return 0;
    DynamicObject* object = DynamicArgument(engine, state);
    // Read before the null test, so the level argument is checked the same way whether or not the
    // id still names an object.
    const std::uint8_t level = CheckLevel(state, 2);
    if (object != nullptr)
        object->SetCanCollid(level, Lua::ToBoolean(state, 3));
    return 0;
}

// A false answer has two meanings: the object does not collide with that level, or there is no
// such dynamic object.
int GetDynamicObjectCanCollid(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    DynamicObject* object = DynamicArgument(engine, state);
    const std::uint8_t level = CheckLevel(state, 2);
    return PushBool(state, object != nullptr && object->GetCanCollid(level));
}

// The script's flag is stored as 1 or 0, and the getter turns any nonzero type back into true, so
// scripts never see the number itself. Without the flag the call changes nothing, unlike
// SetDynamicObjectUpdateOnIdle.
int SetDynamicObjectCollisionType(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    if (DynamicObject* object = DynamicArgument(engine, state))
        object->SetCollisionType(Lua::ToBoolean(state, 2) ? 1 : 0);
    return 0;
}

int GetDynamicObjectCollisionType(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    return PushBool(state, object != nullptr && object->collisionType != 0);
}

int SetDynamicObjectUpdateOnIdle(CollisionEngine& engine, lua_State* state) {
    // Only the id is required here, so a call with the id alone switches the setting off instead
    // of being ignored.
    if (!Lua::HasArguments(state, 1))
        return 0;
    if (DynamicObject* object = DynamicArgument(engine, state))
        object->SetUpdateOnIdle(Lua::ToBoolean(state, 2)); // a missing flag is false
    return 0;
}

int GetDynamicObjectUpdateOnIdle(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    return PushBool(state, object != nullptr && object->updateOnIdle);
}

int SetDynamicObjectCollisionThickness(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    DynamicObject* object = DynamicArgument(engine, state);
    // As with the level above, the number is checked before the object is tested, so the check
    // does not depend on the id being live.
    const float thickness = Lua::CheckFloat(state, 2);
    if (object != nullptr)
        object->SetCollisionThickness(thickness);
    return 0;
}

int GetDynamicObjectCollisionThickness(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    // 0 stands for a missing object too, so a script cannot tell it from a stored thickness of 0
    // by this call.
    return PushNumber(state, object != nullptr ? object->collisionThickness : 0.0);
}

int SetDynamicObjectBoundingRectangleCheckingTileMap(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    if (DynamicObject* object = DynamicArgument(engine, state))
        object->SetBoundingRectangleCheckingTileMap(Lua::ToBoolean(state, 2));
    return 0;
}

int GetDynamicObjectBoundingRectangleCheckingTileMap(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    return PushBool(state, object != nullptr && object->boundingRectangleCheckingTileMap);
}

// Keeps the low 8 bits of argument 1, as AddObject does with its layer index: 259 & 255 is 3, so
// 259 reaches layer 3. The result is null when the engine has no layer at that index, and the
// callers must test it.
CollisionLayer* LayerArgument(CollisionEngine& engine, lua_State* state) {
    return engine.GetLayer(Lua::CheckWrappedUnsigned(state, 1) & 0xFFu);
}

int GetStaticLineSegments(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(engine, state);
    // The layer must be tested first, since the second test goes through it. Either null gives the
    // script no value rather than an empty table, so a script should check the result before
    // walking it.
    if (layer == nullptr || layer->GetStaticLineSegments() == nullptr)
        return 0;
    return PushSlotTable(state, layer->GetStaticLineSegments(),
                         layer->GetStaticLineSegmentsNumber());
}

int GetStaticCircles(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(engine, state);
    if (layer == nullptr || layer->GetStaticCircles() == nullptr)
        return 0;
    return PushSlotTable(state, layer->GetStaticCircles(), layer->GetStaticCirclesNumber());
}

int GetStaticLineSegmentsNumber(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(engine, state);
    // Unlike the list call for the same layer, this gives a number even for a layer the engine
    // does not have: 0, the same as for a layer without segments.
    return PushNumber(state, layer != nullptr ? layer->GetStaticLineSegmentsNumber() : 0);
}

int GetStaticCirclesNumber(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(engine, state);
    return PushNumber(state, layer != nullptr ? layer->GetStaticCirclesNumber() : 0);
}

// Shared by the three getters that follow, whose lists may be null; a null list gives the script
// no value. Each element is dereferenced as it is pushed, so a list must not hold null pointers.
template <typename Shape>
int PushFrameShapes(lua_State* state, const Core::Vector<Shape*>* shapes) {
    if (shapes == nullptr)
        return 0;
    return PushList(state, *shapes, [state](Shape* shape) { shape->PushToScript(state); });
}

int GetDynamicObjectLineSegments(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    return object != nullptr ? PushFrameShapes(state, object->GetLineSegments()) : 0;
}

int GetDynamicObjectCircles(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    return object != nullptr ? PushFrameShapes(state, object->GetCircles()) : 0;
}

int GetDynamicObjectHotSpots(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    return object != nullptr ? PushFrameShapes(state, object->GetHotSpots()) : 0;
}

// Reads the object's own currentLineSegments, which are plain Math shapes, where
// GetDynamicObjectLineSegments hands out the collision shapes from GetLineSegments. The list is a
// member and not a pointer, so only the object needs a null test.
int GetCurrentDynamicObjectLineSegments(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Not const, unlike in the getters above: the callback below takes each segment by non-const
    // reference, which the elements of a const object's list would not bind to. The hot spot
    // version reads its points by const reference and can keep the object const.
    DynamicObject* object = DynamicArgument(engine, state);
    if (object == nullptr)
        return 0;
    return PushList(state, object->currentLineSegments,
                    [state](Math::LineSegment2D& segment) { segment.PushToScript(state); });
}

int GetCurrentDynamicObjectCircles(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    DynamicObject* object = DynamicArgument(engine, state);
    if (object == nullptr)
        return 0;
    return PushList(state, object->currentCircles,
                    [state](Math::Circle2D& circle) { circle.PushToScript(state); });
}

int GetCurrentDynamicObjectHotSpots(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicArgument(engine, state);
    if (object == nullptr)
        return 0;
    return PushList(state, object->currentHotSpots,
                    [state](const Math::Point2D& point) { LuaPushPoint2D(state, point); });
}

// Takes tile map ids as well as dynamic ones, because it goes through the engine's by-id call and
// not DynamicArgument. If argument 2 is not a ZelRect, nothing is changed. The rectangle is passed
// by value, so later edits to the script's own one do not reach the object.
int SetObjectBoundingRectangle(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const CollisionObjectId id = Lua::CheckWrappedUnsigned(state, 1);
    if (const ZelRect* rectangle = ScriptUserdata::To<ZelRect>(state, 2))
        engine.SetObjectBoundingRectangle(id, *rectangle);
    return 0;
}

int GetObjectBoundingRectangle(CollisionEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The script receives its own copy: changing it has no effect on the object until it is passed
    // to SetObjectBoundingRectangle. An id that names no stored object gives an all-zero
    // rectangle, not nil.
    return ScriptUserdata::PushOwned(
        state, engine.GetObjectBoundingRectangle(Lua::CheckWrappedUnsigned(state, 1)));
}

// Without a count check: a missing id raises the number check's error.
int GetCurrentObjectBoundingRectangle(CollisionEngine& engine, lua_State* state) {
    // For a dynamic object this is the placement of the last pass, so a script that moves the
    // object and asks at once still gets the rectangle from before the move.
    return ScriptUserdata::PushOwned(
        state, engine.GetCurrentObjectBoundingRectangle(Lua::CheckWrappedUnsigned(state, 1)));
}

// The names scripts call, each bound to a function taking the engine and the Lua state. The engine
// arrives as a parameter, so argument 1 in the functions above is the script's first real
// argument. EndOfMethods must stay last, with new entries placed before it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetMaximumInterpolationValue>("SetMaximumInterpolationValue"),
    Lua::Method<&GetMaximumInterpolationValue>("GetMaximumInterpolationValue"),
    Lua::Method<&ObjectInCollision>("ObjectInCollision"),
    Lua::Method<&SetObjectZCollision>("SetObjectZCollision"),
    Lua::Method<&GetObjectZCollision>("GetObjectZCollision"),
    Lua::Method<&SetDynamicObjectCanCollid>("SetDynamicObjectCanCollid"),
    Lua::Method<&GetDynamicObjectCanCollid>("GetDynamicObjectCanCollid"),
    Lua::Method<&SetDynamicObjectCollisionType>("SetDynamicObjectCollisionType"),
    Lua::Method<&GetDynamicObjectCollisionType>("GetDynamicObjectCollisionType"),
    Lua::Method<&SetDynamicObjectUpdateOnIdle>("SetDynamicObjectUpdateOnIdle"),
    Lua::Method<&GetDynamicObjectUpdateOnIdle>("GetDynamicObjectUpdateOnIdle"),
    Lua::Method<&SetDynamicObjectCollisionThickness>("SetDynamicObjectCollisionThickness"),
    Lua::Method<&GetDynamicObjectCollisionThickness>("GetDynamicObjectCollisionThickness"),
    Lua::Method<&SetDynamicObjectBoundingRectangleCheckingTileMap>(
        "SetDynamicObjectBoundingRectangleCheckingTileMap"),
    Lua::Method<&GetDynamicObjectBoundingRectangleCheckingTileMap>(
        "GetDynamicObjectBoundingRectangleCheckingTileMap"),
    Lua::Method<&GetStaticLineSegments>("GetStaticLineSegments"),
    Lua::Method<&GetStaticCircles>("GetStaticCircles"),
    Lua::Method<&GetStaticLineSegmentsNumber>("GetStaticLineSegmentsNumber"),
    Lua::Method<&GetStaticCirclesNumber>("GetStaticCirclesNumber"),
    Lua::Method<&GetDynamicObjectLineSegments>("GetDynamicObjectLineSegments"),
    Lua::Method<&GetDynamicObjectCircles>("GetDynamicObjectCircles"),
    Lua::Method<&GetDynamicObjectHotSpots>("GetDynamicObjectHotSpots"),
    Lua::Method<&GetCurrentDynamicObjectLineSegments>("GetCurrentDynamicObjectLineSegments"),
    Lua::Method<&GetCurrentDynamicObjectCircles>("GetCurrentDynamicObjectCircles"),
    Lua::Method<&GetCurrentDynamicObjectHotSpots>("GetCurrentDynamicObjectHotSpots"),
    Lua::Method<&SetObjectBoundingRectangle>("SetObjectBoundingRectangle"),
    Lua::Method<&GetObjectBoundingRectangle>("GetObjectBoundingRectangle"),
    Lua::Method<&GetCurrentObjectBoundingRectangle>("GetCurrentObjectBoundingRectangle"),
    Lua::EndOfMethods,
};

// Constructed during static initialization, so the table is registered without a call from
// elsewhere. It can name scriptBindings ahead of the definition below because the class declares
// it.
const BindingRegistration registration(CollisionEngine::scriptBindings);

} // namespace Collision2D::EngineBindings

namespace Collision2D {

// The name must stay equal to the metatable name PushToScript uses, or an engine handed to a
// script would not find these methods. The definition stands outside EngineBindings because a
// static member has to be defined in a namespace that encloses its class.
const BindingTable CollisionEngine::scriptBindings{"CollisionEngine", EngineBindings::methods};

} // namespace Collision2D
