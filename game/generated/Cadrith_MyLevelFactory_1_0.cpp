// Level 1 ("levelMenu"): the HUD layer's creators and its collision file.
// The menu itself lives in layer1; the HUD layer holds only its fade.
// The rows they build are the level's, in game/levels/Cadrith_Level1.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel1Layer0() {
    CreateSprites(LevelContent::Level1_LevelMenu_HudSprites.rows);
    LoadLevel1Layer0Collision();
}

void MyLevelFactory::LoadLevel1Layer0Collision() {
    LoadLayerCollision(hudLayer, 1, 0);
}
