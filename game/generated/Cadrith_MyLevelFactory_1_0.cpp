// Level 1 ("levelMenu"): the HUD layer's creators and its collision file.
// The menu itself lives in layer1; the HUD layer holds only its fade.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_1_0 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_1_0", 1, LayerGroup::Hud};

// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 26, .name = "fade",
     .spriteClass = SpriteClass::Fade, .sheet = {"FADE.png", "FADE"}, .actor = 3,
     .scale = {800, 600}},
};
// clang-format on

} // namespace Content_1_0

constexpr SpriteTable SpriteTable_1_0{&Content_1_0::file, Content_1_0::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel1Layer0() {
    CreateSprites(LevelContent::Content_1_0::sprites);
    LoadLevel1Layer0Collision();
}

void MyLevelFactory::LoadLevel1Layer0Collision() {
    LoadLayerCollision(hudLayer, 1, 0);
}
