// Level 4: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel4Layer0() {
    LoadLevel4Layer0Collision();
}

void MyLevelFactory::LoadLevel4Layer0Collision() {
    LoadLayerCollision(hudLayer, 4, 0);
}
