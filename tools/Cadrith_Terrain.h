#pragma once

// CadrithTerrain: the writers that turn the ground of the levels
// (game/levels/Cadrith_LevelGround.h, each level's in its own file) into
// files the game reads.
//
// A level's terrain is, per layer, a list of floor spans and walls (world
// units, y up). The generator writes from it:
//   - "Resources/Layers Collisions/levelN_layerM.txt": every floor as one
//     static segment of user id FloorUserId written left to right (its
//     normal points up), every wall or ceiling as one of user id
//     WallUserId (a wall of id 0 would keep the character on ground);
//   - the visible cells of the level's ground tile map: the cells under
//     each floor down to the span's bottom.
// Shapes stay at y >= 0: the parked templates and tools wait at negative y
// and a contact would move them.
//
// Levels 0 and 1 (splash and menu) and the HUD and layer2 files hold no
// shapes; the menu's ground is drawn only.

#include "game/levels/Cadrith_LevelGround.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace CadrithTerrain {

// User ids of the static segments.
inline constexpr std::uint32_t FloorUserId = 0;
inline constexpr std::uint32_t WallUserId = 2;

// World units per ground cell.
inline constexpr float CellSize = 32.0f;

// The character's movement on the real engines at dt 1/60, as the
// measurement tests (tests/levels) find it within 3 %; the level design
// works with these: rises below the apex, gaps below the reach.
struct Movement {
    float jumpApex = 169.0f;   // units above the standing height, standing jump
    float walkSpeed = 258.0f;  // units per second, steady pace
    float jumpReach = 246.0f;  // units along x, walking take-off to landing at the same height
    float bounceApex = 262.0f; // units above the standing height, off a grown mushroom
};
inline constexpr Movement MeasuredMovement{};

// The walk's first rule, with the measured movement: where a floor meets
// the left edge of a higher one (walking right), the step stays below the
// jump apex. Pit and pool bottoms (lower than the floor at their left edge)
// are hazards and exempt, and so is a block that reaches the world's right
// edge: the world's end, a wall to stop at. One line per step too high;
// empty when none.
std::vector<std::string> DesignProblems(const LevelTerrain& terrain,
                                        const Movement& movement = MeasuredMovement);

// Every wall and ceiling that closes the layer's solids, each written so
// that its left normal (-dy, dx), the side the collision engine stops
// things on, points out of the solid into open space: a solid's left side
// runs up, its right side down, its underside right to left. Collinear
// pieces are merged; the order is fixed (left sides, right sides, then
// undersides, each by position). Floors are not among them: each floor
// span is its own segment.
std::vector<Wall> SolidSides(const LayerTerrain& layer);

// Whether a point lies inside the layer's solids (on an edge counts as
// outside): the blocks of its floor spans, x < left, x > right and y < 0.
bool InsideSolid(const LayerTerrain& layer, float x, float y);

// The tallest face under a floor's end that is written with the floors'
// user id (world units): a step or a ledge the character's jump climbs.
//
// The character, pressed against such a face as it comes down beside the
// edge above it (D held after stepping off backwards, or a jump that ends
// just short of the top), catches the edge with its round body: a first
// contact there counts as ground, and the physics keeps that contact as
// long as the character pushes into the face below, so it hangs at the
// edge. A face of the wall id lets the character leave the ground 0.1 s
// later although it hangs there, and locks the jump 0.1 s after that: a
// Space pressed at the step does nothing. With the face counted as ground
// (touching it is not "off ground"; its normal is level, so it never lands
// the character), the hanging character stays on the ground and Space
// jumps. The face is one segment: a seam in it would stop a circle sliding
// up along it. Taller faces (pits, cliffs) stay walls, so pressing into one
// after stepping off does not hold the character on the ground.
inline constexpr float StepFaceHeight = 160.0f;

// A solid's side and the user id it is written with.
struct SidePiece {
    Wall wall;
    std::uint32_t userId = WallUserId;
};

// SolidSides, in the same order and unchanged, each with its user id: the
// floors' id for a vertical side that ends at the end of a floor and is no
// taller than StepFaceHeight, the walls' id for every other.
std::vector<SidePiece> SidePieces(const LayerTerrain& layer);

// The text of a layer collision file: segments (floors, the layer's own
// walls, then SidePieces), no circles. Numbers in the C locale.
std::string LayerCollisionText(const LayerTerrain& layer);
// An empty layer collision file ("Segments 0", "Circles 0").
std::string EmptyLayerCollisionText();

// Writes "Resources/Layers Collisions/levelN_layerM.txt" for every level
// 0 to 9 and layer 0 to 2 under folder; false when a file cannot be written.
bool WriteLayerCollisions(const std::filesystem::path& folder);

// Writes the three files of every tile map the level rows name under
// "Resources/TileMaps/<level name>/<folder>/"; false when one cannot be
// written.
bool WriteTileMaps(const std::filesystem::path& folder);

// The ground map's visible cells of a level: (column, row) pairs, each
// once, sorted by row then column. The cells whose middle lies in a solid:
// under each floor down to its bottom, and in the side walls of each layer
// that holds floors, `left` thick beside `left` and `right`, up to `top`.
struct CellIndex {
    int column = 0;
    int row = 0;
};
std::vector<CellIndex> GroundCells(const LevelTerrain& terrain, float mapX, float mapY, int columns,
                                   int rows);

} // namespace CadrithTerrain
