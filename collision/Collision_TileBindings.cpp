// The script table of Collision2D::Tile, "Tile": the property "isActivated"
// and the current frame's id and image.

#include "collision/Collision_ScriptHelpers.h"
#include "collision/Collision_Tile.h"

namespace Collision2D::TileBindings {

using namespace ScriptDetail;

int GetIsActivated(lua_State* state, void* held) {
    return PushBool(state, static_cast<Tile*>(held)->isActivated != 0);
}

int SetIsActivated(lua_State* state, void* held) {
    static_cast<Tile*>(held)->isActivated = Lua::ToBoolean(state, 3) ? 1 : 0;
    return 0;
}

int CurrentId(Tile& tile, lua_State* state) {
    return PushNumber(state, tile.CurrentId());
}

int CurrentImage(Tile& tile, lua_State* state) {
    return PushNumber(state, tile.CurrentImage());
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&CurrentId>("CurrentId"),
    Lua::Method<&CurrentImage>("CurrentImage"),
    Lua::EndOfMethods,
};

// Offset 0: the accessors take the tile itself.
constexpr ScriptProperty properties[] = {
    {"isActivated", &SetIsActivated, &GetIsActivated, 0},
    Lua::EndOfProperties,
};

const BindingRegistration registration(Tile::scriptBindings);

} // namespace Collision2D::TileBindings

namespace Collision2D {

const BindingTable Tile::scriptBindings{"Tile", TileBindings::methods, TileBindings::properties};

} // namespace Collision2D
