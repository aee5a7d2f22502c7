// Level 8: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The rows of level3's layer1, in creation order.
namespace LevelContent {

namespace Content_8_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_8_1", 8, LayerGroup::World};

// The rain, hidden until the cloud shows it, simulating in the level's
// frame from the first update: the last object of layer1 (#65).
constexpr ParticleSystemRow rain{.file = &file,
                                 .line = __LINE__,
                                 .order = 65,
                                 .slot = 396,
                                 .name = "rain",
                                 .image = "Rain_particle0.png",
                                 .pointA = {128.0f, 0.0f},
                                 .pointB = {-128.0f, 0.0f},
                                 .count = 250,
                                 .boundingSize = 3072.0f,
                                 .gravity = {0.0f, -49.0f},
                                 .z = -0.5f,
                                 .position = {2167.0f, 1855.0f},
                                 .visible = false,
                                 .rateMin = 10.0f,
                                 .rateMax = 20.0f,
                                 .lifeMin = 15.0f,
                                 .lifeMax = 20.0f,
                                 .speedMin = 10.0f,
                                 .speedMax = 32.0f,
                                 .localCoordinates = false};

constexpr ParticleSystemRow particleSystems[] = {rain};

} // namespace Content_8_1

constexpr SceneryTable SceneryTable_8_1{.file = &Content_8_1::file,
                                        .particleSystems = Content_8_1::particleSystems};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel8Layer1() {
    CreateParticleSystems(LevelContent::Content_8_1::particleSystems);
    LoadLevel8Layer1Collision();
}

void MyLevelFactory::PopulateLevel8Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel8Layer2Collision();
}

void MyLevelFactory::LoadLevel8Layer1Collision() {
    LoadLayerCollision(layer1, 8, 1);
}

void MyLevelFactory::LoadLevel8Layer2Collision() {
    LoadLayerCollision(layer2, 8, 2);
}
