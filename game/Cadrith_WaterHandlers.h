#pragma once

// The handlers of water and clouds (their places in the kind table are in
// Cadrith_SeasonHandlers.h), working together through the water state
// (Cadrith_WaterState.h).
//
// Water (accepts spring, summer, winter): rain raises it row by row; a
// floating bar ("floatBar") climbs 1 world unit per frame to its surface.
// Summer evaporates the selected cells and lowers the water level to the
// selection's bottom row; winter puts an ice block (a clone of "colli1") on
// the water's top in each selected column (its highest visible cell, where
// the water stands now: none in a column summer dried through) and lifts
// the boxes ("box") inside the selection onto it; spring, and summer, melt
// the ice of the selected columns where the selection covers its row.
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
}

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

void CloudOnStart(BaseObject& cloud);
void CloudOnFall(Orvane::Game* game, BaseObject& cloud, Math::Point2D minCell,
                 Math::Point2D maxCell, Math::Point2D position);
void CloudOnSpring(BaseObject& cloud, Math::Point2D minCell, Math::Point2D maxCell,
                   Math::Point2D position);

// One rise of water at game time now: nothing before the interval has
// passed; then the hidden cells of the water level's row become surface
// (the row below, deep water), and the level moves up one row. A water
// level at or beyond the top (or below 0) means full water: the rain stops
// and nothing rises.
void WaterRise(BaseObject& water, float now);
// Writes the pending tile changes into the map and both tile records, then
// empties the list. Changes outside the map are dropped.
void ApplyPendingTileChanges(BaseObject& water);
