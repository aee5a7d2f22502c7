#pragma once

// CharacterTest: the character's fixture level and what its tests look at.
//
// The level: layer1 has a collision grid and a floor along y = 0 from
// x = floorLeft to floorRight, user id 0 (what the character stands on), and
// the character "character" (six one-frame animations of 32 x 32, a 32 x 32
// collision box whose bottom side has user id 0, a rigid body of mass 1)
// standing on it at (0, 16). The collision and physics engines are the
// game's own, at 1/60 s per update.
//
// Tile maps ("vine", "water", "spikes", "mushroom") and the marker sprites
// ("end", "leaves") are touched by writing their records into the
// character's collision results after a frame, as the collision pass writes
// them: the next update reads them as that pass's contacts.

#include "CadrithTestSupport.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CharacterClass.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <vector>

namespace CharacterTest {

using CadrithTest::LevelBuilder;

inline constexpr float FloorLeft = -2000.0f;
inline constexpr float FloorRight = 2000.0f;
inline constexpr float StandingY = 16.0f; // the box's bottom on the floor

// A box of 32 x 32 in every one of animations animations (one frame each):
// sides with user ids 0 (bottom) to 3, normals outward.
inline Collision2D::CollisionActor* MakeCharacterActor(int animations = 6) {
    auto* actor = new Collision2D::CollisionActor();
    for (int a = 0; a < animations; ++a) {
        auto* animation = new Collision2D::CollisionAnimation();
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle({16.0f, -16.0f, 16.0f, -16.0f}, true);
        const Math::Point2D corners[4] = {{-16, -16}, {16, -16}, {16, 16}, {-16, 16}};
        for (int i = 0; i < 4; ++i)
            frame->AddLineSegment(corners[(i + 1) % 4], corners[i], static_cast<std::uint32_t>(i),
                                  true);
        animation->AddCollisionFrame(frame);
        actor->AddCollisionAnimation(animation);
    }
    return actor;
}

// The collision grid of layer1 (before any shape) and the floor.
inline void AddGround(LevelBuilder& level, float left = FloorLeft, float right = FloorRight) {
    level.Layer1().SetCollisionProperties({-4000.0f, -4000.0f}, 8000, 8000, 100);
    level.AddFloor({left, 0.0f}, {right, 0.0f}, 0);
}

// The character as the level content makes it, at position.
inline CharacterClass* AddCharacter(LevelBuilder& level, Math::Point2D position) {
    auto* character = new CharacterClass(LevelBuilder::Animations({1, 2, 1, 1, 1, 1}));
    Orvane::Game* game = GetGame();
    const auto actorIndex = static_cast<std::int32_t>(game->GetCollisionAssets().size());
    Collision2D::CollisionActor* actor = MakeCharacterActor();
    game->AddCollisionAssets(actor);
    character->SetCollisionActorIndex(actorIndex);
    character->SetPosition(position);
    auto* box = new Collision2D::DynamicObject();
    box->AddCollisionData(actor, 0, 0);
    box->SetCollisionType(1);
    box->SetCanCollid(0, true);
    character->AddCollision(box, level.Layer1().GetCollisionId());
    character->SetOldPosition(position);
    character->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 100.0f, {}), 0);
    return level.Add(character, "character", position);
}

// A season object (a "vine", a "mushroom") of columns x rows cells at
// position, every cell visible and in spring.
inline BaseObject* AddSpringSeasonObject(LevelBuilder& level, const char* name,
                                         std::uint32_t columns, std::uint32_t rows,
                                         Math::Point2D position) {
    LevelBuilder::MakeTileMap(1, 1)->Destroy(); // the bank's texture size registered
    const Core::Ref<Orvane::TileBank> bank(new Orvane::TileBank(LevelBuilder::TileBankPath));
    auto* object = new BaseObject(columns, rows, bank, "\\no_rendering_file.txt");
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column)
            object->SetTile(column, row, Orvane::TileBankEntry(0, 0));
    return level.Add(object, name, position);
}

// The forces on object's body as the physics step of an update finds them.
struct ForceSample {
    std::vector<Math::Vector2D> constant; // the movement forces
    std::vector<float> gravity;           // magnitudes
};

inline ForceSample SampleForces(const Orvane::GameObject& object) {
    ForceSample sample;
    Physics2D::RigidBody* body = GetGame()->GetPhysicsEngine()->GetRigidBody(object.GetPhysicsId());
    if (body == nullptr)
        return sample;
    Physics2D::Forces& forces = body->GetForces();
    for (std::uint32_t i = 0; i < forces.GetSlotCount(); ++i) {
        Physics2D::Force* force = forces.GetForce(i);
        if (auto* constant = dynamic_cast<Physics2D::ConstantForce*>(force))
            sample.constant.push_back(constant->GetVector());
        else if (auto* gravity = dynamic_cast<Physics2D::GravityForce*>(force))
            sample.gravity.push_back(gravity->GetMagnitude());
    }
    return sample;
}

inline Collision2D::CollisionResults& ResultsOf(const Orvane::GameObject& object) {
    Collision2D::CollisionResults* results =
        GetGame()->GetCollisionEngine()->GetDynamicObjectCollisionData(object.GetCollisionId());
    EXPECT_NE(results, nullptr);
    return *results;
}

// The records below are made by hand, not by a pass: they carry no serial
// of the object touched (which may have no collision object at all), and the
// query reads their owner as it stands.

// object touched other's tile map in the last pass.
inline void TouchTileMap(const Orvane::GameObject& object, Orvane::GameObject& map) {
    Collision2D::CollisionResults& results = ResultsOf(object);
    Collision2D::TMAP_C& record = results.NextTileMap();
    record.Reset();
    record.collidedOwner = &map;
    record.collidedSerial = 0;
    record.AddStaticEntry({});
    results.CommitTileMapResult();
}

// object touched the sprite other, by rectangles and by a shape contact
// with other's segment of user id otherSegment.
inline void TouchSprite(const Orvane::GameObject& object, Orvane::GameObject& other,
                        std::uint32_t otherSegment = 7) {
    Collision2D::CollisionResults& results = ResultsOf(object);
    Collision2D::BRECT_C& rectangle = results.NextBoundingRectangle();
    rectangle.collidedOwner = &other;
    rectangle.collidedSerial = 0;
    results.CommitBoundingRectangleResult();
    Collision2D::DGEO_C& geometry = results.NextDynamicGeometry();
    geometry.Reset();
    geometry.collidedOwner = &other;
    geometry.collidedSerial = 0;
    Collision2D::LNS_C& segment = geometry.NextLineSegment();
    segment.ResetSlots();
    segment.userId = otherSegment;
    segment.numberOfIntersectedPoints = 1;
    segment.normal[0] = Math::Vector2D(0.0f, 1.0f);
    geometry.CommitLineSegmentResult();
    results.CommitDynamicGeometryResult();
}

} // namespace CharacterTest
