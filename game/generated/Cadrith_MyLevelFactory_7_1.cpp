// Level 7: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level7.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel7Layer1() {
    CreateTileMaps(LevelContent::Level7_Level2_WorldScenery.tileMaps);
    CreateSounds(LevelContent::Level7_Level2_WorldScenery.sounds);
    CreateSprites(LevelContent::Level7_Level2_WorldSprites.rows);
    CreateParticleSystems(LevelContent::Level7_Level2_WorldScenery.particleSystems);
    LoadLevel7Layer1Collision();
}

void MyLevelFactory::PopulateLevel7Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel7Layer2Collision();
}

void MyLevelFactory::LoadLevel7Layer1Collision() {
    LoadLayerCollision(layer1, 7, 1);
}

void MyLevelFactory::LoadLevel7Layer2Collision() {
    LoadLayerCollision(layer2, 7, 2);
}
