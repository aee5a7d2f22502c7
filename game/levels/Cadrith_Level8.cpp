// Level 8 ("level3"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_8_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_8_1.cpp for "layer1") hand these tables to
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

namespace Level8_Level3_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_8_0", 8, LayerGroup::Hud};

// The main levels' pause menus take the slots 402 to 449, sixteen a
// level in creation order.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 434, Menu),
    PauseMenuRow(&file, __LINE__, 2, 435, Resume),
    PauseMenuRow(&file, __LINE__, 3, 436, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 437, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 438, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 439, Yes),
    PauseMenuRow(&file, __LINE__, 7, 440, No),
    PauseMenuRow(&file, __LINE__, 8, 441, Back),
    PauseMenuRow(&file, __LINE__, 9, 442, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 443, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 444, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 445, Mute),
    PauseMenuRow(&file, __LINE__, 13, 446, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 447, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 448, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 449, Fade),
};

} // namespace Level8_Level3_Hud

constexpr SpriteTable Level8_Level3_HudSprites{&Level8_Level3_Hud::file,
                                               Level8_Level3_Hud::sprites};

} // namespace LevelContent

// "layer1".
namespace LevelContent {

namespace Level8_Level3_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_8_1", 8, LayerGroup::World};

// The player starts on the start marker.
constexpr Point Start{1026, 1730};
// The effect sounds play at the listener (mode 0): where they stand changes
// nothing that is heard.
constexpr Point EffectSoundPosition{-4409.0f, 1680.0f};

// One row per object, in creation order. Slots: #1-#21 in 280-300, #22-#39
// in 353-370, #40-#65 in 371-396 (levels 6 and 7 leave those to level 8).
// Spikes #10 and #14 are drawn at nine tenths of their height; their
// collision maps keep the full extent.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 280, .name = "cave", .folder = "cave922",
     .mapClass = TileMapClass::Plain, .columns = 97, .rows = 49, .position = {0.0f, 0.0f}, .z = -1.0f},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 281, .name = "spikes", .folder = "spikes616",
     .mapClass = TileMapClass::Plain, .columns = 10, .rows = 3, .position = {640.0f, 580.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 282, .name = "spikes", .folder = "spikes624",
     .mapClass = TileMapClass::Plain, .columns = 7, .rows = 4, .position = {896.0f, 64.0f}},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 283, .name = "spikes", .folder = "spikes629",
     .mapClass = TileMapClass::Plain, .columns = 7, .rows = 4, .position = {638.0f, -247.0f}},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 284, .name = "spikes", .folder = "spikes633",
     .mapClass = TileMapClass::Plain, .columns = 3, .rows = 10, .position = {416.0f, 1248.0f}},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 285, .name = "spikes", .folder = "spikes636",
     .mapClass = TileMapClass::Plain, .columns = 3, .rows = 18, .position = {417.0f, 577.0f}},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 286, .name = "spikes", .folder = "spikes637",
     .mapClass = TileMapClass::Plain, .columns = 3, .rows = 29, .position = {0.0f, 640.0f}},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 287, .name = "spikes", .folder = "spikes642",
     .mapClass = TileMapClass::Plain, .columns = 5, .rows = 2, .position = {0.0f, 608.0f}},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 288, .name = "spikes", .folder = "spikes644",
     .mapClass = TileMapClass::Plain, .columns = 2, .rows = 15, .position = {128.0f, 160.0f}},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 289, .name = "spikes", .folder = "spikes667",
     .mapClass = TileMapClass::Plain, .columns = 3, .rows = 3, .position = {2720.0f, 645.0f}, .scale = {1.0f, 0.9f}},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 290, .name = "spikes", .folder = "spikes671",
     .mapClass = TileMapClass::Plain, .columns = 8, .rows = 1, .position = {160.0f, 160.0f}},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 291, .name = "spikes", .folder = "spikes1216",
     .mapClass = TileMapClass::Plain, .columns = 10, .rows = 3, .position = {1053.0f, 577.0f}},
    {.file = &file, .line = __LINE__, .order = 13, .slot = 292, .name = "spikes", .folder = "spikes1218",
     .mapClass = TileMapClass::Plain, .columns = 10, .rows = 3, .position = {1760.0f, 620.0f}},
    {.file = &file, .line = __LINE__, .order = 14, .slot = 293, .name = "spikes", .folder = "spikes1237",
     .mapClass = TileMapClass::Plain, .columns = 1, .rows = 2, .position = {2688.0f, 291.0f}, .scale = {1.0f, 0.9f}},
    {.file = &file, .line = __LINE__, .order = 15, .slot = 294, .name = "spikes", .folder = "spikes1285",
     .mapClass = TileMapClass::Plain, .columns = 3, .rows = 3, .position = {640.0f, 577.0f}},
    {.file = &file, .line = __LINE__, .order = 16, .slot = 295, .name = "cloud", .folder = "cloud452",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 2, .position = {2016.0f, 1824.0f}, .z = 0.1f},
    {.file = &file, .line = __LINE__, .order = 17, .slot = 296, .name = "water", .folder = "water614",
     .mapClass = TileMapClass::Season, .columns = 97, .rows = 53, .position = {0.0f, 0.0f}, .z = 0.41f, .opacity = 0.5f},
    {.file = &file, .line = __LINE__, .order = 18, .slot = 297, .name = "ground", .folder = "ground472",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 150, .position = {0.0f, 0.0f}, .z = 0.5f},
    {.file = &file, .line = __LINE__, .order = 19, .slot = 298, .name = "vine", .folder = "vine844",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 30, .position = {336.0f, 288.0f}, .z = 0.51f},
    {.file = &file, .line = __LINE__, .order = 20, .slot = 299, .name = "mushroom", .folder = "mushroom845",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {2977.0f, 705.0f}, .z = 0.51f},
    {.file = &file, .line = __LINE__, .order = 21, .slot = 300, .name = "vine", .folder = "vine475",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 30, .position = {128.0f, 736.0f}, .z = 0.51f},
    {.file = &file, .line = __LINE__, .order = 22, .slot = 353, .name = "vine", .folder = "vine478",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 10, .position = {2289.0f, 416.0f}, .z = 0.51f},
    {.file = &file, .line = __LINE__, .order = 23, .slot = 354, .name = "vine", .folder = "vine620",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 20, .position = {1453.0f, 427.0f}, .z = 0.51f},
    {.file = &file, .line = __LINE__, .order = 24, .slot = 355, .name = "vine", .folder = "vine843",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 10, .position = {2835.0f, 994.0f}, .z = 0.51f},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 25, .slot = 356, .name = "slice_click", .wave = "slice_click_0_2.wav",
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 26, .slot = 357, .name = "slice_release", .wave = "slice_release_0_2.wav",
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 27, .slot = 358, .name = "jump", .wave = "jump_5.wav", .volume = 0.78f,
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 28, .slot = 359, .name = "winter", .wave = "winter_3.wav",
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 29, .slot = 360, .name = "summer", .wave = "summer_3.wav",
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 30, .slot = 361, .name = "spring", .wave = "spring_3.wav",
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 31, .slot = 362, .name = "fall", .wave = "fall_3.wav",
     .position = EffectSoundPosition},
    {.file = &file, .line = __LINE__, .order = 32, .slot = 363, .name = "rain", .wave = "rain_amb_0_1.wav", .volume = 0.98f,
     .position = {2161.0f, 1851.0f}, .mode = 1, .intensity = 100.0f, .looping = true},
};

constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 33, .slot = 364, .name = "background1",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .position = {2400, 1500}, .scale = {3, 3},
     .z = -100},
    {.file = &file, .line = __LINE__, .order = 34, .slot = 365, .name = "colli4",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {219, -215}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 35, .slot = 366, .name = "colli8",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {230, -269}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 36, .slot = 367, .name = "colli16",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {81, -148}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 37, .slot = 368, .name = "colli1",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1,
     .updateOnIdle = true, .position = {154, -228}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 38, .slot = 369, .name = "colli2",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {144, -255}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 39, .slot = 370, .name = "colli4",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C4.png", "C4"}, .actor = 55, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {219, -215}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 40, .slot = 371, .name = "colli8",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C8.png", "C8"}, .actor = 56, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {230, -269}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 41, .slot = 372, .name = "colli16",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C16.png", "C16"}, .actor = 57, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {81, -148}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 42, .slot = 373, .name = "end",
     .sheet = {"PORTAL.png", "PORTAL"}, .actor = 33, .collisionType = 1, .updateOnIdle = true,
     .position = {1226, 1266}},
    {.file = &file, .line = __LINE__, .order = 43, .slot = 374, .name = "start",
     .sheet = {"START_END.png", "START_END"}, .actor = 34, .position = Start},
    // The long bar the water carries; the water moves it to its own y when it starts.
    {.file = &file, .line = __LINE__, .order = 44, .slot = 375, .name = "floatBar",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"float_long.png", "float_long"}, .actor = 61,
     .collisionType = 1, .updateOnIdle = true, .position = {2400, 128}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 45, .slot = 376, .name = "colli1",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C1.png", "C1"}, .actor = 53, .collisionType = 1,
     .updateOnIdle = true, .position = {286, -176}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 46, .slot = 377, .name = "colli2",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"C2.png", "C2"}, .actor = 54, .collisionType = 1,
     .thickness = 8.0f, .updateOnIdle = true, .position = {144, -255}, .mass = 1},
    {.file = &file, .line = __LINE__, .order = 47, .slot = 378, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .thickness = 8.0f, .position = {892, 917},
     .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 48, .slot = 379, .name = "box", .spriteClass = SpriteClass::Box,
     .sheet = {"BOX.png", "BOX"}, .actor = 45, .collisionType = 1, .thickness = 8.0f, .position = {2803, 209},
     .z = 0.3f, .mass = 15, .gravity = true},
    {.file = &file, .line = __LINE__, .order = 49, .slot = 380, .name = "leaves",
     .spriteClass = SpriteClass::BasicSprite, .sheet = {"leaves.png", "leaves"}, .actor = 49,
     .position = {81, -229}, .z = 0.35f},
    // Unlike levels 6 and 7: mirrored, in front of the scenery, and also at collision level 5.
    [] {
        SpriteRow row = CharacterRow(&file, __LINE__, 50, 381, Start);
        row.z = 0.51f;
        row.flipHorizontal = true;
        row.alsoCollidesWith = 5;
        return row;
    }(),
    {.file = &file, .line = __LINE__, .order = 51, .slot = 382, .name = "selectionBox",
     .spriteClass = SpriteClass::SelectionBox, .sheet = {"SELECTIONBOX.png", "SELECTIONBOX"}, .actor = 47,
     .position = {-467, -131}, .z = 1},
    {.file = &file, .line = __LINE__, .order = 52, .slot = 383, .name = "lowerLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {1, -1}, .z = 1.1f,
     .centre = {-16, -16}},
    {.file = &file, .line = __LINE__, .order = 53, .slot = 384, .name = "lowerRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, -1}, .z = 1.1f,
     .centre = {16, -16}},
    {.file = &file, .line = __LINE__, .order = 54, .slot = 385, .name = "upperLeftFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .z = 1.1f,
     .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 55, .slot = 386, .name = "upperRightFrame",
     .sheet = {"frame.png", "frame"}, .actor = 39, .position = {-468, -208}, .scale = {-1, 1}, .z = 1.1f,
     .centre = {16, 16}},
    {.file = &file, .line = __LINE__, .order = 56, .slot = 387, .name = "mouse",
     .spriteClass = SpriteClass::MouseSprite, .sheet = {"base.png", "base"}, .actor = 21,
     .position = {-705, 63}, .z = 2, .centre = {-16, 16}},
    {.file = &file, .line = __LINE__, .order = 57, .slot = 388, .name = "winterIcon",
     .sheet = {"winter.png", 2, 1, {1.0f, 1.0f}, "winter"}, .actor = 25, .position = {-689, 47}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 58, .slot = 389, .name = "springIcon",
     .sheet = {"spring.png", 2, 1, {1.0f, 1.0f}, "spring"}, .actor = 22, .position = {-689, 47}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 59, .slot = 390, .name = "summerIcon",
     .sheet = {"summer.png", 2, 1, {1.0f, 1.0f}, "summer"}, .actor = 23, .position = {-689, 47}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 60, .slot = 391, .name = "fallIcon",
     .sheet = {"autumn.png", 2, 1, {1.0f, 1.0f}, "autumn"}, .actor = 24, .position = {-689, 47}, .z = 2.1f,
     .play = false, .loop = false},
    {.file = &file, .line = __LINE__, .order = 61, .slot = 392, .name = "arrowup",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 166}, .scale = {1, -1}, .z = 10,
     .rotation = -90},
    {.file = &file, .line = __LINE__, .order = 62, .slot = 393, .name = "arrowdown",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 35}, .z = 10,
     .rotation = 90},
    {.file = &file, .line = __LINE__, .order = 63, .slot = 394, .name = "arrowleft",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 413}, .z = 10},
    {.file = &file, .line = __LINE__, .order = 64, .slot = 395, .name = "arrowright",
     .sheet = {"Arrow.png", "Arrow"}, .actor = 40, .position = {-500, 282}, .scale = {-1, 1}, .z = 10},
};
// clang-format on

// The rain, hidden until the cloud shows it, simulating in the level's
// frame from the first update: the last object of layer1 (#65).
constexpr ParticleSystemRow rain =
    RainSystemRow(&file, __LINE__, 65, 396, "Rain_particle0.png", {2167.0f, 1855.0f}, 128.0f);

constexpr ParticleSystemRow particleSystems[] = {rain};

} // namespace Level8_Level3_World

constexpr SceneryTable Level8_Level3_WorldScenery{.file = &Level8_Level3_World::file,
                                                  .tileMaps = Level8_Level3_World::tileMaps,
                                                  .sounds = Level8_Level3_World::sounds,
                                                  .particleSystems =
                                                      Level8_Level3_World::particleSystems};

constexpr SpriteTable Level8_Level3_WorldSprites{&Level8_Level3_World::file,
                                                 Level8_Level3_World::sprites};

} // namespace LevelContent

// The ground: the start's ledge under (1026, 1730) at the top of the full
// water (0 to 3104, 0 to 1696), the shelves under its two boxes, and the
// gallery down at the portal's floor under (1226, 1266), where the portal
// hovers a little over the feet of the character walking there. Summer over
// the water beside the ledge, down to the gallery, dries a shaft (the
// drowning line follows the water of the character's own column); the
// character then steps off the start's ledge and falls 448 onto the gallery.
// Winter's ice over the surface is a second way to the water beside the
// ledge. The start stands 34 above its floor here.
namespace CadrithTerrain {
namespace Level8Ground {
constexpr float ledge = 2 * 32.0f;
// clang-format off
constexpr FloorSpan floors[] = {
    {.name = "start ledge", .x1 = 896, .x2 = 1152, .y = 1696, .bottom = 1696 - ledge},
    // The gallery is a ledge too: the box shelf and the spike rows lie
    // under it. It starts east of the spike columns at x 0-96 and 416-512.
    {.name = "gallery", .x1 = 544, .x2 = 1408, .y = 1248, .bottom = 1248 - ledge, .touchesEnd = true},
    // The boxes under the water settle onto shelves under them, clear of
    // the spike rows at 577-676 (x 640-1373) and at 291 (x 2688-2720).
    {.name = "west box shelf", .x1 = 768, .x2 = 1024, .y = 864, .bottom = 864 - ledge},
    {.name = "east box shelf", .x1 = 2752, .x2 = 2912, .y = 160, .bottom = 160 - ledge / 2},
    // The sea's bed closes the world under the water (as level_Tutorial4's
    // pool floor does): a shaft that summer dries to the bottom ends on it,
    // in a deadly fall from every floor but the east box shelf, and a
    // drowned body comes to rest there, never in the void under the level.
    {.name = "sea bed", .x1 = 32, .x2 = 3072, .y = 0, .bottom = 0},
};
constexpr Waypoint route[] = {{1026, 1730}, {1226, 1282}};
// clang-format on
constexpr LayerTerrain layers[] = {
    {.layer = 1, .floors = floors, .left = 32, .right = 3104 - 32, .top = 3200}};
constexpr SeasonLink links[] = {
    {.from = "start ledge",
     .to = "gallery",
     .season = Season::Summer,
     .what = "water dried down to the gallery"},
    {.from = "ice",
     .to = "gallery",
     .season = Season::Summer,
     .what = "water dried down to the gallery"},
};
} // namespace Level8Ground

constexpr LevelTerrain GroundOfLevel8{.level = 8,
                                      .groundMap = "ground",
                                      .layers = Level8Ground::layers,
                                      .route = Level8Ground::route,
                                      .links = Level8Ground::links};
} // namespace CadrithTerrain
