// Level 6 ("level1"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level6.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel6Layer0() {
    CreateSprites(LevelContent::Level6_Level1_HudSprites.rows);
    LoadLevel6Layer0Collision();
}

void MyLevelFactory::LoadLevel6Layer0Collision() {
    LoadLayerCollision(hudLayer, 6, 0);
}
