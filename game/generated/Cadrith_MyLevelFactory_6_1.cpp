// Level 6: the creators of "layer1" and "layer2" and their collision
// files.

#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

// The rows of level1's layer1, in creation order.
namespace LevelContent {

namespace Content_6_1 {

constexpr ContentFile file{"Cadrith_MyLevelFactory_6_1", 6, LayerGroup::World};

// The leaves that every tree of the level copies: the last object of
// layer1 (#51).
constexpr ParticleSystemRow leavesParticle{.file = &file,
                                           .line = __LINE__,
                                           .order = 51,
                                           .slot = 279,
                                           .name = "leavesParticle",
                                           .image = "leaf_particle0.png",
                                           .pointA = {-224.0f, 0.0f},
                                           .pointB = {0.0f, 0.0f},
                                           .count = 10,
                                           .boundingSize = 256.0f,
                                           .gravity = {0.0f, 9.8f},
                                           .z = 3.0f,
                                           .position = {188.0f, -224.0f},
                                           .visible = true,
                                           .rateMin = 1.0f,
                                           .rateMax = 2.0f,
                                           .lifeMin = 8.0f,
                                           .lifeMax = 8.0f,
                                           .speedMin = 16.0f,
                                           .speedMax = 32.0f,
                                           .localCoordinates = true};

constexpr ParticleSystemRow particleSystems[] = {leavesParticle};

} // namespace Content_6_1

constexpr SceneryTable SceneryTable_6_1{.file = &Content_6_1::file,
                                        .particleSystems = Content_6_1::particleSystems};

} // namespace LevelContent

void MyLevelFactory::PopulateLevel6Layer1() {
    CreateParticleSystem(LevelContent::Content_6_1::leavesParticle);
    LoadLevel6Layer1Collision();
}

void MyLevelFactory::PopulateLevel6Layer2() {
    // "layer2" holds only the camera, which the builder adds.
    LoadLevel6Layer2Collision();
}

void MyLevelFactory::LoadLevel6Layer1Collision() {
    LoadLayerCollision(layer1, 6, 1);
}

void MyLevelFactory::LoadLevel6Layer2Collision() {
    LoadLayerCollision(layer2, 6, 2);
}
