#pragma once

// Orvane::ZelNet: the network game as the framework and the game see it.
//
// The game owns exactly one (made by Create in its constructor, reached
// through Game::GetNetworkEngine); at most one may run per process. The
// real network game (sessions, the game protocol, ticks, discovery) lives
// in network/game/ (orvane_network_game), derives from this class and
// installs its creator with SetCreator; programs that link it get it.
// Without it the game gets the local face (Orvane::LocalZelNet), which
// opens no socket and refuses to start sessions. The framework never
// includes network/game/; the pieces of the network game API it hands
// around itself (players, discovered sessions, messages) live here in the
// framework beside this class.
//
// Every operation here is the interface's default for "no network game":
// false, null, nothing sent. Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"
#include "framework/Orvane_NetMessage.h"
#include "framework/Orvane_ZelBroadcast.h"
#include "framework/Orvane_ZelPlayer.h"
#include "network/Network_Address.h"

#include <cstdint>

struct lua_State;

namespace Orvane {

class GameObject;
class ZelGroup;

class ZelNet {
public:
    // Makes the network game object the game owns.
    using Creator = ZelNet* (*)();

    ZelNet() = default;
    virtual ~ZelNet() = default;
    ZelNet(const ZelNet&) = delete;
    ZelNet& operator=(const ZelNet&) = delete;

    // The creator the next game uses; null puts the local face back.
    static void SetCreator(Creator creator);
    static ZelNet* Create();

    // Pushes the object to a script as "ZelNet" (nothing without the table).
    virtual int PushToScript(lua_State* state);

    // --- Lifecycle. The game passes budget 5 ms, idle 3 ms, 60 ticks,
    // broadcast port 3000 and session port 0 (the system chooses).
    virtual bool Start(bool host, NetMessageCallback callback, const Core::String& sessionName,
                       const Core::String& password, std::int32_t eventTimeBudget,
                       std::int32_t eventIdleTime, std::int32_t ticksPerSecond,
                       std::uint16_t broadcastPort, std::uint16_t sessionPort);
    virtual bool HostSession(const Core::String& playerName, std::uint32_t maxPlayers,
                             std::int32_t broadcastScope, float broadcastInterval);
    virtual bool JoinSession(const Core::String& playerName, const Network::Address& host,
                             const Core::String& password);
    // A client listens for announcements again (after a lost session).
    virtual bool ListenForSessions();
    virtual bool Stop();
    // Every frame, in this order: the remote keyboards' frame ends, then the
    // network's own step (events, ticks).
    virtual void UpdatePlayerInput(float dt);
    virtual void Update(float dt);

    // --- Questions asked during play.
    // A local player exists and the session is open on this side.
    virtual bool IsNetworkGame() const;
    virtual bool IsServer() const;
    virtual ZelPlayer* GetLocalPlayer() const;
    // The member of "All_Players" with that id, or null.
    virtual ZelPlayer* FindPlayer(std::uint32_t id) const;
    // Sends to every remote member of group (null: all players) from a
    // host, or to the host from a client; reliable over the stream.
    virtual bool SendToGroup(std::int32_t type, const void* data, std::uint32_t size,
                             ZelGroup* group, bool reliable);

    // --- Networked objects and their templates.
    virtual bool AddNetObject(GameObject* object, std::uint32_t layerIndex, ZelPlayer* owner);
    virtual bool RemoveNetObject(GameObject* object);
    virtual GameObject* FindNetworkGameObject(const Core::String& templateName) const;
    // Forgets the registered templates (a level switch).
    virtual void ClearNetworkGameObjects();
    // Takes every networked object out of its layer (a lost session).
    virtual void RemoveAllNetObjects();

    // --- Discovery.
    const Core::Vector<ZelBroadcast>& GetSessions() const { return sessions; }
    // The identifier that marks this game's sessions; the game sets it.
    void SetNetworkID(const Core::String& id) { networkId = id; }
    const Core::String& GetNetworkID() const { return networkId; }

protected:
    // Sessions discovered on the local network, newest last.
    Core::Vector<ZelBroadcast> sessions;
    Core::String networkId;
};

} // namespace Orvane
