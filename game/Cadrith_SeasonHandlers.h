#pragma once

// The season handlers: what a season object does beyond rewriting its tiles,
// per kind. OnStart of BaseObject fills its tables from FillSeasonHandlers:
//
//   table    tree          water          cloud          vine           mushroom
//   update   -             WaterOnUpdate  -              -              -
//   start    TreeOnStart   WaterOnStart   CloudOnStart   VineOnStart    MushroomOnStart
//   spring   TreeOnSpring  WaterOnSpring  CloudOnSpring  IgnoreSeason   MushroomOnSpring
//   summer   IgnoreSeason  WaterOnSummer  IgnoreSeason   IgnoreSeason   MushroomOnSummer
//   fall     TreeOnFall    IgnoreSeason   CloudOnFall    IgnoreSeason   MushroomOnSummer
//   winter   IgnoreSeason  WaterOnWinter  IgnoreSeason   IgnoreSeason   MushroomOnSummer
//
// ("-" is the empty update.) The start handlers choose the accepted seasons:
// tree spring and fall; water all but fall; cloud spring and fall; vine and
// mushroom spring and summer. So a handler of a season its kind does not
// accept never runs. Every start handler also resets the shared water state
// (Cadrith_WaterState.h), which therefore restarts with every level.
//
// The water and cloud handlers are in Cadrith_WaterHandlers.h.
//
// Main thread only.

#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_MyGame.h"

#include "math/Math_Point2D.h"

namespace Orvane {
class Game;
class Layer;
} // namespace Orvane

// The first particle system of the name in the current level, or null.
inline Orvane::ParticleSystem* FindParticleSystemByName(const Core::String& name) {
    return FindObjectByName<Orvane::ParticleSystem>(name);
}

// Fills every handler table of object (kinds 1 to 5) and its three function
// slots (rainCloudAdded, isSpringTile, rainCloudRemoved).
void FillSeasonHandlers(BaseObject& object);

// The empty update and the season handler that does nothing, in both forms.
void EmptyUpdate(BaseObject& object, float dt);
void IgnoreSeason(BaseObject& object, Math::Point2D minCell, Math::Point2D maxCell,
                  Math::Point2D position);
void IgnoreSeason(Orvane::Game* game, BaseObject& object, Math::Point2D minCell,
                  Math::Point2D maxCell, Math::Point2D position);

// --- Vines: the tile rewrite is all; a vine cell is climbable while it shows
// its spring tile.
void VineOnStart(BaseObject& vine);

// --- Mushrooms (2 x 2 cells): big in spring, small in summer. Their tiles
// are never rewritten by a season change.
// Bank tiles: big (0, 0) (1, 0) in cell row 0 and (2, 0) (3, 0) in cell
// row 1; small (0, 1) (1, 1) in cell row 0, cell row 1 hidden.
void MushroomOnStart(BaseObject& mushroom);
// Grows a small mushroom.
void MushroomOnSpring(BaseObject& mushroom, Math::Point2D minCell, Math::Point2D maxCell,
                      Math::Point2D position);
// Shrinks a big mushroom (the summer slot; the fall and winter slots share
// it, though a mushroom never accepts those seasons).
void MushroomOnSummer(BaseObject& mushroom, Math::Point2D minCell, Math::Point2D maxCell,
                      Math::Point2D position);
void MushroomOnSummer(Orvane::Game* game, BaseObject& mushroom, Math::Point2D minCell,
                      Math::Point2D maxCell, Math::Point2D position);
void MushroomGrow(BaseObject& mushroom);
void MushroomShrink(BaseObject& mushroom);

// --- Trees: a column whose cells show a fall tile (bank row 2) carries
// leaves; fall places a leaf pile ("leaves") on the ground under each such
// selected column and shows the falling-leaves emitter (a clone of
// "leavesParticle" made at start); spring takes the piles of columns that
// no longer carry leaves away and hides the emitter once no fall tile is
// left.
void TreeOnStart(BaseObject& tree);
void TreeOnFall(Orvane::Game* game, BaseObject& tree, Math::Point2D minCell, Math::Point2D maxCell,
                Math::Point2D position);
void TreeOnSpring(BaseObject& tree, Math::Point2D minCell, Math::Point2D maxCell,
                  Math::Point2D position);
// Whether a visible cell of column shows a fall tile.
bool ColumnCarriesLeaves(const BaseObject& tree, std::int32_t column);
// The ground under column of a tree at position: the highest static line
// segment of the tree's layer that a ray straight down from the tree's top
// edge at the column's centre meets, with x moved to the column's left
// edge. A column with no segment below gives (0, 0), where the handlers
// then place and remove its pile like any other (the game's trees always
// stand above ground).
Math::Point2D FindGroundUnderColumn(const BaseObject& tree, std::int32_t column,
                                    Math::Point2D position);
