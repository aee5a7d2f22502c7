#pragma once

// Collision2D::DynamicCollisionHotSpot: a point of a collision frame that the
// tile-map tests follow, in its four mirror variants (see
// DynamicCollisionCircle). A hot spot has no user id.

#include "collision/Collision_CollisionBase.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class DynamicCollisionHotSpot : public CollisionBase {
public:
    // Bytes of the saved record: four points of 8 bytes.
    static constexpr std::uint32_t RecordBytes = 32;

    int PushToScript(lua_State* state) override;
    // The script table "DynamicCollisionHotSpot" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    void Save(Core::File& file) const;
    bool Load(Core::File& file);

    Math::Point2D hotSpotNoFlip;
    Math::Point2D hotSpotHVFlip;
    Math::Point2D hotSpotHFlip;
    Math::Point2D hotSpotVFlip;
};

} // namespace Collision2D
