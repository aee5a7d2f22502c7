#pragma once

// Orvane::LocalZelNet: the network game a program gets when it does not link
// the real one. It opens no socket and refuses Start, but can be put into a
// role with a local player (Begin) so that the framework's network paths
// (replicas, owners, whose keyboard drives an object) run without a network:
// tools and framework tests use it.
//
// Counted players; main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "framework/Orvane_ZelNet.h"

namespace Orvane {

class LocalZelNet : public ZelNet {
public:
    enum class Role { None, Server, Client };

    // Enters a network game in role with local as this side's player (the
    // player list starts with it). False when one runs already, for
    // Role::None or without a player.
    bool Begin(Role role, Core::Ref<ZelPlayer> local);
    // Another player; ignored without a game, for null and for a listed id.
    void AddPlayer(Core::Ref<ZelPlayer> player);

    bool Stop() override;
    bool IsNetworkGame() const override { return role != Role::None && localPlayer; }
    bool IsServer() const override { return role == Role::Server; }
    ZelPlayer* GetLocalPlayer() const override { return localPlayer.Get(); }
    ZelPlayer* FindPlayer(std::uint32_t id) const override;

private:
    Role role = Role::None;
    Core::Ref<ZelPlayer> localPlayer;
    Core::Vector<Core::Ref<ZelPlayer>> players;
};

} // namespace Orvane
