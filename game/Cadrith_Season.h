#pragma once

// The four seasons of the game, the one list every part of it names them
// by: the selection box's keys 1 to 4 choose them in this order, a season
// object's tiles hold them as their bank row (rows 0 to 3), and a saved
// game stores them as these integers, so the values never change.
//
// Where something holds in every season (a floor of the terrain, a step of
// a route), the code says so with an empty std::optional<Season> rather
// than a fifth value.

#include <cstdint>

enum class Season : std::int32_t {
    Spring = 0,
    Summer = 1,
    Fall = 2,
    Winter = 3,
};
constexpr int SeasonCount = 4;
