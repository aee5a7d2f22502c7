// Level 2 ("level_Tutorial1"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level2.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel2Layer0() {
    CreateSprites(LevelContent::Level2_Tutorial1_HudSprites.rows);
    LoadLevel2Layer0Collision();
}

void MyLevelFactory::LoadLevel2Layer0Collision() {
    LoadLayerCollision(hudLayer, 2, 0);
}
