// Level 5: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The scenery and sprite rows of level_Tutorial4's layer1, in creation order.
namespace LevelContent {

namespace Content_5_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_1", 5, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 223, .name = "ground", .folder = "ground566",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 50, .position = {0.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 206, .name = "cloud", .folder = "cloud569",
     .mapClass = TileMapClass::Season, .columns = 7, .rows = 2, .position = {776.0f, 705.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 186, .name = "water", .folder = "water652",
     .mapClass = TileMapClass::Season, .columns = 8, .rows = 10, .position = {768.0f, 0.0f}, .z = 0.31f, .opacity = 0.5f},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 4, .slot = 211, .name = "slice_click", .wave = "slice_click_0.wav"},
    {.file = &file, .line = __LINE__, .order = 5, .slot = 205, .name = "slice_release", .wave = "slice_release_0.wav"},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 198, .name = "cave", .wave = "cave_amb.wav", .volume = 0.2f, .position = {127.0f, 419.0f},
     .mode = 1, .intensity = 5.0f, .looping = true, .playAtCreation = true},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 220, .name = "jump", .wave = "jump_2.wav", .volume = 0.78f},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 172, .name = "winter", .wave = "winter_0.wav"},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 182, .name = "summer", .wave = "summer_0.wav"},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 168, .name = "spring", .wave = "spring_0.wav"},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 185, .name = "fall", .wave = "fall_0.wav"},
    {.file = &file, .line = __LINE__, .order = 12, .slot = 191, .name = "rain", .wave = "rain_amb_0_2.wav", .volume = 0.98f, .position = {888.0f, 731.0f},
     .mode = 1, .intensity = 100.0f, .looping = true},
};
// clang-format on

constexpr ParticleSystemRow rain{.file = &file,
                                 .line = __LINE__,
                                 .order = 46,
                                 .slot = 169,
                                 .name = "rain",
                                 .image = "Rain_particle00.png",
                                 .pointA = {96.0f, 0.0f},
                                 .pointB = {-96.0f, 0.0f},
                                 .count = 250,
                                 .boundingSize = 3072.0f,
                                 .gravity = {0.0f, -49.0f},
                                 .z = -0.5f,
                                 .position = {887.0f, 737.0f},
                                 .visible = false,
                                 .rateMin = 10.0f,
                                 .rateMax = 20.0f,
                                 .lifeMin = 15.0f,
                                 .lifeMax = 20.0f,
                                 .speedMin = 10.0f,
                                 .speedMax = 32.0f,
                                 .localCoordinates = false};

constexpr ParticleSystemRow particleSystems[] = {rain};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 30, 188, {204, 417});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_5_1

constexpr SceneryTable SceneryTable_5_1{.file = &Content_5_1::file,
                                        .tileMaps = Content_5_1::tileMaps,
                                        .sounds = Content_5_1::sounds,
                                        .particleSystems = Content_5_1::particleSystems};

constexpr SpriteTable SpriteTable_5_1{&Content_5_1::file, Content_5_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel5Layer1() {
    CreateTileMaps(LevelContent::Content_5_1::tileMaps);
    CreateSounds(LevelContent::Content_5_1::sounds);
    CreateCharacter(LevelContent::Content_5_1::character);
    CreateParticleSystem(LevelContent::Content_5_1::rain);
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
