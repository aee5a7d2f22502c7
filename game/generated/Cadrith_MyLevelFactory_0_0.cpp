// Level 0: the HUD layer's creators and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"

void MyLevelFactory::PopulateLevel0Layer0() {
    LoadLevel0Layer0Collision();
}

void MyLevelFactory::LoadLevel0Layer0Collision() {
    LoadLayerCollision(hudLayer, 0, 0);
}
