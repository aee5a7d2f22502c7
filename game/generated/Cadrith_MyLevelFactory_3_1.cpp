// Level 3: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel3Layer1() {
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
