// Level 4: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level4.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel4Layer1() {
    CreateTileMaps(LevelContent::Level4_Tutorial3_WorldScenery.tileMaps);
    CreateSounds(LevelContent::Level4_Tutorial3_WorldScenery.sounds);
    CreateSprites(LevelContent::Level4_Tutorial3_WorldSprites.rows);
    CreateParticleSystems(LevelContent::Level4_Tutorial3_WorldScenery.particleSystems);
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
