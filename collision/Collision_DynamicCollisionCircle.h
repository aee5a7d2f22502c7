#pragma once

// Collision2D::DynamicCollisionCircle: a circle of a collision frame, held in
// its four mirror variants (NoFlip as authored in the frame's local
// coordinates, HVFlip both coordinates negated, HFlip x negated, VFlip y
// negated), computed once when the frame is built. Dynamic objects pick a
// variant by their flips and place it; the shape itself never moves and is
// shared by every object using the frame.
//
// The variants are held by value, so a built shape always has all four.

#include "collision/Collision_CollisionBase.h"
#include "math/Math_Circle2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class DynamicCollisionCircle : public CollisionBase {
public:
    // Bytes of the saved record: four circles of 12 bytes and the user id.
    static constexpr std::uint32_t RecordBytes = 52;

    int PushToScript(lua_State* state) override;
    // The script table "DynamicCollisionCircle" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    void Save(Core::File& file) const;
    // All or nothing: false (stream marked failed) when the record is short.
    bool Load(Core::File& file);

    Math::Circle2D circleNoFlip;
    Math::Circle2D circleHVFlip;
    Math::Circle2D circleHFlip;
    Math::Circle2D circleVFlip;
    // Chosen by the level author; reported as the object's own shape id.
    std::uint32_t userId = 0;
};

} // namespace Collision2D
