#include "framework/Orvane_ContactGenerator.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>

namespace Orvane {

bool oneWayCollision = false;

namespace ContactGeneratorDetail {

// The collision pair coefficients the query starts from: restitution and
// friction.
constexpr float DefaultFirst = 0.3f;
constexpr float DefaultSecond = 0.5f;

std::int32_t PointsOf(const Collision2D::ShapeContactRecord& record) {
    return std::clamp(record.numberOfIntersectedPoints, 0,
                      Collision2D::ShapeContactRecord::MaxPoints);
}

// Every accepted point of one shape record: a contact between a and b (b
// null: the static body; dynamicPair false: a static shape, second position
// (0, 0)).
void AddShapeContacts(Physics2D::PhysicsEngine& engine, Game& game, GameObject& a,
                      GameObject* b, const Collision2D::ShapeContactRecord& record,
                      const Math::Point2D& positionA, const Math::Point2D& positionB,
                      bool dynamicPair) {
    const std::int32_t points = PointsOf(record);
    for (std::int32_t n = 0; n < points; ++n) {
        float first = DefaultFirst;
        float second = DefaultSecond;
        oneWayCollision = false;
        if (!game.CanCollide(&a, b, first, second))
            continue;
        Core::Ref<Physics2D::Contact> contact(new Physics2D::Contact(
            record.contactPoint[n], record.normal[n], positionA,
            dynamicPair ? positionB : Math::Point2D(0.0f, 0.0f), record.penetrationDistance,
            first, second, dynamicPair));
        const std::uint32_t other =
            dynamicPair && !oneWayCollision && b != nullptr ? b->GetPhysicsId() : 0u;
        engine.AddContact(a.GetPhysicsId(), other, contact);
    }
}

// Where b was when it touched a: its own record against a (the last one
// wins), or its position when it has none.
Math::Point2D PositionAgainst(const GameObject& b, const GameObject& a,
                              CollisionQuerySource source) {
    Math::Point2D position = b.GetPosition();
    const CollisionQuery query = source(b);
    const std::int32_t count = query.GetNumberOfCollidedSprites(true);
    for (std::int32_t i = 0; i < count; ++i) {
        const Collision2D::DGEO_C* record = query.GetCollidedDynamicGeometry(i);
        if (query.OwnerOf(*record) == &a)
            position = record->contactPosition;
    }
    return position;
}

CollisionQuery OwnQuery(const GameObject& object) {
    return object.GetCollisionQuery();
}

} // namespace ContactGeneratorDetail

void GenerateContacts(Physics2D::PhysicsEngine& engine, Game& game, CollisionQuerySource source) {
    using namespace ContactGeneratorDetail;
    // Walked by index, reading the table afresh each time: a pair query
    // that adds or removes bodies cannot leave the walk on a stale element.
    const Physics2D::PhysicsEngine::BodyTable& bodies = engine.GetRigidBodyList();
    for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
        Physics2D::RigidBody* body = bodies[slot].Get();
        if (body == nullptr || body->GetData() == nullptr)
            continue;
        GameObject& a = *static_cast<GameObject*>(body->GetData());
        const CollisionQuery query = source(a);

        const std::int32_t sprites = query.GetNumberOfCollidedSprites(true);
        for (std::int32_t i = 0; i < sprites; ++i) {
            const Collision2D::DGEO_C& record = *query.GetCollidedDynamicGeometry(i);
            // Null once the other object has left the world: the record of
            // an object without a frame outlives its pass.
            GameObject* b = query.OwnerOf(record);
            const Math::Point2D positionA = record.contactPosition;
            const Math::Point2D positionB =
                b != nullptr ? PositionAgainst(*b, a, source) : Math::Point2D();
            const std::int32_t segments = std::clamp<std::int32_t>(
                record.currentLineSegmentsNumber, 0,
                static_cast<std::int32_t>(record.lineSegments.size()));
            for (std::int32_t j = 0; j < segments; ++j)
                AddShapeContacts(engine, game, a, b, record.lineSegments[static_cast<std::size_t>(j)],
                                 positionA, positionB, b != nullptr);
            const std::int32_t circles = std::clamp<std::int32_t>(
                record.currentCirclesNumber, 0, static_cast<std::int32_t>(record.circles.size()));
            for (std::int32_t j = 0; j < circles; ++j)
                AddShapeContacts(engine, game, a, b, record.circles[static_cast<std::size_t>(j)],
                                 positionA, positionB, b != nullptr);
        }

        const std::int32_t segments = query.GetNumberOfCollidedLineSegments();
        for (std::int32_t j = 0; j < segments; ++j) {
            const Collision2D::LNS_C& record = *query.GetCollidedLineSegment(j);
            AddShapeContacts(engine, game, a, nullptr, record, record.contactPosition,
                             Math::Point2D(), false);
        }
        const std::int32_t circles = query.GetNumberOfCollidedCircles();
        for (std::int32_t j = 0; j < circles; ++j) {
            const Collision2D::CIR_C& record = *query.GetCollidedCircle(j);
            AddShapeContacts(engine, game, a, nullptr, record, record.contactPosition,
                             Math::Point2D(), false);
        }
    }
}

void GenerateContacts(Physics2D::PhysicsEngine* engine, void* data) {
    if (engine == nullptr || data == nullptr)
        return;
    GenerateContacts(*engine, *static_cast<Game*>(data), &ContactGeneratorDetail::OwnQuery);
}

} // namespace Orvane
