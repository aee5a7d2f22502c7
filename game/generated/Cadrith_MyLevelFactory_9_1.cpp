// Level 9 ("end"): the creators of "layer1" and "layer2" and their
// collision files. "layer1" holds the closing scene that End_Game drives by
// name: the ground, the backdrop, the "thanks" sign that slides down and
// fades in, and the figure that walks in from the left.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_9_1 {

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

} // namespace Content_9_1

constexpr SceneryTable SceneryTable_9_1{.file = &Content_9_1::file, .tileMaps = Content_9_1::tileMaps};

constexpr SpriteTable SpriteTable_9_1{&Content_9_1::file, Content_9_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel9Layer1() {
    CreateTileMaps(LevelContent::SceneryTable_9_1.tileMaps);
    CreateSprites(LevelContent::SpriteTable_9_1.rows);
    LoadLevel9Layer1Collision();
}

void MyLevelFactory::PopulateLevel9Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel9Layer2Collision();
}

void MyLevelFactory::LoadLevel9Layer1Collision() {
    LoadLayerCollision(layer1, 9, 1);
}

void MyLevelFactory::LoadLevel9Layer2Collision() {
    LoadLayerCollision(layer2, 9, 2);
}
