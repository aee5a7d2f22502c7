// Level 8 ("level3"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_8_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_8_0", 8, LayerGroup::Hud};

// The main levels' pause menus take the slots 402 to 449, sixteen a
// level in creation order.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 434, Menu),
    PauseMenuRow(&file, __LINE__, 2, 435, Resume),
    PauseMenuRow(&file, __LINE__, 3, 436, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 437, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 438, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 439, Yes),
    PauseMenuRow(&file, __LINE__, 7, 440, No),
    PauseMenuRow(&file, __LINE__, 8, 441, Back),
    PauseMenuRow(&file, __LINE__, 9, 442, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 443, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 444, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 445, Mute),
    PauseMenuRow(&file, __LINE__, 13, 446, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 447, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 448, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 449, Fade),
};

} // namespace Content_8_0

constexpr SpriteTable SpriteTable_8_0{&Content_8_0::file, Content_8_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel8Layer0() {
    CreateSprites(LevelContent::Content_8_0::sprites);
    LoadLevel8Layer0Collision();
}

void MyLevelFactory::LoadLevel8Layer0Collision() {
    LoadLayerCollision(hudLayer, 8, 0);
}
