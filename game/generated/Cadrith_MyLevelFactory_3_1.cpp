// Level 3: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The scenery and sprite rows of level_Tutorial2's layer1, in creation order.
namespace LevelContent {

namespace Content_3_1 {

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

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 14, 107, {77, 129});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_3_1

constexpr SceneryTable SceneryTable_3_1{
    .file = &Content_3_1::file, .tileMaps = Content_3_1::tileMaps, .sounds = Content_3_1::sounds};

constexpr SpriteTable SpriteTable_3_1{&Content_3_1::file, Content_3_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel3Layer1() {
    CreateTileMaps(LevelContent::Content_3_1::tileMaps);
    CreateSounds(LevelContent::Content_3_1::sounds);
    CreateCharacter(LevelContent::Content_3_1::character);
    LoadLevel3Layer1Collision();
}

void MyLevelFactory::PopulateLevel3Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel3Layer2Collision();
}

void MyLevelFactory::LoadLevel3Layer1Collision() {
    LoadLayerCollision(layer1, 3, 1);
}

void MyLevelFactory::LoadLevel3Layer2Collision() {
    LoadLayerCollision(layer2, 3, 2);
}
