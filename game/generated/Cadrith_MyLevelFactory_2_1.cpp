// The sprites of level_Tutorial1 (level 2): layer1, in creation order.

#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_2_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_2_1", 2, LayerGroup::World};

constexpr SpriteRow sprites[] = {
    CharacterRow(&file, __LINE__, 9, 57, {176, 193}),
};

} // namespace Content_2_1

constexpr SpriteTable SpriteTable_2_1{&Content_2_1::file, Content_2_1::sprites};

} // namespace LevelContent
