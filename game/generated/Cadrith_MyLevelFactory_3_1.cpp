// Level 3: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level3.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel3Layer1() {
    CreateTileMaps(LevelContent::Level3_Tutorial2_WorldScenery.tileMaps);
    CreateSounds(LevelContent::Level3_Tutorial2_WorldScenery.sounds);
    CreateSprites(LevelContent::Level3_Tutorial2_WorldSprites.rows);
    LoadLevel3Layer1Collision();
}

void MyLevelFactory::PopulateLevel3Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel3Layer2Collision();
}

void MyLevelFactory::LoadLevel3Layer1Collision() {
    LoadLayerCollision(layer1, 3, 1);
}

void MyLevelFactory::LoadLevel3Layer2Collision() {
    LoadLayerCollision(layer2, 3, 2);
}
