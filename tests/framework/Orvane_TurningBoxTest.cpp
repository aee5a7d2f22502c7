// A box that turns (inertia > 0) dropped turned onto a floor: it must come
// to rest on a corner or a face, never sunk into the floor. The floor is a
// static segment, or the top of a wide collision box without a body (a
// moving object that holds still).

#include "GameTestSupport.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "math/Math_LineSegment2D.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "support/GameScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace TurningBoxTest {

constexpr float FloorY = -250.0f;
constexpr float HalfSize = 16.0f;
// How far below the floor a resting corner may be found.
constexpr float Slop = 0.05f;

// The lowest point of the 32 x 32 box of object (turning about its position).
float LowestCorner(const Orvane::GameObject& object) {
    const float radians = object.GetRotationAngle() * 0.017453292f;
    const float c = std::cos(radians), s = std::sin(radians);
    float lowest = 1e9f;
    for (const float x : {-HalfSize, HalfSize})
        for (const float y : {-HalfSize, HalfSize})
            lowest = std::min(lowest, object.GetPosition().y + s * x + c * y);
    return lowest;
}

// A 400 x 32 box whose top side faces up.
Collision2D::CollisionActor* MakeSlabActor() {
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle({200.0f, -16.0f, 200.0f, -16.0f}, true);
    const Math::Point2D corners[4] = {{-200, -16}, {200, -16}, {200, 16}, {-200, 16}};
    for (int i = 0; i < 4; ++i)
        frame->AddLineSegment(corners[(i + 1) % 4], corners[i], static_cast<std::uint32_t>(i),
                              true);
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

// (angle in degrees, whether the floor is a slab).
class TurningBoxTest : public ::testing::TestWithParam<std::tuple<float, bool>> {
protected:
    TurningBoxTest() {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        Orvane::GameObject::nextObjectId = 0;
        auto* factory = new OrvaneTest::TestLevelFactory();
        const float angle = std::get<0>(GetParam());
        const bool slab = std::get<1>(GetParam());
        factory->AddStandardLevel("floor", [this, angle, slab](Orvane::Level& level,
                                                          OrvaneTest::TestLevelFactory&) {
            Orvane::Game* game = Orvane::Game::GetInstance();
            Collision2D::CollisionEngine* collision = game->GetCollisionEngine();
            const std::uint32_t layerIndex = collision->AddLayer();
            collision->SetLayerGrid(layerIndex, {-400.0f, -300.0f}, 800, 600, 100);
            // The walls' bottom is the floor, or lies below the slab.
            const float bottom = slab ? FloorY - 50.0f : FloorY;
            const Math::Point2D corners[4] = {
                {-400, bottom}, {400, bottom}, {400, 300}, {-400, 300}};
            for (int i = 0; i < 4; ++i) {
                auto* wall = new Collision2D::StaticCollisionLineSegment();
                wall->SetLineSegment(new Math::LineSegment2D(corners[i], corners[(i + 1) % 4]));
                wall->SetUserId(static_cast<std::uint32_t>(100 + i));
                collision->AddObject(*wall, layerIndex, {0.0f, 0.0f});
            }
            if (slab) {
                // Its top at the floor's height; the walls' floor lies below.
                Collision2D::CollisionActor* slabActor = MakeSlabActor();
                game->AddCollisionAssets(slabActor);
                floorObject = new Orvane::GameObject();
                floorObject->SetPosition(0.0f, FloorY - 16.0f);
                auto* shape = new Collision2D::DynamicObject();
                shape->AddCollisionData(slabActor, 0, 0);
                shape->SetCollisionType(1);
                shape->SetCanCollid(0, true);
                floorObject->AddCollision(shape, layerIndex);
                floorObject->SetOldPosition(0.0f, FloorY - 16.0f);
                level.FindLayer("layer1")->AddGameObject(floorObject.Get());
            }
            Collision2D::CollisionActor* actor = OrvaneTest::MakeBoxActor();
            game->AddCollisionAssets(actor);
            box = new Orvane::GameObject();
            box->SetPosition(0.0f, FloorY + 60.0f);
            box->SetRotationAngle(angle);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCollisionType(1);
            shape->SetCanCollid(0, true);
            box->AddCollision(shape, layerIndex);
            box->SetOldPosition(0.0f, FloorY + 60.0f);
            box->SetOldRotationAngle(angle);
            // A uniform 32 x 32 box of mass 1: m (w^2 + h^2) / 12.
            box->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 2048.0f / 12.0f, {}), 0);
            box->AddForce(Core::Ref<Physics2D::Force>(new Physics2D::GravityForce()));
            level.FindLayer("layer1")->AddGameObject(box.Get());
        });
        game = new GameTest::TestGame(factory);
        game->SetFrameClock([this] { return now; });
    }
    ~TurningBoxTest() override {
        box.Reset();
        floorObject.Reset();
        game.Reset();
    }

    void Frame() {
        now += 1000.0 / 60.0;
        game->Update();
    }

    double now = 1000.0;
    Core::Ref<Orvane::GameObject> box;
    Core::Ref<Orvane::GameObject> floorObject;
    Core::Ref<GameTest::TestGame> game;
};

TEST_P(TurningBoxTest, ComesToRestOnTheFloorNotInIt) {
    Frame();
    ASSERT_TRUE(box);
    // A fall of 1.5 s, then it tips, rocks and settles.
    float deepest = 0.0f;
    for (int frame = 0; frame < 900; ++frame) {
        Frame();
        deepest = std::max(deepest, FloorY - LowestCorner(*box));
    }
    EXPECT_LE(deepest, Slop) << "sank into the floor";
    // At rest on the floor: a corner or a face touches it.
    EXPECT_NEAR(LowestCorner(*box), FloorY, Slop);
    Math::Vector2D velocity;
    ASSERT_TRUE(box->GetVelocity(velocity));
    EXPECT_LT(velocity.Length(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AnglesAndFloors, TurningBoxTest,
                         ::testing::Combine(::testing::Values(0.0f, 10.0f, 30.0f, 45.0f, -20.0f,
                                                              -60.0f),
                                            ::testing::Bool()));

} // namespace TurningBoxTest
