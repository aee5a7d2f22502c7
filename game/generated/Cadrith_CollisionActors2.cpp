// Collision actors 20 to 29: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File2 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors2";
// Frame 0 of the "resume" button is a unit narrower.
constexpr RectangleException evenFirstFrame[] = {
    {.animation = 0, .frame = 0, .rectangle = Rectangles::EvenWideButton}};
// Frame 2 of the "exit" button is a unit narrower.
constexpr RectangleException narrowLastFrame[] = {
    {.animation = 0, .frame = 2, .rectangle = Rectangles::NarrowButton}};
} // namespace File2

constinit const Actor actorsOfFile2[10] = {
    // 20: "exit" (world 1)
    {.frames = {3}, .rectangle = Rectangles::Button, .exceptions = File2::narrowLastFrame},
    // 21: "mouse" (world 1-8), "mouse_gui" (HUD 2-8)
    {.frames = {1}, .rectangle = Rectangles::Icon},
    // 22: "springIcon" (world 1-8)
    {.frames = {2}, .rectangle = Rectangles::Icon},
    // 23: "summerIcon" (world 1-8)
    {.frames = {2}, .rectangle = Rectangles::Icon},
    // 24: "fallIcon" (world 1-8)
    {.frames = {2}, .rectangle = Rectangles::Icon},
    // 25: "winterIcon" (world 1-8)
    {.frames = {2}, .rectangle = Rectangles::Icon},
    // 26: "menu" (HUD 2-8)
    {.frames = {4}, .rectangle = Rectangles::Panel},
    // 27: "resume" (HUD 2-8)
    {.frames = {3}, .rectangle = Rectangles::WideButton, .exceptions = File2::evenFirstFrame},
    // 28: "restartlevel" (HUD 2-8)
    {.frames = {3}, .rectangle = Rectangles::WideButton},
    // 29: "exittomain" (HUD 2-8)
    {.frames = {3}, .rectangle = Rectangles::WideButton},
};

} // namespace CollisionActorData

void MyLevelFactory::CreateCollisionActor20() {
    BuildCollisionActor(20, CollisionActorData::actorsOfFile2[0],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor21() {
    BuildCollisionActor(21, CollisionActorData::actorsOfFile2[1],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor22() {
    BuildCollisionActor(22, CollisionActorData::actorsOfFile2[2],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor23() {
    BuildCollisionActor(23, CollisionActorData::actorsOfFile2[3],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor24() {
    BuildCollisionActor(24, CollisionActorData::actorsOfFile2[4],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor25() {
    BuildCollisionActor(25, CollisionActorData::actorsOfFile2[5],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor26() {
    BuildCollisionActor(26, CollisionActorData::actorsOfFile2[6],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor27() {
    BuildCollisionActor(27, CollisionActorData::actorsOfFile2[7],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor28() {
    BuildCollisionActor(28, CollisionActorData::actorsOfFile2[8],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::CreateCollisionActor29() {
    BuildCollisionActor(29, CollisionActorData::actorsOfFile2[9],
                        CollisionActorData::File2::fileName);
}

void MyLevelFactory::LoadCollisionActors2() {
    CreateCollisionActor20();
    CreateCollisionActor21();
    CreateCollisionActor22();
    CreateCollisionActor23();
    CreateCollisionActor24();
    CreateCollisionActor25();
    CreateCollisionActor26();
    CreateCollisionActor27();
    CreateCollisionActor28();
    CreateCollisionActor29();
}
