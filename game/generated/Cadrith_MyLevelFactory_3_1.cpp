// Level 3: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The sprite rows of level_Tutorial2's layer1, in creation order.
namespace LevelContent {

namespace Content_3_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_3_1", 3, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 14, 107, {77, 129});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_3_1

constexpr SpriteTable SpriteTable_3_1{&Content_3_1::file, Content_3_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel3Layer1() {
    CreateCharacter(LevelContent::Content_3_1::character);
    LoadLevel3Layer1Collision();
}

void MyLevelFactory::PopulateLevel3Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel3Layer2Collision();
}

void MyLevelFactory::LoadLevel3Layer1Collision() {
    LoadLayerCollision(layer1, 3, 1);
}

void MyLevelFactory::LoadLevel3Layer2Collision() {
    LoadLayerCollision(layer2, 3, 2);
}
