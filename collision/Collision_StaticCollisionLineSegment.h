#pragma once

// Collision2D::StaticCollisionLineSegment: a line segment of a collision layer, in world
// coordinates; it never moves.
//
// The framework builds one per entry of a layer's collision file, gives it
// its geometry, z level and the author's user id, and adds it through the
// engine; the layer owns it from then on. Each construction (copies too)
// draws shapeNumber from the class's counter, which the engine's Clear
// restarts at 1; result records about the shape carry shapeNumber + the
// kind's base as their index. The record saves the counter, and a load puts
// it back.

#include "collision/Collision_MainCollisionObject.h"
#include "math/Math_LineSegment2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class StaticCollisionLineSegment : public MainCollisionObject {
public:
    // Bytes of the saved record: kind, geometry, counter, shape number, user
    // id, z level and the visited flag.
    static constexpr std::uint32_t RecordBytes = 34;

    StaticCollisionLineSegment();
    // Copies kind, owner, z level, user id and visited; the copy owns equal
    // geometry of its own and a new shape number.
    StaticCollisionLineSegment(const StaticCollisionLineSegment& source);
    StaticCollisionLineSegment& operator=(const StaticCollisionLineSegment&) = delete;
    ~StaticCollisionLineSegment() override;

    // A new copy from the pool.
    StaticCollisionLineSegment* Clone() const;

    // Takes ownership of geometry (allocated with new); replaces any held.
    void SetLineSegment(Math::LineSegment2D* geometry);
    Math::LineSegment2D* GetLineSegment() const { return lineSegment; }

    void SetZCollision(std::uint8_t z) { zCollision = z; } // 255 is kept as 255
    std::uint8_t GetZCollision() const { return zCollision; }
    void SetUserId(std::uint32_t id) { userId = id; }
    std::uint32_t GetUserId() const { return userId; }
    std::uint32_t GetShapeNumber() const { return shapeNumber; }

    int PushToScript(lua_State* state) override;
    // The script table "StaticCollisionLineSegment" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // A shape without geometry saves the default one.
    void Save(Core::File& file) const;
    // Into a fresh object: false (stream marked failed, nothing changed)
    // when the record is short or its kind is not this class's.
    bool Load(Core::File& file);

    static void ResetShapeNumbers() { nextShapeNumber = 1; }
    static std::uint32_t GetNextShapeNumber() { return nextShapeNumber; }

    Math::LineSegment2D* lineSegment = nullptr;
    std::uint32_t shapeNumber = 0;
    std::uint32_t userId = 0;
    std::uint8_t zCollision = 0;
    // Set by the layer pass once the shape was offered to the object being
    // examined, so a shape filed in several cells is tested once.
    std::uint8_t visited = 0;

    static inline std::uint32_t nextShapeNumber = 1;
};

} // namespace Collision2D
