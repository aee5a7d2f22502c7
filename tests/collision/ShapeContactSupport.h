#pragma once

// Scenes of the shape-contact tests: a dynamic object on an actor of chosen
// segments and circles, posed and prepared as the layer pass does, and
// static shapes made as the framework makes them. Shared by the tests and
// the sweep benchmark.

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"

#include "CollisionTestSupport.h"

#include <cmath>
#include <vector>

namespace CollisionTest {

// A dynamic object using geometric shapes, bound to its own actor.
struct ShapeBody {
    explicit ShapeBody(const std::vector<SegmentSpec>& segments, const std::vector<CircleSpec>& circles = {},
                       float thickness = 0.0f)
        : actor(MakeShapeActor(segments, circles)) {
        object.AddCollisionData(actor.get(), 0, 0);
        object.SetCollisionType(1);
        object.SetCollisionThickness(thickness);
        object.SetCanCollid(0, true);
    }

    // The motion of this frame, then the pass's preparation.
    void Move(Math::Point2D from, Math::Point2D to, float fromDegrees = 0.0f, float toDegrees = 0.0f) {
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.SetOldOrientation(fromDegrees);
        object.SetOrientation(toDegrees);
        object.PrepareForCollision();
    }
    void Place(Math::Point2D at, float degrees = 0.0f) { Move(at, at, degrees, degrees); }

    Collision2D::CollisionResults& Results() { return object.collisionResults; }

    ActorPointer actor;
    Collision2D::DynamicObject object;
};

struct StaticSegmentShape : Collision2D::StaticCollisionLineSegment {
    StaticSegmentShape(Math::Point2D a, Math::Point2D b, std::uint32_t user = 0, std::uint8_t z = 0) {
        SetLineSegment(new Math::LineSegment2D(a, b));
        SetUserId(user);
        SetZCollision(z);
    }
};

struct StaticCircleShape : Collision2D::StaticCollisionCircle {
    StaticCircleShape(Math::Point2D centre, float radius, std::uint32_t user = 0, std::uint8_t z = 0) {
        SetCircle(new Math::Circle2D(centre, radius));
        SetUserId(user);
        SetZCollision(z);
    }
};

inline bool IsFinite(const Math::Point2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
inline bool IsFinite(const Math::Vector2D& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Every field a test writes into a committed record is finite.
inline bool RecordIsFinite(const Collision2D::ShapeContactRecord& r) {
    if (!IsFinite(r.contactPosition) || !std::isfinite(r.contactOrientation) ||
        !std::isfinite(r.penetrationDistance))
        return false;
    for (int k = 0; k < r.numberOfIntersectedPoints && k < 4; ++k)
        if (!IsFinite(r.contactPoint[k]) || !IsFinite(r.normal[k]))
            return false;
    return true;
}

} // namespace CollisionTest
