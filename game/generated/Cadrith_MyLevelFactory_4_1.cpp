// Level 4: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel4Layer1() {
    LoadLevel4Layer1Collision();
}

void MyLevelFactory::PopulateLevel4Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel4Layer2Collision();
}

void MyLevelFactory::LoadLevel4Layer1Collision() {
    LoadLayerCollision(layer1, 4, 1);
}

void MyLevelFactory::LoadLevel4Layer2Collision() {
    LoadLayerCollision(layer2, 4, 2);
}
