#pragma once

// Orvane::NetworkGame: the network game API, the Orvane::ZelNet the game
// gets when its program links this library (it installs its creator). A
// running one owns one session of the network engine and is a host or a
// client:
//
// - host: listens for players on a stream socket, announces the session by
//   broadcast, admits or refuses join requests, keeps the authoritative
//   player list and the networked objects, and sends the level name and the
//   state of every networked object to all clients at the tick rate;
// - client: lists the sessions announced on the local network, joins one,
//   sends its keyboard and mouse to the host at the tick rate, and mirrors
//   the host's players, level and networked objects.
//
// At most one runs per process (the running instance). Process-wide and
// never reset: the player id counter (host only; the first id is 1), the
// group id counter (in ZelGroup) and the object serial counter; each is
// incremented before use.
//
// Threads: the session dispatches its events in polled mode, so the packet
// handlers and the application's callback run only on the thread that calls
// in: inside Update (ProcessEvents), JoinSession (the join reply), Stop and
// the destructor (the closing events). No lock of its own.
//
// Socket keys: 0 announcement, 1 discovery, 2 listening (and its accepted
// connections), 3 the client's stream to the host, 4 the host's datagram
// socket, 5 the client's datagram socket (NetProtocol).

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "framework/Orvane_ZelNet.h"
#include "network/Network_Address.h"
#include "network/Network_Engine.h"
#include "network/game/Orvane_NetObjectList.h"
#include "network/game/Orvane_NetProtocol.h"
#include "network/game/Orvane_ZelGroup.h"

#include <cstdint>

namespace Orvane {

class GameObject;
class NetworkFile;

class NetworkGame : public ZelNet {
public:
    // A session not announced again within this time leaves the list.
    static constexpr float DefaultBroadcastTimeOut = 0.5f;
    // At most this many discovered sessions are listed (announcements from
    // further addresses are ignored until one ages out).
    static constexpr std::size_t MaxSessions = 64;

    // Starts the manager, makes "All_Players" (the next group id).
    NetworkGame();
    // Destroys the sessions (their closing events reach the handler), then
    // releases everything.
    ~NetworkGame() override;

    // The running instance, or null.
    static NetworkGame* GetRunning();
    // Installs this class's creator for the games made from now on (done
    // once by a static registration of this library, too).
    static void Install();

    int PushToScript(lua_State* state) override;

    // --- Lifecycle.
    // The callback must not be null (refused). A second Start while one
    // runs, a failed session or (client) a discovery socket that does not
    // open: false with nothing left running.
    bool Start(bool host, NetMessageCallback callback, const Core::String& sessionName,
               const Core::String& password, std::int32_t eventTimeBudget,
               std::int32_t eventIdleTime, std::int32_t ticksPerSecond,
               std::uint16_t broadcastPort, std::uint16_t sessionPort) override;
    bool HostSession(const Core::String& playerName, std::uint32_t maxPlayers,
                     std::int32_t broadcastScope, float broadcastInterval) override;
    bool JoinSession(const Core::String& playerName, const Network::Address& host,
                     const Core::String& password) override;
    bool ListenForSessions() override;
    // From inside a handler or the application's callback the stop waits
    // until the operation that called them returns (the session cannot
    // stop under its own dispatch, and the operation must not lose its
    // session half-way); the answer is then true.
    bool Stop() override;
    void UpdatePlayerInput(float dt) override;
    void Update(float dt) override;

    bool IsNetworkGame() const override;
    bool IsServer() const override { return isHost; }
    ZelPlayer* GetLocalPlayer() const override { return localPlayer.Get(); }
    bool IsHostingOpen() const { return hostingOpen; }
    bool IsConnected() const { return connected; }
    bool IsRunning() const { return GetRunning() == this; }

    // --- Players and groups.
    ZelPlayer* FindPlayer(std::uint32_t id) const override;
    ZelPlayer* FindPlayer(const Core::String& name) const;
    Core::Vector<Core::Ref<ZelPlayer>> GetPlayers() const;
    ZelGroup* GetAllPlayers() const { return allPlayers.Get(); }
    const Core::Vector<Core::Ref<ZelGroup>>& GetGroups() const { return groups; }
    // A null owner means the local player; groups without an owner match
    // any owner.
    ZelGroup* FindGroup(std::uint32_t id, ZelPlayer* owner = nullptr) const;
    ZelGroup* FindGroup(const Core::String& name, ZelPlayer* owner = nullptr) const;
    bool CreateGroup(ZelGroup* group);
    bool DestroyGroup(ZelGroup* group);
    // A player enters or leaves the session's bookkeeping (HostSession,
    // JoinSession and the handlers call them).
    bool AddPlayer(ZelPlayer* player);
    bool RemovePlayer(ZelPlayer* player);
    bool SendToGroup(std::int32_t type, const void* data, std::uint32_t size, ZelGroup* group,
                     bool reliable) override;
    bool SendToPlayer(std::int32_t type, const void* data, std::uint32_t size, ZelPlayer* player,
                      bool reliable);
    // Host: sends one PlayerJoined record of every member to player.
    void SendPlayerListTo(ZelPlayer* player);

    // --- Protocol.
    bool UpdateAnnouncement();
    void SendPings();
    void SendPingReply();
    void UpdatePingTime(std::uint32_t playerId, double now);
    bool SendTextMessage(bool reliable, const Core::String& text, bool echo);
    bool SendTextMessage(bool reliable, const Core::String& text, ZelGroup* group, bool echo);
    bool SendTextMessageToPlayer(bool reliable, const Core::String& text, ZelPlayer* player,
                                 bool echo);
    // Gives a message to the callback (held by a counted reference for the
    // call); false without a callback.
    bool Tell(NetMessage* message);

    // --- Networked objects and templates.
    bool AddNetworkGameObject(GameObject* objectTemplate, const Core::String& name);
    GameObject* FindNetworkGameObject(const Core::String& name) const override;
    void ClearNetworkGameObjects() override;
    bool AddNetObject(GameObject* object, std::uint32_t layerIndex, ZelPlayer* owner) override;
    bool RemoveNetObject(GameObject* object) override;
    void RemoveAllNetObjects() override;
    void RemoveNetObjectsControlledBy(ZelPlayer* player);
    Core::Ref<GameObject> FindNetObject(std::uint32_t owner, std::uint32_t serial) const;
    bool KeepNetObject(GameObject* object);
    bool ForgetNetObject(GameObject* object);
    void SendWorldState(ZelPlayer* player);
    // Host, once per tick: one ObjectUpdate per networked object.
    void SendObjectUpdates();
    const Core::Vector<Core::Ref<GameObject>>& GetNetObjects() const {
        return objectList.GetObjects();
    }
    std::uint32_t GetTemplateCount() const { return objectList.GetTemplateCount(); }

    // --- Discovery.
    void AgeSessions(float dt);
    void AddOrUpdateSession(const ZelBroadcast& record);
    float GetBroadcastTimeOut() const { return broadcastTimeOut; }

    // --- What tests and tools read.
    Network::Zel_Session* GetSession() const { return session; }
    const Network::Address& GetHostAddress() const { return hostAddress; }
    std::uint32_t GetMaxPlayers() const { return maxPlayers; }
    std::int32_t GetTicksPerSecond() const { return ticksPerSecond; }
    float GetTickInterval() const { return tickInterval; }
    float GetTickTime() const { return tickTime; }
    // The tick that Update takes when due; true when one was taken.
    bool TakeTick(float dt);

    // The session's event handlers: the closings, and every received packet
    // through the packet table (below). False only when no network game
    // runs.
    static bool HostPacketHandler(Network::SessionEvent* event);
    static bool ClientPacketHandler(Network::SessionEvent* event);
    // Whether one side (the host's when host is set, else a client's) takes
    // packets of this type at all: the type's row has a handler for that
    // side. The side refuses every other packet unread.
    static bool Accepts(NetPacketType type, bool host);

    static const BindingTable scriptBindings;

private:
    struct PingRecord {
        std::uint32_t playerId;
        double sendTime; // milliseconds, Core::GetTime
    };

    // --- Received packets. The packet table
    // (Orvane_NetworkGamePacketTable.cpp) holds one row per NetPacketType:
    // the gate the packet passes before its handler runs, the host's
    // handler and a client's, null where that side refuses the packet. The
    // handlers of the session's own packets are in
    // Orvane_NetworkGameSessionPackets.cpp, those of the running play in
    // Orvane_NetworkGamePlayPackets.cpp.

    // A received packet as its handler gets it.
    struct Packet {
        // The socket key it came on and the sender's address.
        Network::SessionEvent& event;
        // The payload as received: size is 0 when there is none, and nothing
        // past size is read.
        const std::uint8_t* payload;
        std::uint32_t size;
        // Play packets, held for the call (a callback may end the session):
        // on the host the remote member the packet came from, found by its
        // address; on a client this side's local player. Otherwise null.
        ZelPlayer* sender;
        ZelPlayer* local;
    };
    using PacketHandler = void (NetworkGame::*)(const Packet&);

    enum class PacketGate : std::uint8_t {
        // The session's own packets (joins, announcements, player records,
        // pings) come before or around a session: each handler checks the
        // socket and the state it needs.
        Session,
        // The running play's packets: taken only while this side's session
        // is open with a local player, on its stream or its datagram socket,
        // and on the host only from a remote member.
        Play,
        // The same, on the stream only.
        PlayOnStream,
    };

    struct PacketRow {
        NetPacketType type;
        PacketGate gate;
        PacketHandler host;   // null: the host refuses the packet
        PacketHandler client; // null: a client refuses it
    };
    // The row of a received type; null for a type past the table.
    static const PacketRow* FindPacketRow(std::int32_t type);
    // Both sides' event handler: the closings, and each received packet
    // through HandlePacket.
    static bool HandleEvent(Network::SessionEvent* event, bool host);
    // A received packet through its row's gate to this side's handler.
    void HandlePacket(Network::SessionEvent& event, bool host);

    // The session's own packets: the join handshake's two ends, the
    // announcement, the player records, the pings.
    void HostJoinRequest(const Packet& packet);
    void HostPingReply(const Packet& packet);
    void ClientAnnouncement(const Packet& packet);
    void ClientJoinReply(const Packet& packet);
    void ClientPlayerJoined(const Packet& packet);
    void ClientPlayerLeft(const Packet& packet);
    void ClientPing(const Packet& packet);
    void ReplyToJoin(Network::SessionEvent& event, std::int32_t code);
    // The running play's packets: groups, objects, texts and data (with the
    // host's relays), input, world states and level names.
    void HostGroupCreated(const Packet& packet);
    void HostGroupDestroyed(const Packet& packet);
    void HostObjectDestroyed(const Packet& packet);
    void HostText(const Packet& packet);
    void HostData(const Packet& packet);
    // KeyboardInput and MouseInput: the sender's remote keyboard or mouse.
    void HostInput(const Packet& packet);
    void HostWorldStateRequest(const Packet& packet);
    void ClientObjectCreated(const Packet& packet);
    void ClientObjectDestroyed(const Packet& packet);
    void ClientObjectUpdate(const Packet& packet);
    void ClientText(const Packet& packet);
    void ClientData(const Packet& packet);
    void ClientLevelName(const Packet& packet);
    void ClientWorldState(const Packet& packet);
    // The session ends on this side: connected cleared, keys 3 and 5
    // closed, SessionLost, "All_Players" emptied.
    void LoseClientSession();
    // Sends a record to every remote member of "All_Players" on key 2.
    void SendRecordToRemotes(NetPacketType type, const ZelPlayer& player);
    bool BuildAnnouncement(std::uint32_t players, NetProtocol::PacketWriter& out) const;
    // The process-wide player id counter: incremented, then returned.
    static std::uint32_t NextPlayerID();
    // Dispatches the session's pending events (the handlers run inside,
    // within the event time budget), then runs a stop they asked for.
    void ProcessEvents();
    // Runs a stop that was asked for during dispatch.
    void FinishDeferredStop();
    bool StopNow();
    void SendTick();
    // Client: its local player's id and a device's block (key records or
    // the mouse state), unreliably to the host; nothing for an empty block.
    void SendInput(NetPacketType type, const void* block, std::uint32_t bytes);
    // The local player's text to target (a group's or a player's id):
    // through SendToPlayer when a player is given, else SendToGroup (a null
    // group meaning all players); echoed to the application when sent.
    bool SendText(bool reliable, const Core::String& text, std::uint32_t target, ZelGroup* group,
                  ZelPlayer* player, bool echo);
    // Host: hostingOpen; client: connected.
    bool IsSessionOpen() const { return isHost ? hostingOpen : connected; }

    Network::Zel_Network_Manager manager;
    Network::Zel_Session* session = nullptr;
    NetMessageCallback callback = nullptr;
    std::int32_t eventIdleTime = 0;   // milliseconds
    std::int32_t eventTimeBudget = 0; // milliseconds
    bool isHost = false;
    bool hostingOpen = false;
    bool connected = false;
    std::uint16_t broadcastPort = 0;
    std::uint16_t sessionPort = 0;
    std::int32_t broadcastScope = 0;
    float broadcastInterval = 0.0f; // seconds
    std::uint32_t maxPlayers = 0;
    std::int32_t ticksPerSecond = 1;
    float tickInterval = 0.0f; // seconds
    float tickTime = 0.0f;     // seconds toward the next tick
    // The reusable buffer of small packets: it only grows.
    NetProtocol::PacketWriter sendBuffer;
    float broadcastTimeOut = DefaultBroadcastTimeOut;
    Core::Ref<ZelGroup> allPlayers;
    Core::Vector<Core::Ref<ZelGroup>> groups;
    Core::Ref<ZelPlayer> localPlayer;
    Network::Address hostAddress;
    // The networked objects and the templates of their copies.
    NetObjectList objectList;
    Core::Vector<PingRecord> pingRecords;
    // The session's name and password flag for the announcements; the
    // password itself stays with the session and is never copied here.
    Core::String sessionName;
    // Nesting of event dispatch on this object (ProcessEvents, the join
    // reply, Stop), and a stop asked for meanwhile.
    int dispatchDepth = 0;
    bool stopDeferred = false;
};

} // namespace Orvane
