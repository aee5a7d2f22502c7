// Level 7 ("level2"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_7_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_7_1.cpp for "layer1") hand these tables to
// MyLevelFactory's builders, and each row becomes one object, in its slot
// of levelObjectPointers and in its layer. A sprite row names the collision
// actor it uses (`.actor`, game/generated/Cadrith_CollisionActors*.cpp). The
// ground at the end is the content tool's: it writes the level's static
// collision file and ground tile map from the floors, and the reachability
// check walks the same floors.

#include "game/generated/Cadrith_PauseMenuRows.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "game/levels/Cadrith_LevelGround.h"

// The HUD layer ("layer0").
namespace LevelContent {

namespace Level7_Level2_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_7_0", 7, LayerGroup::Hud};

// The main levels' pause menus take the slots 402 to 449, sixteen a
// level in creation order.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 418, Menu),
    PauseMenuRow(&file, __LINE__, 2, 419, Resume),
    PauseMenuRow(&file, __LINE__, 3, 420, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 421, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 422, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 423, Yes),
    PauseMenuRow(&file, __LINE__, 7, 424, No),
    PauseMenuRow(&file, __LINE__, 8, 425, Back),
    PauseMenuRow(&file, __LINE__, 9, 426, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 427, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 428, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 429, Mute),
    PauseMenuRow(&file, __LINE__, 13, 430, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 431, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 432, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 433, Fade),
};

} // namespace Level7_Level2_Hud

constexpr SpriteTable Level7_Level2_HudSprites{&Level7_Level2_Hud::file,
                                               Level7_Level2_Hud::sprites};

} // namespace LevelContent

// The rows of level2's layer1, in creation order: nine tile maps, eight
// sounds, 33 sprites, then the rain and the leaves. Slots 301 to 352 follow
// the creation order (#n in slot 300 + n).
namespace LevelContent {

namespace Level7_Level2_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_7_1", 7, LayerGroup::World};

// The tree comes before the level's ground; the pillar "ground" (#9) is
// drawn over the water. The water's floating bar is the sprite "floatBar".
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 301, .name = "tree", .folder = "tree27",
     .mapClass = TileMapClass::Season, .columns = 15, .rows = 15, .position = {352.0f, 1216.0f}},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 302, .name = "ground", .folder = "ground7",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 100, .position = {0.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 303, .name = "mushroom", .folder = "mushroom841",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {2497.0f, 861.0f}, .z = 0.1f},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 304, .name = "mushroom", .folder = "mushroom842",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {2339.0f, 1053.0f}, .z = 0.1f},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 305, .name = "cloud", .folder = "cloud869",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 2, .position = {608.0f, 1728.0f}, .z = 0.1f},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 306, .name = "vine", .folder = "vine95",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 15, .position = {1659.0f, 737.0f}, .z = 0.1f},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 307, .name = "mushroom", .folder = "mushroom840",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {2497.0f, 1245.0f}, .z = 0.1f},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 308, .name = "water", .folder = "water86",
     .mapClass = TileMapClass::Season, .columns = 25, .rows = 25, .position = {192.0f, 416.0f}, .z = 0.4f,
     .opacity = 0.7f},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 309, .name = "ground", .folder = "ground90",
     .mapClass = TileMapClass::Plain, .columns = 10, .rows = 17, .position = {192.0f, 672.0f}, .z = 0.5f},
};

// Heard at the listener but the rain, which loops around the cloud and
// stays silent until a season change plays it.
constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 10, .slot = 310, .name = "slice_click", .wave = "slice_click_0_1.wav", .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 311, .name = "slice_release", .wave = "slice_release_0_1.wav", .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 312, .name = "jump", .wave = "jump_4.wav", .volume = 0.78f, .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 313, .name = "winter", .wave = "winter_2.wav", .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 314, .name = "summer", .wave = "summer_2.wav", .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 315, .name = "spring", .wave = "spring_2.wav", .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 316, .name = "fall", .wave = "fall_2.wav", .position = {0.0f, 389.0f}},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 317, .name = "rain", .wave = "rain_amb_0_0.wav", .volume = 0.98f, .position = {772.0f, 1732.0f},
     .mode = 1, .intensity = 100.0f, .looping = true},
};

// The sprites. "floatBar", the two sets of collision bars, the character
// and the boxes carry bodies; the second set repeats the first but for its
// "colli1". The third box is not tested while it rests. The frames turn one
// image into the four corners, the arrows one image into four directions.
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 18, .slot = 318, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {1600, 1500}, .scale = {2, 3}, .z = -100},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 319, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = {320, 129}},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 320, .name = "floatBar", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"float.png", "float"}, .actor = 52, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {592, 322}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 321, .name = "colli1", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1, .updateOnIdle = true, .position = {286, -176}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 322, .name = "colli2", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {144, -255}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 323, .name = "colli4", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {219, -215}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 324, .name = "colli8", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {230, -269}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 25, .slot = 325, .name = "colli16", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {81, -148}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 326, .name = "colli1", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1, .updateOnIdle = true, .position = {154, -228}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 27, .slot = 327, .name = "colli2", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {144, -255}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 28, .slot = 328, .name = "colli4", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {219, -215}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 29, .slot = 329, .name = "colli8", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {230, -269}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 30, .slot = 330, .name = "colli16", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {81, -148}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 31, .slot = 331, .name = "end",
     .sheet = {"PORTAL.png", "PORTAL"}, .actor = 33, .collisionType = 1, .updateOnIdle = true, .position = {1711, 1554}},
    {.file = &file, .line = __LINE__, .order = 32, .slot = 332, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .updateOnIdle = true, .position = {2091, 169},
     .z = 0.3f, .mass = 15, .gravity = true},
    CharacterRow(&file, __LINE__, 33, 333, {320, 129}),
    {.file = &file, .line = __LINE__, .order = 34, .slot = 334, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .updateOnIdle = true, .position = {384, 467},
     .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 35, .slot = 335, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .position = {2365, 364},
     .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 36, .slot = 336, .name = "leaves", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"leaves.png", "leaves"}, .actor = 49, .position = {81, -229}, .z = 0.35f},
    {.file = &file, .line = __LINE__, .order = 37, .slot = 337, .name = "selectionBox", .spriteClass = SpriteClass::SelectionBox,
     .sheet = {"SELECTIONBOX.png", "SELECTIONBOX"}, .actor = 47, .position = {-467, -131}, .z = 1},
    {.file = &file, .line = __LINE__, .order = 38, .slot = 338, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f, .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 39, .slot = 339, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f, .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 40, .slot = 340, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f, .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 41, .slot = 341, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 42, .slot = 342, .name = "mouse", .spriteClass = SpriteClass::MouseSprite,
     .sheet = {"base.png", "base"}, .actor = 21, .position = {-511, 234}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 43, .slot = 343, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-495, 218}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 44, .slot = 344, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-495, 218}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 45, .slot = 345, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-495, 218}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 46, .slot = 346, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-495, 218}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 47, .slot = 347, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10, .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 48, .slot = 348, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 49, .slot = 349, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 50, .slot = 350, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
};
// clang-format on

// The rain, hidden until a cloud shows it, simulates from the first frame
// in the level's frame; the level's leaves stand away from play as the
// template that every tree copies.
constexpr ParticleSystemRow rain =
    RainSystemRow(&file, __LINE__, 51, 351, "Rain_particle.png", {770.0f, 1761.0f}, 128.0f);

constexpr ParticleSystemRow leavesParticle =
    LeavesSystemRow(&file, __LINE__, 52, 352, "leaf_particle1.png", {-12.0f, -365.0f});

constexpr ParticleSystemRow particleSystems[] = {rain, leavesParticle};

} // namespace Level7_Level2_World

constexpr SceneryTable Level7_Level2_WorldScenery{.file = &Level7_Level2_World::file,
                                                  .tileMaps = Level7_Level2_World::tileMaps,
                                                  .sounds = Level7_Level2_World::sounds,
                                                  .particleSystems =
                                                      Level7_Level2_World::particleSystems};

constexpr SpriteTable Level7_Level2_WorldSprites{&Level7_Level2_World::file,
                                                 Level7_Level2_World::sprites};

} // namespace LevelContent

// The ground: the cave under the start (320, 129), the pool floor under the
// water (192 to 992 at 416) and its banks on either side up to the water's
// top, the pillar "ground90" (192 to 512, up to 1216) with the tree, the
// way east past the boxes at (2091, 169) and (2365, 364), the terraces up
// to the steps under the mushrooms (x 2497 at 861 and 1245, x 2339 at 1053,
// each standing on its step), whose bounces reach the portal's floor. The
// floor ends in a wall too high to jump just west of the portal
// (1711, 1554), which hovers a little over the character's feet: walking
// left the character stops against the wall, where its whole figure meets
// the portal. Floors raised above lower ones are ledges two cells thick.
// The climb from the terrace rises 128 at each step (up onto the mid shelf
// at the terrace's east end, back west up onto the upper terrace), well
// below a jump, so a jump started a little early or late still makes it;
// the first mushroom's step ends under the mushroom's right edge, so a jump
// from the upper terrace meets the mushroom from the side and bounces
// instead of having to clear the step.
namespace CadrithTerrain {
namespace Level7Ground {
constexpr float ledge = 2 * 32.0f;
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "cave", .x1 = 32, .x2 = 1088, .y = 96, .bottom = 0},
    // Two cells thick: the floating bar waits at the pool's foot with its
    // logs 48 to 64 under it, in the floor's rock rather than under the
    // cave's ceiling.
    {.name = "pool floor", .x1 = 192, .x2 = 992, .y = 416, .bottom = 416 - 64.0f},
    // The pool's banks hold its water on both sides, up to its top: it
    // stands over the cave, and nothing else would.
    {.name = "pool's west bank", .x1 = 128, .x2 = 192, .y = 1216, .bottom = 416 - 64.0f},
    {.name = "pool's east bank", .x1 = 992, .x2 = 1056, .y = 1216, .bottom = 416 - 64.0f},
    {.name = "pillar", .x1 = 192, .x2 = 512, .y = 1216, .bottom = 672},
    {.name = "east ground", .x1 = 1088, .x2 = 2144, .y = 128, .bottom = 0},
    {.name = "rise", .x1 = 2144, .x2 = 2304, .y = 256, .bottom = 0},
    {.name = "box step", .x1 = 2304, .x2 = 2464, .y = 320, .bottom = 0},
    {.name = "terrace", .x1 = 2464, .x2 = 2880, .y = 480, .bottom = 0},
    // The mid shelf rises east of the terrace, and the upper terrace west
    // of it over the terrace: the jumps up from the terrace and from the mid
    // shelf pass under nothing.
    {.name = "mid shelf", .x1 = 2880, .x2 = 3168, .y = 608, .bottom = 0},
    {.name = "upper terrace", .x1 = 2592, .x2 = 2816, .y = 736, .bottom = 736 - ledge},
    // The first mushroom's step, one cell thick under the mushroom, which
    // is one jump above the upper terrace.
    {.name = "mushroom step 1", .x1 = 2464, .x2 = 2560, .y = 864, .bottom = 864 - 32.0f},
    {.name = "mushroom step 2", .x1 = 2240, .x2 = 2432, .y = 1056, .bottom = 1056 - ledge},
    {.name = "mushroom step 3", .x1 = 2464, .x2 = 2656, .y = 1248, .bottom = 1248 - ledge},
    {.name = "portal floor", .x1 = 1696, .x2 = 2432, .y = 1504, .bottom = 1504 - ledge, .touchesEnd = true},
    {.name = "wall behind the portal", .x1 = 1536, .x2 = 1696, .y = 1696, .bottom = 1504 - ledge},
};
constexpr Waypoint route[] = {{320, 129},  {1600, 161}, {2220, 289},  {2420, 353},  {2700, 513},
                              {3000, 641}, {2700, 769}, {2500, 897}, {2600, 1281}, {1711, 1537}};
// clang-format on
constexpr LayerTerrain layers[] = {
    {.layer = 1, .floors = floors, .left = 32, .right = 3200 - 32, .top = 3200}};
} // namespace Level7Ground

constexpr LevelTerrain GroundOfLevel7{.level = 7,
                                      .groundMap = "ground",
                                      .layers = Level7Ground::layers,
                                      .route = Level7Ground::route};
} // namespace CadrithTerrain
