// Level 1 ("levelMenu"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_1_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_1_1.cpp for "layer1") hand these tables to
// MyLevelFactory's builders, and each row becomes one object, in its slot
// of levelObjectPointers and in its layer. A sprite row names the collision
// actor it uses (`.actor`, game/generated/Cadrith_CollisionActors*.cpp). The
// ground at the end is the content tool's: it writes the level's static
// collision file and ground tile map from the floors, and the reachability
// check walks the same floors.

#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "game/levels/Cadrith_LevelGround.h"

// The HUD layer ("layer0").
namespace LevelContent {

namespace Level1_LevelMenu_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_1_0", 1, LayerGroup::Hud};

// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 26, .name = "fade",
     .spriteClass = SpriteClass::Fade, .sheet = {"FADE.png", "FADE"}, .actor = 3,
     .scale = {800, 600}},
};
// clang-format on

} // namespace Level1_LevelMenu_Hud

constexpr SpriteTable Level1_LevelMenu_HudSprites{&Level1_LevelMenu_Hud::file,
                                                  Level1_LevelMenu_Hud::sprites};

} // namespace LevelContent

// The scenery and sprite rows of levelMenu's layer1, in creation order.
namespace LevelContent {

namespace Level1_LevelMenu_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_1_1", 1, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 21, .name = "ground", .folder = "ground1271",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .position = {-402.0f, -301.0f}, .z = -3.0f},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 15, .name = "tree", .folder = "tree1274",
     .mapClass = TileMapClass::Plain, .columns = 15, .rows = 15, .position = {-418.0f, -173.0f}, .z = -2.0f},
};
// clang-format on

// The menu's objects stand in the world layer, the camera at (0, 0).
// MenuLevel_Class finds them by name and shows, hides and sets their frames
// from the level's start on; all are made visible. The buttons and the
// panel stand still on frame 0 until the menu sets another. "start" and
// "exit" have a thicker body (8) than the rest (4). The cursor "mouse"
// finds its four season icons by name when it starts and carries them.
// clang-format off
constexpr Point ButtonScale{1.01f, 1.0f};
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 3, .slot = 7, .name = "background",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {4, 2}, .z = -3.1f},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 18, .name = "menu",
     .sheet = {"MENU.png", 2, 2, {1.0f, 1.0f, 1.0f}, "MENU"}, .actor = 5, .position = {200, 0},
     .z = -0.1f, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 24, .name = "options", .spriteClass = SpriteClass::Button,
     .sheet = {"OPTIONS.png", 2, 2, {1.0f, 1.0f, 1.0f}, "OPTIONS"}, .actor = 6, .position = {201, -116},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 5, .name = "back", .spriteClass = SpriteClass::Button,
     .sheet = {"BACK.png", 2, 2, {1.0f, 1.0f, 1.0f}, "BACK"}, .actor = 7, .position = {202, -244},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 12, .name = "tutorial", .spriteClass = SpriteClass::Button,
     .sheet = {"TUTORIAL.png", 2, 2, {1.0f, 1.0f, 1.0f}, "TUTORIAL"}, .actor = 8, .position = {202, 12},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 29, .name = "one", .spriteClass = SpriteClass::Button,
     .sheet = {"ONE.png", 2, 2, {1.0f, 1.0f, 1.0f}, "ONE"}, .actor = 9, .position = {202, -52},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 6, .name = "two", .spriteClass = SpriteClass::Button,
     .sheet = {"TWO.png", 2, 2, {1.0f, 1.0f, 1.0f}, "TWO"}, .actor = 10, .position = {202, -116},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 13, .name = "three", .spriteClass = SpriteClass::Button,
     .sheet = {"THREE.png", 2, 2, {1.0f, 1.0f, 1.0f}, "THREE"}, .actor = 11, .position = {202, -180},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 14, .name = "credits", .spriteClass = SpriteClass::Button,
     .sheet = {"CREDITS.png", 2, 2, {1.0f, 1.0f, 1.0f}, "CREDITS"}, .actor = 12, .position = {201, -180},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 23, .name = "mutebox", .spriteClass = SpriteClass::Button,
     .sheet = {"checkbox.png", "checkbox"}, .actor = 13, .position = {115, -109}, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 10, .name = "fullscrbox", .spriteClass = SpriteClass::Button,
     .sheet = {"checkbox.png", "checkbox"}, .actor = 13, .position = {115, -50}, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 16, .name = "fullscreen",
     .sheet = {"FULLSCREEN.png", "FULLSCREEN"}, .actor = 14, .position = {222, -50}, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 11, .name = "mute",
     .sheet = {"MUTE.png", "MUTE"}, .actor = 15, .position = {222, -110}, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 20, .name = "creditspage",
     .sheet = {"CREDITPAGE.png", "CREDITPAGE"}, .actor = 16, .position = {0, 0}},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 8, .name = "creditsback", .spriteClass = SpriteClass::Button,
     .sheet = {"CREDITBACK.png", 2, 2, {1.0f, 1.0f, 1.0f}, "CREDITBACK"}, .actor = 17, .position = {326, -269},
     .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 25, .name = "mutetick",
     .sheet = {"tick.png", "tick"}, .actor = 18, .position = {125, -104}},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 9, .name = "fullscrtick",
     .sheet = {"tick.png", "tick"}, .actor = 18, .position = {125, -40}},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 28, .name = "start", .spriteClass = SpriteClass::Button,
     .sheet = {"START.png", 2, 2, {1.0f, 1.0f, 1.0f}, "START"}, .actor = 19, .thickness = 8,
     .position = {201, -52}, .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 3, .name = "exit", .spriteClass = SpriteClass::Button,
     .sheet = {"EXIT.png", 2, 2, {1.0f, 1.0f, 1.0f}, "EXIT"}, .actor = 20, .thickness = 8,
     .position = {201, -244}, .scale = ButtonScale, .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 22, .name = "mouse", .spriteClass = SpriteClass::MouseSprite,
     .sheet = {"base.png", "base"}, .actor = 21, .position = {-850, -549}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 27, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-834, -565}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 17, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-834, -565}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 25, .slot = 4, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-834, -565}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 19, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-834, -565}, .z = 2.1f,
     .play = false, .loop = false},
};
// clang-format on

} // namespace Level1_LevelMenu_World

constexpr SceneryTable Level1_LevelMenu_WorldScenery{.file = &Level1_LevelMenu_World::file,
                                                     .tileMaps = Level1_LevelMenu_World::tileMaps};

constexpr SpriteTable Level1_LevelMenu_WorldSprites{&Level1_LevelMenu_World::file,
                                                    Level1_LevelMenu_World::sprites};

} // namespace LevelContent

// The ground: the menu's ground map is only drawn, its four bottom rows.
namespace CadrithTerrain {
constexpr LevelTerrain GroundOfLevel1{.level = 1};
} // namespace CadrithTerrain
