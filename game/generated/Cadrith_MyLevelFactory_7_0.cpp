// Level 7: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel7Layer0() {
    LoadLevel7Layer0Collision();
}

void MyLevelFactory::LoadLevel7Layer0Collision() {
    LoadLayerCollision(hudLayer, 7, 0);
}
