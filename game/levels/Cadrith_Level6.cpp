// Level 6 ("level1"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_6_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_6_1.cpp for "layer1") hand these tables to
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

namespace Level6_Level1_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_6_0", 6, LayerGroup::Hud};

// The main levels' pause menus take the slots 402 to 449, sixteen a
// level in creation order.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 402, Menu),
    PauseMenuRow(&file, __LINE__, 2, 403, Resume),
    PauseMenuRow(&file, __LINE__, 3, 404, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 405, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 406, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 407, Yes),
    PauseMenuRow(&file, __LINE__, 7, 408, No),
    PauseMenuRow(&file, __LINE__, 8, 409, Back),
    PauseMenuRow(&file, __LINE__, 9, 410, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 411, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 412, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 413, Mute),
    PauseMenuRow(&file, __LINE__, 13, 414, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 415, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 416, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 417, Fade),
};

} // namespace Level6_Level1_Hud

constexpr SpriteTable Level6_Level1_HudSprites{&Level6_Level1_Hud::file,
                                               Level6_Level1_Hud::sprites};

} // namespace LevelContent

// The rows of level1's layer1, in creation order: the eight tile maps, the
// seven sounds, the 35 sprites, then the particle system.
namespace LevelContent {

namespace Level6_Level1_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_6_1", 6, LayerGroup::World};

// Level 6 takes the slots 229 to 300: the character 241 and "eButton" 245
// (the builder mounts the one on the other through them), the other
// objects the rest in creation order; 279 is kept for "leavesParticle".
inline constexpr int CharacterSlot = 241;
inline constexpr int EButtonSlot = 245;

// clang-format off
// The backdrop, the ground and the six season objects (two trees, the
// mushroom, three vines); every map's collision rectangle is its full
// extent.
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 229, .name = "tileMap0", .folder = "tileMap01276",
     .mapClass = TileMapClass::Plain, .columns = 53, .rows = 70, .position = {897, -288}, .z = -1.0f},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 230, .name = "ground", .folder = "ground374",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 100, .position = {0, 0}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 231, .name = "tree", .folder = "tree492",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .position = {2560, 384}},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 232, .name = "mushroom", .folder = "mushroom646",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {1199, 1664}},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 233, .name = "vine", .folder = "vine649",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 13, .position = {1710, 1472}},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 234, .name = "vine", .folder = "vine674",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 8, .position = {1335, 321}},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 235, .name = "tree", .folder = "tree838",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .position = {480, 224}},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 236, .name = "vine", .folder = "vine353",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 15, .position = {2262, 417}, .z = 0.1f},
};

// Listener-relative, so their common place is never heard.
constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 9, .slot = 237, .name = "slice_click", .wave = "slice_click_0_0.wav", .position = {0, 80}},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 238, .name = "slice_release", .wave = "slice_release_0_0.wav", .position = {0, 80}},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 239, .name = "jump", .wave = "jump_3.wav", .volume = 0.78f, .position = {0, 80}},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 240, .name = "winter", .wave = "winter_1.wav", .position = {0, 80}},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 242, .name = "summer", .wave = "summer_1.wav", .position = {0, 80}},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 243, .name = "spring", .wave = "spring_1.wav", .position = {0, 80}},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 244, .name = "fall", .wave = "fall_1.wav", .position = {0, 80}},
};

// The markers "colli1" to "colli16" (two sets), the leaf-pile template, the
// selection box with its frames and the cursor with its icons wait far
// below the playfield: they are templates and tools that the game places.
// The two "camera_pan" are the sign and the picture it opens (a FadeClass
// that starts invisible); a look-up restricted to the fade finds the
// picture, a plain one the sign.
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 16, .slot = 246, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {2400, 1500}, .scale = {3, 3}, .z = -100},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 247, .name = "floatBar", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"float.png", "float"}, .actor = 52, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {1199, 1632}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 248, .name = "colli1", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1, .updateOnIdle = true,
     .position = {286, -176}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 249, .name = "colli2", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {144, -255}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 250, .name = "colli4", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {219, -215}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 251, .name = "colli8", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {230, -269}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 252, .name = "colli16", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {81, -148}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 253, .name = "colli1", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1, .updateOnIdle = true,
     .position = {154, -228}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 254, .name = "colli2", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {144, -255}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 25, .slot = 255, .name = "colli4", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {219, -215}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 256, .name = "colli8", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {230, -269}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 27, .slot = 257, .name = "colli16", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1, .thickness = 8, .updateOnIdle = true,
     .position = {81, -148}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 28, .slot = 258, .name = "end",
     .sheet = {"PORTAL.png", "PORTAL"}, .actor = 33, .collisionType = 1, .updateOnIdle = true,
     .position = {3054, 1744}},
    {.file = &file, .line = __LINE__, .order = 29, .slot = 259, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = {262, 1121}},
    {.file = &file, .line = __LINE__, .order = 30, .slot = 260, .name = "selectionBox", .spriteClass = SpriteClass::SelectionBox,
     .sheet = {"SELECTIONBOX.png", "SELECTIONBOX"}, .actor = 47, .position = {-467, -131}},
    {.file = &file, .line = __LINE__, .order = 31, .slot = 261, .name = "camera_pan", .spriteClass = SpriteClass::Sign,
     .sheet = {"sign.png", "sign"}, .actor = 41, .position = {344, 1120}},
    {.file = &file, .line = __LINE__, .order = 32, .slot = 262, .name = "camera_pan", .spriteClass = SpriteClass::Fade,
     .sheet = {"camera.png", "camera"}, .actor = 60, .position = {349, 1238}, .play = false, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 33, .slot = 263, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .thickness = 8,
     .position = {1236, 624}, .z = 0.3f, .mass = 15, .gravity = true},
    CharacterRow(&file, __LINE__, 34, CharacterSlot, {262, 1121}),
    {.file = &file, .line = __LINE__, .order = 35, .slot = 264, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .thickness = 8,
     .position = {1818, 1234}, .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 36, .slot = 265, .name = "leaves", .spriteClass = SpriteClass::BasicSprite,
     .sheet = {"leaves.png", "leaves"}, .actor = 49, .position = {81, -229}, .z = 0.35f},
    {.file = &file, .line = __LINE__, .order = 37, .slot = 266, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f,
     .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 38, .slot = 267, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f,
     .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 39, .slot = 268, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f,
     .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 40, .slot = 269, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 41, .slot = 270, .name = "mouse", .spriteClass = SpriteClass::MouseSprite,
     .sheet = {"base.png", "base"}, .actor = 21, .position = {-550, -20}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 42, .slot = 271, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-534, -36}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 43, .slot = 272, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-534, -36}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 44, .slot = 273, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-534, -36}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 45, .slot = 274, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-534, -36}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 46, .slot = EButtonSlot, .name = "eButton",
     .sheet = {"eButton.png", "eButton"}, .actor = 59, .position = {295, 1155}, .z = 5, .visible = false},
    {.file = &file, .line = __LINE__, .order = 47, .slot = 275, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10, .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 48, .slot = 276, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 49, .slot = 277, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 50, .slot = 278, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
};
// clang-format on

// The leaves that every tree of the level copies: the last object of
// layer1 (#51).
constexpr ParticleSystemRow leavesParticle =
    LeavesSystemRow(&file, __LINE__, 51, 279, "leaf_particle0.png", {188.0f, -224.0f});

constexpr ParticleSystemRow particleSystems[] = {leavesParticle};

} // namespace Level6_Level1_World

constexpr SceneryTable Level6_Level1_WorldScenery{.file = &Level6_Level1_World::file,
                                                  .tileMaps = Level6_Level1_World::tileMaps,
                                                  .sounds = Level6_Level1_World::sounds,
                                                  .particleSystems =
                                                      Level6_Level1_World::particleSystems};

constexpr SpriteTable Level6_Level1_WorldSprites{&Level6_Level1_World::file,
                                                 Level6_Level1_World::sprites};

} // namespace LevelContent

// The ground: the start ledge under (262, 1121) with the sign, a stair of
// three small steps down from its east end to the box ledge under
// (1236, 624) (the first in view from the start ledge's end, so the way on
// reads as a way down; the character walking off the end tumbles down them),
// the two valleys with the trees at (480, 224) and (2560, 384), the vine at
// 1335 climbing to the box ledge from the west valley, the trough, the east
// shelf (the vine at 2262 climbs from the trough to it), the shelf's foot
// and the box shelf under the box at (1818, 1234), which settles 44 down
// onto it (the box shelf's rock reaches down to the foot's top, so the foot
// meets its face), the foot of the vine at 1710, the mushroom's static ledge
// under (1199, 1664) (as wide as the float bar, 800 long at (1199, 1632),
// which lies in its rock: the character never touches the bar), the high
// road at the top of the vine at 1710 and the portal's floor under the
// portal (3054, 1744), which hovers a little over the feet of the character
// walking there. The world's side walls stand a cell inside the view's
// edges (0 and 3200). Floors raised above lower ones are ledges two cells
// thick, so the ground map leaves the space under them open.
//
// Every vine's foot hangs above the floor under it (the vines at 1335 and
// 2262 both 97 above theirs): climbing down, the character passes the
// floors, and it must leave the vine's last cell with its feet still above
// the ground, or it sinks into the rock and falls on through it.
//
// A vine's top is where the climb ends: W held there bobs the character out
// of the vine and back in, and in most frames of that bob it holds nothing.
// So the ledge a vine leads to lies under the vine's top, level with it, and
// reaches across the whole vine (the box ledge, the east shelf and the high
// road all do): whenever the character lets go of the vine or drops out of
// it at the top it stands on the ledge, and A or D with Space at any moment
// takes it onto the ledge. The climb passes through the ledge's rock, as
// every climb passes through the ground. The rises of the way up (shelf
// foot, box shelf, vine foot) are 128, well below a jump, so a jump started
// a little early or late still makes them; a running jump over the box lands
// on the vine's foot.
//
// The vine's foot ends in a column of rock down to the box shelf's bottom
// (the shelf begins at the column's east face), so that face reaches from
// the shelf up to the foot's top. The box settles 18 right of it, and the
// face stops the box pushed left. That gap is narrower than the character:
// one that comes down into it rests on the box's corner and the face with
// its centre above the height of the foot's underside, and its walking
// frames carry only its feet, so an underside open over the shelf there
// would let it walk into the rock.
//
// The stone backdrop ("tileMap0", from x 897) leaves the sky open above the
// box ledge over the stair: the start ledge ends in open air, not against a
// wall, and the stone stands back across the drop, behind the box ledge's
// east end.
namespace CadrithTerrain {
namespace Level6Ground {
constexpr float ledge = 2 * 32.0f;
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "start ledge", .x1 = 32, .x2 = 832, .y = 1088, .bottom = 1088 - ledge},
    // The stair: each step's rock reaches down to the top of the next, so
    // that walking back up it the character meets a step's face, never a
    // gap under a step to fall through.
    {.name = "start ledge's end", .x1 = 832, .x2 = 896, .y = 1088, .bottom = 960},
    {.name = "stair 1", .x1 = 896, .x2 = 960, .y = 960, .bottom = 832},
    {.name = "stair 2", .x1 = 960, .x2 = 1024, .y = 832, .bottom = 704},
    {.name = "stair 3", .x1 = 1024, .x2 = 1088, .y = 704, .bottom = 576},
    {.name = "west valley", .x1 = 32, .x2 = 1376, .y = 224, .bottom = 0},
    {.name = "box ledge", .x1 = 1088, .x2 = 1376, .y = 576, .bottom = 576 - ledge},
    {.name = "trough", .x1 = 1376, .x2 = 2304, .y = 320, .bottom = 0},
    {.name = "east valley", .x1 = 2304, .x2 = 3168, .y = 384, .bottom = 0},
    {.name = "east shelf", .x1 = 2272, .x2 = 2688, .y = 896, .bottom = 896 - ledge},
    {.name = "shelf foot", .x1 = 2112, .x2 = 2240, .y = 1024, .bottom = 1024 - ledge},
    {.name = "box shelf", .x1 = 1760, .x2 = 2112, .y = 1152, .bottom = 1024},
    {.name = "vine foot", .x1 = 1440, .x2 = 1728, .y = 1280, .bottom = 1280 - ledge},
    {.name = "vine foot's end", .x1 = 1728, .x2 = 1760, .y = 1280, .bottom = 1024},
    // Three cells thick: the float bar's logs hang 32 to 48 under its y,
    // inside the rock.
    {.name = "mushroom ledge", .x1 = 800, .x2 = 1600, .y = 1664, .bottom = 1664 - 3 * 32.0f},
    {.name = "high road", .x1 = 1696, .x2 = 2816, .y = 1888, .bottom = 1888 - ledge},
    {.name = "portal floor", .x1 = 2816, .x2 = 3168, .y = 1728, .bottom = 1728 - ledge, .touchesEnd = true},
};
// The backdrop's open sky: above the box ledge, over the stair and the
// box ledge's west end.
constexpr Area openSky[] = {{.x1 = 0, .y1 = 576, .x2 = 1280, .y2 = 3200}};
constexpr Waypoint route[] = {{262, 1121},  {864, 1121},  {1236, 609},  {1800, 353}, {2176, 1057},
                              {1900, 1185}, {1570, 1313}, {2300, 1921}, {3054, 1761}};
// clang-format on
constexpr LayerTerrain layers[] = {
    {.layer = 1, .floors = floors, .left = 32, .right = 3200 - 32, .top = 3200}};
} // namespace Level6Ground

constexpr LevelTerrain GroundOfLevel6{.level = 6,
                                      .groundMap = "ground",
                                      .layers = Level6Ground::layers,
                                      .route = Level6Ground::route,
                                      .openSky = Level6Ground::openSky};
} // namespace CadrithTerrain
