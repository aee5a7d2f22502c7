#pragma once

// OrvaneTest collision actors: the box actor the collision, framework and
// game tests (and the crowd scene of GameScenes.h) give their objects, and
// a pointer that owns an actor's whole tree.
//
//     OrvaneTest::ActorPointer actor(OrvaneTest::MakeBoxActor(10, 20, {{0, -20}}));
//     object->AddCollisionData(actor.get(), 0, 0);

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "math/Math_Point2D.h"

#include <initializer_list>
#include <memory>

namespace OrvaneTest {

// An actor of one animation of frames alike frames, each a box of
// halfWidth x halfHeight about the origin: its four sides as segments with
// user ids 0 to 3 (left normals outward, as the level content builds
// them) and the given hot spots. The caller destroys it with
// Collision2D::DestroyCollisionActorTree, or holds it in an ActorPointer.
inline Collision2D::CollisionActor* MakeBoxActor(float halfWidth = 16.0f,
                                                 float halfHeight = 16.0f,
                                                 std::initializer_list<Math::Point2D> hotSpots = {},
                                                 int frames = 1) {
    auto* animation = new Collision2D::CollisionAnimation();
    for (int f = 0; f < frames; ++f) {
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle({halfHeight, -halfWidth, halfWidth, -halfHeight}, true);
        const Math::Point2D corners[4] = {{-halfWidth, -halfHeight},
                                          {halfWidth, -halfHeight},
                                          {halfWidth, halfHeight},
                                          {-halfWidth, halfHeight}};
        for (int i = 0; i < 4; ++i)
            frame->AddLineSegment(corners[(i + 1) % 4], corners[i], i, true);
        for (const Math::Point2D& p : hotSpots)
            frame->AddHotSpot(p, true);
        animation->AddCollisionFrame(frame);
    }
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

struct ActorDeleter {
    void operator()(Collision2D::CollisionActor* actor) const {
        Collision2D::DestroyCollisionActorTree(actor);
    }
};
// Owns an actor with the animations and frames under it.
using ActorPointer = std::unique_ptr<Collision2D::CollisionActor, ActorDeleter>;

} // namespace OrvaneTest
