// The network game's object, its lifecycle (start, host, join, stop), the
// per-frame step and the discovered-session list.

#include "network/game/Orvane_NetworkGame.h"

#include "network/Network_Sockets.h"

#include <algorithm>

namespace Orvane {

namespace NetworkGameDetail {
NetworkGame* running = nullptr;

ZelNet* CreateNetworkGame() {
    return new NetworkGame();
}

// Programs that link this library get the real network game.
const bool installed = (NetworkGame::Install(), true);
} // namespace NetworkGameDetail

NetworkGame* NetworkGame::GetRunning() {
    return NetworkGameDetail::running;
}

void NetworkGame::Install() {
    ZelNet::SetCreator(&NetworkGameDetail::CreateNetworkGame);
}

NetworkGame::NetworkGame() {
    manager.Initialize();
    allPlayers = new ZelGroup("All_Players", nullptr);
    groups.push_back(allPlayers);
}

NetworkGame::~NetworkGame() {
    if (IsRunning())
        StopNow();
    manager.DestroyAllSessions();
    groups.clear();
    if (NetworkGameDetail::running == this)
        NetworkGameDetail::running = nullptr;
}

int NetworkGame::PushToScript(lua_State* state) {
    return ZelNet::PushToScript(state);
}

// --- Lifecycle

bool NetworkGame::Start(bool host, NetMessageCallback newCallback, const Core::String& name,
                        const Core::String& password, std::int32_t timeBudget,
                        std::int32_t idleTime, std::int32_t ticks, std::uint16_t newBroadcastPort,
                        std::uint16_t newSessionPort) {
    // Messages that need an answer (a join request) go to the callback
    // unconditionally, so a network game never runs without one.
    if (GetRunning() != nullptr || newCallback == nullptr)
        return false;
    NetworkGameDetail::running = this;
    if (host) {
        session = manager.CreateSession(name, password, !password.empty(), &HostPacketHandler, 0,
                                        false, 0, 0, 1);
    } else {
        session = manager.CreateSession(name, Core::String(), false, &ClientPacketHandler, 0, false,
                                        0, 0, 1);
    }
    if (session == nullptr) {
        NetworkGameDetail::running = nullptr;
        return false;
    }
    if (!host && !session->OpenDiscoverySocket(newBroadcastPort)) {
        manager.DestroySession(session);
        session = nullptr;
        NetworkGameDetail::running = nullptr;
        return false;
    }
    callback = newCallback;
    eventTimeBudget = timeBudget;
    eventIdleTime = idleTime;
    isHost = host;
    broadcastPort = newBroadcastPort;
    sessionPort = newSessionPort;
    sessionName = name;
    stopDeferred = false;
    ticksPerSecond = ticks == 0 ? 1 : ticks;
    // The count is read unsigned: a negative rate ticks every frame.
    tickInterval = 1.0f / static_cast<float>(static_cast<std::uint32_t>(ticksPerSecond));
    tickTime = 0.0f;
    return true;
}

bool NetworkGame::HostSession(const Core::String& playerName, std::uint32_t newMaxPlayers,
                              std::int32_t scope, float interval) {
    if (!IsRunning() || !isHost || hostingOpen)
        return false;
    const Network::Address bindAddress(session->GetLocalAddressText().c_str(), sessionPort);
    const int backlog = static_cast<int>(std::min<std::uint32_t>(newMaxPlayers, 0x7FFFFFFF));
    if (!session->Listen(bindAddress, backlog))
        return false;
    // Everything the host sends its players goes through the worker's
    // queues: a player that stops reading is dropped, it never holds up the
    // game loop.
    session->SetSocketFlags(Network::Zel_Session::ListenKey,
                            Network::WorkerReads | Network::QueuedSends);
    maxPlayers = newMaxPlayers;
    session->GetLocalAddress(Network::Zel_Session::ListenKey, hostAddress);
    if (session->CreateSocket(NetProtocol::HostDatagramKey, Network::Sockets::DatagramType,
                              hostAddress, Network::WorkerReads, NetProtocol::DatagramOptions) ==
        nullptr) {
        session->StopListening(true);
        return false;
    }
    broadcastScope = scope;
    broadcastInterval = interval;
    NetProtocol::PacketWriter announcement;
    BuildAnnouncement(1, announcement);
    const float milliseconds = std::clamp(interval * 1000.0f, 0.0f, 4.0e9f);
    if (!session->StartBroadcast(broadcastPort, scope, static_cast<std::uint32_t>(milliseconds),
                                 ToWire(NetPacketType::Announcement), announcement.Data(),
                                 static_cast<int>(announcement.Size()), 0)) {
        // The datagram socket goes too, so that a second attempt can work.
        session->CloseSocket(NetProtocol::HostDatagramKey, true);
        session->StopListening(true);
        return false;
    }
    Tell(new NetSessionMessage(SessionHosted, hostAddress));
    hostingOpen = true;
    Core::Ref<ZelPlayer> player(new ZelPlayer(playerName, true, true, hostAddress));
    player->SetID(NextPlayerID());
    localPlayer = player;
    AddPlayer(player.Get());
    FinishDeferredStop();
    return IsRunning();
}

bool NetworkGame::JoinSession(const Core::String& playerName, const Network::Address& host,
                              const Core::String& password) {
    // A host's session hands its events to the host's handler: it cannot
    // join another.
    if (!IsRunning() || isHost || connected || localPlayer)
        return false;
    if (session->CreateSocket(NetProtocol::ClientStreamKey, Network::Sockets::StreamType,
                              Network::Address(), 0, 0) == nullptr)
        return false;
    if (!session->Connect(NetProtocol::ClientStreamKey, host)) {
        session->CloseSocket(NetProtocol::ClientStreamKey, false);
        return false;
    }
    Network::Address local;
    session->GetLocalAddress(NetProtocol::ClientStreamKey, local);
    if (session->CreateSocket(NetProtocol::ClientDatagramKey, Network::Sockets::DatagramType, local,
                              Network::WorkerReads, NetProtocol::DatagramOptions) == nullptr) {
        session->CloseSocket(NetProtocol::ClientStreamKey, false);
        return false;
    }
    Core::Ref<ZelPlayer> player(new ZelPlayer(playerName, true, false, local));
    localPlayer = player;
    AddPlayer(player.Get());

    bool answered = false;
    {
        // The request holds the password: built here and gone with this
        // scope, never kept in the reusable send buffer.
        NetProtocol::PacketWriter request;
        NetProtocol::WriteJoinRequest(password, *player, request);
        answered = session->Send(NetProtocol::ClientStreamKey, ToWire(NetPacketType::JoinRequest),
                                 request.Data(), static_cast<int>(request.Size()), host, nullptr);
    }
    if (answered) {
        Network::EventList events;
        answered = session->Receive(NetProtocol::ClientStreamKey, events);
        if (answered) {
            // The join reply (and the records that came with it) are
            // handled here, before JoinSession goes on.
            ++dispatchDepth;
            session->DispatchEventList(events);
            --dispatchDepth;
        }
        Network::Zel_Session::FreeEventList(events);
    }
    FinishDeferredStop();
    if (!IsRunning())
        return false;
    if (answered && connected) {
        // From now on the host is reached through the worker's queue, as
        // the host reaches its players.
        session->SetSocketFlags(NetProtocol::ClientStreamKey,
                                Network::WorkerReads | Network::QueuedSends);
        allPlayers->Sort();
        hostAddress = host;
        Tell(new NetSessionMessage(SessionJoined, hostAddress));
        FinishDeferredStop();
        return IsRunning();
    }
    // Refused or unanswered: nothing of the attempt stays, so a later
    // JoinSession in this session can try again.
    allPlayers->RemovePlayer(player->GetID());
    localPlayer.Reset();
    connected = false;
    session->CloseSocket(NetProtocol::ClientStreamKey, false);
    session->CloseSocket(NetProtocol::ClientDatagramKey, false);
    return false;
}

bool NetworkGame::ListenForSessions() {
    if (!IsRunning())
        return false;
    return session->OpenDiscoverySocket(broadcastPort);
}

bool NetworkGame::Stop() {
    if (!IsRunning())
        return false;
    if (dispatchDepth > 0) {
        // The session cannot stop under its own dispatch: the stop runs
        // when the event processing returns.
        stopDeferred = true;
        return true;
    }
    return StopNow();
}

bool NetworkGame::StopNow() {
    // The objects stay in their layers.
    objectList.ClearTemplates();
    objectList.Clear();
    // The closing events reach the handlers on this thread with this object
    // still running: the local player leaves and the application hears
    // PlayerDeparted and SessionLost.
    ++dispatchDepth;
    manager.DestroySession(session);
    --dispatchDepth;
    session = nullptr;
    NetworkGameDetail::running = nullptr;
    stopDeferred = false;
    // Whatever the closing events left (a client that never joined, a
    // session that would not stop cleanly) is cleared all the same. The
    // sessions discovered stay listed: they age out once a session runs
    // again.
    hostingOpen = false;
    connected = false;
    localPlayer.Reset();
    allPlayers->Clear();
    pingRecords.clear();
    return true;
}

void NetworkGame::FinishDeferredStop() {
    if (stopDeferred && dispatchDepth == 0 && IsRunning())
        StopNow();
}

bool NetworkGame::IsNetworkGame() const {
    if (!localPlayer)
        return false;
    return isHost ? hostingOpen : connected;
}

bool NetworkGame::TakeTick(float dt) {
    if (tickTime < tickInterval)
        return false;
    tickTime -= tickInterval;
    // At most one tick per frame: the backlog never exceeds one frame.
    if (tickTime > dt)
        tickTime = dt;
    return true;
}

void NetworkGame::Update(float dt) {
    if (!IsRunning())
        return;
    tickTime += dt;
    AgeSessions(dt);
    if (isHost) {
        SendPings();
        UpdateAnnouncement();
        ProcessEvents();
        if (IsRunning() && TakeTick(dt))
            SendTick();
        return;
    }
    if (TakeTick(dt))
        SendTick();
    ProcessEvents();
}

void NetworkGame::ProcessEvents() {
    int processed = 0;
    int remaining = 0;
    ++dispatchDepth;
    session->ProcessEvents(static_cast<std::uint32_t>(std::max(eventTimeBudget, 0)),
                           static_cast<std::uint32_t>(std::max(eventIdleTime, 0)), processed,
                           remaining);
    --dispatchDepth;
    FinishDeferredStop();
}

// --- Discovered sessions

void NetworkGame::AgeSessions(float dt) {
    for (auto it = sessions.begin(); it != sessions.end();) {
        it->age += dt;
        if (it->age >= broadcastTimeOut)
            it = sessions.erase(it);
        else
            ++it;
    }
}

void NetworkGame::AddOrUpdateSession(const ZelBroadcast& record) {
    for (ZelBroadcast& known : sessions) {
        if (known.address == record.address) {
            known = record;
            return;
        }
    }
    // Announcements are outside input: the list stays bounded.
    if (sessions.size() >= MaxSessions)
        return;
    sessions.push_back(record);
}

} // namespace Orvane
