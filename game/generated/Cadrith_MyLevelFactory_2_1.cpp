// Level 2: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

namespace Level2Rows {
// One row per object (kept one to a line).
// clang-format off
// Tile maps, in creation order: the first objects of "layer1".
constexpr TileMapRow tileMaps[] = {
    {.level = 2, .line = __LINE__, .slot = 42, .name = "ground", .folder = "ground270",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .x = 0.0f, .y = 0.0f},
};

// Sounds, in creation order, right after the tile maps.
constexpr SoundRow sounds[] = {
    {.level = 2, .line = __LINE__, .slot = 41, .name = "jump", .file = "jump.wav", .volume = 0.78f},
};
// clang-format on
} // namespace Level2Rows

constinit const SceneryRows level2SceneryRows{.tileMaps = Level2Rows::tileMaps,
                                              .sounds = Level2Rows::sounds};

void MyLevelFactory::PopulateLevel2Layer1() {
    CreateTileMaps(level2SceneryRows.tileMaps);
    CreateSounds(level2SceneryRows.sounds);
    CreateParticleSystems(level2SceneryRows.particleSystems);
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
