#pragma once

// OrvaneTest game scenes: whole levels for the game's tests and benchmarks,
// built through the test level factory.
//
// AddCrowdLevel: the standard level shape (TestLevelFactory) plus a
// collision layer over the 800 x 600 view with walls on its four sides,
// and count sprites (Orvane::Sprite) in "layer1", each playing a 16-frame
// animation of 32 x 32 cells from a 128 x 128 sheet, with a 32 x 32
// collision box (the same in every frame) and a rigid body, set moving sideways so
// that neighbours meet and bounce. With gravity the crowd falls into a pile
// on the floor, where every box touches its neighbours every frame (the
// collision engine's worst case); without, the boxes drift and meet now and
// then, as a level's objects mostly do. The objects fill the view in
// a grid; the box actor is registered as the game's collision asset, as
// level content does.
//
//     OrvaneTest::TestLevelFactory factory;
//     OrvaneTest::AddCrowdLevel(factory, "crowd", 100, gravity);
//
// The sheet "\Animations\crowd.png" is not read: the game's renderer must
// be the recording renderer, which is told its size.

#include "support/CollisionActors.h"
#include "support/TestLevelFactory.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "math/Math_LineSegment2D.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <cmath>
#include <string>

namespace OrvaneTest {

inline void AddCrowdLevel(TestLevelFactory& factory, const std::string& name, int count,
                          bool gravity) {
    factory.AddStandardLevel(name, [count, gravity](Orvane::Level& level, TestLevelFactory&) {
        Orvane::Game* game = Orvane::Game::GetInstance();
        Collision2D::CollisionEngine* collision = game->GetCollisionEngine();
        const std::uint32_t layerIndex = collision->AddLayer();
        collision->SetLayerGrid(layerIndex, {-400.0f, -300.0f}, 800, 600, 100);
        const Math::Point2D corners[4] = {{-400, -300}, {400, -300}, {400, 300}, {-400, 300}};
        for (int i = 0; i < 4; ++i) {
            auto* wall = new Collision2D::StaticCollisionLineSegment();
            wall->SetLineSegment(new Math::LineSegment2D(corners[i], corners[(i + 1) % 4]));
            wall->SetUserId(static_cast<std::uint32_t>(100 + i));
            collision->AddObject(*wall, layerIndex, {0.0f, 0.0f});
        }
        Collision2D::CollisionActor* actor = MakeBoxActor(16.0f, 16.0f, {}, 16);
        game->AddCollisionAssets(actor);

        const char* sheet = "\\Animations\\crowd.png";
        static_cast<Renderer::RecordingRenderer&>(*game->GetRenderer())
            .SetTextureSize(sheet, 128, 128);
        const Core::Ref<Orvane::SpriteAnimation> animation(
            new Orvane::SpriteAnimation(sheet, 4, 4, Core::Vector<float>(16, 0.1f)));
        Orvane::Layer* layer = level.FindLayer("layer1");
        const int columns = static_cast<int>(std::ceil(std::sqrt(count * 4.0 / 3.0)));
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            Core::Ref<Orvane::Sprite> object(new Orvane::Sprite({animation}));
            object->Play(true);
            object->SetCurrentFrameIndex(i % 16, true);
            object->SetCollisionActorIndex(0);
            const float x =
                -360.0f + 720.0f * static_cast<float>(i % columns) / static_cast<float>(columns);
            const float y =
                -260.0f + 520.0f * static_cast<float>(i / columns) / static_cast<float>(rows);
            object->SetPosition(x, y);
            auto* box = new Collision2D::DynamicObject();
            box->AddCollisionData(actor, 0, 0);
            box->SetCollisionType(1);
            box->SetCanCollid(0, true);
            object->AddCollision(box, layerIndex);
            object->SetOldPosition(x, y);
            object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 100.0f, {}), 0);
            if (gravity)
                object->AddForce(Core::Ref<Physics2D::Force>(new Physics2D::GravityForce()));
            object->SetVelocity({i % 2 == 0 ? 40.0f : -40.0f, 0.0f});
            layer->AddGameObject(object);
        }
    });
}

} // namespace OrvaneTest
