// Level 2: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level2.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel2Layer1() {
    CreateTileMaps(LevelContent::Level2_Tutorial1_WorldScenery.tileMaps);
    CreateSounds(LevelContent::Level2_Tutorial1_WorldScenery.sounds);
    CreateSprites(LevelContent::Level2_Tutorial1_WorldSprites.rows);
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
