// The script table of Collision2D::CollisionLayer, "CollisionLayer": the
// layer's static shapes, as the framework's layer hands the layer to
// scripts.

#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_ScriptHelpers.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

namespace Collision2D::CollisionLayerBindings {

using namespace ScriptDetail;

// Nothing when the table was released.
int GetLineSegments(CollisionLayer& layer, lua_State* state) {
    if (layer.GetStaticLineSegments() == nullptr)
        return 0;
    return PushSlotTable(state, layer.GetStaticLineSegments(), layer.GetStaticLineSegmentsNumber());
}

// A released circle table gives the script no return value at all, which is different from an
// empty table.
int GetCircles(CollisionLayer& layer, lua_State* state) {
    if (layer.GetStaticCircles() == nullptr)
        return 0;
    return PushSlotTable(state, layer.GetStaticCircles(), layer.GetStaticCirclesNumber());
}

// The table is not checked here, so a script gets a number even when GetLineSegments returns
// nothing; the number does not prove that the table exists.
int GetLineSegmentsNumber(CollisionLayer& layer, lua_State* state) {
    return PushNumber(state, layer.GetStaticLineSegmentsNumber());
}

int GetCirclesNumber(CollisionLayer& layer, lua_State* state) {
    return PushNumber(state, layer.GetStaticCirclesNumber());
}

// EndOfMethods has to stay last, so new entries go above it. The quoted names are what scripts
// call.
constexpr ScriptMethod methods[] = {
    Lua::Method<&GetLineSegments>("GetLineSegments"),
    Lua::Method<&GetCircles>("GetCircles"),
    Lua::Method<&GetLineSegmentsNumber>("GetLineSegmentsNumber"),
    Lua::Method<&GetCirclesNumber>("GetCirclesNumber"),
    Lua::EndOfMethods,
};

// Defined ahead of scriptBindings, so unless that table is constant-initialised, this constructor
// runs first and can rely only on its address.
const BindingRegistration registration(CollisionLayer::scriptBindings);

} // namespace Collision2D::CollisionLayerBindings

namespace Collision2D {

// The methods array is constexpr and so local to this file, which is why the member is defined
// here.
const BindingTable CollisionLayer::scriptBindings{"CollisionLayer",
                                                  CollisionLayerBindings::methods};

} // namespace Collision2D
