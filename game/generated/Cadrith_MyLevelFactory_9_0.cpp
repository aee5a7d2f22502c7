// Level 9: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel9Layer0() {
    LoadLevel9Layer0Collision();
}

void MyLevelFactory::LoadLevel9Layer0Collision() {
    LoadLayerCollision(hudLayer, 9, 0);
}
