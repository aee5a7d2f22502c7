// Level 5: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel5Layer0() {
    LoadLevel5Layer0Collision();
}

void MyLevelFactory::LoadLevel5Layer0Collision() {
    LoadLayerCollision(hudLayer, 5, 0);
}
