// The sprites of level_Tutorial4 (level 5): layer1, in creation order.

#include "game/generated/Cadrith_SpriteRow.h"

namespace LevelContent {

namespace Content_5_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_5_1", 5, LayerGroup::World};

constexpr SpriteRow sprites[] = {
    CharacterRow(&file, __LINE__, 30, 188, {204, 417}),
};

} // namespace Content_5_1

constexpr SpriteTable SpriteTable_5_1{&Content_5_1::file, Content_5_1::sprites};

} // namespace LevelContent
