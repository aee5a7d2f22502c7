// Collision actors 0 to 9: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File0 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors0";
// Frame 0 of the "tutorial" button is a unit narrower.
constexpr RectangleException evenFirstFrame[] = {
    {.animation = 0, .frame = 0, .rectangle = Rectangles::EvenWideButton}};
} // namespace File0

constinit const Actor actorsOfFile0[10] = {
    // 0: "lorvast" (world 0)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{222, -762, 762, -222}},
    // 1: "orvane" (world 0)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{90, -400, 400, -90}},
    // 2: "logo" (world 0)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{198, -173, 173, -198}},
    // 3: "fade" (HUD 1-9)
    {.frames = {1}, .rectangle = Rectangles::Point},
    // 4: "background" (world 1, 9), "background1" (world 2-8)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{540, -960, 960, -540}},
    // 5: "menu" (world 1)
    {.frames = {3}, .rectangle = Rectangles::Panel},
    // 6: "options" (world 1)
    {.frames = {3}, .rectangle = Rectangles::Button},
    // 7: "back" (HUD 2-8; world 1)
    {.frames = {3}, .rectangle = Rectangles::Button},
    // 8: "tutorial" (world 1)
    {.frames = {3}, .rectangle = Rectangles::WideButton, .exceptions = File0::evenFirstFrame},
    // 9: "one" (world 1)
    {.frames = {3}, .rectangle = Rectangles::WideButton},
};

} // namespace CollisionActorData

void MyLevelFactory::CreateCollisionActor0() {
    BuildCollisionActor(0, CollisionActorData::actorsOfFile0[0],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor1() {
    BuildCollisionActor(1, CollisionActorData::actorsOfFile0[1],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor2() {
    BuildCollisionActor(2, CollisionActorData::actorsOfFile0[2],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor3() {
    BuildCollisionActor(3, CollisionActorData::actorsOfFile0[3],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor4() {
    BuildCollisionActor(4, CollisionActorData::actorsOfFile0[4],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor5() {
    BuildCollisionActor(5, CollisionActorData::actorsOfFile0[5],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor6() {
    BuildCollisionActor(6, CollisionActorData::actorsOfFile0[6],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor7() {
    BuildCollisionActor(7, CollisionActorData::actorsOfFile0[7],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor8() {
    BuildCollisionActor(8, CollisionActorData::actorsOfFile0[8],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::CreateCollisionActor9() {
    BuildCollisionActor(9, CollisionActorData::actorsOfFile0[9],
                        CollisionActorData::File0::fileName);
}

void MyLevelFactory::LoadCollisionActors0() {
    CreateCollisionActor0();
    CreateCollisionActor1();
    CreateCollisionActor2();
    CreateCollisionActor3();
    CreateCollisionActor4();
    CreateCollisionActor5();
    CreateCollisionActor6();
    CreateCollisionActor7();
    CreateCollisionActor8();
    CreateCollisionActor9();
}
