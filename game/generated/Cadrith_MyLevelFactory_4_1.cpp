// The sprites of level_Tutorial3 (level 4): layer1, in creation order.

#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_4_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_4_1", 4, LayerGroup::World};

constexpr SpriteRow sprites[] = {
    CharacterRow(&file, __LINE__, 20, 148, {136, 769}),
};

} // namespace Content_4_1

constexpr SpriteTable SpriteTable_4_1{&Content_4_1::file, Content_4_1::sprites};

} // namespace LevelContent
