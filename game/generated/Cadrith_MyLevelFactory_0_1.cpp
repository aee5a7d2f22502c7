// Level 0: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_0_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_0_1", 0, LayerGroup::World};

// The three logos, all at the origin and transparent: the splash screen
// (SplashClass) finds each by name and raises its opacity in turn. The
// first one made takes slot 1, the second slot 0.
// clang-format off
constexpr SpriteRow sprites[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 1, .name = "lorvast",
     .sheet = {"lorvast.png", "lorvast"}, .actor = 0, .scale = {0.4f, 0.4f}, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 0, .name = "orvane",
     .sheet = {"orvane.png", "orvane"}, .actor = 1, .scale = {0.9f, 0.9f}, .opacity = 0},
    {.file = &file, .line = __LINE__, .order = 3, .slot = 2, .name = "logo",
     .sheet = {"logo.png", "logo"}, .actor = 2, .opacity = 0},
};
// clang-format on

} // namespace Content_0_1

constexpr SpriteTable SpriteTable_0_1{&Content_0_1::file, Content_0_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel0Layer1() {
    CreateSprites(LevelContent::Content_0_1::sprites);
    LoadLevel0Layer1Collision();
}

void MyLevelFactory::PopulateLevel0Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel0Layer2Collision();
}

void MyLevelFactory::LoadLevel0Layer1Collision() {
    LoadLayerCollision(layer1, 0, 1);
}

void MyLevelFactory::LoadLevel0Layer2Collision() {
    LoadLayerCollision(layer2, 0, 2);
}
