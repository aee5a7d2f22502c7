// Level 8 ("level3"): the creators of "layer1" and "layer2" and their
// collision files. "layer1" is the cave level: the scenery (the cave, the
// fourteen patches of spikes, the cloud over the water, the ground, the
// vines and the mushroom), the sounds, the sprites and, last, the rain.
// The rows they build are the level's, in game/levels/Cadrith_Level8.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel8Layer1() {
    CreateTileMaps(LevelContent::Level8_Level3_WorldScenery.tileMaps);
    CreateSounds(LevelContent::Level8_Level3_WorldScenery.sounds);
    CreateSprites(LevelContent::Level8_Level3_WorldSprites.rows);
    CreateParticleSystems(LevelContent::Level8_Level3_WorldScenery.particleSystems);
    LoadLevel8Layer1Collision();
}

void MyLevelFactory::PopulateLevel8Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel8Layer2Collision();
}

void MyLevelFactory::LoadLevel8Layer1Collision() {
    LoadLayerCollision(layer1, 8, 1);
}

void MyLevelFactory::LoadLevel8Layer2Collision() {
    LoadLayerCollision(layer2, 8, 2);
}
