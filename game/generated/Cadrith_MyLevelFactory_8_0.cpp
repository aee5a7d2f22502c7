// Level 8 ("level3"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level8.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel8Layer0() {
    CreateSprites(LevelContent::Level8_Level3_HudSprites.rows);
    LoadLevel8Layer0Collision();
}

void MyLevelFactory::LoadLevel8Layer0Collision() {
    LoadLayerCollision(hudLayer, 8, 0);
}
