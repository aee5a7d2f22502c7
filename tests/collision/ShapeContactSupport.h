#pragma once

// Scenes of the shape-contact tests: a dynamic object on an actor of chosen
// segments and circles, posed and prepared as the layer pass does, and
// static shapes made as the framework makes them. Shared by the tests and
// the sweep benchmark.

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "core/Core_Random.h"
#include "math/Math_LineSegment2D.h"

#include "CollisionTestSupport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace CollisionTest {

// A dynamic object using geometric shapes, bound to its own actor.
struct ShapeBody {
    explicit ShapeBody(const std::vector<FrameSegment>& segments,
                       const std::vector<FrameCircle>& circles = {}, float thickness = 0.0f)
        : actor(MakeShapeActor(segments, circles)) {
        object.AddCollisionData(actor.get(), 0, 0);
        object.SetCollisionType(1);
        object.SetCollisionThickness(thickness);
        object.SetCanCollid(0, true);
    }

    // The motion of this frame, then the pass's preparation.
    void Move(Math::Point2D from, Math::Point2D to, float fromDegrees = 0.0f,
              float toDegrees = 0.0f) {
        MoveAndPrepare(object, from, to, fromDegrees, toDegrees);
    }
    void Place(Math::Point2D at, float degrees = 0.0f) { Move(at, at, degrees, degrees); }

    Collision2D::CollisionResults& Results() { return object.collisionResults; }

    ActorPointer actor;
    Collision2D::DynamicObject object;
};

struct StaticSegmentShape : Collision2D::StaticCollisionLineSegment {
    StaticSegmentShape(Math::Point2D a, Math::Point2D b, std::uint32_t user = 0,
                       std::uint8_t z = 0) {
        SetLineSegment(new Math::LineSegment2D(a, b));
        SetUserId(user);
        SetZCollision(z);
    }
};

struct StaticCircleShape : Collision2D::StaticCollisionCircle {
    StaticCircleShape(Math::Point2D centre, float radius, std::uint32_t user = 0,
                      std::uint8_t z = 0) {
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

// --- Random scenes of sweeps (the engine generator; seed it first)

using Math::Point2D;
using Math::Vector2D;

inline float Uniform(float low, float high) {
    return low +
           (high - low) * static_cast<float>(Core::Random()) / static_cast<float>(Core::RandomMax);
}

inline bool Chance(int percent) {
    return Core::Random() % 100 < percent;
}

inline float PointToSegment(const Point2D& p, const Point2D& a, const Point2D& b) {
    const Vector2D d = b - a;
    const float len2 = Math::Dot(d, d);
    float t = len2 > 0.0f ? Math::Dot(p - a, d) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + d * t)).Length();
}

inline float SegmentToSegment(const Math::LineSegment2D& s, const Math::LineSegment2D& t) {
    if (Math::ClassifyLineSegments(s, t) == Math::Classification::Intersect)
        return 0.0f;
    return std::min({PointToSegment(s.pointA, t.pointA, t.pointB),
                     PointToSegment(s.pointB, t.pointA, t.pointB),
                     PointToSegment(t.pointA, s.pointA, s.pointB),
                     PointToSegment(t.pointB, s.pointA, s.pointB)});
}

// The first fraction of the motion at which gap(t) <= 0, sampled finely and
// refined by bisection; 2 when the sampled motion never touches.
template <typename Gap>
inline float FirstTouch(Gap gap) {
    constexpr int Samples = 2000;
    float previous = 0.0f;
    for (int k = 1; k <= Samples; ++k) {
        const float t = static_cast<float>(k) / Samples;
        if (gap(t) <= 0.0f) {
            float lo = previous, hi = t;
            for (int b = 0; b < 30; ++b) {
                const float mid = 0.5f * (lo + hi);
                (gap(mid) <= 0.0f ? hi : lo) = mid;
            }
            return hi;
        }
        previous = t;
    }
    return 2.0f;
}

// The fraction of the motion at which a translating object stood at the
// recorded contact.
inline float ContactFraction(const Collision2D::ShapeContactRecord& record, const Point2D& from,
                             const Vector2D& motion) {
    return Math::Dot(record.contactPosition - from, motion) / Math::Dot(motion, motion);
}

// A random static segment of length 5 to 60 in a 100-unit square.
inline Math::LineSegment2D RandomSegment() {
    for (;;) {
        const Point2D a(Uniform(-50, 50), Uniform(-50, 50));
        const Point2D b(Uniform(-50, 50), Uniform(-50, 50));
        const float length = (b - a).Length();
        if (length >= 5.0f && length <= 60.0f)
            return {a, b};
    }
}

// A motion approaching the static segment's front: a target point on or
// near the segment, a direction at least 20 degrees off its line, and a
// travel that may or may not reach it.
struct Approach {
    Point2D from;
    Vector2D motion;
};

inline Approach RandomApproach(const Math::LineSegment2D& target, float clearance) {
    const Vector2D s = Math::Normalized(target.pointB - target.pointA);
    const Vector2D nS(-s.y, s.x);
    const Point2D aim = target.pointA + (target.pointB - target.pointA) * Uniform(-0.3f, 1.3f);
    Vector2D u;
    do {
        const float angle = Uniform(0.0f, 6.2831853f);
        u = {std::cos(angle), std::sin(angle)};
    } while (Math::Dot(u, nS) > -0.35f);
    const float distance = clearance + Uniform(0.5f, 30.0f);
    const Point2D from = aim - u * distance;
    return {from, u * Uniform(0.2f, 45.0f)};
}

// Whether a circle of radius r at centre stands wholly in front of the
// static segment's line (by more than 0.05).
inline bool InFrontOf(const Math::LineSegment2D& target, const Point2D& centre, float r) {
    const Vector2D s = Math::Normalized(target.pointB - target.pointA);
    return Math::Dot(centre - target.pointA, Vector2D(-s.y, s.x)) > r + 0.05f;
}

// A segment of the mover approaching the static segment's front: its local
// ends a and b, 1 to 20 units apart about the origin, its left normal
// facing the motion.
struct SegmentApproach {
    Approach path;
    Point2D a{}, b{};

    // The mover's segment at fraction t of the motion.
    Math::LineSegment2D At(float t) const {
        const Point2D at = path.from + path.motion * t;
        return Math::LineSegment2D(at + Vector2D(a), at + Vector2D(b));
    }
};

// A random SegmentApproach; none when the draw turns the mover's normal
// less than a fifth of the motion towards it, or the two segments are not
// each in front of the other, and apart, at the start.
inline std::optional<SegmentApproach> RandomSegmentApproach(const Math::LineSegment2D& target) {
    SegmentApproach approach{.path = RandomApproach(target, 12.0f)};
    const Vector2D motion = approach.path.motion;
    const Vector2D s = Math::Normalized(target.pointB - target.pointA);
    const Vector2D nS(-s.y, s.x);
    const float half = Uniform(0.5f, 10.0f);
    const float angle = Uniform(0.0f, 6.2831853f);
    Vector2D along(std::cos(angle), std::sin(angle));
    if (Math::Dot(Vector2D(-along.y, along.x), motion) < 0.0f)
        along = -along;
    const Vector2D nD(-along.y, along.x);
    if (Math::Dot(nD, motion) < 0.2f * motion.Length())
        return std::nullopt;
    approach.a = Point2D() - along * half;
    approach.b = Point2D() + along * half;
    const Math::LineSegment2D start = approach.At(0.0f);
    if (Math::Dot(start.pointA - target.pointA, nS) <= 0.05f ||
        Math::Dot(start.pointB - target.pointA, nS) <= 0.05f ||
        Math::Dot(target.pointA - start.pointA, nD) <= 0.05f ||
        Math::Dot(target.pointB - start.pointA, nD) <= 0.05f)
        return std::nullopt;
    return approach;
}

} // namespace CollisionTest
