// Level 5 ("level_Tutorial4"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_5_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_0", 5, LayerGroup::Hud};

using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 218, Menu),
    PauseMenuRow(&file, __LINE__, 2, 195, Resume),
    PauseMenuRow(&file, __LINE__, 3, 187, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 197, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 222, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 201, Yes),
    PauseMenuRow(&file, __LINE__, 7, 171, No),
    PauseMenuRow(&file, __LINE__, 8, 179, Back),
    PauseMenuRow(&file, __LINE__, 9, 227, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 184, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 214, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 190, Mute),
    PauseMenuRow(&file, __LINE__, 13, 196, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 173, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 170, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 189, Fade),
};

} // namespace Content_5_0

constexpr SpriteTable SpriteTable_5_0{&Content_5_0::file, Content_5_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel5Layer0() {
    CreateSprites(LevelContent::Content_5_0::sprites);
    LoadLevel5Layer0Collision();
}

void MyLevelFactory::LoadLevel5Layer0Collision() {
    LoadLayerCollision(hudLayer, 5, 0);
}
