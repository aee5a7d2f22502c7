#pragma once

// The handlers of water and clouds (their places in the kind table are in
// Cadrith_SeasonHandlers.h), working together through the water state
// (Cadrith_WaterState.h).
//
// Where the water's top is, one rule for everything that asks: a column's
// water stands on the map's foot, and its top is the top of the run of
// visible cells from row 0 up (StandingWaterRows). Water never hangs over a
// dry cell. Summer dries the selected cells and, in each selected column,
// the water above them, which nothing holds up any more: the column's water
// drops to the selection's foot, the water level summer sets. The rain fills
// each row on top of the water that stands, from the lowest column's top.
// So the water a player sees is the water that drowns the character
// (CharacterClass::CheckWater), the water winter freezes on its top, and the
// water the raft floats on.
//
// Water (accepts spring, summer, winter): rain raises it row by row; a
// floating bar ("floatBar") floats on its top: the highest top of the
// columns under the bar, where that water holds it up (over lower columns it
// lies as a bridge, never under water). It starts there, rises with each
// rise of the water under it in the same update (carrying what stands on
// it), and drops with the water summer lowers under all of it: a row under
// the new top, from where it climbs 1 world unit per frame. Winter puts an ice block (a clone of "colli1") on the water's
// top in each selected column (none in a column dried to its foot) and
// lifts the boxes ("box") inside the selection onto it; spring melts the ice
// of the selected columns where the selection covers its row, and summer
// wherever it dries the water under it.
//
// Cloud (accepts spring, fall): fall starts the rain ("rain" particles and
// sound) and counts each selected column whose cloud cell is visible as a
// raining column over every water below it; spring takes the columns away
// and stops the sound and particles once no fall tile is left up to the
// selection's right edge.
//
// In every handler the selected columns are those from minCell x truncated
// toward zero while below maxCell x, kept inside the map. Column c stands at
// x = position x + 32 c.
//
// Main thread only.

#include "game/Cadrith_BaseObject.h"

#include "math/Math_Point2D.h"

namespace Orvane {
class Game;
class Sprite;
class TileMap;
} // namespace Orvane

void WaterOnStart(BaseObject& water);
// Rises when the rain's interval has passed, applies the rise's tile
// changes, lifts the bar one unit toward the surface.
void WaterOnUpdate(BaseObject& water, float dt);
void WaterOnSpring(BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position);
void WaterOnSummer(BaseObject& water, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position);
void WaterOnWinter(Orvane::Game* game, BaseObject& water, Math::Point2D minCell,
                   Math::Point2D maxCell, Math::Point2D position);

// The rows of water standing in column of water: the run of visible cells
// from row 0 up, 0 when the column is dry to its foot, the row count when it
// is full. Its top lies at water y + 32 rows. A column outside the map
// holds none.
std::int32_t StandingWaterRows(const Orvane::TileMap& water, std::uint32_t column);
// The lowest top of water's columns, in rows: where the next rise fills.
std::int32_t LowestWaterRows(const Orvane::TileMap& water);
// The world y the floating bar floats at over water: the highest top of the
// columns under the bar's picture (kept inside the map, as a bar beside the
// water stands over its nearest column).
float RaftFloatY(const Orvane::TileMap& water, const Orvane::Sprite& bar);

void CloudOnStart(BaseObject& cloud);
void CloudOnFall(Orvane::Game* game, BaseObject& cloud, Math::Point2D minCell,
                 Math::Point2D maxCell, Math::Point2D position);
void CloudOnSpring(BaseObject& cloud, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position);

// One rise of water at game time now: nothing before the interval has
// passed; then the hidden cells of the water level's row become surface
// (the row below, deep water), and the level moves up one row. The row is
// never above the lowest column's top, so a rise fills only cells on top of
// standing water. A water level at or beyond the top (or below 0) means
// full water: nothing rises, but the rain goes on while clouds rain, and
// fills the water again an interval after summer lowered it.
void WaterRise(BaseObject& water, float now);
// Writes the pending tile changes into the map and both tile records, then
// empties the list. Changes outside the map are dropped.
void ApplyPendingTileChanges(BaseObject& water);
