// Level 8: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel8Layer1() {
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
