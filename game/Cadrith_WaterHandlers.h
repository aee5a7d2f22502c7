#pragma once

// The handlers of water and clouds (their places in the kind table are in
// Cadrith_SeasonHandlers.h), working together through the water state
// (Cadrith_WaterState.h).
//
// Water (accepts spring, summer, winter): rain raises it row by row, the
// water level (the row the next rise fills) with it, and stops once the top
// row is filled. The floating bar ("floatBar") waits at the water's base
// from the start and climbs 1 world unit per update toward the surface the
// water level names. Summer dries the selected cells only (the water above
// them stays), lowers the water level to the selection's foot (never
// raises it) and drops the bar a row under that surface. Winter puts an ice
// block (a clone of "colli1") on the map's top row of each selected column,
// whatever water stands below, and lifts the boxes ("box") inside the
// selection onto it; spring, and summer, melt the ice of the selected
// columns when the selection reaches the top row.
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
// from row 0 up, 0 when the column is dry at its foot, the row count when it
// is full. A column outside the map holds none. (Drowning reads it.)
std::int32_t StandingWaterRows(const Orvane::TileMap& water, std::uint32_t column);

void CloudOnStart(BaseObject& cloud);
void CloudOnFall(Orvane::Game* game, BaseObject& cloud, Math::Point2D minCell,
                 Math::Point2D maxCell, Math::Point2D position);
void CloudOnSpring(BaseObject& cloud, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position);

// One rise of water at game time now: nothing before the interval has
// passed; then the hidden cells of the water level's row become surface
// (the row below, deep water), and the level moves up one row. Once it
// reaches the top the water is full and the rain stops; a level beyond the
// top fills nothing.
void WaterRise(BaseObject& water, float now);
// Writes the pending tile changes into the map and both tile records, then
// empties the list. Changes outside the map are dropped.
void ApplyPendingTileChanges(BaseObject& water);
