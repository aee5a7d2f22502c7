// Level 9: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel9Layer1() {
    LoadLevel9Layer1Collision();
}

void MyLevelFactory::PopulateLevel9Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel9Layer2Collision();
}

void MyLevelFactory::LoadLevel9Layer1Collision() {
    LoadLayerCollision(layer1, 9, 1);
}

void MyLevelFactory::LoadLevel9Layer2Collision() {
    LoadLayerCollision(layer2, 9, 2);
}
