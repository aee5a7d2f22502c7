// Level 1: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"

// The scenery rows of levelMenu's layer1, in creation order.
namespace LevelContent {

namespace Content_1_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_1_1", 1, LayerGroup::World};

// One row per object, in creation order.
// clang-format off
constexpr TileMapRow tileMaps[] = {
    {.file = &file, .line = __LINE__, .order = 1, .slot = 21, .name = "ground", .folder = "ground1271",
     .mapClass = TileMapClass::Plain, .columns = 100, .rows = 50, .position = {-402.0f, -301.0f}, .z = -3.0f},
    {.file = &file, .line = __LINE__, .order = 2, .slot = 15, .name = "tree", .folder = "tree1274",
     .mapClass = TileMapClass::Plain, .columns = 15, .rows = 15, .position = {-418.0f, -173.0f}, .z = -2.0f},
};
// clang-format on

} // namespace Content_1_1

constexpr SceneryTable SceneryTable_1_1{.file = &Content_1_1::file,
                                        .tileMaps = Content_1_1::tileMaps};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel1Layer1() {
    CreateTileMaps(LevelContent::Content_1_1::tileMaps);
    LoadLevel1Layer1Collision();
}

void MyLevelFactory::PopulateLevel1Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel1Layer2Collision();
}

void MyLevelFactory::LoadLevel1Layer1Collision() {
    LoadLayerCollision(layer1, 1, 1);
}

void MyLevelFactory::LoadLevel1Layer2Collision() {
    LoadLayerCollision(layer2, 1, 2);
}
