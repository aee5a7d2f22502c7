// The ground of the splash, the menu and the four tutorial levels. The
// floors follow the object positions: every start, portal, sign and box
// stands on one (a start stands 33 above its floor). Rises along the route
// stay below the jump apex (170) and gaps below the jump reach (240).

#include "tools/Cadrith_Terrain.h"

namespace CadrithTerrain {

namespace Levels0To5 {

// level_Tutorial1: a floor under the start (176, 193), three steps up to a
// ledge under the portal (983, 626), and the floor again beyond it.
constexpr FloorSpan floors2[] = {
    {.x1 = 0, .x2 = 544, .y = 160, .bottom = 0},
    {.x1 = 544, .x2 = 672, .y = 304, .bottom = 0},
    {.x1 = 672, .x2 = 800, .y = 448, .bottom = 0},
    {.x1 = 800, .x2 = 1216, .y = 593, .bottom = 0},
    {.x1 = 1216, .x2 = 3200, .y = 160, .bottom = 0},
};
constexpr Wall walls2[] = {
    {.x1 = 0, .y1 = 160, .x2 = 0, .y2 = 1600},
    {.x1 = 544, .y1 = 160, .x2 = 544, .y2 = 304},
    {.x1 = 672, .y1 = 304, .x2 = 672, .y2 = 448},
    {.x1 = 800, .y1 = 448, .x2 = 800, .y2 = 593},
    {.x1 = 1216, .y1 = 160, .x2 = 1216, .y2 = 593},
    {.x1 = 3200, .y1 = 160, .x2 = 3200, .y2 = 1600},
};
constexpr Waypoint route2[] = {{176, 193}, {608, 340}, {736, 484}, {983, 630}};

// level_Tutorial2: 96 under the start (77, 129), two steps up to 384 (the
// "pit" sign at 1183), the spikes pit from 1696 to 1920, 384 beyond it (the
// "box" sign and the box), the vines up to the ledge under the portal
// (2191, 1137).
constexpr FloorSpan floors3[] = {
    {.x1 = 0, .x2 = 480, .y = 96, .bottom = 0},
    {.x1 = 480, .x2 = 800, .y = 232, .bottom = 0},
    {.x1 = 800, .x2 = 1696, .y = 384, .bottom = 0},
    {.x1 = 1696, .x2 = 1920, .y = 32, .bottom = 0},
    {.x1 = 1920, .x2 = 3200, .y = 384, .bottom = 0},
    {.x1 = 2048, .x2 = 2560, .y = 1104, .bottom = 1024},
};
constexpr Wall walls3[] = {
    {.x1 = 0, .y1 = 96, .x2 = 0, .y2 = 1600},
    {.x1 = 480, .y1 = 96, .x2 = 480, .y2 = 232},
    {.x1 = 800, .y1 = 232, .x2 = 800, .y2 = 384},
    {.x1 = 1696, .y1 = 32, .x2 = 1696, .y2 = 384},
    {.x1 = 1920, .y1 = 32, .x2 = 1920, .y2 = 384},
    {.x1 = 2048, .y1 = 1024, .x2 = 2048, .y2 = 1104},
    {.x1 = 2560, .y1 = 1024, .x2 = 2560, .y2 = 1104},
    {.x1 = 2048, .y1 = 1024, .x2 = 2560, .y2 = 1024},
    {.x1 = 3200, .y1 = 384, .x2 = 3200, .y2 = 1600},
};
constexpr Waypoint route3[] = {{77, 129}, {640, 270}, {1183, 420}, {2100, 420}, {2191, 1140}};

// level_Tutorial3: the plateau at 736 under the start (136, 769) and the
// tree (320, 736), a drop of 640 to the floor at 96 under the tree (738, 96)
// and the mushroom (1291, 97), a ledge the bounce reaches, and the portal's
// floor (1553, 466).
constexpr FloorSpan floors4[] = {
    {.x1 = 0, .x2 = 704, .y = 736, .bottom = 0},
    {.x1 = 704, .x2 = 4800, .y = 96, .bottom = 0},
    {.x1 = 1376, .x2 = 1472, .y = 352, .bottom = 288},
    {.x1 = 1472, .x2 = 1728, .y = 433, .bottom = 352},
};
constexpr Wall walls4[] = {
    {.x1 = 0, .y1 = 736, .x2 = 0, .y2 = 1600},
    {.x1 = 704, .y1 = 96, .x2 = 704, .y2 = 736},
    {.x1 = 1376, .y1 = 288, .x2 = 1376, .y2 = 352},
    {.x1 = 1376, .y1 = 288, .x2 = 1472, .y2 = 288},
    {.x1 = 1472, .y1 = 352, .x2 = 1472, .y2 = 433},
    {.x1 = 1472, .y1 = 352, .x2 = 1728, .y2 = 352},
    {.x1 = 1728, .y1 = 352, .x2 = 1728, .y2 = 433},
    {.x1 = 4800, .y1 = 96, .x2 = 4800, .y2 = 1600},
};
constexpr Waypoint route4[] = {{136, 769}, {900, 130}, {1420, 390}, {1553, 470}};

// level_Tutorial4: 384 under the start (204, 417) and the box (400, 426),
// the pool floor at 0 under the water (768 to 1024), the bank beyond it and
// the portal's floor (1168, 367).
constexpr FloorSpan floors5[] = {
    {.x1 = 0, .x2 = 768, .y = 384, .bottom = 0},
    {.x1 = 768, .x2 = 1024, .y = 0, .bottom = 0},
    {.x1 = 1024, .x2 = 4800, .y = 334, .bottom = 0},
};
constexpr Wall walls5[] = {
    {.x1 = 0, .y1 = 384, .x2 = 0, .y2 = 1600},
    {.x1 = 768, .y1 = 0, .x2 = 768, .y2 = 384},
    {.x1 = 1024, .y1 = 0, .x2 = 1024, .y2 = 334},
    {.x1 = 4800, .y1 = 334, .x2 = 4800, .y2 = 1600},
};
constexpr Waypoint route5[] = {{204, 417}, {1168, 370}};

constexpr LayerTerrain layers2[] = {{.layer = 1, .floors = floors2, .walls = walls2}};
constexpr LayerTerrain layers3[] = {{.layer = 1, .floors = floors3, .walls = walls3}};
constexpr LayerTerrain layers4[] = {{.layer = 1, .floors = floors4, .walls = walls4}};
constexpr LayerTerrain layers5[] = {{.layer = 1, .floors = floors5, .walls = walls5}};

constexpr LevelTerrain levels[] = {
    {.level = 0},
    {.level = 1},
    {.level = 2, .groundMap = "ground", .layers = layers2, .route = route2},
    {.level = 3, .groundMap = "ground", .layers = layers3, .route = route3},
    {.level = 4, .groundMap = "ground", .layers = layers4, .route = route4},
    {.level = 5, .groundMap = "ground", .layers = layers5, .route = route5},
};

constexpr LevelTerrain none{.level = -1};

} // namespace Levels0To5

const LevelTerrain& TerrainOfLevels0To5(int level) {
    if (level < 0 || level > 5)
        return Levels0To5::none;
    return Levels0To5::levels[level];
}

} // namespace CadrithTerrain
