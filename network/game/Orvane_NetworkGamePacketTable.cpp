// The packet table: where every packet of the network game is taken, and the
// session's two event handlers that feed it. A new packet is one
// NetPacketType value, its writer and reader (Orvane_NetProtocol.h, or
// NetObjectList for the object packets), and one row here naming its gate
// and its handlers.

#include "network/game/Orvane_NetworkGame.h"
#include "network/game/Orvane_NetProtocol.h"

#include <cstdint>
#include <iterator>

namespace Orvane {

namespace NetworkGamePacketTableDetail {

// A message whose header claimed less than itself has no payload.
std::uint32_t PayloadSize(const Network::SessionEvent& event) {
    return event.payload != nullptr && event.payloadSize > 0
               ? static_cast<std::uint32_t>(event.payloadSize)
               : 0;
}

// Row k is the row of type k: a type is its row's index.
template <typename Row, std::size_t Count>
constexpr bool OneRowPerTypeInOrder(const Row (&rows)[Count]) {
    if (Count != static_cast<std::size_t>(ToWire(NetPacketType::Count)))
        return false;
    for (std::size_t k = 0; k < Count; ++k)
        if (ToWire(rows[k].type) != static_cast<std::int32_t>(k))
            return false;
    return true;
}

} // namespace NetworkGamePacketTableDetail

const NetworkGame::PacketRow* NetworkGame::FindPacketRow(std::int32_t type) {
    using T = NetPacketType;
    using G = PacketGate;
    using N = NetworkGame;
    // clang-format off
    static constexpr PacketRow rows[] = {
        // type                  gate             host                         client
        {T::Announcement,        G::Session,      nullptr,                     &N::ClientAnnouncement},
        {T::JoinRequest,         G::Session,      &N::HostJoinRequest,         nullptr},
        {T::JoinReply,           G::Session,      nullptr,                     &N::ClientJoinReply},
        {T::PlayerJoined,        G::Session,      nullptr,                     &N::ClientPlayerJoined},
        {T::PlayerLeft,          G::Session,      nullptr,                     &N::ClientPlayerLeft},
        {T::GroupCreated,        G::PlayOnStream, &N::HostGroupCreated,        nullptr},
        {T::GroupDestroyed,      G::PlayOnStream, &N::HostGroupDestroyed,      nullptr},
        {T::ObjectCreated,       G::PlayOnStream, nullptr,                     &N::ClientObjectCreated},
        {T::ObjectDestroyed,     G::PlayOnStream, &N::HostObjectDestroyed,     &N::ClientObjectDestroyed},
        {T::ObjectUpdate,        G::Play,         nullptr,                     &N::ClientObjectUpdate},
        {T::Text,                G::Play,         &N::HostText,                &N::ClientText},
        {T::Data,                G::PlayOnStream, &N::HostData,                &N::ClientData},
        {T::LevelName,           G::Play,         nullptr,                     &N::ClientLevelName},
        {T::WorldState,          G::PlayOnStream, nullptr,                     &N::ClientWorldState},
        {T::KeyboardInput,       G::Play,         &N::HostInput,               nullptr},
        {T::MouseInput,          G::Play,         &N::HostInput,               nullptr},
        {T::WorldStateRequest,   G::PlayOnStream, &N::HostWorldStateRequest,   nullptr},
        {T::Ping,                G::Session,      nullptr,                     &N::ClientPing},
        {T::PingReply,           G::Session,      &N::HostPingReply,           nullptr},
    };
    // clang-format on
    static_assert(NetworkGamePacketTableDetail::OneRowPerTypeInOrder(rows),
                  "every NetPacketType has one row, in the order of the types");
    // The type comes from a peer: anything past the table is no packet.
    if (type < 0 || static_cast<std::size_t>(type) >= std::size(rows))
        return nullptr;
    return &rows[type];
}

bool NetworkGame::Accepts(NetPacketType type, bool host) {
    const PacketRow* row = FindPacketRow(ToWire(type));
    return row != nullptr && (host ? row->host : row->client) != nullptr;
}

void NetworkGame::HandlePacket(Network::SessionEvent& event, bool host) {
    // Datagrams reach a client's game socket from anyone: only the host's
    // count once joined (announcements come on the discovery socket).
    if (!host && event.key == NetProtocol::ClientDatagramKey &&
        (!connected || event.address != hostAddress))
        return;
    const PacketRow* row = FindPacketRow(event.type);
    const PacketHandler handler = row == nullptr ? nullptr : host ? row->host : row->client;
    if (handler == nullptr)
        return;
    Packet packet{event, event.payload, NetworkGamePacketTableDetail::PayloadSize(event), nullptr,
                  nullptr};
    if (row->gate == PacketGate::Session) {
        (this->*handler)(packet);
        return;
    }
    // The running play's packets: only inside this side's open session, on
    // its stream or, where the row allows it, its datagram socket.
    if (!(host ? hostingOpen : connected) || !localPlayer)
        return;
    const int streamKey = host ? Network::Zel_Session::ListenKey : NetProtocol::ClientStreamKey;
    const int datagramKey = host ? NetProtocol::HostDatagramKey : NetProtocol::ClientDatagramKey;
    if (event.key != streamKey &&
        (event.key != datagramKey || row->gate == PacketGate::PlayOnStream))
        return;
    Core::Ref<ZelPlayer> held;
    if (host) {
        // Who sent a packet is never taken from the payload alone: the host
        // finds the member by the address the packet came from (the
        // player's connection and its datagram socket share it).
        // Every play packet a host takes opens with the id of the player it
        // claims to come from; one that claims another is refused here.
        ZelPlayer* sender = allPlayers->FindPlayer(event.address);
        std::uint32_t claimed = 0;
        if (sender == nullptr || sender->IsLocal() ||
            !NetProtocol::ReadId(packet.payload, packet.size, claimed) ||
            claimed != sender->GetID())
            return;
        held = sender;
        packet.sender = sender;
    } else {
        held = localPlayer;
        packet.local = localPlayer.Get();
    }
    (this->*handler)(packet);
}

bool NetworkGame::HostPacketHandler(Network::SessionEvent* event) {
    return HandleEvent(event, true);
}

bool NetworkGame::ClientPacketHandler(Network::SessionEvent* event) {
    return HandleEvent(event, false);
}

bool NetworkGame::HandleEvent(Network::SessionEvent* event, bool host) {
    NetworkGame* net = GetRunning();
    if (net == nullptr) {
        // The engine leaves a message to a handler that answers false: it
        // is freed here, as nobody else would.
        if (event != nullptr && event->kind == Network::MessageReceived)
            event->FreeData();
        return false;
    }
    if (event == nullptr)
        return true;
    switch (event->kind) {
    case Network::ConnectionClosed: {
        // One of the host's connections closed: the player at its far end
        // leaves.
        ZelPlayer* player = host ? net->allPlayers->FindPlayer(event->address) : nullptr;
        if (player != nullptr && !player->IsLocal())
            net->RemovePlayer(player);
        break;
    }
    case Network::SocketClosed:
        // The host's listening socket, or a client's connection to its
        // host: the local player leaves, which ends the session.
        if (event->key == (host ? Network::Zel_Session::ListenKey : NetProtocol::ClientStreamKey) &&
            net->localPlayer)
            net->RemovePlayer(net->localPlayer.Get());
        break;
    case Network::MessageReceived:
        net->HandlePacket(*event, host);
        break;
    default:
        break;
    }
    return true;
}

} // namespace Orvane
