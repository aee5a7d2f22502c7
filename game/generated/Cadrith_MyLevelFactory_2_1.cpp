// Level 2: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The scenery and sprite rows of level_Tutorial1's layer1, in creation order.
namespace LevelContent {

namespace Content_2_1 {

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

constexpr SpriteRow sprites[] = {character};

} // namespace Content_2_1

constexpr SceneryTable SceneryTable_2_1{
    .file = &Content_2_1::file, .tileMaps = Content_2_1::tileMaps, .sounds = Content_2_1::sounds};

constexpr SpriteTable SpriteTable_2_1{&Content_2_1::file, Content_2_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel2Layer1() {
    CreateTileMaps(LevelContent::Content_2_1::tileMaps);
    CreateSounds(LevelContent::Content_2_1::sounds);
    CreateCharacter(LevelContent::Content_2_1::character);
    LoadLevel2Layer1Collision();
}

void MyLevelFactory::PopulateLevel2Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel2Layer2Collision();
}

void MyLevelFactory::LoadLevel2Layer1Collision() {
    LoadLayerCollision(layer1, 2, 1);
}

void MyLevelFactory::LoadLevel2Layer2Collision() {
    LoadLayerCollision(layer2, 2, 2);
}
