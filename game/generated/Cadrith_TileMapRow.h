#pragma once

// One tile map of a level's "layer1" as data: MyLevelFactory::CreateTileMap
// builds the object a row describes. The rows of level N stand in creation
// order in Cadrith_MyLevelFactory_N_1 (Cadrith_SceneryRows.h gathers them).
//
// A map's three files lie in a folder of its own,
//   "<game folder>\Resources\TileMaps\<level name>\<folder>\"
// and are named after the map's name: "tileBank_<name>.png" (the bank, 16
// x 16 tiles, 32 pixels each for this content), "rendering_<name>.txt"
// (the drawn cells) and "collision_<name>.txt" (the collision cells). The
// folder is the name followed by a number of no other use ("ground270").
//
// Units: positions and the collision rectangle are world units, 32 to a
// cell; cell (0, 0) has its corner at the position, columns run along x
// and rows along y (up).

#include "collision/Collision_ZelRect.h"

#include <cstdint>
#include <string_view>

// Which class a row makes. Both take the same constructor arguments.
enum class TileMapClass : std::uint8_t {
    Plain,  // Orvane::TileMap: ground, spikes, scenery
    Season, // BaseObject: takes its season kind from its name when it starts
};

// The five names that make a season object in the levels where the class
// follows from the name (6 to 9). The main menu's "tree" is the one plain
// map bearing such a name.
constexpr bool IsSeasonObjectName(std::string_view name) {
    return name == "tree" || name == "water" || name == "cloud" || name == "vine" ||
           name == "mushroom";
}

constexpr TileMapClass TileMapClassOfName(std::string_view name) {
    return IsSeasonObjectName(name) ? TileMapClass::Season : TileMapClass::Plain;
}

// World units per cell of a collision tile map.
inline constexpr float TileMapCellSize = 32.0f;

// The collision map's bounding rectangle, relative to the map's position:
// exactly columns x rows cells, written (top, left, right, bottom).
constexpr Collision2D::ZelRect TileMapCollisionRectangle(std::uint32_t columns,
                                                         std::uint32_t rows) {
    return {static_cast<float>(rows) * TileMapCellSize, 0.0f,
            static_cast<float>(columns) * TileMapCellSize, 0.0f};
}

struct TileMapRow {
    // The level (0 to 9): names the resource folder and the file the
    // allocations are filed under ("Cadrith_MyLevelFactory_<level>_1").
    std::int32_t level = 0;
    // The line of the row in its file, for the allocations.
    std::int32_t line = 0;
    // Entry of levelObjectPointers (0 to 449), one per creator.
    std::int32_t slot = 0;
    // The object name; also names the three files.
    const char* name = "";
    // The map's own folder inside the level's folder.
    const char* folder = "";
    TileMapClass mapClass = TileMapClass::Plain;
    // Size in cells (1 to 150 columns, 2 to 150 rows in the game's levels).
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    // The corner of cell (0, 0), for the map and its collision map.
    float x = 0.0f;
    float y = 0.0f;
    // Depth of the map's node: the game uses -3 to 0.51 for scenery.
    float z = 0.0f;
    // Drawing only: the collision map keeps its unscaled rectangle.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 1.0f;
};
