#pragma once

// Collision2D::Cell: one cell of a collision tile map: whether it collides
// and which of the map's tiles it shows. myTileIndex is -1 exactly when
// MyTile is null. (MyTile is the system's own capitalised name.)
//
// A plain value with no base class; the map owns its cells.

#include "collision/Collision_Tile.h"

#include <cstdint>

struct lua_State;
struct BindingTable;
class LuaScript;

namespace Collision2D {

class Cell {
public:
    // The shown tile's current id; 255 without a tile or frames.
    std::uint8_t GetId() const { return MyTile != nullptr ? MyTile->CurrentId() : Tile::NoTileId; }
    // The shown tile's current image; 0 without a tile or frames.
    std::int32_t GetImage() const { return MyTile != nullptr ? MyTile->CurrentImage() : 0; }

    LuaScript* GetScript() const { return nullptr; }
    int PushToScript(lua_State* state); // metatable "Cell"
    // The script table "Cell" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    Tile* MyTile = nullptr;
    std::uint8_t isUsed = 0;
    std::int32_t myTileIndex = -1;
};

} // namespace Collision2D
