// The ground of the main levels 6 to 9. The floors follow the object
// positions: every start, portal, box, tree and mushroom stands on one (a
// start stands 33 above its floor, level3's 34). Floors raised above lower
// ones are ledges two cells thick, so the ground map leaves the space under
// them open. The same floors, named, make the reachability graphs of
// tools/Cadrith_LevelGraphs.cpp; a test keeps the two alike.

#include "tools/Cadrith_Terrain.h"

namespace CadrithTerrain {

namespace Levels6To9 {

constexpr float ledge = 2 * CellSize;

// level1: start ledge under (262, 1121) with the sign, the two valleys with
// the trees at (480, 224) and (2560, 384), the box ledge under (1236, 624),
// the trough, the east shelf, the box shelf under (1818, 1234), the foot of
// the vine at 1710, the mushroom's static ledge under (1199, 1664), the high
// road and the portal's floor under (3054, 1744).
constexpr FloorSpan floors6[] = {
    {.x1 = 0, .x2 = 950, .y = 1088, .bottom = 1088 - ledge},
    {.x1 = 0, .x2 = 1360, .y = 224, .bottom = 0},
    {.x1 = 1150, .x2 = 1300, .y = 586, .bottom = 586 - ledge},
    {.x1 = 1360, .x2 = 2300, .y = 448, .bottom = 0},
    {.x1 = 2300, .x2 = 3104, .y = 384, .bottom = 0},
    {.x1 = 2300, .x2 = 2700, .y = 1040, .bottom = 1040 - ledge},
    {.x1 = 1700, .x2 = 2250, .y = 1196, .bottom = 1196 - ledge},
    {.x1 = 1450, .x2 = 1690, .y = 1320, .bottom = 1320 - ledge},
    {.x1 = 1100, .x2 = 1300, .y = 1664, .bottom = 1664 - ledge},
    {.x1 = 1760, .x2 = 2900, .y = 1900, .bottom = 1900 - ledge},
    {.x1 = 2900, .x2 = 3104, .y = 1711, .bottom = 1711 - ledge},
};
constexpr Wall walls6[] = {
    {.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 3200},
    {.x1 = 1360, .y1 = 224, .x2 = 1360, .y2 = 448},
    {.x1 = 2300, .y1 = 448, .x2 = 2300, .y2 = 384},
    {.x1 = 3104, .y1 = 0, .x2 = 3104, .y2 = 3200},
};
constexpr Waypoint route6[] = {{262, 1121}, {1236, 619}, {1800, 481}, {2500, 1073},
                               {2100, 1229}, {1570, 1353}, {2300, 1933}, {3054, 1744}};

// level2: the cave under the start (320, 129), the pool floor under the
// water (192 to 992 at 416), the pillar "ground90" (192 to 512, up to 1216)
// with the tree, the way east past the boxes at (2091, 169) and
// (2365, 364), the terraces up to the mushroom steps (x 2497 at 861 and
// 1245, x 2339 at 1053) and the portal's floor under (1711, 1554).
constexpr FloorSpan floors7[] = {
    {.x1 = 0, .x2 = 1100, .y = 96, .bottom = 0},
    {.x1 = 192, .x2 = 992, .y = 416, .bottom = 416 - CellSize},
    {.x1 = 192, .x2 = 512, .y = 1216, .bottom = 672},
    {.x1 = 1100, .x2 = 2150, .y = 131, .bottom = 0},
    {.x1 = 2150, .x2 = 2300, .y = 250, .bottom = 0},
    {.x1 = 2300, .x2 = 2450, .y = 326, .bottom = 0},
    {.x1 = 2450, .x2 = 3200, .y = 480, .bottom = 0},
    {.x1 = 2000, .x2 = 2420, .y = 640, .bottom = 640 - ledge},
    {.x1 = 2620, .x2 = 2800, .y = 780, .bottom = 780 - ledge},
    {.x1 = 2470, .x2 = 2600, .y = 861, .bottom = 861 - ledge},
    {.x1 = 2250, .x2 = 2420, .y = 1053, .bottom = 1053 - ledge},
    {.x1 = 2450, .x2 = 2650, .y = 1245, .bottom = 1245 - ledge},
    {.x1 = 1550, .x2 = 2420, .y = 1521, .bottom = 1521 - ledge},
};
constexpr Wall walls7[] = {
    {.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 3200},
    {.x1 = 1100, .y1 = 96, .x2 = 1100, .y2 = 131},
    {.x1 = 2150, .y1 = 131, .x2 = 2150, .y2 = 250},
    {.x1 = 2300, .y1 = 250, .x2 = 2300, .y2 = 326},
    {.x1 = 2450, .y1 = 326, .x2 = 2450, .y2 = 480},
    {.x1 = 3200, .y1 = 0, .x2 = 3200, .y2 = 3200},
};
constexpr Waypoint route7[] = {{320, 129},  {1600, 164}, {2220, 283},  {2420, 359},
                               {2700, 513}, {2100, 673}, {2700, 813},  {2480, 894},
                               {2300, 1086}, {2600, 1278}, {1711, 1554}};

// level3: the start's ledge under (1026, 1730) at the top of the full
// water, the shelves under its two boxes, and the gallery down at the portal's floor under (1226, 1266),
// reached once summer has lowered the water over column 0: the character
// then steps off the start's ledge and falls 464 onto the gallery.
constexpr FloorSpan floors8[] = {
    {.x1 = 900, .x2 = 1150, .y = 1696, .bottom = 1696 - ledge},
    // The gallery is a ledge too: the box shelf and the spike rows lie
    // under it. It starts east of the spike columns at x 0-96 and 416-512.
    {.x1 = 560, .x2 = 1400, .y = 1232, .bottom = 1232 - ledge},
    // The boxes under the water rest on shelves 38 below them, clear of the
    // spike rows at 577-676 (x 640-1373) and at 291 (x 2688-2720).
    {.x1 = 780, .x2 = 1000, .y = 879, .bottom = 879 - ledge},
    {.x1 = 2740, .x2 = 2900, .y = 171, .bottom = 171 - ledge},
};
constexpr Wall walls8[] = {
    {.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 3200},
    {.x1 = 560, .y1 = 1232 - ledge, .x2 = 560, .y2 = 1232},
    {.x1 = 1400, .y1 = 1232, .x2 = 1400, .y2 = 1232 - ledge},
    {.x1 = 3104, .y1 = 0, .x2 = 3104, .y2 = 3200},
};
constexpr Waypoint route8[] = {{1026, 1730}, {1226, 1266}};

constexpr LayerTerrain layers6[] = {{.layer = 1, .floors = floors6, .walls = walls6}};
constexpr LayerTerrain layers7[] = {{.layer = 1, .floors = floors7, .walls = walls7}};
constexpr LayerTerrain layers8[] = {{.layer = 1, .floors = floors8, .walls = walls8}};

// "end" has no segments at all: its walking figure has a body and no
// gravity; the ground is only drawn (its collision file lists no cells),
// 5 rows from (-400, -332), so its surface (-172) lies under the figure's
// feet.
constexpr LevelTerrain levels[] = {
    {.level = 6, .groundMap = "ground", .layers = layers6, .route = route6},
    {.level = 7, .groundMap = "ground", .layers = layers7, .route = route7},
    {.level = 8, .groundMap = "ground", .layers = layers8, .route = route8},
    {.level = 9, .stripRows = 5, .groundSolid = false},
};
constexpr LevelTerrain none{.level = -1};
} // namespace Levels6To9

const LevelTerrain& TerrainOfLevels6To9(int level) {
    if (level < 6 || level > 9)
        return Levels6To9::none;
    return Levels6To9::levels[level - 6];
}

} // namespace CadrithTerrain
