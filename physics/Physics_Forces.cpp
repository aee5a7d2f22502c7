/*
 * Keeps a body's forces in slots, with a stack of the emptied ones. AddForce binds a force and
 * fills the top free slot, or appends when there is none; RemoveForce empties a slot and pushes
 * its index. UpdateForces sums the results and drops expired forces through RemoveForce. The two
 * arrays are tied by one rule, which Load checks on records: an index on the stack names an empty
 * slot and stands there once.
 */
#include "physics/Physics_Forces.h"

#include "core/Core_File.h"

#include <algorithm>

namespace Physics2D {

Forces::~Forces() {
    // A shared force may have been bound to another body since it was added; that binding is left
    // alone.
    for (const Core::Ref<Force>& force : slots)
        if (force && force->GetBody() == body)
            force->Bind(nullptr);
}

std::uint32_t Forces::AddForce(const Core::Ref<Force>& force) {
    if (!force)
        return NoSlot;
    force->Initialize(body);
    if (freeSlots.empty()) {
        slots.push_back(force);
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    // After slots 1 and then 3 were freed the stack is [1, 3], so the next force gets 3.
    const std::uint32_t index = freeSlots.back();
    slots[index] = force;
    freeSlots.pop_back();
    return index;
}

bool Forces::RemoveForce(std::uint32_t index) {
    if (index >= slots.size() || !slots[index])
        return false;
    slots[index].Reset();
    freeSlots.push_back(index);
    return true;
}

bool Forces::RemoveAllForces() {
    for (std::uint32_t index = 0; index < slots.size(); ++index)
        RemoveForce(index);
    return true;
}

void Forces::UpdateForces(float dt, Math::Vector2D& force, float& torque) {
    // Removal empties a slot without shifting the others, so the loop can go on by index.
    for (std::uint32_t index = 0; index < slots.size(); ++index) {
        Force* slot = slots[index].Get();
        if (slot == nullptr)
            continue;
        const bool alive = slot->Update(dt);
        // The result is read before any removal, which may release the last reference to the
        // force.
        force += slot->GetEvaluatedForce();
        torque += slot->GetEvaluatedTorque();
        if (!alive)
            RemoveForce(index);
    }
}

Force* Forces::GetForce(std::uint32_t index) const {
    return index < slots.size() ? slots[index].Get() : nullptr;
}

void Forces::Save(Core::File& file) const {
    file << static_cast<std::uint32_t>(freeSlots.size());
    // Written top first: [1, 3] goes out as 3, 1, and Load fills its array from the end to get [1,
    // 3] back.
    for (auto it = freeSlots.rbegin(); it != freeSlots.rend(); ++it)
        file << *it;
    file << static_cast<std::uint32_t>(slots.size());
    for (const Core::Ref<Force>& force : slots)
        file.WriteObject(force.Get());
}

void Forces::Load(Core::File& file) {
    const std::uint32_t freeCount = Core::ReadCount(file, sizeof(std::uint32_t));
    Core::Vector<std::uint32_t> readFree(freeCount, 0);
    // Read top first: push in reverse so the first index read is on top.
    for (std::uint32_t i = 0; i < freeCount; ++i)
        file >> readFree[freeCount - 1 - i];
    const std::uint32_t slotCount = Core::ReadCount(file, 1);
    Core::Vector<Core::Ref<Force>> readSlots(slotCount);
    for (Core::Ref<Force>& slot : readSlots)
        Core::ReadObjectRef(file, slot);
    if (file.Failed())
        return;

    // A free index must name an empty slot, once: AddForce stores into it.
    Core::Vector<std::uint8_t> seen(slotCount, 0);
    for (const std::uint32_t index : readFree) {
        if (index >= slotCount || readSlots[index] || seen[index]) {
            file.MarkFailed();
            return;
        }
        seen[index] = 1;
    }
    // A force bound elsewhere would end up bound to two bodies.
    for (const Core::Ref<Force>& force : readSlots) {
        if (force && force->GetBody() != nullptr && force->GetBody() != body) {
            file.MarkFailed();
            return;
        }
    }
    // The old forces are unbound before the new ones are bound, so a force in both lists ends up
    // bound.
    for (const Core::Ref<Force>& force : slots)
        if (force && force->GetBody() == body)
            force->Bind(nullptr);
    slots = std::move(readSlots);
    freeSlots = std::move(readFree);
    // Bind rather than Initialize, which would overwrite the localPosition that was loaded.
    for (const Core::Ref<Force>& force : slots)
        if (force)
            force->Bind(body);
}

} // namespace Physics2D
