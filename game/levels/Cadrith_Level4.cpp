// Level 4 ("level_Tutorial3"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_4_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_4_1.cpp for "layer1") hand these tables to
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

namespace Level4_Tutorial3_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_0", 4, LayerGroup::Hud};

using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 126, Menu),
    PauseMenuRow(&file, __LINE__, 2, 145, Resume),
    PauseMenuRow(&file, __LINE__, 3, 135, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 159, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 121, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 122, Yes),
    PauseMenuRow(&file, __LINE__, 7, 146, No),
    PauseMenuRow(&file, __LINE__, 8, 162, Back),
    PauseMenuRow(&file, __LINE__, 9, 117, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 165, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 160, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 142, Mute),
    PauseMenuRow(&file, __LINE__, 13, 157, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 143, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 163, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 123, Fade),
};

} // namespace Level4_Tutorial3_Hud

constexpr SpriteTable Level4_Tutorial3_HudSprites{&Level4_Tutorial3_Hud::file,
                                                  Level4_Tutorial3_Hud::sprites};

} // namespace LevelContent

// The scenery and sprite rows of level_Tutorial3's layer1, in creation order.
namespace LevelContent {

namespace Level4_Tutorial3_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_1", 4, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 158, .name = "ground", .folder = "ground512",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 50, .position = {0.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 119, .name = "tree", .folder = "tree837",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .position = {738.0f, 96.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 156, .name = "tree", .folder = "tree846",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .position = {320.0f, 736.0f}},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 124, .name = "mushroom", .folder = "mushroom865",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {1291.0f, 97.0f}},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 5, .slot = 128, .name = "slice_click", .wave = "slice_click.wav"},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 161, .name = "slice_release", .wave = "slice_release.wav"},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 140, .name = "winter", .wave = "winter.wav"},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 153, .name = "summer", .wave = "summer.wav"},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 115, .name = "spring", .wave = "spring.wav"},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 147, .name = "fall", .wave = "fall.wav"},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 141, .name = "jump", .wave = "jump_1.wav", .volume = 0.78f},
};
// clang-format on

constexpr ParticleSystemRow leavesParticle =
    LeavesSystemRow(&file, __LINE__, 38, 114, "leaf_particle.png", {195.0f, -77.0f});

constexpr ParticleSystemRow particleSystems[] = {leavesParticle};

// After the four tile maps (1 to 4) and the seven sounds (5 to 11); the
// leaves particle system (38) comes last. Each sign shares its name with its
// pop-up (a FadeClass, opacity 0): "season" plays from the start, "high" and
// "mushroom_tutorial" loop once the sign plays them. The selection box finds
// the four corner frames and the slice and season sounds by name. "leaves"
// has no physics.
// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 12, .slot = 144, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {2400, 1500}, .scale = {3, 3},
     .z = -100},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 136, .name = "selectionBox",
     .spriteClass = SpriteClass::SelectionBox, .sheet = {"SELECTIONBOX.png", "SELECTIONBOX"}, .actor = 47,
     .position = {-467, -131}},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 164, .name = "end",
     .sheet = {"PORTAL.png", "PORTAL"}, .actor = 33, .collisionType = 1, .updateOnIdle = true,
     .position = {1553, 466}},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 152, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = {136, 769}},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 134, .name = "high",
     .spriteClass = SpriteClass::Sign, .sheet = {"sign.png", "sign"}, .actor = 41, .position = {639, 768}},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 133, .name = "mushroom_tutorial",
     .spriteClass = SpriteClass::Sign, .sheet = {"sign.png", "sign"}, .actor = 41, .position = {1163, 128}},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 149, .name = "mushroom_tutorial",
     .spriteClass = SpriteClass::Fade, .sheet = {"mushroom.png", 2, 2, {1.0f, 1.0f, 1.0f, 1.0f}, "mushroom"},
     .actor = 48, .position = {1161, 246}, .play = false, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 154, .name = "season",
     .spriteClass = SpriteClass::Sign, .sheet = {"sign.png", "sign"}, .actor = 41, .position = {207, 768}},
    CharacterRow(&file, __LINE__, 20, 148, {136, 769}),
    {.file = &file, .line = __LINE__, .order = 21, .slot = 150, .name = "leaves",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"leaves.png", "leaves"}, .actor = 49,
     .position = {-158, -257}, .z = 0.35f},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 118, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f,
     .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 139, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f,
     .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 130, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 25, .slot = 129, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f,
     .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 137, .name = "mouse",
     .spriteClass = SpriteClass::MouseSprite, .sheet = {"base.png", "base"}, .actor = 21,
     .position = {-550, -100}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 27, .slot = 113, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 28, .slot = 131, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 29, .slot = 120, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 30, .slot = 132, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-534, -116}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 31, .slot = 166, .name = "high",
     .spriteClass = SpriteClass::Fade,
     .sheet = {"high.png", 3, 2, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, "high"}, .actor = 50,
     .position = {635, 885}, .z = 3, .play = false, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 32, .slot = 127, .name = "season",
     .spriteClass = SpriteClass::Fade,
     .sheet = {"selection.png", 3, 2, {1.0f, 1.0f, 1.0f, 1.0f, 1.5f}, "selection"}, .actor = 51,
     .position = {209, 885}, .z = 3, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 33, .slot = 151, .name = "eButton",
     .sheet = {"small E.png", "small E"}, .actor = 46, .position = {167, 811}, .z = 5, .visible = false},
    {.file = &file, .line = __LINE__, .order = 34, .slot = 138, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10, .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 35, .slot = 155, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 36, .slot = 125, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 37, .slot = 116, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
};
// clang-format on

} // namespace Level4_Tutorial3_World

constexpr SceneryTable Level4_Tutorial3_WorldScenery{.file = &Level4_Tutorial3_World::file,
                                                     .tileMaps = Level4_Tutorial3_World::tileMaps,
                                                     .sounds = Level4_Tutorial3_World::sounds,
                                                     .particleSystems =
                                                         Level4_Tutorial3_World::particleSystems};

constexpr SpriteTable Level4_Tutorial3_WorldSprites{&Level4_Tutorial3_World::file,
                                                    Level4_Tutorial3_World::sprites};

} // namespace LevelContent

// The ground: the plateau at 736 under the start (136, 769) and the tree
// (320, 736), a drop of 640 onto the leaves of the floor at 96 under the
// tree (738, 96) and the mushroom (1291, 97), a ledge the bounce reaches,
// and the portal's ledge under the portal (1553, 466), which hovers a
// little over the feet of the character walking there. The ledge ends in a
// wall too high to jump just east of the portal: the jump up onto the ledge
// with D held, which would carry the character over the portal, meets the
// wall and drops it onto the portal. The world's side walls stand a cell
// inside the view's edges (0 and 1856).
namespace CadrithTerrain {
namespace Level4Ground {
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "plateau", .x1 = 32, .x2 = 704, .y = 736, .bottom = 0},
    {.name = "leafy floor", .x1 = 704, .x2 = 1824, .y = 96, .bottom = 0, .leaves = true},
    {.name = "mushroom ledge", .x1 = 1376, .x2 = 1472, .y = 352, .bottom = 288},
    {.name = "portal ledge", .x1 = 1472, .x2 = 1568, .y = 448, .bottom = 352, .touchesEnd = true},
    {.name = "wall behind the portal", .x1 = 1568, .x2 = 1824, .y = 640, .bottom = 352},
};
constexpr Waypoint route[] = {{136, 769}, {900, 130}, {1420, 390}, {1553, 475}};
// clang-format on
constexpr LayerTerrain layers[] = {{.layer = 1, .floors = floors, .left = 32, .right = 1856 - 32}};
} // namespace Level4Ground

constexpr LevelTerrain GroundOfLevel4{.level = 4,
                                      .groundMap = "ground",
                                      .layers = Level4Ground::layers,
                                      .route = Level4Ground::route};
} // namespace CadrithTerrain
