#pragma once

// The contact records of the collision results (see CollisionResults).
//
// COLLISION_C is the common part of the records about one thing touched: the
// packed id of that thing and the pose of the owning object at the contact.
// CIR_C (a circle was hit) and LNS_C (a line segment was hit) add up to four
// contact slots with their normals and, per slot, the user id of the owning
// object's own circle or segment that made the contact.
//
// The record names are the system's own (upper case with _C), kept so.
// Records are plain values living in preallocated arrays; collidedOwner is
// the framework's game object and is never saved.

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

// A user-id slot holding this names no shape.
inline constexpr std::int32_t NoShapeMarker = 192038273;

struct COLLISION_C {
    static constexpr std::uint32_t RecordBytes = 20;

    std::int32_t id = 0; // packed CollisionObjectId of the thing touched
    Math::Point2D contactPosition;   // the owning object's position at the contact
    float contactOrientation = 0.0f; // degrees
    float penetrationDistance = 0.0f;

    void Save(Core::File& file) const;
    // Reads the 20 bytes; the caller checks the stream.
    void Load(Core::File& file);
};

struct ShapeContactRecord : COLLISION_C {
    static constexpr std::uint32_t RecordBytes = 124;
    static constexpr int MaxPoints = 4;

    ShapeContactRecord() {
        for (int k = 0; k < MaxPoints; ++k) {
            myCircleUserId[k] = NoShapeMarker;
            myLineSegmentUserId[k] = NoShapeMarker;
        }
    }

    void* collidedOwner = nullptr;
    // The serial of the shape touched (MainCollisionObject), 0 for none.
    std::uint32_t collidedSerial = 0;
    Math::Point2D contactPoint[MaxPoints];
    Math::Vector2D normal[MaxPoints];
    std::int32_t numberOfIntersectedPoints = 0;
    std::uint32_t userId = 0; // the user id of the shape that was hit
    std::int32_t myCircleUserId[MaxPoints];
    std::int32_t myLineSegmentUserId[MaxPoints];

    // Marks all eight user-id slots empty and the points unused.
    void ResetSlots() {
        for (int k = 0; k < MaxPoints; ++k) {
            myCircleUserId[k] = NoShapeMarker;
            myLineSegmentUserId[k] = NoShapeMarker;
        }
        numberOfIntersectedPoints = 0;
    }

    // The 124-byte body.
    void Save(Core::File& file) const;
    // All or nothing: false (stream marked failed, record unchanged) when
    // the body is short. collidedOwner becomes null.
    bool Load(Core::File& file);
};

// A circle was hit.
struct CIR_C : ShapeContactRecord {};
// A line segment was hit.
struct LNS_C : ShapeContactRecord {};

} // namespace Collision2D
