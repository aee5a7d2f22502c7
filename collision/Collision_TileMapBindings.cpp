// The script table of Collision2D::TileMap, "CollisionTileMap": filling and
// placing the map, its sizes and rectangles, its cells and the neighbour
// queries.

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ScriptHelpers.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D::TileMapBindings {

using namespace ScriptDetail;

// The script gets no result either way, so a file that is refused shows only as a map without
// tiles and cells.
int ReadInformation(TileMap& map, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        map.ReadInformation(luaL_checkstring(state, 1));
    return 0;
}

int SetPosition(TileMap& map, lua_State* state) {
    // Anything but a table is ignored here. The map subtracts its offset from the point: with
    // offset (8, 0), the point (100, 50) puts the grid's lower-left corner at (92, 50).
    if (Lua::HasArguments(state, 1) && lua_istable(state, 1))
        map.SetPosition(CheckPointFields(state, 1));
    return 0;
}

int SetZCollision(TileMap& map, lua_State* state) {
    if (Lua::HasArguments(state, 1))
        map.SetZCollision(CheckLevel(state, 1));
    return 0;
}

int Dimension(TileMap& map, lua_State* state) {
    // The side of one square cell, not the extent of the map.
    return PushNumber(state, map.tileSize);
}

int Width(TileMap& map, lua_State* state) {
    return PushNumber(state, map.width);
}

int Height(TileMap& map, lua_State* state) {
    return PushNumber(state, map.height);
}

int NumberOfRows(TileMap& map, lua_State* state) {
    return PushNumber(state, map.numberOfRows);
}

int NumberOfColumns(TileMap& map, lua_State* state) {
    return PushNumber(state, map.numberOfColumns);
}

int SetBoundingRectangle(TileMap& map, lua_State* state) {
    // The arguments come in the order top, left, right, bottom and are map-local. The current
    // rectangle is not touched here; it follows at the next Update.
    if (Lua::HasArguments(state, 4))
        map.SetBoundingRectangle(Lua::CheckFloat(state, 1), Lua::CheckFloat(state, 2),
                                 Lua::CheckFloat(state, 3), Lua::CheckFloat(state, 4));
    return 0;
}

int GetBoundingRectangle(TileMap& map, lua_State* state) {
    // The script owns a copy, so changing its sides leaves the map as it was; SetBoundingRectangle
    // is the way to change the map.
    return ScriptUserdata::PushOwned(state, map.GetBoundingRectangle());
}

int GetCurrentBoundingRectangle(TileMap& map, lua_State* state) {
    // Also a copy, placed as of the last Update, so a SetPosition made since then does not show in
    // it yet.
    return ScriptUserdata::PushOwned(state, map.GetCurrentBoundingRectangle());
}

// Nothing for a cell outside the map.
int GetCell(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    // FindCell checks the range and returns a pointer into the map's own cell array;
    // TileMap::GetCell would index that array unchecked.
    Cell* cell = map.FindCell(Lua::CheckWrapped(state, 1), Lua::CheckWrapped(state, 2));
    return cell != nullptr ? cell->PushToScript(state) : 0;
}

int GetCellUsed(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    // A cell outside the map gives false, whereas a call with missing arguments returns no value
    // at all.
    return PushBool(state,
                    map.GetCellUsed(Lua::CheckWrapped(state, 1), Lua::CheckWrapped(state, 2)));
}

int GetCollidedCellId(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const Math::Point2D point = CheckPointFields(state, 1);
    // The id 255 is pushed as an ordinary number when there is no used neighbour, so scripts must
    // compare with 255 rather than test for nil.
    lua_pushinteger(state, map.GetCollidedCellId(point, Lua::CheckWrapped(state, 2)));
    return 1;
}

// One body serves both list queries. The query is a template argument, so each instantiation is a
// plain function of map and state that fits the method table.
template <void (TileMap::*Query)(const DynamicObject&, std::int32_t, Core::Vector<std::uint8_t>&)
              const>
int CollidedCells(TileMap& map, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const DynamicObject* object = ScriptUserdata::To<DynamicObject>(state, 1);
    const std::int32_t direction = Lua::CheckWrapped(state, 2);
    Core::Vector<std::uint8_t> ids;
    if (object != nullptr)
        (map.*Query)(*object, direction, ids);
    // A null object skips the query, and the script still receives a list, an empty one.
    return PushList(state, ids, [state](std::uint8_t id) { lua_pushinteger(state, id); });
}

// Scripts call the methods by these strings, so renaming one breaks them. New entries go before
// EndOfMethods.
constexpr ScriptMethod methods[] = {
    Lua::Method<&ReadInformation>("ReadInformation"),
    Lua::Method<&SetPosition>("SetPosition"),
    Lua::Method<&SetZCollision>("SetZCollision"),
    Lua::Method<&Dimension>("Dimension"),
    Lua::Method<&Width>("Width"),
    Lua::Method<&Height>("Height"),
    Lua::Method<&NumberOfRows>("NumberOfRows"),
    Lua::Method<&NumberOfColumns>("NumberOfColumns"),
    Lua::Method<&SetBoundingRectangle>("SetBoundingRectangle"),
    Lua::Method<&GetBoundingRectangle>("GetBoundingRectangle"),
    Lua::Method<&GetCurrentBoundingRectangle>("GetCurrentBoundingRectangle"),
    Lua::Method<&GetCell>("GetCell"),
    Lua::Method<&GetCellUsed>("GetCellUsed"),
    Lua::Method<&GetCollidedCellId>("GetCollidedCellId"),
    Lua::Method<&CollidedCells<&TileMap::GetCollidedCellsIDWithBoundingRectangle>>(
        "GetCollidedCellsIDWithBoundingRectangle"),
    Lua::Method<&CollidedCells<&TileMap::GetCollidedCellsIDWithHotSpots>>(
        "GetCollidedCellsIDWithHotSpots"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(TileMap::scriptBindings);

} // namespace Collision2D::TileMapBindings

namespace Collision2D {

// Defined out here because a static member's definition must stand in a namespace that encloses
// its class, which TileMapBindings does not.
const BindingTable TileMap::scriptBindings{"CollisionTileMap", TileMapBindings::methods};

} // namespace Collision2D
