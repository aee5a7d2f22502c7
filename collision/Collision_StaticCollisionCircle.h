#pragma once

// Collision2D::StaticCollisionCircle: a circle of a collision layer, in world
// coordinates; it never moves.
//
// The framework builds one per entry of a layer's collision file, gives it
// its geometry, z level and the author's user id, and adds it through the
// engine; the layer owns it from then on. Each construction (copies too)
// draws shapeNumber from the class's counter, which the engine's Clear
// restarts at 1; result records about the shape carry shapeNumber + the
// kind's base as their index. The record saves the counter, and a load puts
// it back.

#include "collision/Collision_StaticCollisionShape.h"
#include "math/Math_Circle2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

// The shape's geometry, owned; null until set or loaded.
struct StaticCircleGeometry {
    Math::Circle2D* circle = nullptr;
};

class StaticCollisionCircle
    : public StaticCollisionShape<StaticCollisionCircle, &StaticCircleGeometry::circle,
                                  StaticCircle> {
public:
    // Bytes of the saved record: kind, geometry, counter, shape number, user
    // id, z level and the visited flag.
    static constexpr std::uint32_t RecordBytes = 30;

    // Takes ownership of geometry (allocated with new); replaces any held.
    void SetCircle(Math::Circle2D* geometry) { SetGeometry(geometry); }
    Math::Circle2D* GetCircle() const { return circle; }

    // The script table "StaticCollisionCircle" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // A shape without geometry saves the default one.
    void Save(Core::File& file) const;
    // Into a fresh object: false (stream marked failed, nothing changed)
    // when the record is short or its kind is not this class's.
    bool Load(Core::File& file);
};

} // namespace Collision2D
