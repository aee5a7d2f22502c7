// Level 2 ("level_Tutorial1"): the HUD layer's creators, the pause menu
// (Cadrith_PauseMenuRows.h), and its collision file.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_PauseMenuRows.h"

namespace LevelContent {

namespace Content_2_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_2_0", 2, LayerGroup::Hud};

// This level makes the two ticks in the other order and its fade stopped
// and not looping; the other play levels make "mutetick" first and the
// fade playing and looping.
using enum PauseMenuItem;
constexpr SpriteRow sprites[] = {
    PauseMenuRow(&file, __LINE__, 1, 60, Menu),
    PauseMenuRow(&file, __LINE__, 2, 48, Resume),
    PauseMenuRow(&file, __LINE__, 3, 37, RestartLevel),
    PauseMenuRow(&file, __LINE__, 4, 38, ExitToMain),
    PauseMenuRow(&file, __LINE__, 5, 54, PauseOptions),
    PauseMenuRow(&file, __LINE__, 6, 46, Yes),
    PauseMenuRow(&file, __LINE__, 7, 33, No),
    PauseMenuRow(&file, __LINE__, 8, 49, Back),
    PauseMenuRow(&file, __LINE__, 9, 65, MuteBox),
    PauseMenuRow(&file, __LINE__, 10, 43, FullScreenBox),
    PauseMenuRow(&file, __LINE__, 11, 51, FullScreen),
    PauseMenuRow(&file, __LINE__, 12, 55, Mute),
    PauseMenuRow(&file, __LINE__, 13, 34, FullScreenTick),
    PauseMenuRow(&file, __LINE__, 14, 52, MuteTick),
    PauseMenuRow(&file, __LINE__, 15, 36, MouseGui),
    Stopped(PauseMenuRow(&file, __LINE__, 16, 53, Fade)),
};

} // namespace Content_2_0

constexpr SpriteTable SpriteTable_2_0{&Content_2_0::file, Content_2_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel2Layer0() {
    CreateSprites(LevelContent::Content_2_0::sprites);
    LoadLevel2Layer0Collision();
}

void MyLevelFactory::LoadLevel2Layer0Collision() {
    LoadLayerCollision(hudLayer, 2, 0);
}
