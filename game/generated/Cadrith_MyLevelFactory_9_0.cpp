// Level 9 ("end"): the HUD layer's one creator, the fade over the whole
// display that the end sequence fades in at the start and out at the end,
// and its collision file. No pause menu: nothing here is player-controlled.
// The rows they build are the level's, in game/levels/Cadrith_Level9.cpp.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

void MyLevelFactory::PopulateLevel9Layer0() {
    CreateSprites(LevelContent::Level9_End_HudSprites.rows);
    LoadLevel9Layer0Collision();
}

void MyLevelFactory::LoadLevel9Layer0Collision() {
    LoadLayerCollision(hudLayer, 9, 0);
}
