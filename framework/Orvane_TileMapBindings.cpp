// The script table of the tile map, "TileMap": the game object's rows
// (without "ChangeNetworkOwner" and the four collided-data rows), the
// network data rows, the tile-map rows, then "Clone".

#include "core/Core_File.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_NetworkValues.h"
#include "framework/Orvane_GameObjectRows.h"
#include "framework/Orvane_TileMap.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::TileMapBindings {

// A cell coordinate: the clamped integer's unsigned form, so -1 names the
// last column or row of a map that clamps.
std::uint32_t CheckCoordinate(lua_State* state, int index) {
    return static_cast<std::uint32_t>(Lua::CheckClamped(state, index));
}

int SaveNetworkData(TileMap& map, lua_State* state) {
    if (Core::File* stream = map.GetNetworkStream())
        WriteScriptValues(state, *stream);
    return 0;
}

int LoadNetworkData(TileMap& map, lua_State* state) {
    Core::File* stream = map.GetNetworkStream();
    return stream != nullptr ? ReadScriptValues(state, *stream) : 0;
}

int GetColumnsCount(TileMap& map, lua_State* state) {
    lua_pushnumber(state, map.GetColumnsCount());
    return 1;
}

int GetRowsCount(TileMap& map, lua_State* state) {
    lua_pushnumber(state, map.GetRowsCount());
    return 1;
}

int SetTile(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 3))
        return 0;
    const std::uint32_t column = CheckCoordinate(state, 1);
    const std::uint32_t row = CheckCoordinate(state, 2);
    if (const TileBankEntry* entry = ScriptUserdata::To<TileBankEntry>(state, 3))
        map.SetTile(column, row, *entry);
    return 0;
}

int GetTile(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    return map.GetTile(CheckCoordinate(state, 1), CheckCoordinate(state, 2)).PushToScript(state);
}

template <void (TileMap::*Set)(std::uint32_t, std::uint32_t, bool)>
int SetCellFlag(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 3))
        return 0;
    (map.*Set)(CheckCoordinate(state, 1), CheckCoordinate(state, 2), Lua::ToBoolean(state, 3));
    return 0;
}

template <bool (TileMap::*Get)(std::uint32_t, std::uint32_t) const>
int GetCellFlag(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    lua_pushboolean(state, (map.*Get)(CheckCoordinate(state, 1), CheckCoordinate(state, 2)) ? 1 : 0);
    return 1;
}

int ShowAllTiles(TileMap& map, lua_State*) {
    map.ShowAllTiles();
    return 0;
}

int HideAllTiles(TileMap& map, lua_State*) {
    map.HideAllTiles();
    return 0;
}

int SetHUDObject(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    map.SetHUDObject(Lua::ToBoolean(state, 1));
    return 0;
}

int IsHUDObject(TileMap& map, lua_State* state) {
    lua_pushboolean(state, map.IsHUDObject() ? 1 : 0);
    return 1;
}

constexpr std::size_t RowCount = 123;
// Filled before main from the game object's table, which is constant data.
ScriptMethod methods[RowCount + 1] = {};

// The game object's rows but those the tile map leaves out, then its own.
bool FillMethods() {
    const auto leftOut = {"ChangeNetworkOwner", "GetCollidedCircleData",
                          "GetCollidedLineSegmentData", "GetCollidedTileMapData",
                          "GetCollidedSpriteData"};
    using T = TileMap;
    const ScriptMethod own[] = {
        Lua::Method<&SaveNetworkData>("SaveNetworkData"),
        Lua::Method<&LoadNetworkData>("LoadNetworkData"),
        Lua::Method<&GetColumnsCount>("GetColumnsCount"),
        Lua::Method<&GetRowsCount>("GetRowsCount"),
        Lua::Method<&SetTile>("SetTile"),
        Lua::Method<&GetTile>("GetTile"),
        Lua::Method<&SetCellFlag<&T::SetVisibleTile>>("SetVisibleTile"),
        Lua::Method<&GetCellFlag<&T::GetVisibleTile>>("GetVisibleTile"),
        Lua::Method<&SetCellFlag<&T::SetFlipHorizontal>>("SetFlipHorizontal"),
        Lua::Method<&GetCellFlag<&T::GetFlipHorizontal>>("GetFlipHorizontal"),
        Lua::Method<&SetCellFlag<&T::SetFlipVertical>>("SetFlipVertical"),
        Lua::Method<&GetCellFlag<&T::GetFlipVertical>>("GetFlipVertical"),
        Lua::Method<&ShowAllTiles>("ShowAllTiles"),
        Lua::Method<&HideAllTiles>("HideAllTiles"),
        Lua::Method<&SetHUDObject>("SetHUDObject"),
        Lua::Method<&IsHUDObject>("IsHUDObject"),
        Lua::Method<&CloneForScript>("Clone"),
    };
    return FillGameObjectTable(methods, leftOut, own) == RowCount;
}

const bool filled = FillMethods();

} // namespace Orvane::TileMapBindings

const BindingTable Orvane::TileMap::scriptBindings{"TileMap", Orvane::TileMapBindings::methods,
                                                   nullptr, &Orvane::GameObject::scriptBindings};

namespace Orvane::TileMapBindings {
const BindingRegistration registration(TileMap::scriptBindings);
} // namespace Orvane::TileMapBindings
