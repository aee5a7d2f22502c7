#include "game/generated/Cadrith_MyLevelFactory.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "framework/Orvane_Game.h"
#include "game/Cadrith_MyGame.h"
#include "game/generated/Cadrith_CollisionActorData.h"

void MyLevelFactory::LoadCollisionActors() {
    LoadCollisionActors0();
    LoadCollisionActors1();
    LoadCollisionActors2();
    LoadCollisionActors3();
    LoadCollisionActors4();
    LoadCollisionActors5();
    CreateCollisionActor60();
    CreateCollisionActor61();
    CreateCollisionActor62();
    CreateCollisionActor63();
}

void MyLevelFactory::BuildCollisionActor(std::int32_t index, const CollisionActorData::Actor& row,
                                         const char* file) {
    using namespace CollisionActorData;
    Orvane::Game* game = GetGame();
    if (game == nullptr) {
        collisionActors[index] = nullptr;
        return;
    }
    auto* actor = new (file, __LINE__) Collision2D::CollisionActor();
    collisionActors[index] = actor;
    for (std::size_t animationIndex = 0;
         animationIndex < MaxAnimations && row.frames[animationIndex] > 0; ++animationIndex) {
        auto* animation = new (file, __LINE__) Collision2D::CollisionAnimation();
        for (std::uint8_t frameIndex = 0; frameIndex < row.frames[animationIndex]; ++frameIndex) {
            auto* frame = new (file, __LINE__) Collision2D::CollisionFrame();
            Collision2D::ZelRect rectangle = row.rectangle;
            for (const RectangleException& exception : row.exceptions) {
                if (exception.animation == animationIndex && exception.frame == frameIndex)
                    rectangle = exception.rectangle;
            }
            frame->SetBoundingRectangle(rectangle, true);
            const auto frameBit = static_cast<FrameSet>(1u << frameIndex);
            for (const ShapeRow& shapes : row.shapes) {
                if (shapes.animation != animationIndex || (shapes.frames & frameBit) == 0)
                    continue;
                for (const Segment& s : shapes.segments)
                    frame->AddLineSegment({s.startX, s.startY}, {s.endX, s.endY}, s.userId, true);
                for (const Circle& c : shapes.circles)
                    frame->AddCircle({c.x, c.y}, c.radius, c.userId, true);
            }
            animation->AddCollisionFrame(frame);
        }
        actor->AddCollisionAnimation(animation);
    }
    game->AddCollisionAssets(actor);
}
