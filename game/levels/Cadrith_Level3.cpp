// Level 3 ("level_Tutorial2"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_3_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_3_1.cpp for "layer1") hand these tables to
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

namespace Level3_Tutorial2_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_3_0", 3, LayerGroup::Hud};

using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 105, Menu),
    PauseMenuRow(&file, __LINE__, 2, 93, Resume),
    PauseMenuRow(&file, __LINE__, 3, 69, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 103, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 101, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 78, Yes),
    PauseMenuRow(&file, __LINE__, 7, 70, No),
    PauseMenuRow(&file, __LINE__, 8, 92, Back),
    PauseMenuRow(&file, __LINE__, 9, 102, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 77, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 95, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 91, Mute),
    PauseMenuRow(&file, __LINE__, 13, 94, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 98, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 90, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 89, Fade),
};

} // namespace Level3_Tutorial2_Hud

constexpr SpriteTable Level3_Tutorial2_HudSprites{&Level3_Tutorial2_Hud::file,
                                                  Level3_Tutorial2_Hud::sprites};

} // namespace LevelContent

// The scenery and sprite rows of level_Tutorial2's layer1, in creation order.
namespace LevelContent {

namespace Level3_Tutorial2_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_3_1", 3, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 104, .name = "ground", .folder = "ground313",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .position = {0.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 100, .name = "spikes", .folder = "spikes321",
     .mapClass = TileMapClass::Plain, .columns = 7, .rows = 6, .position = {1696.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 71, .name = "vine", .folder = "vine868",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 12, .position = {2745.0f, 500.0f}},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 79, .name = "vine", .folder = "vine836",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 15, .position = {2603.0f, 609.0f}, .z = 0.1f},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 5, .slot = 88, .name = "jump", .wave = "jump_0.wav", .volume = 0.78f, .position = {-340.0f, 0.0f}},
};
// clang-format on

// After the four tile maps (1 to 4) and the jump sound (5). Each sign finds
// its pop-up, the FadeClass of its own name, and shows "eButton", which the
// builder mounts on the character; three objects are named "box" (the sign,
// the pop-up and the pushable box), so every look-up asks for a class. The
// box is the level's one physical sprite: mass 15 under gravity, and its body
// also meets the z level 2 pieces of the level's collision filter.
// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 6, .slot = 96, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {2400, 1500}, .scale = {3, 3},
     .z = -100},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 108, .name = "end", .sheet = {"PORTAL.png", "PORTAL"},
     .actor = 33, .collisionType = 1, .updateOnIdle = true, .position = {2191, 1137}},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 99, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = {77, 129}},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 75, .name = "pit", .spriteClass = SpriteClass::Sign,
     .sheet = {"sign.png", "sign"}, .actor = 41, .position = {1183, 417}},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 85, .name = "box", .spriteClass = SpriteClass::Sign,
     .sheet = {"sign.png", "sign"}, .actor = 41, .position = {1962, 416}},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 97, .name = "sprite0", .sheet = {"W.png", "W"},
     .actor = 42, .position = {2824, 570}},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 84, .name = "box", .spriteClass = SpriteClass::Fade,
     .sheet = {"move_box.png", 3, 3, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, "move_box"}, .actor = 43,
     .position = {1962, 532}, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 80, .name = "pit", .spriteClass = SpriteClass::Fade,
     .sheet = {"pit.png", 3, 2, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, "pit"}, .actor = 44, .position = {1181, 534},
     .opacity = 0},
    CharacterRow(&file, __LINE__, 14, 107, {77, 129}),
    {.file = &file, .line = __LINE__, .order = 15, .slot = 87, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .alsoCollidesWith = 2,
     .position = {2129, 429}, .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 82, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f,
     .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 68, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f,
     .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 109, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 112, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f,
     .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 110, .name = "mouse",
     .spriteClass = SpriteClass::MouseSprite, .sheet = {"base.png", "base"}, .actor = 21,
     .position = {-550, -100}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 81, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 76, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 72, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 86, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 25, .slot = 73, .name = "eButton",
     .sheet = {"small E.png", "small E"}, .actor = 46, .position = {117, 163}, .z = 5, .visible = false},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 111, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10, .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 27, .slot = 74, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 28, .slot = 83, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 29, .slot = 106, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
};
// clang-format on

} // namespace Level3_Tutorial2_World

constexpr SceneryTable Level3_Tutorial2_WorldScenery{.file = &Level3_Tutorial2_World::file,
                                                     .tileMaps = Level3_Tutorial2_World::tileMaps,
                                                     .sounds = Level3_Tutorial2_World::sounds};

constexpr SpriteTable Level3_Tutorial2_WorldSprites{&Level3_Tutorial2_World::file,
                                                    Level3_Tutorial2_World::sprites};

} // namespace LevelContent

// The ground: 96 under the start (77, 129), three steps of 96 up to 384
// (the "pit" sign at 1183), the spikes pit from 1696 to 1920, 384 beyond
// it (the "box" sign and the box), the vines up to the ledge of the portal
// (2191, 1137). The floors on either side of the pit reach 64 over its
// spikes, so its mouth is 96 wide: a running jump clears it from anywhere
// in the last 100 units before its edge. The ledge lies level with the top
// of the vine at 2603 and reaches across it, so the character that lets go
// of that vine's top, or drops out of it at the top of its bob, stands on
// the ledge, and a jump off it to the left lands there; letting go of the
// top of the vine at 2745 is a fall the character survives. The ledge ends
// in a wall too high to jump just west of the portal, which hovers a little
// over the character's feet: walking left the character stops against the
// wall, where its whole figure meets the portal. The world's side walls
// stand a cell inside the view's edges (0 and 3040).
namespace CadrithTerrain {
namespace Level3Ground {
constexpr float ledge = 2 * 32.0f;
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "start floor", .x1 = 32, .x2 = 448, .y = 96, .bottom = 0},
    {.name = "step 1", .x1 = 448, .x2 = 608, .y = 192, .bottom = 0},
    {.name = "step 2", .x1 = 608, .x2 = 800, .y = 288, .bottom = 0},
    {.name = "pit sign floor", .x1 = 800, .x2 = 1696, .y = 384, .bottom = 0},
    {.name = "pit's west lip", .x1 = 1696, .x2 = 1760, .y = 384, .bottom = 384 - ledge},
    {.name = "spikes pit", .x1 = 1696, .x2 = 1920, .y = 32, .bottom = 0, .deadly = true},
    {.name = "pit's east lip", .x1 = 1856, .x2 = 1920, .y = 384, .bottom = 384 - ledge},
    {.name = "box floor", .x1 = 1920, .x2 = 3008, .y = 384, .bottom = 0},
    {.name = "portal ledge", .x1 = 2176, .x2 = 2624, .y = 1088, .bottom = 1088 - ledge, .touchesEnd = true},
    {.name = "wall behind the portal", .x1 = 2048, .x2 = 2176, .y = 1280, .bottom = 1088 - ledge},
};
constexpr Waypoint route[] = {{77, 129}, {640, 324}, {1183, 420}, {2100, 420}, {2400, 1115}, {2191, 1115}};
// clang-format on
constexpr LayerTerrain layers[] = {{.layer = 1, .floors = floors, .left = 32, .right = 3040 - 32}};
} // namespace Level3Ground

constexpr LevelTerrain GroundOfLevel3{.level = 3,
                                      .groundMap = "ground",
                                      .layers = Level3Ground::layers,
                                      .route = Level3Ground::route};
} // namespace CadrithTerrain
