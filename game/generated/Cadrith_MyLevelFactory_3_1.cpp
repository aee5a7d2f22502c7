// Level 3: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace Level3Rows {
// One row per object (kept one to a line).
// clang-format off
// Tile maps, in creation order: the first objects of "layer1".
constexpr TileMapRow tileMaps[] = {
    {.level = 3, .line = __LINE__, .slot = 104, .name = "ground", .folder = "ground313",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .x = 0.0f, .y = 0.0f},
    {.level = 3, .line = __LINE__, .slot = 100, .name = "spikes", .folder = "spikes321",
     .mapClass = TileMapClass::Plain, .columns = 7, .rows = 6, .x = 1696.0f, .y = 0.0f},
    {.level = 3, .line = __LINE__, .slot = 71, .name = "vine", .folder = "vine868",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 12, .x = 2745.0f, .y = 500.0f},
    {.level = 3, .line = __LINE__, .slot = 79, .name = "vine", .folder = "vine836",
     .mapClass = TileMapClass::Season, .columns = 1, .rows = 15, .x = 2603.0f, .y = 609.0f, .z = 0.1f},
};

// Sounds, in creation order, right after the tile maps.
constexpr SoundRow sounds[] = {
    {.level = 3, .line = __LINE__, .slot = 88, .name = "jump", .file = "jump_0.wav", .volume = 0.78f, .x = -340.0f, .y = 0.0f},
};
// clang-format on
} // namespace Level3Rows

constinit const SceneryRows level3SceneryRows{.tileMaps = Level3Rows::tileMaps,
                                              .sounds = Level3Rows::sounds};

// The sprite rows of level_Tutorial2's layer1, in creation order.
namespace LevelContent {

namespace Content_3_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_3_1", 3, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 14, 107, {77, 129});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_3_1

constexpr SpriteTable SpriteTable_3_1{&Content_3_1::file, Content_3_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel3Layer1() {
    CreateTileMaps(level3SceneryRows.tileMaps);
    CreateSounds(level3SceneryRows.sounds);
    CreateCharacter(LevelContent::Content_3_1::character);
    CreateParticleSystems(level3SceneryRows.particleSystems);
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
