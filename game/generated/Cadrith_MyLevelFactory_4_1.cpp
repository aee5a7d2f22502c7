// Level 4: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace Level4Rows {
// One row per object (kept one to a line).
// clang-format off
// Tile maps, in creation order: the first objects of "layer1".
constexpr TileMapRow tileMaps[] = {
    {.level = 4, .line = __LINE__, .slot = 158, .name = "ground", .folder = "ground512",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 50, .x = 0.0f, .y = 0.0f},
    {.level = 4, .line = __LINE__, .slot = 119, .name = "tree", .folder = "tree837",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .x = 738.0f, .y = 96.0f},
    {.level = 4, .line = __LINE__, .slot = 156, .name = "tree", .folder = "tree846",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .x = 320.0f, .y = 736.0f},
    {.level = 4, .line = __LINE__, .slot = 124, .name = "mushroom", .folder = "mushroom865",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .x = 1291.0f, .y = 97.0f},
};

// Sounds, in creation order, right after the tile maps.
constexpr SoundRow sounds[] = {
    {.level = 4, .line = __LINE__, .slot = 128, .name = "slice_click", .file = "slice_click.wav"},
    {.level = 4, .line = __LINE__, .slot = 161, .name = "slice_release", .file = "slice_release.wav"},
    {.level = 4, .line = __LINE__, .slot = 140, .name = "winter", .file = "winter.wav"},
    {.level = 4, .line = __LINE__, .slot = 153, .name = "summer", .file = "summer.wav"},
    {.level = 4, .line = __LINE__, .slot = 115, .name = "spring", .file = "spring.wav"},
    {.level = 4, .line = __LINE__, .slot = 147, .name = "fall", .file = "fall.wav"},
    {.level = 4, .line = __LINE__, .slot = 141, .name = "jump", .file = "jump_1.wav", .volume = 0.78f},
};

// Particle systems: the last objects of "layer1".
constexpr ParticleSystemRow particleSystems[] = {
    {.level = 4, .line = __LINE__, .slot = 114, .name = "leavesParticle", .image = "leaf_particle.png",
     .pointAX = -224.0f, .pointAY = 0.0f, .pointBX = 0.0f, .pointBY = 0.0f,
     .count = 10, .boundingSize = 256.0f, .gravityX = 0.0f, .gravityY = 9.8f,
     .z = 3.0f, .x = 195.0f, .y = -77.0f, .visible = true,
     .rateMin = 1.0f, .rateMax = 2.0f, .lifeMin = 8.0f, .lifeMax = 8.0f,
     .speedMin = 16.0f, .speedMax = 32.0f, .localCoordinates = true},
};
// clang-format on
} // namespace Level4Rows

constinit const SceneryRows level4SceneryRows{.tileMaps = Level4Rows::tileMaps,
                                              .sounds = Level4Rows::sounds,
                                              .particleSystems = Level4Rows::particleSystems};

// The sprite rows of level_Tutorial3's layer1, in creation order.
namespace LevelContent {

namespace Content_4_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_1", 4, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 20, 148, {136, 769});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_4_1

constexpr SpriteTable SpriteTable_4_1{&Content_4_1::file, Content_4_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel4Layer1() {
    CreateTileMaps(level4SceneryRows.tileMaps);
    CreateSounds(level4SceneryRows.sounds);
    CreateCharacter(LevelContent::Content_4_1::character);
    CreateParticleSystems(level4SceneryRows.particleSystems);
    LoadLevel4Layer1Collision();
}

void MyLevelFactory::PopulateLevel4Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel4Layer2Collision();
}

void MyLevelFactory::LoadLevel4Layer1Collision() {
    LoadLayerCollision(layer1, 4, 1);
}

void MyLevelFactory::LoadLevel4Layer2Collision() {
    LoadLayerCollision(layer2, 4, 2);
}
