// Collision actors 10 to 19: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File1 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors1";
} // namespace File1

constinit const Actor actorsOfFile1[10] = {
    // 10: "two" (world 1)
    {.frames = {3}, .rectangle = Rectangles::WideButton},
    // 11: "three" (world 1)
    {.frames = {3}, .rectangle = Rectangles::WideButton},
    // 12: "credits" (world 1)
    {.frames = {3}, .rectangle = Rectangles::Button},
    // 13: "fullscrbox", "mutebox" (HUD 2-8; world 1)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{22, -22, 22, -22}},
    // 14: "fullscreen" (HUD 2-8; world 1)
    {.frames = {1}, .rectangle = Rectangles::EvenWideButton},
    // 15: "mute" (HUD 2-8; world 1)
    {.frames = {1}, .rectangle = Rectangles::Button},
    // 16: "creditspage" (world 1)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{300, -400, 400, -300}},
    // 17: "creditsback" (world 1)
    {.frames = {3}, .rectangle = Rectangles::Button},
    // 18: "fullscrtick", "mutetick" (HUD 2-8; world 1)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{25, -35, 35, -25}},
    // 19: "start" (world 1)
    {.frames = {3}, .rectangle = Rectangles::NarrowButton},
};

} // namespace CollisionActorData

void MyLevelFactory::CreateCollisionActor10() {
    BuildCollisionActor(10, CollisionActorData::actorsOfFile1[0],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor11() {
    BuildCollisionActor(11, CollisionActorData::actorsOfFile1[1],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor12() {
    BuildCollisionActor(12, CollisionActorData::actorsOfFile1[2],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor13() {
    BuildCollisionActor(13, CollisionActorData::actorsOfFile1[3],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor14() {
    BuildCollisionActor(14, CollisionActorData::actorsOfFile1[4],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor15() {
    BuildCollisionActor(15, CollisionActorData::actorsOfFile1[5],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor16() {
    BuildCollisionActor(16, CollisionActorData::actorsOfFile1[6],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor17() {
    BuildCollisionActor(17, CollisionActorData::actorsOfFile1[7],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor18() {
    BuildCollisionActor(18, CollisionActorData::actorsOfFile1[8],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::CreateCollisionActor19() {
    BuildCollisionActor(19, CollisionActorData::actorsOfFile1[9],
                        CollisionActorData::File1::fileName);
}

void MyLevelFactory::LoadCollisionActors1() {
    CreateCollisionActor10();
    CreateCollisionActor11();
    CreateCollisionActor12();
    CreateCollisionActor13();
    CreateCollisionActor14();
    CreateCollisionActor15();
    CreateCollisionActor16();
    CreateCollisionActor17();
    CreateCollisionActor18();
    CreateCollisionActor19();
}
