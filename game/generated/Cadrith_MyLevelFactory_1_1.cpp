// Level 1: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

namespace Level1Rows {
// One row per object (kept one to a line).
// clang-format off
// Tile maps, in creation order: the first objects of "layer1".
constexpr TileMapRow tileMaps[] = {
    {.level = 1, .line = __LINE__, .slot = 21, .name = "ground", .folder = "ground1271",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .x = -402.0f, .y = -301.0f, .z = -3.0f},
    {.level = 1, .line = __LINE__, .slot = 15, .name = "tree", .folder = "tree1274",
     .mapClass = TileMapClass::Plain, .columns = 15, .rows = 15, .x = -418.0f, .y = -173.0f, .z = -2.0f},
};
// clang-format on
} // namespace Level1Rows

constinit const SceneryRows level1SceneryRows{.tileMaps = Level1Rows::tileMaps};

void MyLevelFactory::PopulateLevel1Layer1() {
    CreateTileMaps(level1SceneryRows.tileMaps);
    CreateSounds(level1SceneryRows.sounds);
    CreateParticleSystems(level1SceneryRows.particleSystems);
    LoadLevel1Layer1Collision();
}

void MyLevelFactory::PopulateLevel1Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel1Layer2Collision();
}

void MyLevelFactory::LoadLevel1Layer1Collision() {
    LoadLayerCollision(layer1, 1, 1);
}

void MyLevelFactory::LoadLevel1Layer2Collision() {
    LoadLayerCollision(layer2, 1, 2);
}
