// Level 4 ("level_Tutorial3"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level4.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel4Layer0() {
    CreateSprites(LevelContent::Level4_Tutorial3_HudSprites.rows);
    LoadLevel4Layer0Collision();
}

void MyLevelFactory::LoadLevel4Layer0Collision() {
    LoadLayerCollision(hudLayer, 4, 0);
}
