#pragma once

// Collision2D::BRECT_C: the contact with another dynamic object compared by
// bounding rectangles: the other object, the overlap of the two rectangles
// and the owning object's pose at the contact. The name is the system's own.

#include "collision/Collision_ZelRect.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

struct BRECT_C {
    static constexpr std::uint32_t RecordBytes = 32;

    void* collidedOwner = nullptr;
    // The serial of the object touched (MainCollisionObject), 0 for none.
    std::uint32_t collidedSerial = 0;
    std::int32_t id = 0;
    ZelRect rectangleIntersection;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;

    // id, rectangle, position, orientation: 32 bytes.
    void Save(Core::File& file) const;
    // All or nothing; collidedOwner becomes null.
    bool Load(Core::File& file);
};

} // namespace Collision2D
