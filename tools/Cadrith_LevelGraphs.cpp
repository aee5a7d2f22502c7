#include "tools/Cadrith_LevelGraphs.h"

namespace Cadrith {

namespace LevelGraphsDetail {

// A grown mushroom's cap: two tiles above the floor its map stands on.
constexpr float mushroomCap = 64;

// level_Tutorial1: three steps up from the start's floor to the portal's
// ledge under (983, 577).
LevelGraph Tutorial1() {
    LevelGraph g;
    g.level = "level_Tutorial1";
    g.startFloor = "start floor";
    g.floors = {
        {.name = "start floor", .x0 = 0, .x1 = 544, .y = 160},
        {.name = "step 1", .x0 = 544, .x1 = 672, .y = 288},
        {.name = "step 2", .x0 = 672, .x1 = 800, .y = 416},
        {.name = "portal ledge", .x0 = 800, .x1 = 1216, .y = 544, .touchesEnd = true},
        {.name = "floor beyond", .x0 = 1216, .x1 = 3200, .y = 160},
    };
    g.walls = {{.x = 0, .y0 = 160, .y1 = 1600}, {.x = 3200, .y0 = 160, .y1 = 1600}};
    return g;
}

// level_Tutorial2: two steps up, over the spikes pit, then up the vines at
// 2745 and 2603 to the portal's ledge under (2191, 929).
LevelGraph Tutorial2() {
    LevelGraph g;
    g.level = "level_Tutorial2";
    g.startFloor = "start floor";
    g.floors = {
        {.name = "start floor", .x0 = 0, .x1 = 480, .y = 128},
        {.name = "step", .x0 = 480, .x1 = 800, .y = 256},
        {.name = "pit sign floor", .x0 = 800, .x1 = 1696, .y = 384},
        {.name = "spikes pit", .x0 = 1696, .x1 = 1920, .y = 32, .deadly = true},
        {.name = "box floor", .x0 = 1920, .x1 = 3200, .y = 384},
        {.name = "portal ledge", .x0 = 2048, .x1 = 2592, .y = 896, .touchesEnd = true},
    };
    g.walls = {{.x = 0, .y0 = 128, .y1 = 1600}, {.x = 3200, .y0 = 384, .y1 = 1600}};
    g.vines = {{.x = 2745, .bottom = 500, .top = 500 + 12 * 32},
               {.x = 2603, .bottom = 609, .top = 609 + 10 * 32}};
    return g;
}

// level_Tutorial3: a drop of 640 from the plateau onto the leaves of the
// tree at (738, 96), the mushroom at (1291, 96) up to a ledge, and the
// portal's floor under (1553, 449).
LevelGraph Tutorial3() {
    LevelGraph g;
    g.level = "level_Tutorial3";
    g.startFloor = "plateau";
    g.floors = {
        {.name = "plateau", .x0 = 0, .x1 = 704, .y = 736},
        {.name = "leafy floor", .x0 = 704, .x1 = 4800, .y = 96, .leaves = true},
        {.name = "mushroom ledge", .x0 = 1376, .x1 = 1472, .y = 352},
        {.name = "portal ledge", .x0 = 1472, .x1 = 1728, .y = 416, .touchesEnd = true},
    };
    g.walls = {{.x = 0, .y0 = 736, .y1 = 1600}, {.x = 4800, .y0 = 96, .y1 = 1600}};
    g.mushrooms = {{.x = 1291 + 32, .y = 96 + mushroomCap}};
    return g;
}

// level_Tutorial4: the pool (768 to 1024, up to 320) is too wide to jump;
// winter freezes it and the character walks across to the bank with the
// portal at (1168, 353).
LevelGraph Tutorial4() {
    LevelGraph g;
    g.level = "level_Tutorial4";
    g.startFloor = "start floor";
    g.floors = {
        {.name = "start floor", .x0 = 0, .x1 = 768, .y = 384},
        {.name = "pool floor", .x0 = 768, .x1 = 1024, .y = 0},
        {.name = "ice", .x0 = 768, .x1 = 1024, .y = 320, .onlyIn = Season::Winter},
        {.name = "bank", .x0 = 1024, .x1 = 4800, .y = 320, .touchesEnd = true},
    };
    g.walls = {{.x = 0, .y0 = 384, .y1 = 1600}, {.x = 4800, .y0 = 320, .y1 = 1600}};
    g.water = {{.x0 = 768, .x1 = 1024, .top = 320}};
    return g;
}

// "level1": the start at (262, 1121) on a ledge at 1088 with the sign; two
// valleys with a tree each, (480, 224) and (2560, 384); the box at
// (1236, 624) on a shelf between them, the vine at 1335 climbing to it from
// the west valley; the vine at 2262 from the trough up past the east
// shelf, so its top is a step off onto the shelf;
// the box at (1818, 1222) on the box shelf; the vine at 1710 from its foot
// to the high road, which drops onto the portal's floor under (3054, 1729).
// The mushroom at (1199, 1664) stands on a static ledge of its own, above
// the float bar, which the character never touches.
LevelGraph Level1() {
    LevelGraph g;
    g.level = "level1";
    g.startFloor = "start ledge";
    g.floors = {
        {.name = "start ledge", .x0 = 0, .x1 = 960, .y = 1088},
        {.name = "west valley", .x0 = 0, .x1 = 1376, .y = 224},
        {.name = "box ledge", .x0 = 1152, .x1 = 1312, .y = 576},
        {.name = "trough", .x0 = 1376, .x1 = 2304, .y = 448},
        {.name = "east valley", .x0 = 2304, .x1 = 3104, .y = 384},
        {.name = "east shelf", .x0 = 2304, .x1 = 2688, .y = 1024},
        {.name = "box shelf", .x0 = 1728, .x1 = 2240, .y = 1184},
        {.name = "vine foot", .x0 = 1440, .x1 = 1696, .y = 1312},
        {.name = "mushroom ledge", .x0 = 1088, .x1 = 1312, .y = 1664},
        {.name = "high road", .x0 = 1760, .x1 = 2912, .y = 1888},
        {.name = "portal floor", .x0 = 2912, .x1 = 3104, .y = 1696, .touchesEnd = true},
    };
    g.walls = {{.x = 0, .y0 = 0, .y1 = 3200}, {.x = 3104, .y0 = 0, .y1 = 3200}};
    g.vines = {{.x = 1335, .bottom = 321, .top = 321 + 8 * 32},
               {.x = 2262, .bottom = 417, .top = 417 + 19 * 32},
               {.x = 1710, .bottom = 1472, .top = 1472 + 13 * 32}};
    g.mushrooms = {{.x = 1231, .y = 1664 + mushroomCap}};
    return g;
}

// "level2": the start at (320, 129) in the cave at 96, under the pool
// (floor 416 from 192 to 992, under the water) and the pillar "ground90"
// (192 to 512, 672 to 1216) with the tree on it; the way east over the box
// at (2091, 166) and up by the box at (2365, 358) to the mushroom steps
// (x 2497 at 928 and 1248, x 2339 at 1056), whose bounces reach the
// portal's floor under (1711, 1537).
LevelGraph Level2() {
    LevelGraph g;
    g.level = "level2";
    g.startFloor = "cave";
    g.floors = {
        {.name = "cave", .x0 = 0, .x1 = 1088, .y = 96},
        {.name = "pool floor", .x0 = 192, .x1 = 992, .y = 416},
        {.name = "pillar", .x0 = 192, .x1 = 512, .y = 1216},
        {.name = "east ground", .x0 = 1088, .x1 = 2144, .y = 128},
        {.name = "rise", .x0 = 2144, .x1 = 2304, .y = 256},
        {.name = "box step", .x0 = 2304, .x1 = 2464, .y = 320},
        {.name = "terrace", .x0 = 2464, .x1 = 3200, .y = 480},
        {.name = "mid shelf", .x0 = 2016, .x1 = 2432, .y = 640},
        {.name = "upper terrace", .x0 = 2624, .x1 = 2816, .y = 768},
        {.name = "mushroom step 1", .x0 = 2464, .x1 = 2592, .y = 928},
        {.name = "mushroom step 2", .x0 = 2240, .x1 = 2432, .y = 1056},
        {.name = "mushroom step 3", .x0 = 2464, .x1 = 2656, .y = 1248},
        {.name = "portal floor", .x0 = 1536, .x1 = 2432, .y = 1504, .touchesEnd = true},
    };
    g.walls = {{.x = 0, .y0 = 0, .y1 = 3200}, {.x = 3200, .y0 = 0, .y1 = 3200}};
    g.vines = {{.x = 1659, .bottom = 737, .top = 737 + 15 * 32}};
    g.mushrooms = {{.x = 2529, .y = 928 + mushroomCap},
                   {.x = 2371, .y = 1056 + mushroomCap},
                   {.x = 2529, .y = 1248 + mushroomCap}};
    return g;
}

// "level3": the start at (1026, 1730) on a ledge at the top of the full
// water (0 to 3104, 0 to 1696). Summer over column 0 lowers the water (the
// drowning line follows that column), and the character steps off the ledge
// down onto the gallery at the portal's floor under (1226, 1282). Winter's
// ice over the surface is a second way to column 0.
LevelGraph Level3() {
    LevelGraph g;
    g.level = "level3";
    g.startFloor = "start ledge";
    g.floors = {
        {.name = "start ledge", .x0 = 896, .x1 = 1152, .y = 1696},
        {.name = "ice", .x0 = 0, .x1 = 3104, .y = 1696, .onlyIn = Season::Winter},
        {.name = "gallery", .x0 = 544, .x1 = 1408, .y = 1248, .touchesEnd = true},
        {.name = "west box shelf", .x0 = 768, .x1 = 1024, .y = 864},
        {.name = "east box shelf", .x0 = 2752, .x1 = 2912, .y = 160},
    };
    g.walls = {{.x = 0, .y0 = 0, .y1 = 3200}, {.x = 3104, .y0 = 0, .y1 = 3200}};
    g.water = {{.x0 = 0, .x1 = 3104, .top = 1696}};
    g.links = {{.from = "start ledge", .to = "gallery", .season = Season::Summer,
                .what = "water lowered over column 0"},
               {.from = "ice", .to = "gallery", .season = Season::Summer,
                .what = "water lowered over column 0"}};
    return g;
}

} // namespace LevelGraphsDetail

std::optional<LevelGraph> MainLevelGraph(int level) {
    switch (level) {
    case 2: return LevelGraphsDetail::Tutorial1();
    case 3: return LevelGraphsDetail::Tutorial2();
    case 4: return LevelGraphsDetail::Tutorial3();
    case 5: return LevelGraphsDetail::Tutorial4();
    case 6: return LevelGraphsDetail::Level1();
    case 7: return LevelGraphsDetail::Level2();
    case 8: return LevelGraphsDetail::Level3();
    default: return std::nullopt;
    }
}

} // namespace Cadrith
