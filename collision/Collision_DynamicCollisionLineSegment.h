#pragma once

// Collision2D::DynamicCollisionLineSegment: a line segment of a collision
// frame in its four mirror variants (see DynamicCollisionCircle). The
// mirrored variants also run from the image of the second end point to the
// image of the first, which keeps the colliding (left) side outward.

#include "collision/Collision_CollisionBase.h"
#include "math/Math_LineSegment2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class DynamicCollisionLineSegment : public CollisionBase {
public:
    // Bytes of the saved record: four segments of 16 bytes and the user id.
    static constexpr std::uint32_t RecordBytes = 68;

    int PushToScript(lua_State* state) override;
    // The script table "DynamicCollisionLineSegment" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    void Save(Core::File& file) const;
    bool Load(Core::File& file);

    Math::LineSegment2D lineSegmentNoFlip;
    Math::LineSegment2D lineSegmentHVFlip;
    Math::LineSegment2D lineSegmentHFlip;
    Math::LineSegment2D lineSegmentVFlip;
    std::uint32_t userId = 0;
};

} // namespace Collision2D
