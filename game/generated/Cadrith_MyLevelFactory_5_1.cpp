// Level 5: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace Level5Rows {
// One row per object (kept one to a line).
// clang-format off
// Tile maps, in creation order: the first objects of "layer1".
constexpr TileMapRow tileMaps[] = {
    {.level = 5, .line = __LINE__, .slot = 223, .name = "ground", .folder = "ground566",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 50, .x = 0.0f, .y = 0.0f},
    {.level = 5, .line = __LINE__, .slot = 206, .name = "cloud", .folder = "cloud569",
     .mapClass = TileMapClass::Season, .columns = 7, .rows = 2, .x = 776.0f, .y = 705.0f},
    {.level = 5, .line = __LINE__, .slot = 186, .name = "water", .folder = "water652",
     .mapClass = TileMapClass::Season, .columns = 8, .rows = 10, .x = 768.0f, .y = 0.0f, .z = 0.31f, .opacity = 0.5f},
};

// Sounds, in creation order, right after the tile maps.
constexpr SoundRow sounds[] = {
    {.level = 5, .line = __LINE__, .slot = 211, .name = "slice_click", .file = "slice_click_0.wav"},
    {.level = 5, .line = __LINE__, .slot = 205, .name = "slice_release", .file = "slice_release_0.wav"},
    {.level = 5, .line = __LINE__, .slot = 198, .name = "cave", .file = "cave_amb.wav", .volume = 0.2f, .x = 127.0f, .y = 419.0f,
     .mode = 1, .intensity = 5.0f, .looping = true, .playAtCreation = true},
    {.level = 5, .line = __LINE__, .slot = 220, .name = "jump", .file = "jump_2.wav", .volume = 0.78f},
    {.level = 5, .line = __LINE__, .slot = 172, .name = "winter", .file = "winter_0.wav"},
    {.level = 5, .line = __LINE__, .slot = 182, .name = "summer", .file = "summer_0.wav"},
    {.level = 5, .line = __LINE__, .slot = 168, .name = "spring", .file = "spring_0.wav"},
    {.level = 5, .line = __LINE__, .slot = 185, .name = "fall", .file = "fall_0.wav"},
    {.level = 5, .line = __LINE__, .slot = 191, .name = "rain", .file = "rain_amb_0_2.wav", .volume = 0.98f, .x = 888.0f, .y = 731.0f,
     .mode = 1, .intensity = 100.0f, .looping = true},
};

// Particle systems: the last objects of "layer1".
constexpr ParticleSystemRow particleSystems[] = {
    {.level = 5, .line = __LINE__, .slot = 169, .name = "rain", .image = "Rain_particle00.png",
     .pointAX = 96.0f, .pointAY = 0.0f, .pointBX = -96.0f, .pointBY = 0.0f,
     .count = 250, .boundingSize = 3072.0f, .gravityX = 0.0f, .gravityY = -49.0f,
     .z = -0.5f, .x = 887.0f, .y = 737.0f, .visible = false,
     .rateMin = 10.0f, .rateMax = 20.0f, .lifeMin = 15.0f, .lifeMax = 20.0f,
     .speedMin = 10.0f, .speedMax = 32.0f, .localCoordinates = false},
};
// clang-format on
} // namespace Level5Rows

constinit const SceneryRows level5SceneryRows{.tileMaps = Level5Rows::tileMaps,
                                              .sounds = Level5Rows::sounds,
                                              .particleSystems = Level5Rows::particleSystems};

// The sprite rows of level_Tutorial4's layer1, in creation order.
namespace LevelContent {

namespace Content_5_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_1", 5, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 30, 188, {204, 417});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_5_1

constexpr SpriteTable SpriteTable_5_1{&Content_5_1::file, Content_5_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel5Layer1() {
    CreateTileMaps(level5SceneryRows.tileMaps);
    CreateSounds(level5SceneryRows.sounds);
    CreateCharacter(LevelContent::Content_5_1::character);
    CreateParticleSystems(level5SceneryRows.particleSystems);
    LoadLevel5Layer1Collision();
}

void MyLevelFactory::PopulateLevel5Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel5Layer2Collision();
}

void MyLevelFactory::LoadLevel5Layer1Collision() {
    LoadLayerCollision(layer1, 5, 1);
}

void MyLevelFactory::LoadLevel5Layer2Collision() {
    LoadLayerCollision(layer2, 5, 2);
}
