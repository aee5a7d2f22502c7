// The script table of the layer, "Layer". Each row calls the layer's native
// operation of the same name.

#include "collision/Collision_CollisionLayer.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_ZelPlayer.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>

namespace Orvane::LayerBindings {

// A user id: the wrapped integer, but only for numbers whose truncation is
// within 32 bits of either sign; beyond that (and NaN) it is 0.
std::uint32_t CheckUserId(lua_State* state, int index) {
    // A value that is neither a number nor a numeric string raises a Lua error here, so the zero
    // below is only for numbers out of range.
    const lua_Number value = luaL_checknumber(state, index);
    // The test is negated so that NaN fails it too, since every ordered comparison with NaN is
    // false. The bound is 2^32: 4294967295 passes, 4294967296 gives 0.
    if (!(std::fabs(value) < 4294967296.0))
        return 0;
    // A negative integer converts modulo 2^32, so -1 becomes 4294967295.
    return static_cast<std::uint32_t>(Lua::WrapToInt32(value));
}

// The layer arrives as a parameter, so index 1 is the first script argument. As in the other
// setters, a call with too few arguments changes nothing and returns no results.
int SetName(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Lua converts a number to its text here; any other type that is not a string raises an error
    // before the name changes.
    layer.SetName(luaL_checkstring(state, 1));
    return 0;
}

int GetName(Layer& layer, lua_State* state) {
    // Pushed with its length, so the copy Lua makes does not depend on a terminator.
    lua_pushlstring(state, layer.GetName().data(), layer.GetName().size());
    return 1;
}

int SetZOrder(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    layer.SetZOrder(Lua::CheckFloat(state, 1));
    return 0;
}

int GetZOrder(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetZOrder());
    return 1;
}

int SetScale(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    // Both arguments are converted before SetScale runs, so an error raised for either one leaves
    // the old scale in place.
    layer.SetScale(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2));
    return 0;
}

int GetScale(Layer& layer, lua_State* state) {
    // The scale comes back as one vector value, although SetScale takes two separate numbers;
    // hence the result count of 1.
    LuaPushVector2D(state, layer.GetScaleX(), layer.GetScaleY());
    return 1;
}

int SetRotation(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    layer.SetRotation(Lua::CheckFloat(state, 1));
    return 0;
}

int GetRotation(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetRotation());
    return 1;
}

int GetIndex(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetIndex());
    return 1;
}

int GetLayerCollision(Layer& layer, lua_State* state) {
    Collision2D::CollisionLayer* collision = layer.GetLayerCollision();
    // PushToScript's own return value is passed on as the number of results. Without a collision
    // layer there are no results, which a script reads as nil when it assigns the call.
    return collision != nullptr ? collision->PushToScript(state) : 0;
}

int AddGameObject(Layer& layer, lua_State* state) {
    // Anything but a userdata, nil included, is ignored without a Lua error.
    if (!Lua::HasArguments(state, 1) || !lua_isuserdata(state, 1))
        return 0;
    // The pointer goes on without a null test because Layer::AddGameObject refuses null itself.
    GameObject* object = ScriptUserdata::To<GameObject>(state, 1);
    // A missing second argument means a plain local add; the conversion runs only when the
    // argument is there.
    const bool networked = Lua::HasArguments(state, 2) && Lua::ToBoolean(state, 2);
    // An owner that is not a player counts as none: the local player.
    ZelPlayer* owner =
        Lua::HasArguments(state, 3) ? ScriptUserdata::To<ZelPlayer>(state, 3) : nullptr;
    // The bool result is dropped, so the script is not told of a refusal. An accepted object waits
    // in the pending list, and GetGameObjects shows it only after the layer's next Update.
    layer.AddGameObject(object, networked, owner);
    return 0;
}

int AddNetworkGameObject(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    ZelPlayer* owner =
        Lua::HasArguments(state, 2) ? ScriptUserdata::To<ZelPlayer>(state, 2) : nullptr;
    GameObject* object = layer.AddNetworkGameObject(luaL_checkstring(state, 1), owner);
    // The layer returns null when it made no copy, for example on a client, and the script then
    // gets no result.
    return object != nullptr ? object->PushToScript(state) : 0;
}

int RemoveGameObject(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_isuserdata(state, 1))
        return 0;
    // Null and objects of another layer are left to the layer to ignore. A removed object stays in
    // the id map until the next Update, so a script may still find it in GetGameObjects.
    layer.RemoveGameObject(ScriptUserdata::To<GameObject>(state, 1));
    return 0;
}

int AddCollisionData(Layer& layer, lua_State* state) {
    // The count is kept because the fourth argument, the user id, is optional.
    const int count = lua_gettop(state);
    if (count < 3 || !lua_istable(state, 1))
        return 0;
    const Math::Point2D first = LuaToPoint2D(state, 1);
    // The level is read before the shape is chosen, so a third argument that is not a number
    // raises an error whatever the second one is.
    const std::uint8_t zLevel = Lua::NarrowToByte(luaL_checknumber(state, 3));
    const std::uint32_t userId = count >= 4 ? CheckUserId(state, 4) : 0;
    // The type of the second argument picks the shape: with points p and q, (p, 5, 1) adds a
    // circle of radius 5 around p, and (p, q, 1) a segment from p to q, both with user id 0. The
    // test is on the exact type, so the string "5" is not taken as a radius and adds nothing.
    if (lua_type(state, 2) == LUA_TNUMBER)
        layer.AddCollisionData(first, Lua::CheckFloat(state, 2), zLevel, userId);
    else if (lua_istable(state, 2))
        layer.AddCollisionData(first, LuaToPoint2D(state, 2), zLevel, userId);
    // The packed id from the engine is not handed to the script.
    return 0;
}

int ReadInformation_StaticCollision(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    layer.ReadInformation_StaticCollision(luaL_checkstring(state, 1));
    return 0;
}

// Levels lay their grids out in cells of this size.
constexpr std::int32_t ScriptCellSize = 100;

int SetCollisionProperties(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 3) || !lua_istable(state, 1))
        return 0;
    // Scripts choose the origin, width and height but not the cell size. At 100 it is above the
    // engine's minimum of 50, so the layer and the engine hold the same value.
    layer.SetCollisionProperties(LuaToPoint2D(state, 1), Lua::CheckClamped(state, 2),
                                 Lua::CheckClamped(state, 3), ScriptCellSize);
    return 0;
}

int GetCollisionId(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetCollisionId());
    return 1;
}

int GetGameObjects(Layer& layer, lua_State* state) {
    // Lua built as C++ raises its errors as exceptions, so this vector is freed even if filling
    // the table fails.
    Core::Vector<GameObject*> objects;
    layer.GetGameObjects(objects);
    // Room for every element is reserved at once, so the table need not grow in the loop.
    lua_createtable(state, static_cast<int>(objects.size()), 0);
    int key = 1;
    for (GameObject* object : objects) {
        object->PushToScript(state);
        // The pushed object is on top and the table just below it, at -2. lua_rawseti pops the
        // object, which brings the table back to the top for the next round. Keys run from 1 in
        // ascending object id.
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

int GetGameObjectsCount(Layer& layer, lua_State* state) {
    // Counts the same id map that GetGameObjects walks, so it matches the length of that table and
    // leaves out objects still pending.
    lua_pushnumber(state, layer.GetGameObjectsCount());
    return 1;
}

int SetVisibleCollisionData(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // A script that adds shapes while the display is on must pass true again to see them.
    layer.SetVisibleCollisionData(Lua::ToBoolean(state, 1));
    return 0;
}

int GetVisibleCollisionData(Layer& layer, lua_State* state) {
    lua_pushboolean(state, layer.GetVisibleCollisionData() ? 1 : 0);
    return 1;
}

int SetCollisionDataColor(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    layer.SetCollisionDataColor(LuaToColor(state, 1));
    return 0;
}

// Shared by the two colour getters, which return its result count as their own. It takes no layer,
// so it has no row in the method table.
int PushColor(lua_State* state, const Math::Color& color) {
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

int GetCollisionDataColor(Layer& layer, lua_State* state) {
    return PushColor(state, layer.GetCollisionDataColor());
}

int SetVisibleLayerPartition(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    layer.SetVisibleLayerPartition(Lua::ToBoolean(state, 1));
    return 0;
}

int GetVisibleLayerPartition(Layer& layer, lua_State* state) {
    lua_pushboolean(state, layer.GetVisibleLayerPartition() ? 1 : 0);
    return 1;
}

int SetLayerPartitionColor(Layer& layer, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    layer.SetLayerPartitionColor(LuaToColor(state, 1));
    return 0;
}

int GetLayerPartitionColor(Layer& layer, lua_State* state) {
    return PushColor(state, layer.GetLayerPartitionColor());
}

// Each row ties the name scripts call to a function given as a template argument. EndOfMethods
// closes the list, so new rows go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&SetZOrder>("SetZOrder"),
    Lua::Method<&GetZOrder>("GetZOrder"),
    Lua::Method<&SetScale>("SetScale"),
    Lua::Method<&GetScale>("GetScale"),
    Lua::Method<&SetRotation>("SetRotation"),
    Lua::Method<&GetRotation>("GetRotation"),
    Lua::Method<&GetIndex>("GetIndex"),
    Lua::Method<&GetLayerCollision>("GetLayerCollision"),
    Lua::Method<&AddGameObject>("AddGameObject"),
    Lua::Method<&AddNetworkGameObject>("AddNetworkGameObject"),
    Lua::Method<&RemoveGameObject>("RemoveGameObject"),
    Lua::Method<&AddCollisionData>("AddCollisionData"),
    // The file format's own name, underscore included.
    Lua::Method<&ReadInformation_StaticCollision>("ReadInformation_StaticCollision"),
    Lua::Method<&SetCollisionProperties>("SetCollisionProperties"),
    Lua::Method<&GetCollisionId>("GetCollisionId"),
    Lua::Method<&GetGameObjects>("GetGameObjects"),
    Lua::Method<&GetGameObjectsCount>("GetGameObjectsCount"),
    Lua::Method<&SetVisibleCollisionData>("SetVisibleCollisionData"),
    Lua::Method<&GetVisibleCollisionData>("GetVisibleCollisionData"),
    Lua::Method<&SetCollisionDataColor>("SetCollisionDataColor"),
    Lua::Method<&GetCollisionDataColor>("GetCollisionDataColor"),
    Lua::Method<&SetVisibleLayerPartition>("SetVisibleLayerPartition"),
    Lua::Method<&GetVisibleLayerPartition>("GetVisibleLayerPartition"),
    Lua::Method<&SetLayerPartitionColor>("SetLayerPartitionColor"),
    Lua::Method<&GetLayerPartitionColor>("GetLayerPartitionColor"),
    Lua::EndOfMethods,
};

} // namespace Orvane::LayerBindings

// Defined outside LayerBindings because a static member can only be defined in a namespace that
// encloses its class. It must stay above the registration: objects in one source file are
// initialised from top to bottom, and the registration is given this table.
const BindingTable Orvane::Layer::scriptBindings{"Layer", Orvane::LayerBindings::methods};

namespace Orvane::LayerBindings {
// Exists for its constructor, which receives the table during static initialisation; nothing else
// here refers to it.
const BindingRegistration registration(Layer::scriptBindings);
} // namespace Orvane::LayerBindings
