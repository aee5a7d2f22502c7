// Level 7: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel7Layer1() {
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
