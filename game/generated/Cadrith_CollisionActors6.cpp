// Collision actors 60 to 63: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File6 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors6";
// The long floating bar's underside, where what it carries stands.
constexpr Segment longFloatBarEdge[] = {{.startX = -700, .startY = -32, .endX = 700, .endY = -32}};
constexpr ShapeRow longFloatBarShapes[] = {{.segments = longFloatBarEdge}};
} // namespace File6

constinit const Actor actorsOfFile6[4] = {
    // 60: "camera_pan" (world 6)
    {.frames = {1}, .rectangle = Rectangles::Large},
    // 61: "floatBar" (world 8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{32, -700, 700, -32},
     .shapes = File6::longFloatBarShapes},
    // 62: "thanks" (world 9)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{50, -400, 400, -50}},
    // 63: "character" (world 9): STAND and WALK of actor 38
    {.frames = {2, 4}, .rectangle = Rectangles::Tile, .shapes = characterShapes},
};

} // namespace CollisionActorData

void MyLevelFactory::CreateCollisionActor60() {
    BuildCollisionActor(60, CollisionActorData::actorsOfFile6[0],
                        CollisionActorData::File6::fileName);
}

void MyLevelFactory::CreateCollisionActor61() {
    BuildCollisionActor(61, CollisionActorData::actorsOfFile6[1],
                        CollisionActorData::File6::fileName);
}

void MyLevelFactory::CreateCollisionActor62() {
    BuildCollisionActor(62, CollisionActorData::actorsOfFile6[2],
                        CollisionActorData::File6::fileName);
}

void MyLevelFactory::CreateCollisionActor63() {
    BuildCollisionActor(63, CollisionActorData::actorsOfFile6[3],
                        CollisionActorData::File6::fileName);
}
