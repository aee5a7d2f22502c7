#pragma once

// The ground of a level as data: per layer, the named floor spans the
// objects of the level's rows stand on, and the walking route through it.
// Each level writes its ground beside its rows, in
// game/levels/Cadrith_LevelN.cpp; the game itself never reads it. The
// content tool (tools/Cadrith_Terrain.*) writes the level's static collision
// file and the visible cells of its ground tile map from the floors, and the
// reachability check (tools/Cadrith_LevelGraphs.*) makes its graph from the
// same floors and from the level's season rows (vines, mushrooms, water).
//
// Units: world units, 32 to a ground cell, y up.

#include "game/Cadrith_Season.h"

#include <optional>
#include <span>

namespace CadrithTerrain {

// The season a floor or a way between floors depends on: one of the game's
// seasons, or AnySeason where it holds in all four.
using SeasonCondition = std::optional<Season>;
inline constexpr SeasonCondition AnySeason = std::nullopt;

// A walkable top surface from x1 to x2 (x1 < x2) at height y. The ground
// map shows the cells between bottom and y under it. The name and the
// flags are for the reachability check and the messages of the tests.
struct FloorSpan {
    const char* name = "";
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y = 0.0f;
    float bottom = 0.0f;
    bool leaves = false;     // a leaf pile softens any fall onto it
    bool touchesEnd = false; // standing here the character touches "end"
    bool deadly = false;     // spikes: a floor the route must never enter
};

// A wall or ceiling: any segment that must not count as ground.
struct Wall {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

// A point of the walking route through a level, for the level tests: the
// character placed here lands on a floor of the route. The first is the
// start marker's position.
struct Waypoint {
    float x = 0.0f;
    float y = 0.0f;
};

// A rectangle of the world, x1 < x2 and y1 < y2.
struct Area {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

// A way between two named floors that the geometry alone does not show:
// water lowered by summer opens a way down, for example.
struct SeasonLink {
    const char* from = "";
    const char* to = "";
    SeasonCondition season = AnySeason;
    const char* what = "";
};

// One layer's shapes (layer 1 is the world layer). The solids are the
// floor spans' blocks (x1 to x2, bottom to y) and everything left of `left`
// or right of `right`; the writer closes each solid with walls and ceilings
// that face out of it, up to `top` along the world's edges. The ground map
// draws the side walls `left` thick: from x 0 to `left` and from `right` to
// `right` + `left`.
//
// A play level's side walls stand a cell inside the view's bounds (x 0 and
// the camera's maximum): the character's collision keeps its middle 10 from
// a wall, but its drawn figure reaches 19 from its middle as it jumps, and a
// wall at the bound itself would cut the figure at the picture's edge.
struct LayerTerrain {
    int layer = 1;
    std::span<const FloorSpan> floors{};
    // Extra walls written as they stand, beside the walls and ceilings the
    // writer makes from the floors: a side of open space the character
    // must not enter (level_Tutorial4's basin under its overhang).
    std::span<const Wall> walls{};
    float left = 0.0f;     // the world's left edge
    float right = 3200.0f; // the world's right edge
    float top = 1600.0f;   // how high the world's side walls reach
};

struct LevelTerrain {
    int level = 0;
    // The tile map whose visible cells follow the floors (its row in the
    // level's layer1 table); empty for a level without one.
    const char* groundMap = "";
    std::span<const LayerTerrain> layers{};
    std::span<const Waypoint> route{};
    // Ways the reachability check cannot see in the floors.
    std::span<const SeasonLink> links{};
    // A level without floors draws this many bottom rows of its ground map
    // instead (the menu 4; the end 5, the surface under its figure's feet).
    int stripRows = 4;
    // false: the ground map is only drawn (the end's figure walks over it
    // without gravity and must touch nothing).
    bool groundSolid = true;
    // Where the level's backdrop map (a plain map behind the world, such as
    // level1's stone) draws no cells: open sky, so that a ledge in front of
    // it does not run into what reads as a wall.
    std::span<const Area> openSky{};
};

// The ground of level 0 to 9; an empty one (no layers) for any other.
const LevelTerrain& TerrainOf(int level);

// Each level's ground, defined in its own file.
extern const LevelTerrain GroundOfLevel0;
extern const LevelTerrain GroundOfLevel1;
extern const LevelTerrain GroundOfLevel2;
extern const LevelTerrain GroundOfLevel3;
extern const LevelTerrain GroundOfLevel4;
extern const LevelTerrain GroundOfLevel5;
extern const LevelTerrain GroundOfLevel6;
extern const LevelTerrain GroundOfLevel7;
extern const LevelTerrain GroundOfLevel8;
extern const LevelTerrain GroundOfLevel9;

} // namespace CadrithTerrain
