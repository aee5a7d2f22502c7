// Level 4: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level4.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel4Layer1() {
    CreateTileMaps(LevelContent::SceneryTable_4_1.tileMaps);
    CreateSounds(LevelContent::SceneryTable_4_1.sounds);
    CreateSprites(LevelContent::SpriteTable_4_1.rows);
    CreateParticleSystems(LevelContent::SceneryTable_4_1.particleSystems);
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
