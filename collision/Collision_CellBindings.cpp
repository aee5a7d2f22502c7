// The script table of Collision2D::Cell, "Cell": the properties "MyTile"
// (reading pushes the cell's tile, nil without one; assigning a "Tile" copies
// its frames and state into the cell's tile), "isUsed" and "myTileIndex",
// and the methods "Id" and "MyImage".

#include "collision/Collision_Cell.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::CellBindings {

using namespace ScriptDetail;

// The rows' offset is 0: the accessors take the cell itself.
int GetMyTile(lua_State* state, void* held) {
    return PushObject(state, static_cast<Cell*>(held)->MyTile);
}

int SetMyTile(lua_State* state, void* held) {
    Cell& cell = *static_cast<Cell*>(held);
    const Tile* given = ScriptUserdata::To<Tile>(state, 3);
    if (given != nullptr && cell.MyTile != nullptr && given != cell.MyTile)
        *cell.MyTile = *given;
    return 0;
}

int GetIsUsed(lua_State* state, void* held) {
    return PushBool(state, static_cast<Cell*>(held)->isUsed != 0);
}

int SetIsUsed(lua_State* state, void* held) {
    static_cast<Cell*>(held)->isUsed = Lua::ToBoolean(state, 3) ? 1 : 0;
    return 0;
}

int GetMyTileIndex(lua_State* state, void* held) {
    lua_pushinteger(state, static_cast<Cell*>(held)->myTileIndex);
    return 1;
}

int SetMyTileIndex(lua_State* state, void* held) {
    static_cast<Cell*>(held)->myTileIndex = Lua::CheckWrapped(state, 3);
    return 0;
}

int Id(Cell& cell, lua_State* state) {
    return PushNumber(state, cell.GetId());
}

int MyImage(Cell& cell, lua_State* state) {
    return PushNumber(state, cell.GetImage());
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&Id>("Id"),
    Lua::Method<&MyImage>("MyImage"),
    Lua::EndOfMethods,
};

constexpr ScriptProperty properties[] = {
    {"MyTile", &SetMyTile, &GetMyTile, 0},
    {"isUsed", &SetIsUsed, &GetIsUsed, 0},
    {"myTileIndex", &SetMyTileIndex, &GetMyTileIndex, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(Cell::scriptBindings);

} // namespace Collision2D::CellBindings

namespace Collision2D {

const BindingTable Cell::scriptBindings{"Cell", CellBindings::methods, CellBindings::properties};

} // namespace Collision2D
