// Level 1: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level1.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel1Layer1() {
    CreateTileMaps(LevelContent::Level1_LevelMenu_WorldScenery.tileMaps);
    CreateSprites(LevelContent::Level1_LevelMenu_WorldSprites.rows);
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
