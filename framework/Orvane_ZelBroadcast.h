#pragma once

// Orvane::ZelBroadcast: one session found on the local network, as its
// host's announcement described it. A plain value: the network game keeps
// one per announcing host (replaced by each new announcement, dropped when
// none came for its time-out), and the game copies those of its own network
// identifier into the list its scripts read ("ZelBroadcast").

#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "network/Network_Address.h"

#include <cstdint>

namespace Orvane {

class ZelBroadcast {
public:
    const Core::String& GetHostName() const { return hostName; }
    const Core::String& GetNetworkID() const { return networkId; }
    // The host's listening address: what JoinSession connects to.
    Network::Address GetAddress() const { return address; }

    // The session name the host started with.
    Core::String hostName;
    // The identifier of the game that hosts it.
    Core::String networkId;
    Network::Address address;
    std::uint32_t maxPlayers = 0;
    // Players in the session when it was announced.
    std::uint32_t players = 0;
    // Seconds since the last announcement from this address.
    float age = 0.0f;
    bool passwordProtected = false;

    static const BindingTable scriptBindings;
};

} // namespace Orvane
