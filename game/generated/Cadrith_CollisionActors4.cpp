// Collision actors 40 to 49: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File4 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors4";
// The box: its sides (user id 2) and lid (user id 0), and a round bottom.
constexpr Segment boxSides[] = {
    {.startX = -40, .startY = -35, .endX = -40, .endY = 40, .userId = 2},
    {.startX = -40, .startY = 40, .endX = 40, .endY = 40},
    {.startX = 40, .startY = 40, .endX = 40, .endY = -35, .userId = 2},
};
constexpr Circle boxBottom[] = {{.x = 0, .y = -11, .radius = 27}};
constexpr ShapeRow boxShapes[] = {{.segments = boxSides, .circles = boxBottom}};
} // namespace File4

constinit const Actor actorsOfFile4[10] = {
    // 40: "arrowdown", "arrowleft", "arrowright", "arrowup" (world 2-8)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{50, -35, 35, -50}},
    // 41: "box", "pit" (world 3), "high", "mushroom_tutorial", "season" (world 4), "rain" (world
    // 5), "camera_pan" (world 6)
    {.frames = {1}, .rectangle = Rectangles::Tile},
    // 42: "sprite0" (world 3)
    {.frames = {1}, .rectangle = Rectangles::Tile},
    // 43: "box" (world 3)
    {.frames = {7}, .rectangle = Rectangles::Large},
    // 44: "pit" (world 3)
    {.frames = {5}, .rectangle = Rectangles::Large},
    // 45: "box" (world 3, 5-8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{50, -50, 50, -50},
     .shapes = File4::boxShapes},
    // 46: "eButton" (world 3-4)
    {.frames = {1}, .rectangle = Rectangles::Icon},
    // 47: "selectionBox" (world 4-8)
    {.frames = {1}, .rectangle = Rectangles::Point},
    // 48: "mushroom_tutorial" (world 4)
    {.frames = {4}, .rectangle = Rectangles::Large},
    // 49: "leaves" (world 4, 6-8)
    {.frames = {1}, .rectangle = Rectangles::Icon},
};

} // namespace CollisionActorData

void MyLevelFactory::CreateCollisionActor40() {
    BuildCollisionActor(40, CollisionActorData::actorsOfFile4[0],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor41() {
    BuildCollisionActor(41, CollisionActorData::actorsOfFile4[1],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor42() {
    BuildCollisionActor(42, CollisionActorData::actorsOfFile4[2],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor43() {
    BuildCollisionActor(43, CollisionActorData::actorsOfFile4[3],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor44() {
    BuildCollisionActor(44, CollisionActorData::actorsOfFile4[4],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor45() {
    BuildCollisionActor(45, CollisionActorData::actorsOfFile4[5],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor46() {
    BuildCollisionActor(46, CollisionActorData::actorsOfFile4[6],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor47() {
    BuildCollisionActor(47, CollisionActorData::actorsOfFile4[7],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor48() {
    BuildCollisionActor(48, CollisionActorData::actorsOfFile4[8],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::CreateCollisionActor49() {
    BuildCollisionActor(49, CollisionActorData::actorsOfFile4[9],
                        CollisionActorData::File4::fileName);
}

void MyLevelFactory::LoadCollisionActors4() {
    CreateCollisionActor40();
    CreateCollisionActor41();
    CreateCollisionActor42();
    CreateCollisionActor43();
    CreateCollisionActor44();
    CreateCollisionActor45();
    CreateCollisionActor46();
    CreateCollisionActor47();
    CreateCollisionActor48();
    CreateCollisionActor49();
}
