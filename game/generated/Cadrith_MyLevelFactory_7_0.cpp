// Level 7 ("level2"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level7.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel7Layer0() {
    CreateSprites(LevelContent::Level7_Level2_HudSprites.rows);
    LoadLevel7Layer0Collision();
}

void MyLevelFactory::LoadLevel7Layer0Collision() {
    LoadLayerCollision(hudLayer, 7, 0);
}
