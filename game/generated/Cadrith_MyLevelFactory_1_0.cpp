// Level 1: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel1Layer0() {
    LoadLevel1Layer0Collision();
}

void MyLevelFactory::LoadLevel1Layer0Collision() {
    LoadLayerCollision(hudLayer, 1, 0);
}
