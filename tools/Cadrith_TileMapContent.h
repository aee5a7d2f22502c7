#pragma once

// The stand-in tile maps: per row of the levels' tile-map tables, a bank
// picture "tileBank_<name>.png" (16 x 16 tiles of 32 pixels; bank rows 0 to
// 3 hold the spring, summer, fall and winter version of each column, row 0
// the bottom strip, as the engine reads a bank), "rendering_<name>.txt" (the drawn cells) and
// "collision_<name>.txt" (the same cells; 256 tile blocks, so the tile
// row x 16 + column a season change may set has its record).
//
// Initial states: vines, clouds and tree crowns in spring, mushrooms small
// (row 0 shows bank tiles (0, 1) and (1, 1), row 1 hidden), water empty in
// level_Tutorial4 and full elsewhere, spikes filled, the ground under the
// level's floors.

#include "game/generated/Cadrith_TileMapRow.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CadrithTerrain {

inline constexpr int BankSide = 16;      // tiles per bank row and column
inline constexpr int BankTileSize = 32;  // pixels per tile side
inline constexpr int CollisionTileCount = BankSide * BankSide;

struct Tile {
    std::uint8_t column = 0; // bank column
    std::uint8_t row = 0;    // bank row (0 to 3: the seasons)
};

struct TileMapCell {
    int column = 0;
    int row = 0;
    Tile tile;
};

struct TileMapCells {
    std::vector<TileMapCell> cells; // each cell once
    // false: the cells are only drawn, the collision file lists none.
    bool solid = true;
};

// The level a row belongs to.
int TileMapLevel(const LevelContent::TileMapRow& row);
// The cells a map shows at the start.
TileMapCells PlanTileMap(const LevelContent::TileMapRow& row);
std::string RenderingText(const LevelContent::TileMapRow& row, const TileMapCells& plan);
std::string CollisionText(const LevelContent::TileMapRow& row, const TileMapCells& plan);
std::vector<std::uint8_t> BankImage(const LevelContent::TileMapRow& row);
// The first pixel row, from the bank image's top, of bank row bankRow.
int BankTileTop(int bankRow);
// "<folder>/Resources/TileMaps/<level name>/<row folder>".
std::filesystem::path TileMapFolder(const std::filesystem::path& folder,
                                    const LevelContent::TileMapRow& row);
// Every tile-map row of levels 0 to 9, in level and creation order.
std::vector<const LevelContent::TileMapRow*> AllTileMapRows();

} // namespace CadrithTerrain
