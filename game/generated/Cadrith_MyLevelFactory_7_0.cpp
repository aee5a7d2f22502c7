// Level 7 ("level2"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_7_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_7_0", 7, LayerGroup::Hud};

// The main levels' pause menus take the slots 402 to 449, sixteen a
// level in creation order.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 418, Menu),
    PauseMenuRow(&file, __LINE__, 2, 419, Resume),
    PauseMenuRow(&file, __LINE__, 3, 420, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 421, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 422, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 423, Yes),
    PauseMenuRow(&file, __LINE__, 7, 424, No),
    PauseMenuRow(&file, __LINE__, 8, 425, Back),
    PauseMenuRow(&file, __LINE__, 9, 426, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 427, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 428, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 429, Mute),
    PauseMenuRow(&file, __LINE__, 13, 430, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 431, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 432, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 433, Fade),
};

} // namespace Content_7_0

constexpr SpriteTable SpriteTable_7_0{&Content_7_0::file, Content_7_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel7Layer0() {
    CreateSprites(LevelContent::Content_7_0::sprites);
    LoadLevel7Layer0Collision();
}

void MyLevelFactory::LoadLevel7Layer0Collision() {
    LoadLayerCollision(hudLayer, 7, 0);
}
