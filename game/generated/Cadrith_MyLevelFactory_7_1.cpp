// Level 7: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

constinit const SceneryRows level7SceneryRows{};

void MyLevelFactory::PopulateLevel7Layer1() {
    CreateTileMaps(level7SceneryRows.tileMaps);
    CreateSounds(level7SceneryRows.sounds);
    CreateParticleSystems(level7SceneryRows.particleSystems);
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
