// Level 5 ("level_Tutorial4"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_5_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_5_1.cpp for "layer1") hand these tables to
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

namespace Level5_Tutorial4_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_0", 5, LayerGroup::Hud};

using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 218, Menu),
    PauseMenuRow(&file, __LINE__, 2, 195, Resume),
    PauseMenuRow(&file, __LINE__, 3, 187, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 197, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 222, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 201, Yes),
    PauseMenuRow(&file, __LINE__, 7, 171, No),
    PauseMenuRow(&file, __LINE__, 8, 179, Back),
    PauseMenuRow(&file, __LINE__, 9, 227, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 184, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 214, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 190, Mute),
    PauseMenuRow(&file, __LINE__, 13, 196, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 173, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 170, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 189, Fade),
};

} // namespace Level5_Tutorial4_Hud

constexpr SpriteTable Level5_Tutorial4_HudSprites{&Level5_Tutorial4_Hud::file,
                                                  Level5_Tutorial4_Hud::sprites};

} // namespace LevelContent

// The scenery and sprite rows of level_Tutorial4's layer1, in creation order.
namespace LevelContent {

namespace Level5_Tutorial4_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_1", 5, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 223, .name = "ground", .folder = "ground566",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 50, .position = {0.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 206, .name = "cloud", .folder = "cloud569",
     .mapClass = TileMapClass::Season, .columns = 7, .rows = 2, .position = {776.0f, 705.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 186, .name = "water", .folder = "water652",
     .mapClass = TileMapClass::Season, .columns = 8, .rows = 10, .position = {768.0f, 0.0f}, .z = 0.31f, .opacity = 0.5f},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 4, .slot = 211, .name = "slice_click", .wave = "slice_click_0.wav"},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 205, .name = "slice_release", .wave = "slice_release_0.wav"},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 198, .name = "cave", .wave = "cave_amb.wav", .volume = 0.2f, .position = {127.0f, 419.0f},
     .mode = 1, .intensity = 5.0f, .looping = true, .playAtCreation = true},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 220, .name = "jump", .wave = "jump_2.wav", .volume = 0.78f},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 172, .name = "winter", .wave = "winter_0.wav"},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 182, .name = "summer", .wave = "summer_0.wav"},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 168, .name = "spring", .wave = "spring_0.wav"},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 185, .name = "fall", .wave = "fall_0.wav"},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 191, .name = "rain", .wave = "rain_amb_0_2.wav", .volume = 0.98f, .position = {888.0f, 731.0f},
     .mode = 1, .intensity = 100.0f, .looping = true},
};
// clang-format on

constexpr ParticleSystemRow rain =
    RainSystemRow(&file, __LINE__, 46, 169, "Rain_particle00.png", {887.0f, 737.0f}, 96.0f);

constexpr ParticleSystemRow particleSystems[] = {rain};

// After the three tile maps (1 to 3) and the nine sounds (4 to 12); the
// hidden "rain" particle system (46) comes last. Four objects are named
// "rain" (sound, sign, pop-up, particles) and each colli name is used twice:
// look-ups ask for a class and take the earliest-added object. "floatBar"
// and the ten colli pieces carry rigid bodies of mass 1 without gravity;
// only the box falls.
// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 13, .slot = 209, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {2400, 1500}, .scale = {3, 3},
     .z = -100},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 224, .name = "floatBar",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"float.png", "float"}, .actor = 52, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {626, -153}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 167, .name = "colli1",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1,
     .updateOnIdle = true, .position = {302, -235}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 176, .name = "colli2",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {556, -217}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 208, .name = "colli4",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {566, -198}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 177, .name = "colli8",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {591, -247}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 213, .name = "colli16",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {-250, -162}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 225, .name = "colli1",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1,
     .updateOnIdle = true, .position = {472, -246}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 175, .name = "colli2",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {414, -236}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 193, .name = "colli4",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {630, -194}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 174, .name = "colli8",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {528, -195}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 194, .name = "colli16",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {-136, -366}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 25, .slot = 202, .name = "end",
     .sheet = {"PORTAL.png", "PORTAL"}, .actor = 33, .collisionType = 1, .updateOnIdle = true,
     .position = {1168, 367}},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 200, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = {204, 417}},
    {.file = &file, .line = __LINE__, .order = 27, .slot = 203, .name = "rain",
     .spriteClass = SpriteClass::Sign, .sheet = {"sign.png", "sign"}, .actor = 41, .position = {731, 416}},
    {.file = &file, .line = __LINE__, .order = 28, .slot = 215, .name = "rain",
     .spriteClass = SpriteClass::Fade, .sheet = {"rain.png", "rain"}, .actor = 58, .position = {735, 534},
     .play = false, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 29, .slot = 192, .name = "selectionBox",
     .spriteClass = SpriteClass::SelectionBox, .sheet = {"SELECTIONBOX.png", "SELECTIONBOX"}, .actor = 47,
     .position = {-467, -131}},
    CharacterRow(&file, __LINE__, 30, 188, {204, 417}),
    {.file = &file, .line = __LINE__, .order = 31, .slot = 207, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .thickness = 8.0f, .position = {400, 426},
     .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 32, .slot = 210, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f,
     .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 33, .slot = 221, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f,
     .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 34, .slot = 199, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 35, .slot = 181, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f,
     .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 36, .slot = 180, .name = "mouse",
     .spriteClass = SpriteClass::MouseSprite, .sheet = {"base.png", "base"}, .actor = 21,
     .position = {-550, -100}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 37, .slot = 212, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 38, .slot = 226, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 39, .slot = 178, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 40, .slot = 219, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 41, .slot = 217, .name = "eButton",
     .sheet = {"eButton.png", "eButton"}, .actor = 59, .position = {231, 458}, .z = 5, .visible = false},
    {.file = &file, .line = __LINE__, .order = 42, .slot = 183, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
    {.file = &file, .line = __LINE__, .order = 43, .slot = 228, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10, .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 44, .slot = 204, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 45, .slot = 216, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
};
// clang-format on

} // namespace Level5_Tutorial4_World

constexpr SceneryTable Level5_Tutorial4_WorldScenery{.file = &Level5_Tutorial4_World::file,
                                                     .tileMaps = Level5_Tutorial4_World::tileMaps,
                                                     .sounds = Level5_Tutorial4_World::sounds,
                                                     .particleSystems =
                                                         Level5_Tutorial4_World::particleSystems};

constexpr SpriteTable Level5_Tutorial4_WorldSprites{&Level5_Tutorial4_World::file,
                                                    Level5_Tutorial4_World::sprites};

} // namespace LevelContent

// The ground: 384 under the start (204, 417) and the box (400, 426), the
// pool floor at 0 under the water (768 to 1024), too wide to jump, and the
// bank beyond it at the height of the frozen water: winter freezes the
// pool and the character walks across. The pool is the water's own
// columns, so the rain's water stands against the drawn earth of the start
// floor and of the bank on either side. The bank ends in a cliff too high
// to jump just east of the portal (1168, 367), which hovers at the
// character's waist: walking right the character stops against the cliff,
// where its whole figure meets the portal. The cliff runs to the world's
// right wall, a cell inside the view's edge (1312).
namespace CadrithTerrain {
namespace Level5Ground {
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "start floor", .x1 = 32, .x2 = 768, .y = 384, .bottom = 0},
    {.name = "pool floor", .x1 = 768, .x2 = 1024, .y = 0, .bottom = 0},
    {.name = "bank", .x1 = 1024, .x2 = 1184, .y = 320, .bottom = 0, .touchesEnd = true},
    {.name = "cliff behind the portal", .x1 = 1184, .x2 = 1280, .y = 512, .bottom = 0},
};
constexpr Waypoint route[] = {{204, 417}, {1168, 356}};
// clang-format on
constexpr LayerTerrain layers[] = {{.layer = 1, .floors = floors, .left = 32, .right = 1312 - 32}};
} // namespace Level5Ground

constexpr LevelTerrain GroundOfLevel5{.level = 5,
                                      .groundMap = "ground",
                                      .layers = Level5Ground::layers,
                                      .route = Level5Ground::route};
} // namespace CadrithTerrain
