#pragma once

// Internal to the collision library: the small pieces of geometry and record
// writing that the shape tests of DynamicObject share (still and swept,
// against static shapes and against other dynamic objects).
//
// Conventions: y up; the left normal of a segment is (-d.y, d.x) with d its
// unit direction from point A to point B, and a segment only collides on that
// side; a direction of length at most Math::Epsilon is no direction (no swept
// event, no facing); every value written into a record is finite.

#include "collision/Collision_COLLISION_C.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_DynamicObject.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Epsilon.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_Vector2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Collision2D::ContactDetail {

// An end-point distance that names no event.
inline constexpr float NoDistance = 2000000.0f;
// Two end-point events closer than this (in travel) are one simultaneous
// two-point contact.
inline constexpr float SimultaneousBand = 0.0005f;
// The earliest fraction before any contact of a sub-step.
inline constexpr float NoFraction = 2.0f;
// How far behind a segment the end point of a turning object may start a
// sweep and still touch it (position units). The push out of a turning
// object leaves its other end points where rounding puts them, and one left
// behind by even that little would never be met again.
inline constexpr float TurningOverlapSlop = 0.05f;
// Contact fractions closer than this are one moment: two corners of a flat
// side meeting a face together, timed through different shape pairs, must
// not lose one of them to rounding.
inline constexpr float FractionTie = 1e-4f;

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Math::Point2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
inline bool IsFinite(const Math::Vector2D& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A vector cut into its length and its direction (normalised as
// Vector2D::Normalize does: left as it is when shorter than Epsilon).
struct Motion {
    Math::Vector2D unit;
    float length = 0.0f;
    // Long enough to be a direction: longer than Epsilon, and finite.
    bool Moves() const { return length > Math::Epsilon && std::isfinite(length); }
};

inline Motion MotionOf(const Math::Vector2D& v) {
    // Normalize's steps with the length taken once: the sweeps cut every
    // moving point's motion this way, several times per sub-step.
    const float length = v.Length();
    Motion m{v, length};
    if (!(length < Math::Epsilon)) {
        m.unit.x /= length;
        m.unit.y /= length;
    }
    return m;
}

inline Math::Vector2D Unit(Math::Vector2D v) {
    v.Normalize();
    return v;
}

inline Math::Vector2D LeftNormal(const Math::Vector2D& unit) {
    return {-unit.y, unit.x};
}

// The unit direction and left normal of a segment; Faces() is false for a
// segment too short to have a side.
struct SegmentFrame {
    Math::Vector2D direction;
    Math::Vector2D normal;
    bool faces = false;
};

inline SegmentFrame FrameOf(const Math::LineSegment2D& segment) {
    const Motion m = MotionOf(segment.pointB - segment.pointA);
    SegmentFrame frame;
    frame.faces = m.Moves() && IsFinite(segment.pointA) && IsFinite(segment.pointB);
    frame.direction = m.unit;
    frame.normal = LeftNormal(m.unit);
    return frame;
}

// The rays here get their direction by assignment, already of unit length.
inline Math::Ray2D RayFrom(const Math::Point2D& origin, const Math::Vector2D& direction) {
    Math::Ray2D ray;
    ray.origin = origin;
    ray.direction = direction;
    return ray;
}

inline Math::Classification RayToCircle(const Math::Point2D& origin,
                                        const Math::Vector2D& direction,
                                        const Math::Circle2D& circle, Math::Point2D& first) {
    Math::Point2D out[2];
    const Math::Classification code = RayFrom(origin, direction).ClassifyToCircle(circle, out);
    if (code != Math::Classification::NoIntersection)
        first = out[0];
    return code;
}

inline Math::Classification RayToSegment(const Math::Point2D& origin,
                                         const Math::Vector2D& direction,
                                         const Math::LineSegment2D& segment, Math::Point2D& point,
                                         Math::LineSegment2D& overlap) {
    return segment.ClassifyToRay(RayFrom(origin, direction), point, overlap);
}

// Strictly inside the circle (its boundary excluded).
inline bool IsInside(const Math::Point2D& p, const Math::Circle2D& circle) {
    return p.ClassifyToCircle(circle) == Math::Classification::Inside;
}

inline float Distance(const Math::Point2D& a, const Math::Point2D& b) {
    return (a - b).Length();
}

inline float NotNegative(float v) {
    return v > 0.0f ? v : 0.0f;
}

// Where two shapes standing still touch, as the still tests take it: the
// number of points (0 where they do not touch), the points in found.
// Segments: where they cross, or both ends of their overlap where they lie
// along one line.
inline int StillContact(const Math::LineSegment2D& a, const Math::LineSegment2D& b,
                        Math::Point2D (&found)[2]) {
    Math::LineSegment2D overlap;
    const Math::Classification code = a.ClassifyToLineSegment(b, found[0], overlap);
    if (code == Math::Classification::Intersect)
        return 1;
    if (code != Math::Classification::Coincident)
        return 0;
    found[0] = overlap.pointA;
    found[1] = overlap.pointB;
    return 2;
}

// A segment and a circle: where the segment touches or crosses it once, or
// crosses it twice.
inline int StillContact(const Math::LineSegment2D& segment, const Math::Circle2D& circle,
                        Math::Point2D (&found)[2]) {
    const Math::Classification code = segment.ClassifyToCircle(circle, found);
    if (code == Math::Classification::Tangent || code == Math::Classification::OnePoint)
        return 1;
    return code == Math::Classification::TwoPoints ? 2 : 0;
}

// Two circles: where they cross, or where they touch (inside or outside);
// not where they are apart, nested or the same.
inline int StillContact(const Math::Circle2D& a, const Math::Circle2D& b,
                        Math::Point2D (&found)[2]) {
    const Math::Classification code = a.ClassifyToCircle(b, found);
    if (code == Math::Classification::TwoPoints)
        return 2;
    return code == Math::Classification::InternallyTangent ||
                   code == Math::Classification::ExternallyTangent
               ? 1
               : 0;
}

// One contact point as a test found it.
struct ContactPoint {
    Math::Point2D point;
    Math::Vector2D normal;
    float penetration = 0.0f;
};

inline bool IsFinite(const ContactPoint& c) {
    return IsFinite(c.point) && IsFinite(c.normal) && IsFinite(c.penetration);
}

// Which own-user-id array a point's shape goes to.
enum class OwnShape { Circle, LineSegment };

inline void PutPoint(ShapeContactRecord& record, int entry, const ContactPoint& c, OwnShape own,
                     std::int32_t ownUserId) {
    record.contactPoint[entry] = c.point;
    record.normal[entry] = c.normal;
    record.penetrationDistance = c.penetration;
    if (own == OwnShape::Circle)
        record.myCircleUserId[entry] = ownUserId;
    else
        record.myLineSegmentUserId[entry] = ownUserId;
}

// Shapes of the current frame that every list of the kind covers (the world
// lists are at least as long once bound; an unbound object has none).
inline std::size_t LineSegmentCount(const DynamicObject& object) {
    if (object.currentCollisionFrame == nullptr)
        return 0;
    return std::min({object.frameLineSegments.size(),
                     object.currentCollisionFrame->lineSegments.size(),
                     object.oldLineSegments.size(), object.interpolatedLineSegments.size()});
}

inline std::size_t CircleCount(const DynamicObject& object) {
    if (object.currentCollisionFrame == nullptr)
        return 0;
    return std::min({object.frameCircles.size(), object.currentCollisionFrame->circles.size(),
                     object.oldCircles.size(), object.interpolatedCircles.size()});
}

// The user ids of the frame's shapes, as the records store them.
inline std::int32_t SegmentUserId(const DynamicObject& object, std::size_t k) {
    return static_cast<std::int32_t>(object.currentCollisionFrame->lineSegments[k]->userId);
}

inline std::int32_t CircleUserId(const DynamicObject& object, std::size_t k) {
    return static_cast<std::int32_t>(object.currentCollisionFrame->circles[k]->userId);
}

// Where a point of the object, at rel from the object's position at the end
// of a sub-step, was at the sub-step's start: back (relative to the same
// position) and the motion from where it is to where it was
// (SweepKernels::BackwardMotion works it out).
struct PointMotion {
    Math::Vector2D back;
    Motion backward;
};

} // namespace Collision2D::ContactDetail
