#pragma once

// Collision2D::CollisionFrame: what collides while one animation frame of a
// sprite is shown: a bounding rectangle and lists of line segments, circles
// and hot spots, each in four mirror variants computed here once, so that a
// mirrored sprite takes its variant without computing (see the shape
// classes). Local coordinates, y upward, about the sprite's origin.
//
// The frame owns its shapes. Frames belong to animations, animations to an
// actor; the holder of the actor destroys the tree from the leaves
// (DestroyCollisionActorTree).

#include "collision/Collision_CollisionBase.h"
#include "collision/Collision_ZelRect.h"
#include "core/Core_Allocator.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class DynamicCollisionLineSegment;

class CollisionFrame : public CollisionBase {
public:
    // Bytes of a frame record without shapes: four rectangles and three
    // counts.
    static constexpr std::uint32_t EmptyRecordBytes = 76;

    CollisionFrame() = default;
    CollisionFrame(const CollisionFrame&) = delete;
    CollisionFrame& operator=(const CollisionFrame&) = delete;
    ~CollisionFrame() override;

    // NoFlip := rect; with mirror, the three mirrored rectangles (each again
    // well-formed), without it three copies.
    void SetBoundingRectangle(const ZelRect& rect, bool mirror);
    // Mirrored segments also swap their end points.
    void AddLineSegment(const Math::Point2D& start, const Math::Point2D& end, std::int32_t userId, bool mirror);
    void AddCircle(const Math::Point2D& center, float radius, std::int32_t userId, bool mirror);
    void AddHotSpot(const Math::Point2D& point, bool mirror);

    int PushToScript(lua_State* state) override;
    // The script table "CollisionFrame" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // The four rectangles, then each shape list as a u32 count and records.
    void Save(Core::File& file) const;
    // Appends the saved shapes (variants as saved, not recomputed). A count
    // the bytes left cannot hold, or a short record, fails the load (false,
    // stream marked failed); what was read stays owned by the frame.
    bool Load(Core::File& file);

    ZelRect boundingRectangleNoFlip;
    ZelRect boundingRectangleHVFlip;
    ZelRect boundingRectangleHFlip;
    ZelRect boundingRectangleVFlip;
    Core::Vector<DynamicCollisionLineSegment*> lineSegments;
    Core::Vector<DynamicCollisionCircle*> circles;
    Core::Vector<DynamicCollisionHotSpot*> hotSpots;
};

} // namespace Collision2D
