// The ground of the main levels 6 to 9. The floors follow the object
// positions: every start, portal, box, tree and mushroom stands on one (a
// start stands 33 above its floor, level3's 34). Floors raised above lower
// ones are ledges two cells thick, so the ground map leaves the space under
// them open. Every floor lies on the 32-unit grid of the ground map; the
// writer adds the walls and the ledges' undersides. The same floors,
// named, make the reachability graphs of
// tools/Cadrith_LevelGraphs.cpp; a test keeps the two alike.

#include "tools/Cadrith_Terrain.h"

namespace CadrithTerrain {

namespace Levels6To9 {

constexpr float ledge = 2 * CellSize;

// level1: start ledge under (262, 1121) with the sign, the two valleys with
// the trees at (480, 224) and (2560, 384), the box ledge under (1236, 624),
// the trough, the east shelf, the box shelf under (1818, 1222), the foot of
// the vine at 1710, the mushroom's static ledge under (1199, 1664), the high
// road level with the top of the vine at 1710 and the portal's floor under
// (3054, 1729).
constexpr FloorSpan floors6[] = {
    {.x1 = 0, .x2 = 960, .y = 1088, .bottom = 1088 - ledge},
    {.x1 = 0, .x2 = 1376, .y = 224, .bottom = 0},
    {.x1 = 1152, .x2 = 1312, .y = 576, .bottom = 576 - ledge},
    {.x1 = 1376, .x2 = 2304, .y = 448, .bottom = 0},
    {.x1 = 2304, .x2 = 3104, .y = 384, .bottom = 0},
    {.x1 = 2304, .x2 = 2688, .y = 1024, .bottom = 1024 - ledge},
    {.x1 = 1728, .x2 = 2240, .y = 1184, .bottom = 1184 - ledge},
    {.x1 = 1440, .x2 = 1696, .y = 1312, .bottom = 1312 - ledge},
    {.x1 = 1088, .x2 = 1312, .y = 1664, .bottom = 1664 - ledge},
    {.x1 = 1760, .x2 = 2912, .y = 1888, .bottom = 1888 - ledge},
    {.x1 = 2912, .x2 = 3104, .y = 1696, .bottom = 1696 - ledge},
};
constexpr Waypoint route6[] = {{262, 1121}, {1236, 609}, {1800, 481},
                               {2100, 1217}, {1570, 1345}, {2300, 1921}, {3054, 1729}};

// level2: the cave under the start (320, 129), the pool floor under the
// water (192 to 992 at 416), the pillar "ground90" (192 to 512, up to 1216)
// with the tree, the way east past the boxes at (2091, 166) and
// (2365, 358), the terraces up to the mushroom steps (x 2497 at 928 and
// 1248, x 2339 at 1056) and the portal's floor under (1711, 1537).
constexpr FloorSpan floors7[] = {
    {.x1 = 0, .x2 = 1088, .y = 96, .bottom = 0},
    {.x1 = 192, .x2 = 992, .y = 416, .bottom = 416 - CellSize},
    {.x1 = 192, .x2 = 512, .y = 1216, .bottom = 672},
    {.x1 = 1088, .x2 = 2144, .y = 128, .bottom = 0},
    {.x1 = 2144, .x2 = 2304, .y = 256, .bottom = 0},
    {.x1 = 2304, .x2 = 2464, .y = 320, .bottom = 0},
    {.x1 = 2464, .x2 = 3200, .y = 480, .bottom = 0},
    {.x1 = 2016, .x2 = 2432, .y = 640, .bottom = 640 - ledge},
    {.x1 = 2624, .x2 = 2816, .y = 768, .bottom = 768 - ledge},
    // The first mushroom's step overhangs the jump from the mid shelf to the
    // upper terrace: its underside stands higher than the character's head
    // at the top of that jump, and the step is one jump above the terrace.
    {.x1 = 2464, .x2 = 2592, .y = 928, .bottom = 928 - ledge},
    {.x1 = 2240, .x2 = 2432, .y = 1056, .bottom = 1056 - ledge},
    {.x1 = 2464, .x2 = 2656, .y = 1248, .bottom = 1248 - ledge},
    {.x1 = 1536, .x2 = 2432, .y = 1504, .bottom = 1504 - ledge},
};
constexpr Waypoint route7[] = {{320, 129},  {1600, 161}, {2220, 289},  {2420, 353},
                               {2700, 513}, {2100, 673}, {2700, 801},  {2500, 961},
                               {2600, 1281}, {1711, 1537}};

// level3: the start's ledge under (1026, 1730) at the top of the full
// water, the shelves under its two boxes, and the gallery down at the
// portal's floor under (1226, 1282), reached once summer has lowered the
// water over column 0: the character then steps off the start's ledge and
// falls 448 onto the gallery.
constexpr FloorSpan floors8[] = {
    {.x1 = 896, .x2 = 1152, .y = 1696, .bottom = 1696 - ledge},
    // The gallery is a ledge too: the box shelf and the spike rows lie
    // under it. It starts east of the spike columns at x 0-96 and 416-512.
    {.x1 = 544, .x2 = 1408, .y = 1248, .bottom = 1248 - ledge},
    // The boxes under the water rest on shelves 38 below them, clear of the
    // spike rows at 577-676 (x 640-1373) and at 291 (x 2688-2720).
    {.x1 = 768, .x2 = 1024, .y = 864, .bottom = 864 - ledge},
    {.x1 = 2752, .x2 = 2912, .y = 160, .bottom = 160 - ledge},
};
constexpr Waypoint route8[] = {{1026, 1730}, {1226, 1282}};

constexpr LayerTerrain layers6[] = {{.layer = 1, .floors = floors6, .right = 3104, .top = 3200}};
constexpr LayerTerrain layers7[] = {{.layer = 1, .floors = floors7, .right = 3200, .top = 3200}};
constexpr LayerTerrain layers8[] = {{.layer = 1, .floors = floors8, .right = 3104, .top = 3200}};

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
