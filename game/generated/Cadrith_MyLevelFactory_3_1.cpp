// The sprites of level_Tutorial2 (level 3): layer1, in creation order.

#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_3_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_3_1", 3, LayerGroup::World};

constexpr SpriteRow sprites[] = {
    CharacterRow(&file, __LINE__, 14, 107, {77, 129}),
};

} // namespace Content_3_1

constexpr SpriteTable SpriteTable_3_1{&Content_3_1::file, Content_3_1::sprites};

} // namespace LevelContent
