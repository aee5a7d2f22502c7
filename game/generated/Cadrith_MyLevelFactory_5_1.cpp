// Level 5: the creators of "layer1" and "layer2" and their collision
// files.
// The rows they build are the level's, in game/levels/Cadrith_Level5.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel5Layer1() {
    CreateTileMaps(LevelContent::Level5_Tutorial4_WorldScenery.tileMaps);
    CreateSounds(LevelContent::Level5_Tutorial4_WorldScenery.sounds);
    CreateSprites(LevelContent::Level5_Tutorial4_WorldSprites.rows);
    CreateParticleSystems(LevelContent::Level5_Tutorial4_WorldScenery.particleSystems);
    LoadLevel5Layer1Collision();
}

void MyLevelFactory::PopulateLevel5Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel5Layer2Collision();
}

void MyLevelFactory::LoadLevel5Layer1Collision() {
    LoadLayerCollision(layer1, 5, 1);
}

void MyLevelFactory::LoadLevel5Layer2Collision() {
    LoadLayerCollision(layer2, 5, 2);
}
