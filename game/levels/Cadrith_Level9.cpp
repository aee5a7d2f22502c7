// Level 9 ("end"): everything written by hand about the level, in
// one place. Hand-maintained: a change to the level is an edit here.
//
// How a row reaches the game: when the level is built, its factory parts
// (game/generated/Cadrith_MyLevelFactory_9_0.cpp for the HUD layer,
// Cadrith_MyLevelFactory_9_1.cpp for "layer1") hand these tables to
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

namespace Level9_End_Hud {

constexpr ContentFile file{"Cadrith_MyLevelFactory_9_0", 9, LayerGroup::Hud};

// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 397, .name = "fade", .spriteClass = SpriteClass::Fade,
     .sheet = {"FADE.png", "FADE"}, .actor = 3, .scale = {800, 600}, .z = 5},
};
// clang-format on

} // namespace Level9_End_Hud

constexpr SpriteTable Level9_End_HudSprites{&Level9_End_Hud::file, Level9_End_Hud::sprites};

} // namespace LevelContent

// "layer1".
namespace LevelContent {

namespace Level9_End_World {

constexpr ContentFile file{"Cadrith_MyLevelFactory_9_1", 9, LayerGroup::World};

// The figure is a plain sprite with the player's first two animations,
// standing and walking.
constexpr std::span<const Sheet> FigureSheets{CharacterSet.data(), 2};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 398, .name = "ground", .folder = "ground1248",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .position = {-400.0f, -332.0f}},
};

constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 2, .slot = 399, .name = "background",
     .sheet = {"BACKGROUND.png", "BACKGROUND"}, .actor = 4, .scale = {3, 3}, .z = -100},
    // Invisible until the sequence's fade-in interpolator raises it.
    {.file = &file, .line = __LINE__, .order = 3, .slot = 400, .name = "thanks",
     .sheet = {"Animation2.png", "Animation2"}, .actor = 62, .position = {0, 150}, .opacity = 0},
    // Starts walking (animation 1); no force: the body has no gravity.
    {.file = &file, .line = __LINE__, .order = 4, .slot = 401, .name = "character", .sheets = FigureSheets,
     .actor = 63, .collisionType = 1, .thickness = 8.0f, .updateOnIdle = true, .alsoCollidesWith = 5,
     .position = {-500, -145}, .z = 0.51f, .animation = 1, .mass = 1},
};
// clang-format on

} // namespace Level9_End_World

constexpr SceneryTable Level9_End_WorldScenery{.file = &Level9_End_World::file,
                                               .tileMaps = Level9_End_World::tileMaps};

constexpr SpriteTable Level9_End_WorldSprites{&Level9_End_World::file, Level9_End_World::sprites};

} // namespace LevelContent

// The ground: "end" has no segments at all: its walking figure has a body
// and no gravity; the ground is only drawn (its collision file lists no
// cells), 5 rows from (-400, -332), so its surface (-172) lies under the
// figure's feet.
namespace CadrithTerrain {
constexpr LevelTerrain GroundOfLevel9{.level = 9, .stripRows = 5, .groundSolid = false};
} // namespace CadrithTerrain
