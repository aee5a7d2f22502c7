// The ground of the splash, the menu and the four tutorial levels. The
// floors follow the object positions: every start, portal, sign and box
// stands on one (a start stands 33 above its floor). Rises along the route
// stay below the jump apex (170) and gaps below the jump reach (240). Every
// floor lies on the 32-unit grid of the ground map that draws it, so the
// character stands on the drawn tiles; the writer adds the walls.

#include "tools/Cadrith_Terrain.h"

namespace CadrithTerrain {

namespace Levels0To5 {

// level_Tutorial1: a floor under the start (176, 193), three steps of four
// cells up to a ledge under the portal (983, 577), and the floor again
// beyond it.
constexpr FloorSpan floors2[] = {
    {.x1 = 0, .x2 = 544, .y = 160, .bottom = 0},
    {.x1 = 544, .x2 = 672, .y = 288, .bottom = 0},
    {.x1 = 672, .x2 = 800, .y = 416, .bottom = 0},
    {.x1 = 800, .x2 = 1216, .y = 544, .bottom = 0},
    {.x1 = 1216, .x2 = 3200, .y = 160, .bottom = 0},
};
constexpr Waypoint route2[] = {{176, 193}, {608, 324}, {736, 452}, {983, 580}};

// level_Tutorial2: 128 under the start (77, 161), two steps of four cells
// up to 384 (the
// "pit" sign at 1183), the spikes pit from 1696 to 1920, 384 beyond it (the
// "box" sign and the box), the vines up to the ledge under the portal
// (2191, 929). The ledge stands low enough that letting go of the top of
// either vine is a fall the character survives; it reaches to within 11 of
// the vine at 2603, whose top rises above it, so a jump off that vine to
// the left lands on it.
constexpr FloorSpan floors3[] = {
    {.x1 = 0, .x2 = 480, .y = 128, .bottom = 0},
    {.x1 = 480, .x2 = 800, .y = 256, .bottom = 0},
    {.x1 = 800, .x2 = 1696, .y = 384, .bottom = 0},
    {.x1 = 1696, .x2 = 1920, .y = 32, .bottom = 0},
    {.x1 = 1920, .x2 = 3200, .y = 384, .bottom = 0},
    {.x1 = 2048, .x2 = 2592, .y = 896, .bottom = 832},
};
constexpr Waypoint route3[] = {{77, 161}, {640, 294}, {1183, 420}, {2100, 420}, {2191, 932}};

// level_Tutorial3: the plateau at 736 under the start (136, 769) and the
// tree (320, 736), a drop of 640 to the floor at 96 under the tree (738, 96)
// and the mushroom (1291, 96), a ledge the bounce reaches, and the portal's
// floor (1553, 449).
constexpr FloorSpan floors4[] = {
    {.x1 = 0, .x2 = 704, .y = 736, .bottom = 0},
    {.x1 = 704, .x2 = 4800, .y = 96, .bottom = 0},
    {.x1 = 1376, .x2 = 1472, .y = 352, .bottom = 288},
    {.x1 = 1472, .x2 = 1728, .y = 416, .bottom = 352},
};
constexpr Waypoint route4[] = {{136, 769}, {900, 130}, {1420, 390}, {1553, 453}};

// level_Tutorial4: 384 under the start (204, 417) and the box (400, 426),
// the pool floor at 0 under the water (768 to 1024), the bank beyond it at
// the height of the frozen water and the portal's floor (1168, 353).
constexpr FloorSpan floors5[] = {
    {.x1 = 0, .x2 = 768, .y = 384, .bottom = 0},
    {.x1 = 768, .x2 = 1024, .y = 0, .bottom = 0},
    {.x1 = 1024, .x2 = 4800, .y = 320, .bottom = 0},
};
constexpr Waypoint route5[] = {{204, 417}, {1168, 356}};

constexpr LayerTerrain layers2[] = {{.layer = 1, .floors = floors2, .right = 3200}};
constexpr LayerTerrain layers3[] = {{.layer = 1, .floors = floors3, .right = 3200}};
constexpr LayerTerrain layers4[] = {{.layer = 1, .floors = floors4, .right = 4800}};
constexpr LayerTerrain layers5[] = {{.layer = 1, .floors = floors5, .right = 4800}};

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
