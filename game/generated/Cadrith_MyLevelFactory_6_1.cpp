// Level 6: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel6Layer1() {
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
