// Level 5: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The sprite rows of level_Tutorial4's layer1, in creation order.
namespace LevelContent {

namespace Content_5_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_1", 5, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 30, 188, {204, 417});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_5_1

constexpr SpriteTable SpriteTable_5_1{&Content_5_1::file, Content_5_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel5Layer1() {
    CreateCharacter(LevelContent::Content_5_1::character);
    LoadLevel5Layer1Collision();
}

void MyLevelFactory::PopulateLevel5Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel5Layer2Collision();
}

void MyLevelFactory::LoadLevel5Layer1Collision() {
    LoadLayerCollision(layer1, 5, 1);
}

void MyLevelFactory::LoadLevel5Layer2Collision() {
    LoadLayerCollision(layer2, 5, 2);
}
