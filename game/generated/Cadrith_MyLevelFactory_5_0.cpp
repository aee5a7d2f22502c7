// Level 5 ("level_Tutorial4"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.
// The rows they build are the level's, in game/levels/Cadrith_Level5.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel5Layer0() {
    CreateSprites(LevelContent::Level5_Tutorial4_HudSprites.rows);
    LoadLevel5Layer0Collision();
}

void MyLevelFactory::LoadLevel5Layer0Collision() {
    LoadLayerCollision(hudLayer, 5, 0);
}
