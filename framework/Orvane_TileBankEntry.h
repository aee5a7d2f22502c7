#pragma once

// Orvane::TileBankEntry: one tile of a 16 x 16 tile bank, named by its
// column (from the left) and row (from the bank image's bottom), 0 to 15
// each.
//
// The two numbering schemes the engine uses for a tile:
//   drawable tile byte   = Column x 16 + Row  (high nibble column)
//   collision tile index = Row x 16 + Column  (the collision map's records)
//
// A plain value: scripts get their own copies (the metatable
// "TileBankEntry", with the byte properties "Column" and "Row").

#include "core/Lua_BindingTable.h"

#include <cstdint>

struct lua_State;
class LuaScript;

namespace Orvane {

struct TileBankEntry {
    std::uint8_t Column = 0; // 0 to 15
    std::uint8_t Row = 0;    // 0 to 15

    constexpr TileBankEntry() = default;
    constexpr TileBankEntry(std::uint8_t column, std::uint8_t row) : Column(column), Row(row) {}
    // The entry a drawable tile byte names.
    static constexpr TileBankEntry FromTileByte(std::uint8_t tile) {
        return TileBankEntry(static_cast<std::uint8_t>(tile >> 4),
                             static_cast<std::uint8_t>(tile & 15));
    }

    // Column x 16 + Row, truncated to 8 bits.
    constexpr std::uint8_t TileByte() const {
        return static_cast<std::uint8_t>(Column * 16 + Row);
    }
    // Row x 16 + Column; beyond 255 for entries outside the bank.
    constexpr std::int32_t CollisionTile() const { return Row * 16 + Column; }
    constexpr bool operator==(const TileBankEntry&) const = default;

    LuaScript* GetScript() const { return nullptr; }
    // A script-owned copy with the metatable "TileBankEntry".
    int PushToScript(lua_State* state) const;

    static const BindingTable scriptBindings;
};

} // namespace Orvane
