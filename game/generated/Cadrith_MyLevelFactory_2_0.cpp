// Level 2: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel2Layer0() {
    LoadLevel2Layer0Collision();
}

void MyLevelFactory::LoadLevel2Layer0Collision() {
    LoadLayerCollision(hudLayer, 2, 0);
}
