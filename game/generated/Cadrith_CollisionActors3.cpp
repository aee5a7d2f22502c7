// Collision actors 30 to 39: one row each, built by MyLevelFactory's builder.
// Each row names the objects whose creators bind them to the actor, with
// their levels and layers.

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_MyLevelFactory.h"

namespace CollisionActorData {

namespace File3 {
// The objects of this file are allocated under its name.
constexpr char fileName[] = "Cadrith_CollisionActors3";
// The exit marker's outline (user id 0) and the start marker's (user id 4).
constexpr Segment endOutline[] = {
    {.startX = -10, .startY = 20, .endX = 9, .endY = 20},
    {.startX = -10, .startY = -19, .endX = -10, .endY = 20},
    {.startX = 10, .startY = 20, .endX = 10, .endY = -20},
    {.startX = 10, .startY = -20, .endX = -10, .endY = -20},
};
// Neither animation nor frames is named, so the row takes the defaults: animation 0 and
// Frames({0}), which is 1 << 0 = 1, frame 0 alone. That covers actor 33, whose one animation has
// one frame. A second frame would get no outline until its bit is added here.
constexpr ShapeRow endShapes[] = {{.segments = endOutline}};
// The user id belongs to the single segment, not to the row, so each side repeats the 4. A side
// added without it would report 0, the id the exit marker's sides report.
constexpr Segment startOutline[] = {
    {.startX = -32, .startY = 32, .endX = 31, .endY = 32, .userId = 4},
    {.startX = -32, .startY = -31, .endX = -32, .endY = 32, .userId = 4},
    {.startX = 31, .startY = 32, .endX = 31, .endY = -31, .userId = 4},
    {.startX = 31, .startY = -31, .endX = -32, .endY = -31, .userId = 4},
};
// The row holds a span, a pointer and a length, and no copy of the segments. The outline therefore
// has to stay an array with static storage, as it is at namespace scope.
constexpr ShapeRow startShapes[] = {{.segments = startOutline}};
} // namespace File3

// The place in the array is the actor number minus 30, so a row inserted or moved shifts the
// actors after it. A count list such as {1} leaves the other five entries 0 and ends after
// animation 0. Row 38 fills all six entries, so its list has no closing 0 and ends at
// MaxAnimations; its 2 + 4 + 4 + 4 + 2 + 2 counts make 18 frames.
constinit const Actor actorsOfFile3[10] = {
    // 30: "pauseoptions" (HUD 2-8)
    {.frames = {3}, .rectangle = Rectangles::WideButton},
    // 31: "yes" (HUD 2-8)
    {.frames = {3}, .rectangle = Rectangles::Button},
    // 32: "no" (HUD 2-8)
    {.frames = {3}, .rectangle = Rectangles::Button},
    // 33: "end" (world 2-8)
    {.frames = {1},
     .rectangle = Collision2D::ZelRect{20, -10, 10, -20},
     .shapes = File3::endShapes},
    // 34: "start" (world 2-8)
    {.frames = {1}, .rectangle = Rectangles::Tile, .shapes = File3::startShapes},
    // 35: "sprite0" (world 2)
    {.frames = {1}, .rectangle = Collision2D::ZelRect{32, -100, 100, -32}},
    // 36: "sprite1" (world 2)
    {.frames = {1}, .rectangle = Rectangles::Tile},
    // 37: "sprite2" (world 2)
    {.frames = {1}, .rectangle = Rectangles::Tile},
    // 38: "character" (world 2-8)
    {.frames = {2, 4, 4, 4, 2, 2}, .rectangle = Rectangles::Tile, .shapes = characterShapes},
    // 39: "lowerLeftFrame", "lowerRightFrame", "upperLeftFrame", "upperRightFrame" (world 2-8)
    {.frames = {1}, .rectangle = Rectangles::Icon},
};

} // namespace CollisionActorData

// The actor number and the row index are written separately and must keep the same distance: 30 -
// 30 = 0. A mismatch would still compile and build another actor's row under this number.
void MyLevelFactory::CreateCollisionActor30() {
    BuildCollisionActor(30, CollisionActorData::actorsOfFile3[0],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor31() {
    BuildCollisionActor(31, CollisionActorData::actorsOfFile3[1],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor32() {
    BuildCollisionActor(32, CollisionActorData::actorsOfFile3[2],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor33() {
    BuildCollisionActor(33, CollisionActorData::actorsOfFile3[3],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor34() {
    BuildCollisionActor(34, CollisionActorData::actorsOfFile3[4],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor35() {
    BuildCollisionActor(35, CollisionActorData::actorsOfFile3[5],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor36() {
    BuildCollisionActor(36, CollisionActorData::actorsOfFile3[6],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor37() {
    BuildCollisionActor(37, CollisionActorData::actorsOfFile3[7],
                        CollisionActorData::File3::fileName);
}

// Index 38 - 30 = 8. This row takes its shapes from the shared header instead of this file's
// namespace, so a change to them is not confined to this file.
void MyLevelFactory::CreateCollisionActor38() {
    BuildCollisionActor(38, CollisionActorData::actorsOfFile3[8],
                        CollisionActorData::File3::fileName);
}

void MyLevelFactory::CreateCollisionActor39() {
    BuildCollisionActor(39, CollisionActorData::actorsOfFile3[9],
                        CollisionActorData::File3::fileName);
}

// Runs the ten creators in ascending order, one per row of actorsOfFile3. A new creator has to be
// called here too, or this loader leaves its actor out.
void MyLevelFactory::LoadCollisionActors3() {
    CreateCollisionActor30();
    CreateCollisionActor31();
    CreateCollisionActor32();
    CreateCollisionActor33();
    CreateCollisionActor34();
    CreateCollisionActor35();
    CreateCollisionActor36();
    CreateCollisionActor37();
    CreateCollisionActor38();
    CreateCollisionActor39();
}
