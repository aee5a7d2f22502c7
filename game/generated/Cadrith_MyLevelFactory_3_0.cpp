// Level 3 ("level_Tutorial2"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level3.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel3Layer0() {
    CreateSprites(LevelContent::Level3_Tutorial2_HudSprites.rows);
    LoadLevel3Layer0Collision();
}

void MyLevelFactory::LoadLevel3Layer0Collision() {
    LoadLayerCollision(hudLayer, 3, 0);
}
