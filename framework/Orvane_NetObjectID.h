#pragma once

// Orvane::NetObjectID: the network identity of a game object, the pair
// (owner player id, serial) that names the object for every player of a
// network game. A game object is a network object while it holds one.
//
// Counted; immutable once made (a change of owner makes a new identity).

#include "core/Core_Object.h"

#include <cstdint>

namespace Orvane {

class NetObjectID : public Core::Object {
public:
    NetObjectID(std::uint32_t ownerId, std::uint32_t serial) : owner(ownerId), serial(serial) {}

    std::uint32_t GetOwnerID() const { return owner; }
    std::uint32_t GetSerial() const { return serial; }

    const char* GetClassName() const override { return "Orvane::NetObjectID"; }
    std::uint32_t GetSize() const override { return sizeof(NetObjectID); }

private:
    std::uint32_t owner;
    std::uint32_t serial;
};

} // namespace Orvane
