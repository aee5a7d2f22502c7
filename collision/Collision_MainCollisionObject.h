#pragma once

// Collision2D::MainCollisionObject: the common part of every object a
// collision layer stores (dynamic objects, static circles and line segments,
// tile maps): its kind and the framework's owner word.
//
// The owner is the framework's game object; the library only hands it back
// in result records and never looks through it. It is not saved: a load
// leaves it null and the framework sets it again.

#include "collision/Collision_CollisionBase.h"
#include "collision/Collision_ObjectId.h"

namespace Core {
class File;
}

namespace Collision2D {

class MainCollisionObject : public CollisionBase {
public:
    MainCollisionObject() = default;
    MainCollisionObject(const MainCollisionObject&) = default;
    MainCollisionObject& operator=(const MainCollisionObject&) = default;

    CollisionObjectKind GetKind() const { return kind; }
    void SetOwner(void* newOwner) { owner = newOwner; }
    void* GetOwner() const { return owner; }

    // kind as 4 bytes; the owner is not written.
    void Save(Core::File& file) const;
    // Reads kind and clears the owner. False (stream marked failed) when the
    // bytes are missing or the kind is not one of the known values.
    bool Load(Core::File& file);

    CollisionObjectKind kind = NotSet;
    void* owner = nullptr;
};

} // namespace Collision2D
