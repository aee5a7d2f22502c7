#pragma once

// Collision2D::MainCollisionObject: the common part of every object a
// collision layer stores (dynamic objects, static circles and line segments,
// tile maps): its kind and the framework's owner word.
//
// The owner is the framework's game object; the library only hands it back
// in result records and never looks through it. It is not saved: a load
// leaves it null and the framework sets it again.
//
// The serial tells this object from every other one the process made: a
// result record names what it touched by id (its slot) and by serial, so a
// record that outlives that object (an object that takes no part in a pass
// keeps its records) is told from one naming the object that took the slot
// next, which may even live at the same address. Copies and loaded objects
// get serials of their own.

#include "collision/Collision_CollisionBase.h"
#include "collision/Collision_ObjectId.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class MainCollisionObject : public CollisionBase {
public:
    MainCollisionObject() : serial(NextSerial()) {}
    // Kind and owner; the copy has a serial of its own.
    MainCollisionObject(const MainCollisionObject& other)
        : CollisionBase(other), kind(other.kind), owner(other.owner), serial(NextSerial()) {}
    // Kind and owner; the serial stays this object's.
    MainCollisionObject& operator=(const MainCollisionObject& other) {
        CollisionBase::operator=(other);
        kind = other.kind;
        owner = other.owner;
        return *this;
    }

    CollisionObjectKind GetKind() const { return kind; }
    void SetOwner(void* newOwner) { owner = newOwner; }
    void* GetOwner() const { return owner; }
    // Never 0 (records use 0 for "nothing").
    std::uint32_t GetSerial() const { return serial; }

    // kind as 4 bytes; the owner is not written.
    void Save(Core::File& file) const;
    // Reads kind and clears the owner. False (stream marked failed) when the
    // bytes are missing or the kind is not one of the known values.
    bool Load(Core::File& file);

    CollisionObjectKind kind = NotSet;
    void* owner = nullptr;

private:
    static std::uint32_t NextSerial();

    std::uint32_t serial;
};

} // namespace Collision2D
