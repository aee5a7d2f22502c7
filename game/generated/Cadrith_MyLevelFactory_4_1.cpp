// Level 4: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The scenery and sprite rows of level_Tutorial3's layer1, in creation order.
namespace LevelContent {

namespace Content_4_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_1", 4, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 158, .name = "ground", .folder = "ground512",
     .mapClass = TileMapClass::Plain, .columns = 150, .rows = 50, .position = {0.0f, 0.0f}},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 119, .name = "tree", .folder = "tree837",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .position = {738.0f, 96.0f}},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 156, .name = "tree", .folder = "tree846",
     .mapClass = TileMapClass::Season, .columns = 10, .rows = 10, .position = {320.0f, 736.0f}},
    {.file = &file, .line = __LINE__, .order = 4, .slot = 124, .name = "mushroom", .folder = "mushroom865",
     .mapClass = TileMapClass::Season, .columns = 2, .rows = 2, .position = {1291.0f, 97.0f}},
};

constexpr SoundRow sounds[] = {
    {.file = &file, .line = __LINE__, .order = 5, .slot = 128, .name = "slice_click", .wave = "slice_click.wav"},
    {.file = &file, .line = __LINE__, .order = 6, .slot = 161, .name = "slice_release", .wave = "slice_release.wav"},
    {.file = &file, .line = __LINE__, .order = 7, .slot = 140, .name = "winter", .wave = "winter.wav"},
    {.file = &file, .line = __LINE__, .order = 8, .slot = 153, .name = "summer", .wave = "summer.wav"},
    {.file = &file, .line = __LINE__, .order = 9, .slot = 115, .name = "spring", .wave = "spring.wav"},
    {.file = &file, .line = __LINE__, .order = 10, .slot = 147, .name = "fall", .wave = "fall.wav"},
    {.file = &file, .line = __LINE__, .order = 11, .slot = 141, .name = "jump", .wave = "jump_1.wav", .volume = 0.78f},
};
// clang-format on

constexpr ParticleSystemRow leavesParticle{.file = &file,
                                           .line = __LINE__,
                                           .order = 38,
                                           .slot = 114,
                                           .name = "leavesParticle",
                                           .image = "leaf_particle.png",
                                           .pointA = {-224.0f, 0.0f},
                                           .pointB = {0.0f, 0.0f},
                                           .count = 10,
                                           .boundingSize = 256.0f,
                                           .gravity = {0.0f, 9.8f},
                                           .z = 3.0f,
                                           .position = {195.0f, -77.0f},
                                           .visible = true,
                                           .rateMin = 1.0f,
                                           .rateMax = 2.0f,
                                           .lifeMin = 8.0f,
                                           .lifeMax = 8.0f,
                                           .speedMin = 16.0f,
                                           .speedMax = 32.0f,
                                           .localCoordinates = true};

constexpr ParticleSystemRow particleSystems[] = {leavesParticle};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 20, 148, {136, 769});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_4_1

constexpr SceneryTable SceneryTable_4_1{.file = &Content_4_1::file,
                                        .tileMaps = Content_4_1::tileMaps,
                                        .sounds = Content_4_1::sounds,
                                        .particleSystems = Content_4_1::particleSystems};

constexpr SpriteTable SpriteTable_4_1{&Content_4_1::file, Content_4_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel4Layer1() {
    CreateTileMaps(LevelContent::Content_4_1::tileMaps);
    CreateSounds(LevelContent::Content_4_1::sounds);
    CreateCharacter(LevelContent::Content_4_1::character);
    CreateParticleSystem(LevelContent::Content_4_1::leavesParticle);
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
