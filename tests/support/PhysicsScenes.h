#pragma once

// OrvaneTest::BoxStackScene: the box-stack scene shared by the physics tests
// and the physics benchmark, so that what is measured is what is tested.
//
// Columns of up to ten square boxes (mass 15, inertia 0 like the game's
// objects, so they do not turn), each box a little above the one below,
// dropped on a floor at y = 0 under gravity 9.8 with the game's scale 15
// (147 units / s^2 in position units).
//
// Collision is not part of the physics library, so the scene brings its own
// contact generator in the place of the framework's: axis-aligned box-versus-
// floor and box-versus-box tests (sort and sweep on x), two contact points per
// touching pair, with the game's preset coefficients (restitution 0.3,
// friction 0.5). It follows the framework's contract: body 1 is the upper (or
// right-hand) box, the normal points from body 2 to body 1, position1 and
// position2 are the bodies' positions, and the floor is body id 0.

#include "core/Core_Ref.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace OrvaneTest {

class BoxStackScene {
public:
    static constexpr float Mass = 15.0f;
    static constexpr float Gravity = 9.8f;
    static constexpr float Scale = 15.0f;
    static constexpr float HalfSize = 16.0f;     // boxes 32 units wide
    static constexpr float Gap = 8.0f;           // between boxes of a column
    static constexpr float ColumnSpacing = 64.0f;
    static constexpr std::uint32_t ColumnHeight = 10;
    static constexpr float Restitution = 0.3f;
    static constexpr float Friction = 0.5f;

    // boxes boxes in columns of ColumnHeight; iterations solver sweeps.
    BoxStackScene(std::uint32_t boxes, std::uint32_t iterations) {
        Physics2D::PhysicsEngine::SetScale(Scale);
        engine.SetAccuracy(iterations);
        engine.SetContactListUpdate(&GenerateContacts);
        engine.SetContactListUpdateData(this);
        for (std::uint32_t i = 0; i < boxes; ++i) {
            const std::uint32_t column = i / ColumnHeight;
            const std::uint32_t level = i % ColumnHeight;
            Core::Ref<Physics2D::RigidBody> body = new Physics2D::RigidBody(
                Physics2D::MassProperties(Mass, 0.0f, {0.0f, 0.0f}), Physics2D::RigidBody::Euler,
                nullptr, nullptr, nullptr);
            body->SetPosition(
                {column * ColumnSpacing, HalfSize + Gap + level * (2.0f * HalfSize + Gap)});
            body->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, Gravity));
            ids.push_back(engine.AddRigidBody(body));
        }
    }
    BoxStackScene(const BoxStackScene&) = delete;
    BoxStackScene& operator=(const BoxStackScene&) = delete;

    // One frame as the framework runs it: the velocity pass, (collision,)
    // the position pass with the contact generator.
    void Step(float dt) {
        engine.Update(dt);
        engine.PostCollisionUpdate(dt);
    }

    Physics2D::RigidBody& Body(std::uint32_t i) { return *engine.GetRigidBody(ids[i]); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(ids.size()); }

    // The deepest overlap the generator found in the last frame.
    float LastPenetration() const { return lastPenetration; }
    // The deepest overlap among the poses the bodies show now (after the
    // position pass: what the game draws).
    float CurrentPenetration() {
        float deepest = 0.0f;
        ForEachContact([&](std::uint32_t, std::uint32_t, const Math::Vector2D&, float depth,
                           const Math::Point2D&, const Math::Point2D&) {
            deepest = std::max(deepest, depth);
        });
        return deepest;
    }
    // Fastest body, position units per second.
    float MaximumSpeed() {
        float fastest = 0.0f;
        for (std::uint32_t i = 0; i < Count(); ++i)
            fastest = std::max(fastest, Body(i).GetVelocity().Length());
        return fastest;
    }

    Physics2D::PhysicsEngine engine;

private:
    struct Box {
        float left, right, bottom, top;
        std::uint32_t index;
    };

    // Calls found (i, j, normal, depth, point a, point b) for every touching
    // pair; j is ~0u for the floor. The normal points from j to i.
    template <typename Found>
    void ForEachContact(Found&& found) {
        boxes.clear();
        for (std::uint32_t i = 0; i < Count(); ++i) {
            const Math::Point2D& p = Body(i).GetPosition();
            boxes.push_back({p.x - HalfSize, p.x + HalfSize, p.y - HalfSize, p.y + HalfSize, i});
        }
        for (const Box& box : boxes)
            if (box.bottom < 0.0f)
                found(box.index, ~0u, {0.0f, 1.0f}, -box.bottom, Math::Point2D{box.left, 0.0f},
                      Math::Point2D{box.right, 0.0f});
        std::sort(boxes.begin(), boxes.end(),
                  [](const Box& a, const Box& b) { return a.left < b.left; });
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size() && boxes[b].left < boxes[a].right; ++b) {
                const Box& p = boxes[a];
                const Box& q = boxes[b];
                const float overlapX = std::min(p.right, q.right) - std::max(p.left, q.left);
                const float overlapY = std::min(p.top, q.top) - std::max(p.bottom, q.bottom);
                if (overlapX <= 0.0f || overlapY <= 0.0f)
                    continue;
                if (overlapY <= overlapX) {
                    const bool pUpper = p.bottom > q.bottom;
                    const Box& upper = pUpper ? p : q;
                    const Box& lower = pUpper ? q : p;
                    const float x0 = std::max(p.left, q.left), x1 = std::min(p.right, q.right);
                    found(upper.index, lower.index, {0.0f, 1.0f}, overlapY,
                          Math::Point2D{x0, lower.top}, Math::Point2D{x1, lower.top});
                } else {
                    const bool pRight = p.left > q.left;
                    const Box& right = pRight ? p : q;
                    const Box& left = pRight ? q : p;
                    const float y0 = std::max(p.bottom, q.bottom), y1 = std::min(p.top, q.top);
                    found(right.index, left.index, {1.0f, 0.0f}, overlapX,
                          Math::Point2D{left.right, y0}, Math::Point2D{left.right, y1});
                }
            }
        }
    }

    static void GenerateContacts(Physics2D::PhysicsEngine* engine, void* data) {
        auto* scene = static_cast<BoxStackScene*>(data);
        scene->lastPenetration = 0.0f;
        scene->ForEachContact([&](std::uint32_t i, std::uint32_t j, const Math::Vector2D& normal,
                                  float depth, const Math::Point2D& a, const Math::Point2D& b) {
            scene->lastPenetration = std::max(scene->lastPenetration, depth);
            const bool floor = j == ~0u;
            const Math::Point2D position1 = scene->Body(i).GetPosition();
            const Math::Point2D position2 = floor ? Math::Point2D{} : scene->Body(j).GetPosition();
            for (const Math::Point2D& point : {a, b}) {
                Core::Ref<Physics2D::Contact> contact = new Physics2D::Contact(
                    point, normal, position1, position2, depth, Restitution, Friction, !floor);
                engine->AddContact(scene->ids[i], floor ? 0 : scene->ids[j], contact);
            }
        });
    }

    std::vector<std::uint32_t> ids;
    std::vector<Box> boxes;
    float lastPenetration = 0.0f;
};

} // namespace OrvaneTest
