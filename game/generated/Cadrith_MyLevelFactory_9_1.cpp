// Level 9 ("end"): the creators of "layer1" and "layer2" and their
// collision files. "layer1" holds the closing scene that End_Game drives by
// name: the ground, the backdrop, the "thanks" sign that slides down and
// fades in, and the figure that walks in from the left.
// The rows they build are the level's, in game/levels/Cadrith_Level9.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel9Layer1() {
    CreateTileMaps(LevelContent::Level9_End_WorldScenery.tileMaps);
    CreateSprites(LevelContent::Level9_End_WorldSprites.rows);
    LoadLevel9Layer1Collision();
}

void MyLevelFactory::PopulateLevel9Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel9Layer2Collision();
}

void MyLevelFactory::LoadLevel9Layer1Collision() {
    LoadLayerCollision(layer1, 9, 1);
}

void MyLevelFactory::LoadLevel9Layer2Collision() {
    LoadLayerCollision(layer2, 9, 2);
}
