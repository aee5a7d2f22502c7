// Level 3 ("level_Tutorial2"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_3_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_3_0", 3, LayerGroup::Hud};

using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 105, Menu),
    PauseMenuRow(&file, __LINE__, 2, 93, Resume),
    PauseMenuRow(&file, __LINE__, 3, 69, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 103, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 101, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 78, Yes),
    PauseMenuRow(&file, __LINE__, 7, 70, No),
    PauseMenuRow(&file, __LINE__, 8, 92, Back),
    PauseMenuRow(&file, __LINE__, 9, 102, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 77, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 95, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 91, Mute),
    PauseMenuRow(&file, __LINE__, 13, 94, MuteTick),
    PauseMenuRow(&file, __LINE__, 14, 98, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 15, 90, MouseGui),
    PauseMenuRow(&file, __LINE__, 16, 89, Fade),
};

} // namespace Content_3_0

constexpr SpriteTable SpriteTable_3_0{&Content_3_0::file, Content_3_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel3Layer0() {
    CreateSprites(LevelContent::Content_3_0::sprites);
    LoadLevel3Layer0Collision();
}

void MyLevelFactory::LoadLevel3Layer0Collision() {
    LoadLayerCollision(hudLayer, 3, 0);
}
