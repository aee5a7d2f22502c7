// Level 6 ("level1"): the creators of "layer1" and "layer2" and their
// collision files.
// The rows they build are the level's, in game/levels/Cadrith_Level6.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel6Layer1() {
    CreateTileMaps(LevelContent::Level6_Level1_WorldScenery.tileMaps);               // #1 to #8
    CreateSounds(LevelContent::Level6_Level1_WorldScenery.sounds);                   // #9 to #15
    CreateSprites(LevelContent::Level6_Level1_WorldSprites.rows);                    // #16 to #50
    CreateParticleSystems(LevelContent::Level6_Level1_WorldScenery.particleSystems); // #51
    LoadLevel6Layer1Collision();
}

void MyLevelFactory::PopulateLevel6Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel6Layer2Collision();
}

void MyLevelFactory::LoadLevel6Layer1Collision() {
    LoadLayerCollision(layer1, 6, 1);
}

void MyLevelFactory::LoadLevel6Layer2Collision() {
    LoadLayerCollision(layer2, 6, 2);
}
