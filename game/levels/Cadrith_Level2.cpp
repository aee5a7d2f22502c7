// Level 2 ("level_Tutorial1"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_2_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_2_1.cpp for "layer1") hand these tables to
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

namespace Level2_Tutorial1_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_2_0", 2, LayerGroup::Hud};

// This level makes the two ticks in the other order and its fade stopped
// and not looping; the other play levels make "mutetick" first and the
// fade playing and looping.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 60, Menu),
    PauseMenuRow(&file, __LINE__, 2, 48, Resume),
    PauseMenuRow(&file, __LINE__, 3, 37, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 38, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 54, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 46, Yes),
    PauseMenuRow(&file, __LINE__, 7, 33, No),
    PauseMenuRow(&file, __LINE__, 8, 49, Back),
    PauseMenuRow(&file, __LINE__, 9, 65, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 43, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 51, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 55, Mute),
    PauseMenuRow(&file, __LINE__, 13, 34, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 14, 52, MuteTick),
    PauseMenuRow(&file, __LINE__, 15, 36, MouseGui),
    Stopped(PauseMenuRow(&file, __LINE__, 16, 53, Fade)),
};

} // namespace Level2_Tutorial1_Hud

constexpr SpriteTable Level2_Tutorial1_HudSprites{&Level2_Tutorial1_Hud::file,
                                                  Level2_Tutorial1_Hud::sprites};

} // namespace LevelContent

// The scenery and sprite rows of level_Tutorial1's layer1, in creation order.
namespace LevelContent {

namespace Level2_Tutorial1_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_2_1", 2, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 42, .name = "ground", .folder = "ground270",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .position = {0.0f, 0.0f}},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 2, .slot = 41, .name = "jump", .wave = "jump.wav", .volume = 0.78f},
};
// clang-format on

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 9, 57, {176, 193});

// After the ground (1) and the jump sound (2). The character starts on
// "start" and its movement watches for "end"; the camera (CameraClass)
// finds the four arrows by name, the cursor "mouse" its four icons. The
// four corner frames share one image and one place and become the corners
// through the signs of their scale and centre; no selection box moves them
// in this level.
// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 3, .slot = 40, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {2400, 1500}, .scale = {3, 3}, .z = -100},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 31, .name = "end",
     .sheet = {"PORTAL.png", "PORTAL"}, .actor = 33, .collisionType = 1, .updateOnIdle = true,
     .position = {983, 626}},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 56, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = {176, 193}},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 58, .name = "sprite0",
     .sheet = {"Animation0.png", "Animation0"}, .actor = 35, .position = {769, 197}},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 59, .name = "sprite1",
     .sheet = {"D.png", "D"}, .actor = 36, .position = {210, 110}},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 66, .name = "sprite2",
     .sheet = {"A.png", "A"}, .actor = 37, .position = {151, 110}},
    character,
    {.file = &file, .line = __LINE__, .order = 10, .slot = 45, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f,
     .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 62, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f,
     .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 35, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f,
     .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 61, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 44, .name = "mouse", .spriteClass = SpriteClass::MouseSprite,
     .sheet = {"base.png", "base"}, .actor = 21, .position = {-550, -100}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 30, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 64, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 32, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 39, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 67, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 63, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 50, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10, .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 47, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
};
// clang-format on

} // namespace Level2_Tutorial1_World

constexpr SceneryTable Level2_Tutorial1_WorldScenery{.file = &Level2_Tutorial1_World::file,
                                                     .tileMaps = Level2_Tutorial1_World::tileMaps,
                                                     .sounds = Level2_Tutorial1_World::sounds};

constexpr SpriteTable Level2_Tutorial1_WorldSprites{&Level2_Tutorial1_World::file,
                                                    Level2_Tutorial1_World::sprites};

} // namespace LevelContent

// The ground, on the 32-unit grid of the ground map that draws it. The
// start flag (176, 193) stands on the start floor, a slab one cell thick
// over a window in the earth where the key pictures "A" and "D" (151, 110)
// and (210, 110) hang whole under the character. Four rises (96 and 128,
// below the jump apex, 170) lead up to the plateau of the portal
// (983, 626), which hovers a little over the feet of the character walking
// there, 151 past the plateau's edge: the jump up lands short of it, and
// the walk on meets it. The label "A < walk > D" (769, 197) hangs in a
// window in the earth under the bridge and the high step. The plateau runs
// to the world's right wall, a cell inside the view's edge (2208).
namespace CadrithTerrain {
namespace Level2Ground {
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "start floor", .x1 = 32, .x2 = 384, .y = 160, .bottom = 128},
    {.name = "keys' window", .x1 = 32, .x2 = 384, .y = 64, .bottom = 0},
    {.name = "start floor's east end", .x1 = 384, .x2 = 480, .y = 160, .bottom = 0},
    {.name = "step 2", .x1 = 480, .x2 = 576, .y = 256, .bottom = 0},
    {.name = "bridge's foot", .x1 = 576, .x2 = 608, .y = 352, .bottom = 0},
    {.name = "bridge", .x1 = 608, .x2 = 704, .y = 352, .bottom = 256},
    {.name = "high step", .x1 = 704, .x2 = 832, .y = 480, .bottom = 256},
    {.name = "label's window", .x1 = 608, .x2 = 928, .y = 64, .bottom = 0},
    {.name = "plateau's west end", .x1 = 832, .x2 = 928, .y = 608, .bottom = 256, .touchesEnd = true},
    {.name = "portal plateau", .x1 = 928, .x2 = 2176, .y = 608, .bottom = 0, .touchesEnd = true},
};
constexpr Waypoint route[] = {{176, 193}, {432, 196}, {528, 292}, {640, 388}, {768, 516}, {983, 635}};
// clang-format on
constexpr LayerTerrain layers[] = {{.layer = 1, .floors = floors, .left = 32, .right = 2208 - 32}};
} // namespace Level2Ground

constexpr LevelTerrain GroundOfLevel2{.level = 2,
                                      .groundMap = "ground",
                                      .layers = Level2Ground::layers,
                                      .route = Level2Ground::route};
} // namespace CadrithTerrain
