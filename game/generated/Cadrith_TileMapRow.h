#pragma once

// The level content's tile maps as data: ground, spikes, scenery and the
// season objects. One creator, MyLevelFactory::CreateTileMap
// (Cadrith_MyLevelFactory_CreateTileMap.cpp), makes a row into its object.
// The rows stand in their level's layer1 file, Cadrith_MyLevelFactory_N_1,
// beside the sprite rows (Cadrith_SpriteRow.h shows the file's layout), in
// creation order: a level's tile maps are the first objects of its layer1.
//
// A map's three files lie in a folder of its own,
//   "<game folder>\Resources\TileMaps\<level name>\<folder>\"
// named after the map: "tileBank_<name>.png" (the bank, 16 x 16 tiles, 32
// pixels each for this content), "rendering_<name>.txt" (the drawn cells)
// and "collision_<name>.txt" (the collision cells). The folder is the name
// followed by a number of no other use ("ground270").
//
// What CreateTileMap does with a row, in order:
//   1. an Orvane::TileBank over the bank image, held by the creator alone;
//   2. the object (Orvane::TileMap or BaseObject, by mapClass) of columns x
//      rows cells over the bank, filled from the rendering file at once,
//      into its levelObjectPointers slot;
//   3. position, name, lifetime 0, visible, rotation 0, scale, centre
//      (0, 0), opacity, z order;
//   4. a Collision2D::TileMap read from the collision file, with the
//      bounding rectangle (rows x 32, 0, columns x 32, 0) (top, left,
//      right, bottom; relative to the position), positioned at the
//      position, z-collision level 0; handed to the object in layer1's
//      collision layer;
//   5. the object into layer1, not networked, no owner;
//   6. the bank released: the engine bank lives on in the map's drawable.
// Every allocation (bank, object, collision map) goes through the engine's
// allocation entry under the row's file name and line. A missing file
// leaves the map as its counts made it, or the collision map without
// cells; the map is built and added all the same.
//
// Units: world units, 32 to a cell; cell (0, 0) has its corner at the
// position, columns run along x, rows along y (up).

#include "collision/Collision_ZelRect.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/generated/Cadrith_SpriteRow.h"

#include <cstdint>
#include <string_view>

namespace LevelContent {

// Which class a row makes. Both take the same constructor arguments.
enum class TileMapClass : std::uint8_t {
    Plain,  // Orvane::TileMap: ground, spikes, scenery
    Season, // BaseObject: takes its season kind from its name when it starts
};

// Whether the name makes a season object (a kind's name in SeasonKinds). In
// the main levels (6 to 9) the class follows from the name; the main menu's
// "tree" is the one plain map bearing such a name.
constexpr bool IsSeasonObjectName(std::string_view name) {
    return SeasonKindNamed(name) != nullptr;
}

constexpr TileMapClass TileMapClassOfName(std::string_view name) {
    return IsSeasonObjectName(name) ? TileMapClass::Season : TileMapClass::Plain;
}

// World units per cell of a collision tile map (BaseObject counts the same).
inline constexpr float TileMapCellSize = 32.0f;

// The collision map's bounding rectangle, relative to the map's position:
// exactly columns x rows cells, whatever the drawing scale.
constexpr Collision2D::ZelRect TileMapCollisionRectangle(std::uint32_t columns,
                                                         std::uint32_t rows) {
    return {static_cast<float>(rows) * TileMapCellSize, 0.0f,
            static_cast<float>(columns) * TileMapCellSize, 0.0f};
}

struct TileMapRow {
    const ContentFile* file = nullptr;
    std::int32_t line = 0;
    // Place in its layer's creation order (the "#" column), from 1.
    std::int16_t order = 0;
    std::int16_t slot = 0;
    // The object name; also names the three files.
    const char* name = "";
    // The map's own folder inside the level's folder.
    const char* folder = "";
    TileMapClass mapClass = TileMapClass::Plain;
    // Size in cells (1 to 150 in the game's levels).
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    // The corner of cell (0, 0), for the map and its collision map.
    Point position{};
    // Depth of the map's node: the game uses -3 to 0.51 for scenery.
    float z = 0.0f;
    // Drawing only: the collision map keeps its unscaled rectangle.
    Point scale{1.0f, 1.0f};
    float opacity = 1.0f;
};

} // namespace LevelContent
