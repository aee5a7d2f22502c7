// Level 3: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel3Layer0() {
    LoadLevel3Layer0Collision();
}

void MyLevelFactory::LoadLevel3Layer0Collision() {
    LoadLayerCollision(hudLayer, 3, 0);
}
