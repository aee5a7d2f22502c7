#pragma once
// Can the character get from the start to the portal? A level's terrain is
// boiled down to a graph: every floor the character can stand on is a node,
// and two floors are joined where a measured move (walk, jump, fall, climb,
// bounce, season step) takes the character from one to the other. The check
// is a breadth-first search, so the route it prints is the one with the
// fewest moves.
//
// Units: world pixels, y grows upwards (a floor at y = 1088 lies under a
// start marker at y = 1121). Speeds in pixels per second.

#include "game/levels/Cadrith_LevelGround.h"

#include <optional>
#include <string>
#include <vector>

namespace Cadrith {

// The game's seasons, and the condition of the levels' own description: a
// season, or AnySeason for a move or floor that every season allows.
using CadrithTerrain::AnySeason;
using CadrithTerrain::SeasonCondition;
using Season = ::Season;

enum class Move { Walk, Jump, Fall, Climb, Bounce, SeasonStep };

const char* MoveName(Move move);
// "spring" to "winter" (fall says "autumn"), "any season" for AnySeason.
const char* SeasonName(SeasonCondition season);

// How far the character gets, measured in the game (defaults are the
// measured values of the stand-in character).
struct MovementLimits {
    float jumpApex = 170;    // highest rise of a jump from standing, px
    float jumpReach = 240;   // widest gap a running jump clears at equal height, px
    float walkSpeed = 250;   // px/s; only reported in the printed route
    float maxFall = 600;     // a longer drop kills unless it lands on leaves, px
    float bounceApex = 260;  // rise from a grown mushroom's cap, px
    float stepTolerance = 4; // floors closer than this in height walk into each other, px
    // How far above a jump's rise the character's rectangle reaches, px (32
    // above its centre, which stands 26 above the floor): it catches a vine
    // and sets off a mushroom as soon as the rectangle meets the map.
    float grabReach = 58;
};

// A floor span: the character stands on [x0, x1] at height y.
struct Floor {
    std::string name;
    float x0 = 0;
    float x1 = 0;
    float y = 0;
    bool leaves = false;      // a leaf pile softens any fall onto it
    bool touchesEnd = false;  // standing here the character touches "end"
    bool deadly = false;      // spikes: a floor the route must never enter
    SeasonCondition onlyIn = AnySeason; // ice exists in winter only, and so on
};

// A wall the character cannot pass sideways, from y0 up to y1 at x.
struct Wall {
    float x = 0;
    float y0 = 0;
    float y1 = 0;
};

// A vine at x, climbable in spring from bottom to top.
struct Vine {
    float x = 0;
    float bottom = 0;
    float top = 0;
};

// A mushroom whose cap, grown by spring, bounces the character bounceApex
// above y (the cap height).
struct Mushroom {
    float x = 0;
    float y = 0;
    // The map's lower edge: a jump from beside or below touches it there;
    // below 0, only the cap counts.
    float bottom = -1;
};

// Water the character cannot sink through: a floor under its surface is
// entered only from another floor under water or by a season link.
struct Water {
    float x0 = 0;
    float x1 = 0;
    float top = 0;
};

// A link the geometry alone does not show: water lowered by summer opens a
// way down, for example. Floors are named.
struct SeasonLink {
    std::string from;
    std::string to;
    SeasonCondition season = AnySeason;
    std::string what;
};

struct LevelGraph {
    std::string level;
    std::string startFloor; // the floor under the start marker
    std::vector<Floor> floors;
    std::vector<Wall> walls;
    std::vector<Vine> vines;
    std::vector<Mushroom> mushrooms;
    std::vector<Water> water;
    std::vector<SeasonLink> links;
};

struct RouteStep {
    std::string from;
    std::string to;
    Move move = Move::Walk;
    SeasonCondition season = AnySeason;
};

struct ReachResult {
    bool reached = false;
    std::string error;            // set when the graph itself is unsound
    std::vector<std::string> floors; // the route's floors, start first
    std::vector<RouteStep> steps;
};

// The move, if any, that takes the character from floor a to floor b.
// Walk and jump beat fall, fall beats climb and bounce.
std::optional<Move> MoveBetween(const LevelGraph& graph, const Floor& a, const Floor& b,
                                const MovementLimits& limits);

ReachResult FindRoute(const LevelGraph& graph, const MovementLimits& limits = {});

// "level1: start (y 1088) -walk-> ... -> portal (touches end)".
std::string FormatRoute(const LevelGraph& graph, const ReachResult& result);

} // namespace Cadrith
