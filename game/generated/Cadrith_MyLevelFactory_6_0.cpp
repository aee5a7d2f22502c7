// Level 6 ("level1"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_6_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_6_0", 6, LayerGroup::Hud};

// The main levels' pause menus take the slots 402 to 449, sixteen a
// level in creation order.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 402, Menu),
    PauseMenuRow(&file, __LINE__, 2, 403, Resume),
    PauseMenuRow(&file, __LINE__, 3, 404, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 405, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 406, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 407, Yes),
    PauseMenuRow(&file, __LINE__, 7, 408, No),
    PauseMenuRow(&file, __LINE__, 8, 409, Back),
    PauseMenuRow(&file, __LINE__, 9, 410, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 411, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 412, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 413, Mute),
    PauseMenuRow(&file, __LINE__, 13, 414, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 415, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 416, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 417, Fade),
};

} // namespace Content_6_0

constexpr SpriteTable SpriteTable_6_0{&Content_6_0::file, Content_6_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel6Layer0() {
    CreateSprites(LevelContent::Content_6_0::sprites);
    LoadLevel6Layer0Collision();
}

void MyLevelFactory::LoadLevel6Layer0Collision() {
    LoadLayerCollision(hudLayer, 6, 0);
}
