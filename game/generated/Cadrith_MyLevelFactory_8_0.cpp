// Level 8: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel8Layer0() {
    LoadLevel8Layer0Collision();
}

void MyLevelFactory::LoadLevel8Layer0Collision() {
    LoadLayerCollision(hudLayer, 8, 0);
}
