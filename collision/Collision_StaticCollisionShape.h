#pragma once

// Collision2D::StaticCollisionShape: what the static shapes of a collision
// layer (StaticCollisionCircle, StaticCollisionLineSegment) share: the
// geometry they own, their kind, z level, user id, visited flag and the
// shape number drawn from the class's own counter.
//
// Each shape keeps its geometry pointer in a one-field struct under its own
// name ("circle", "lineSegment"); the template reaches it through held, a
// pointer to that field, so copying and releasing the geometry are written
// once. Each class has its own counter: a circle's construction never
// advances the segments'.

#include "collision/Collision_MainCollisionObject.h"
#include "core/Lua_BindingTable.h"

#include <cstdint>

namespace Collision2D {

namespace StaticShapeDetail {
// The struct holding a shape's geometry pointer, and the geometry's class,
// from the pointer to that field.
template <typename>
struct Held;
template <typename Holder, typename Geometry>
struct Held<Geometry * Holder::*> {
    using HolderType = Holder;
    using GeometryType = Geometry;
};
} // namespace StaticShapeDetail

template <class Shape, auto held, CollisionObjectKind shapeKind>
class StaticCollisionShape : public MainCollisionObject,
                             public StaticShapeDetail::Held<decltype(held)>::HolderType {
    using Holder = typename StaticShapeDetail::Held<decltype(held)>::HolderType;

public:
    using Geometry = typename StaticShapeDetail::Held<decltype(held)>::GeometryType;

    StaticCollisionShape() {
        kind = shapeKind;
        shapeNumber = nextShapeNumber++;
    }
    // Copies kind, owner, z level, user id and visited; the copy owns equal
    // geometry of its own and a new shape number.
    StaticCollisionShape(const StaticCollisionShape& source)
        : MainCollisionObject(source), Holder(), userId(source.userId),
          zCollision(source.zCollision), visited(source.visited) {
        shapeNumber = nextShapeNumber++;
        if (source.*held != nullptr)
            this->*held = new ("Collision_GeometricCollision", __LINE__) Geometry(*(source.*held));
    }
    StaticCollisionShape& operator=(const StaticCollisionShape&) = delete;
    ~StaticCollisionShape() override {
        delete (this->*held);
        this->*held = nullptr;
    }

    // A new copy from the pool.
    Shape* Clone() const {
        return new ("Collision_GeometricCollision", __LINE__)
            Shape(static_cast<const Shape&>(*this));
    }

    void SetZCollision(std::uint8_t z) { zCollision = z; } // 255 is kept as 255
    std::uint8_t GetZCollision() const { return zCollision; }
    void SetUserId(std::uint32_t id) { userId = id; }
    std::uint32_t GetUserId() const { return userId; }
    std::uint32_t GetShapeNumber() const { return shapeNumber; }

    // The userdata of the class's script table.
    int PushToScript(lua_State* state) override {
        return PushUserdata(state, static_cast<Shape*>(this), Shape::scriptBindings.scriptName);
    }

    static void ResetShapeNumbers() { nextShapeNumber = 1; }
    static std::uint32_t GetNextShapeNumber() { return nextShapeNumber; }

    std::uint32_t shapeNumber = 0;
    std::uint32_t userId = 0;
    std::uint8_t zCollision = 0;
    // Set by the layer pass once the shape was offered to the object being
    // examined, so a shape filed in several cells is tested once.
    std::uint8_t visited = 0;

    static inline std::uint32_t nextShapeNumber = 1;

    // The geometry under the class's own names as well (SetCircle,
    // GetCircle, ...). Set takes ownership of geometry (allocated with new)
    // and replaces any held.
    void SetGeometry(Geometry* geometry) {
        if (geometry == this->*held)
            return;
        delete (this->*held);
        this->*held = geometry;
    }
    Geometry* GetGeometry() const { return this->*held; }
};

} // namespace Collision2D
