#pragma once

// Orvane::NetObjectID: the network identity of a game object, the pair
// (owner player id, serial) that names the object for every player of a
// network game. A game object is a network object while it holds one.
//
// Serials come from one process-wide counter on the host that makes the
// object (first serial 1, never reset, never reused). createdHere marks the
// identities this side handed out; those read from a peer have it clear.
// Only the pair names the object; nothing on the wire carries the flag.
//
// Counted; immutable once made (a change of owner makes a new identity).

#include "core/Core_Object.h"

#include <cstdint>

namespace Orvane {

class NetObjectID : public Core::Object {
public:
    // An identity read from a peer or copied: not created here.
    NetObjectID(std::uint32_t ownerId, std::uint32_t serialNumber)
        : serial(serialNumber), owner(ownerId) {}

    // A new identity for an object this side makes networked: the next
    // serial of the process, owner as given.
    static NetObjectID* CreateHere(std::uint32_t ownerId) {
        NetObjectID* identity = new NetObjectID(ownerId, ++serialCounter);
        identity->createdHere = true;
        return identity;
    }
    // The serial the next CreateHere gives is this plus one.
    static std::uint32_t GetLastSerial() { return serialCounter; }

    std::uint32_t GetOwnerID() const { return owner; }
    std::uint32_t GetSerial() const { return serial; }
    bool IsCreatedHere() const { return createdHere; }
    bool Names(std::uint32_t ownerId, std::uint32_t serialNumber) const {
        return owner == ownerId && serial == serialNumber;
    }

    const char* GetClassName() const override { return "Orvane::NetObjectID"; }
    std::uint32_t GetSize() const override { return sizeof(NetObjectID); }

private:
    std::uint32_t serial;
    std::uint32_t owner;
    bool createdHere = false;

    // Main thread only, like every network-game operation.
    static inline std::uint32_t serialCounter = 0;
};

} // namespace Orvane
