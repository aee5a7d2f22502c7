// Level 2: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The sprite rows of level_Tutorial1's layer1, in creation order.
namespace LevelContent {

namespace Content_2_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_2_1", 2, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 9, 57, {176, 193});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_2_1

constexpr SpriteTable SpriteTable_2_1{&Content_2_1::file, Content_2_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel2Layer1() {
    CreateCharacter(LevelContent::Content_2_1::character);
    LoadLevel2Layer1Collision();
}

void MyLevelFactory::PopulateLevel2Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel2Layer2Collision();
}

void MyLevelFactory::LoadLevel2Layer1Collision() {
    LoadLayerCollision(layer1, 2, 1);
}

void MyLevelFactory::LoadLevel2Layer2Collision() {
    LoadLayerCollision(layer2, 2, 2);
}
