// Level 5: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel5Layer1() {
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
