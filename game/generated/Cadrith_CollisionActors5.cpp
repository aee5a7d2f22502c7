// Collision actors 50 to 59: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File5 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors5";
// The floating bar's underside, where what it carries stands, and the top
// edges of the colli platforms (user id 1 for colli2, 0 for the others).
constexpr Segment floatBarEdge[] = {{.startX = -400, .startY = -32, .endX = 400, .endY = -32}};
// The row names no frames and so applies to frame 0 of animation 0, the only frame actor 52 has.
// Its segment lies at y = -32, the bottom of that actor's rectangle, and runs the full width from
// -400 to 400.
constexpr ShapeRow floatBarShapes[] = {{.segments = floatBarEdge}};
// The number in each colli name times 32 gives the edge's length: 1 * 32 = 32, so x runs from -16
// to 16. The edge lies at y = 16, the top of the actor's rectangle; the sides and the bottom have
// no segment.
constexpr Segment colli1Edge[] = {{.startX = -16, .startY = 16, .endX = 16, .endY = 16}};
constexpr ShapeRow colli1Shapes[] = {{.segments = colli1Edge}};
// 2 * 32 = 64 units, from -32 to 32. The id is set on the segment itself, so a second segment
// added here would need it as well.
constexpr Segment colli2Edge[] = {
    {.startX = -32, .startY = 16, .endX = 32, .endY = 16, .userId = 1}};
constexpr ShapeRow colli2Shapes[] = {{.segments = colli2Edge}};
// 4 * 32 = 128 units, so half of it, 64, lies on either side of the centre.
constexpr Segment colli4Edge[] = {{.startX = -64, .startY = 16, .endX = 64, .endY = 16}};
constexpr ShapeRow colli4Shapes[] = {{.segments = colli4Edge}};
// 8 * 32 = 256 units, from -128 to 128.
constexpr Segment colli8Edge[] = {{.startX = -128, .startY = 16, .endX = 128, .endY = 16}};
constexpr ShapeRow colli8Shapes[] = {{.segments = colli8Edge}};
// 16 * 32 = 512 units, from -256 to 256. The same half width stands in row 57's rectangle; nothing
// ties the two together, so a new width has to be entered in both places.
constexpr Segment colli16Edge[] = {{.startX = -256, .startY = 16, .endX = 256, .endY = 16}};
constexpr ShapeRow colli16Shapes[] = {{.segments = colli16Edge}};
} // namespace File5

// The place in the array is the actor number minus 50. Rectangles list top, left, right, bottom:
// {16, -128, 128, -16} in row 56 is 128 + 128 = 256 wide and 16 + 16 = 32 high. Rows without
// shapes, such as 50 and 58, give the builder a rectangle and no segment or circle.
constinit const Actor actorsOfFile5[10] = {
    // 50: "high" (world 4)
    {.frames = {6}, .rectangle = Rectangles::Large},
    // 51: "season" (world 4)
    {.frames = {5}, .rectangle = Rectangles::Large},
    // 52: "floatBar" (world 5-7)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{32, -400, 400, -32},
     .shapes = File5::floatBarShapes},
    // 53: "colli1" (world 5-8)
    {.frames = {1}, .rectangle = Rectangles::Icon, .shapes = File5::colli1Shapes},
    // 54: "colli2" (world 5-8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{16, -32, 32, -16},
     .shapes = File5::colli2Shapes},
    // 55: "colli4" (world 5-8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{16, -64, 64, -16},
     .shapes = File5::colli4Shapes},
    // 56: "colli8" (world 5-8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{16, -128, 128, -16},
     .shapes = File5::colli8Shapes},
    // 57: "colli16" (world 5-8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{16, -256, 256, -16},
     .shapes = File5::colli16Shapes},
    // 58: "rain" (world 5)
    {.frames = {1}, .rectangle = Rectangles::Large},
    // 59: "eButton" (world 5-6)
    {.frames = {1}, .rectangle = Rectangles::Icon},
};

} // namespace CollisionActorData

// The first argument is the number in the whole game, the index only the place in this file: 50 -
// 50 = 0. Both have to change together, since the compiler does not compare them.
void MyLevelFactory::CreateCollisionActor50() {
    BuildCollisionActor(50, CollisionActorData::actorsOfFile5[0],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor51() {
    BuildCollisionActor(51, CollisionActorData::actorsOfFile5[1],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor52() {
    BuildCollisionActor(52, CollisionActorData::actorsOfFile5[2],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor53() {
    BuildCollisionActor(53, CollisionActorData::actorsOfFile5[3],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor54() {
    BuildCollisionActor(54, CollisionActorData::actorsOfFile5[4],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor55() {
    BuildCollisionActor(55, CollisionActorData::actorsOfFile5[5],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor56() {
    BuildCollisionActor(56, CollisionActorData::actorsOfFile5[6],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor57() {
    BuildCollisionActor(57, CollisionActorData::actorsOfFile5[7],
                        CollisionActorData::File5::fileName);
}

void MyLevelFactory::CreateCollisionActor58() {
    BuildCollisionActor(58, CollisionActorData::actorsOfFile5[8],
                        CollisionActorData::File5::fileName);
}

// Index 59 - 50 = 9 is the last of the ten rows; a further actor needs a larger array here and in
// the header's declaration.
void MyLevelFactory::CreateCollisionActor59() {
    BuildCollisionActor(59, CollisionActorData::actorsOfFile5[9],
                        CollisionActorData::File5::fileName);
}

// Builds this file's ten actors, 50 first and 59 last. Each creator passes only its own row, so
// none of them uses another's result here.
void MyLevelFactory::LoadCollisionActors5() {
    CreateCollisionActor50();
    CreateCollisionActor51();
    CreateCollisionActor52();
    CreateCollisionActor53();
    CreateCollisionActor54();
    CreateCollisionActor55();
    CreateCollisionActor56();
    CreateCollisionActor57();
    CreateCollisionActor58();
    CreateCollisionActor59();
}
