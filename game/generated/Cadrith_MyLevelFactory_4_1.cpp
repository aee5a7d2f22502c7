// Level 4: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The sprite rows of level_Tutorial3's layer1, in creation order.
namespace LevelContent {

namespace Content_4_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_1", 4, LayerGroup::World};

constexpr SpriteRow character = CharacterRow(&file, __LINE__, 20, 148, {136, 769});

constexpr SpriteRow sprites[] = {character};

} // namespace Content_4_1

constexpr SpriteTable SpriteTable_4_1{&Content_4_1::file, Content_4_1::sprites};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel4Layer1() {
    CreateCharacter(LevelContent::Content_4_1::character);
    LoadLevel4Layer1Collision();
}

void MyLevelFactory::PopulateLevel4Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel4Layer2Collision();
}

void MyLevelFactory::LoadLevel4Layer1Collision() {
    LoadLayerCollision(layer1, 4, 1);
}

void MyLevelFactory::LoadLevel4Layer2Collision() {
    LoadLayerCollision(layer2, 4, 2);
}
