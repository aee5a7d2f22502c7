#pragma once

// Physics2D::Forces: a rigid body's force list. Slots hold counted references
// to forces; a force's slot index is its handle and never changes while it is
// in the list. Freed slots are reused most recently freed first, so indices
// grow only when no slot is free.
//
// Held by value inside its body and saved inside the body's record. Not a
// Core::Object.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "physics/Physics_Force.h"

#include <cstdint>

namespace Physics2D {

class RigidBody;

class Forces {
public:
    // The index AddForce gives for an empty reference, which it refuses.
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFFu;

    Forces() = default;
    // A body destroyed with its list unbinds the forces still bound to it, so
    // that a force another list shares never reads a dead body.
    ~Forces();
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;

    // Binds the force to this list's body and stores it; returns its slot
    // index, or NoSlot for an empty reference.
    std::uint32_t AddForce(const Core::Ref<Force>& force);
    // False for an index past the end or an empty slot.
    bool RemoveForce(std::uint32_t index);
    // Empties every slot in index order; the highest index ends on top of the
    // free stack. Always true.
    bool RemoveAllForces();

    // Updates every force in slot order, adds its result to the accumulators
    // (which the caller clears) and removes the forces that expired.
    void UpdateForces(float dt, Math::Vector2D& force, float& torque);

    // Stores the pointer only; forces already in the list keep their binding.
    void SetBody(RigidBody* owner) { body = owner; }
    RigidBody* GetBody() const { return body; }

    std::uint32_t GetSlotCount() const { return static_cast<std::uint32_t>(slots.size()); }
    // The force in a slot, or null.
    Force* GetForce(std::uint32_t index) const;
    // The free slots, bottom of the stack first.
    const Core::Vector<std::uint32_t>& GetFreeSlots() const { return freeSlots; }

    // Record: the free count and indices from the top of the stack down, the
    // slot count and one object reference per slot (null for an empty one).
    void Save(Core::File& file) const;
    // Refuses (stream failed, list unchanged) a free index that is not an
    // empty slot of the list or appears twice, and a force already bound to
    // another body. The forces read are bound to this list's body.
    void Load(Core::File& file);

private:
    Core::Vector<Core::Ref<Force>> slots;
    Core::Vector<std::uint32_t> freeSlots;
    RigidBody* body = nullptr;
};

} // namespace Physics2D
