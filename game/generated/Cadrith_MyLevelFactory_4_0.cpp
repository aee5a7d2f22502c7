// Level 4 ("level_Tutorial3"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_4_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_0", 4, LayerGroup::Hud};

using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 126, Menu),
    PauseMenuRow(&file, __LINE__, 2, 145, Resume),
    PauseMenuRow(&file, __LINE__, 3, 135, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 159, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 121, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 122, Yes),
    PauseMenuRow(&file, __LINE__, 7, 146, No),
    PauseMenuRow(&file, __LINE__, 8, 162, Back),
    PauseMenuRow(&file, __LINE__, 9, 117, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 165, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 160, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 142, Mute),
    PauseMenuRow(&file, __LINE__, 13, 157, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 143, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 163, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 123, Fade),
};

} // namespace Content_4_0

constexpr SpriteTable SpriteTable_4_0{&Content_4_0::file, Content_4_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel4Layer0() {
    CreateSprites(LevelContent::Content_4_0::sprites);
    LoadLevel4Layer0Collision();
}

void MyLevelFactory::LoadLevel4Layer0Collision() {
    LoadLayerCollision(hudLayer, 4, 0);
}
