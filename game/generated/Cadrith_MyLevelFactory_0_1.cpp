// Level 0: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level0.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel0Layer1() {
    CreateSprites(LevelContent::Level0_Splash_WorldSprites.rows);
    LoadLevel0Layer1Collision();
}

void MyLevelFactory::PopulateLevel0Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel0Layer2Collision();
}

void MyLevelFactory::LoadLevel0Layer1Collision() {
    LoadLayerCollision(layer1, 0, 1);
}

void MyLevelFactory::LoadLevel0Layer2Collision() {
    LoadLayerCollision(layer2, 0, 2);
}
