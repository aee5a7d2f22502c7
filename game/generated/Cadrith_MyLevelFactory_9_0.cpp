// Level 9 ("end"): the HUD layer's one creator, the fade over the whole
// display that the end sequence fades in at the start and out at the end,
// and its collision file. No pause menu: nothing here is player-controlled.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_9_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_9_0", 9, LayerGroup::Hud};

// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 397, .name = "fade", .spriteClass = SpriteClass::Fade,
     .sheet = {"FADE.png", "FADE"}, .actor = 3, .scale = {800, 600}, .z = 5},
};
// clang-format on

} // namespace Content_9_0

constexpr SpriteTable SpriteTable_9_0{&Content_9_0::file, Content_9_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel9Layer0() {
    CreateSprites(LevelContent::SpriteTable_9_0.rows);
    LoadLevel9Layer0Collision();
}

void MyLevelFactory::LoadLevel9Layer0Collision() {
    LoadLayerCollision(hudLayer, 9, 0);
}
