// The script table of the layer, "Layer". Each row calls the layer's native
// operation of the same name.

#include "collision/Collision_CollisionLayer.h"
#include "core/Lua_BindingTable.h"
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

// A script number truncated toward zero and narrowed to 32 bits without an
// undefined cast: beyond the range it is clamped, NaN gives 0.
std::int64_t Truncated(lua_State* state, int index) {
    const lua_Number value = luaL_checknumber(state, index);
    if (!(value == value))
        return 0;
    if (value <= -4294967296.0)
        return -4294967296ll;
    if (value >= 4294967296.0)
        return 4294967296ll;
    return static_cast<std::int64_t>(value);
}

std::int32_t ToInt32(lua_State* state, int index) {
    const std::int64_t value = Truncated(state, index);
    if (value < INT32_MIN)
        return INT32_MIN;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

std::uint32_t ToUInt32(lua_State* state, int index) {
    // Wraps like the integer conversion of a negative id.
    return static_cast<std::uint32_t>(Truncated(state, index));
}

int SetName(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    layer.SetName(luaL_checkstring(state, 1));
    return 0;
}

int GetName(Layer& layer, lua_State* state) {
    lua_pushlstring(state, layer.GetName().data(), layer.GetName().size());
    return 1;
}

int SetZOrder(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    layer.SetZOrder(Lua::CheckFloat(state, 1));
    return 0;
}

int GetZOrder(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetZOrder());
    return 1;
}

int SetScale(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 2)
        return 0;
    layer.SetScale(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2));
    return 0;
}

int GetScale(Layer& layer, lua_State* state) {
    LuaPushVector2D(state, layer.GetScaleX(), layer.GetScaleY());
    return 1;
}

int SetRotation(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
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
    return collision != nullptr ? collision->PushToScript(state) : 0;
}

int AddGameObject(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1 || !lua_isuserdata(state, 1))
        return 0;
    GameObject* object = ScriptUserdata::To<GameObject>(state, 1);
    const bool networked = lua_gettop(state) >= 2 && lua_toboolean(state, 2) != 0;
    // An owner that is not a player counts as none: the local player.
    ZelPlayer* owner = lua_gettop(state) >= 3 ? ScriptUserdata::To<ZelPlayer>(state, 3) : nullptr;
    layer.AddGameObject(object, networked, owner);
    return 0;
}

int AddNetworkGameObject(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    ZelPlayer* owner = lua_gettop(state) >= 2 ? ScriptUserdata::To<ZelPlayer>(state, 2) : nullptr;
    GameObject* object = layer.AddNetworkGameObject(luaL_checkstring(state, 1), owner);
    return object != nullptr ? object->PushToScript(state) : 0;
}

int RemoveGameObject(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1 || !lua_isuserdata(state, 1))
        return 0;
    layer.RemoveGameObject(ScriptUserdata::To<GameObject>(state, 1));
    return 0;
}

int AddCollisionData(Layer& layer, lua_State* state) {
    const int count = lua_gettop(state);
    if (count < 3 || !lua_istable(state, 1))
        return 0;
    const Math::Point2D first = LuaToPoint2D(state, 1);
    const std::uint8_t zLevel = Lua::NarrowToByte(luaL_checknumber(state, 3));
    const std::uint32_t userId = count >= 4 ? ToUInt32(state, 4) : 0;
    if (lua_type(state, 2) == LUA_TNUMBER)
        layer.AddCollisionData(first, Lua::CheckFloat(state, 2), zLevel, userId);
    else if (lua_istable(state, 2))
        layer.AddCollisionData(first, LuaToPoint2D(state, 2), zLevel, userId);
    return 0;
}

int ReadInformation_StaticCollision(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    layer.ReadInformation_StaticCollision(luaL_checkstring(state, 1));
    return 0;
}

// Levels lay their grids out in cells of this size.
constexpr std::int32_t ScriptCellSize = 100;

int SetCollisionProperties(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 3 || !lua_istable(state, 1))
        return 0;
    layer.SetCollisionProperties(LuaToPoint2D(state, 1), ToInt32(state, 2), ToInt32(state, 3),
                                 ScriptCellSize);
    return 0;
}

int GetCollisionId(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetCollisionId());
    return 1;
}

int GetGameObjects(Layer& layer, lua_State* state) {
    Core::Vector<GameObject*> objects;
    layer.GetGameObjects(objects);
    lua_createtable(state, static_cast<int>(objects.size()), 0);
    int key = 1;
    for (GameObject* object : objects) {
        object->PushToScript(state);
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

int GetGameObjectsCount(Layer& layer, lua_State* state) {
    lua_pushnumber(state, layer.GetGameObjectsCount());
    return 1;
}

int SetVisibleCollisionData(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    layer.SetVisibleCollisionData(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetVisibleCollisionData(Layer& layer, lua_State* state) {
    lua_pushboolean(state, layer.GetVisibleCollisionData() ? 1 : 0);
    return 1;
}

int SetCollisionDataColor(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1 || !lua_istable(state, 1))
        return 0;
    layer.SetCollisionDataColor(LuaToColor(state, 1));
    return 0;
}

int PushColor(lua_State* state, const Math::Color& color) {
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

int GetCollisionDataColor(Layer& layer, lua_State* state) {
    return PushColor(state, layer.GetCollisionDataColor());
}

int SetVisibleLayerPartition(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    layer.SetVisibleLayerPartition(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetVisibleLayerPartition(Layer& layer, lua_State* state) {
    lua_pushboolean(state, layer.GetVisibleLayerPartition() ? 1 : 0);
    return 1;
}

int SetLayerPartitionColor(Layer& layer, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    layer.SetLayerPartitionColor(LuaToColor(state, 1));
    return 0;
}

int GetLayerPartitionColor(Layer& layer, lua_State* state) {
    return PushColor(state, layer.GetLayerPartitionColor());
}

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

const BindingTable Orvane::Layer::scriptBindings{"Layer", Orvane::LayerBindings::methods};

namespace Orvane::LayerBindings {
const BindingRegistration registration(Layer::scriptBindings);
} // namespace Orvane::LayerBindings
