// Level 6: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel6Layer0() {
    LoadLevel6Layer0Collision();
}

void MyLevelFactory::LoadLevel6Layer0Collision() {
    LoadLayerCollision(hudLayer, 6, 0);
}
