// The session's two event handlers: what every side does with closings, the
// join handshake, announcements, pings and player records. Every other
// packet goes on to HandleHostPacket / HandleClientPacket.

#include "network/game/Orvane_NetworkGame.h"

#include "core/Core_Time.h"
#include "network/Network_MessageHeader.h"

namespace Orvane {

namespace NetworkGameHandlersDetail {

// A message whose header claimed less than itself has no payload.
std::uint32_t PayloadSize(const Network::SessionEvent& event) {
    return event.payload != nullptr && event.payloadSize > 0
               ? static_cast<std::uint32_t>(event.payloadSize)
               : 0;
}

} // namespace NetworkGameHandlersDetail

bool NetworkGame::HostPacketHandler(Network::SessionEvent* event) {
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
    case Network::ConnectionClosed:
        if (ZelPlayer* player = net->allPlayers->FindPlayer(event->address);
            player != nullptr && !player->IsLocal())
            net->RemovePlayer(player);
        break;
    case Network::SocketClosed:
        if (event->key == Network::Zel_Session::ListenKey && net->localPlayer)
            net->RemovePlayer(net->localPlayer.Get());
        break;
    case Network::MessageReceived:
        switch (static_cast<NetPacketType>(event->type)) {
        case NetPacketType::JoinRequest:
            net->HandleJoinRequest(*event);
            break;
        case NetPacketType::PingReply: {
            std::uint32_t id = 0;
            // Only a player's own reply, from where that player is.
            const ZelPlayer* sender = net->allPlayers->FindPlayer(event->address);
            if (NetProtocol::ReadId(event->payload, NetworkGameHandlersDetail::PayloadSize(*event), id) &&
                sender != nullptr && sender->GetID() == id)
                net->UpdatePingTime(id, Core::GetTime());
            break;
        }
        default:
            net->HandleHostPacket(*event);
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

bool NetworkGame::ClientPacketHandler(Network::SessionEvent* event) {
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
    case Network::SocketClosed:
        if (event->key == NetProtocol::ClientStreamKey && net->localPlayer)
            net->RemovePlayer(net->localPlayer.Get());
        break;
    case Network::MessageReceived: {
        const auto size = NetworkGameHandlersDetail::PayloadSize(*event);
        // Datagrams reach the game's socket from anyone: only the host's
        // count once joined (announcements come on the discovery socket).
        if (event->key == NetProtocol::ClientDatagramKey &&
            (!net->connected || event->address != net->hostAddress))
            break;
        switch (static_cast<NetPacketType>(event->type)) {
        case NetPacketType::Announcement:
            // Announcements are broadcast datagrams: only the discovery
            // socket hears them.
            if (!net->connected && event->key == Network::Zel_Session::DiscoveryKey)
                net->HandleAnnouncement(*event);
            break;
        case NetPacketType::JoinReply:
            net->HandleJoinReply(*event);
            break;
        case NetPacketType::PlayerJoined: {
            if (event->key != NetProtocol::ClientStreamKey)
                break;
            Core::Ref<ZelPlayer> player(new ZelPlayer());
            if (player->ReadRecord(event->payload, size))
                net->AddPlayer(player.Get());
            break;
        }
        case NetPacketType::PlayerLeft: {
            if (event->key != NetProtocol::ClientStreamKey)
                break;
            Core::Ref<ZelPlayer> player(new ZelPlayer());
            if (player->ReadRecord(event->payload, size))
                net->RemovePlayer(player.Get());
            break;
        }
        case NetPacketType::Ping:
            // The host's pings only: the discovery socket hears anyone.
            if (net->connected && event->key != Network::Zel_Session::DiscoveryKey)
                net->SendPingReply();
            break;
        default:
            net->HandleClientPacket(*event);
            break;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void NetworkGame::HandleAnnouncement(Network::SessionEvent& event) {
    ZelBroadcast record;
    if (NetProtocol::ReadAnnouncement(event.payload, NetworkGameHandlersDetail::PayloadSize(event),
                                      record))
        AddOrUpdateSession(record);
}

void NetworkGame::ReplyToJoin(Network::SessionEvent& event, std::int32_t code) {
    std::uint8_t bytes[4];
    Network::MessageHeader::WriteInt32(bytes, code);
    session->Send(event.key, ToWire(NetPacketType::JoinReply), bytes, sizeof(bytes), event.address,
                  nullptr);
    // A refused connection is closed, so refusals cannot pile up.
    if (code < 0)
        session->CloseConnection(event.key, event.address, false);
}

void NetworkGame::HandleJoinRequest(Network::SessionEvent& event) {
    // Joins come on the listening socket's connections only, once per
    // connection: a datagram or a repeated request would make a ghost
    // member.
    if (!hostingOpen || event.key != Network::Zel_Session::ListenKey ||
        allPlayers->FindPlayer(event.address) != nullptr)
        return;
    if (allPlayers->GetSize() >= maxPlayers) {
        ReplyToJoin(event, NetProtocol::RefusedFull);
        return;
    }
    Core::Ref<ZelPlayer> player(new ZelPlayer());
    bool accepted = false;
    {
        Core::String password;
        if (!NetProtocol::ReadJoinRequest(event.payload, NetworkGameHandlersDetail::PayloadSize(event),
                                          password, *player)) {
            session->CloseConnection(event.key, event.address, false);
            return;
        }
        accepted = !session->IsPasswordProtected() || password == session->GetPassword();
    }
    if (!accepted) {
        ReplyToJoin(event, NetProtocol::RefusedPassword);
        return;
    }
    player->SetID(NextPlayerID());
    // The player is reached where its connection comes from, whatever its
    // record claims.
    player->SetAddress(event.address);
    if (allPlayers->FindPlayer(player->GetID()) != nullptr) {
        ReplyToJoin(event, NetProtocol::RefusedDuplicateId);
        return;
    }
    if (!Tell(new NetPlayerMessage(AcceptPlayer, player.Get()))) {
        ReplyToJoin(event, NetProtocol::RefusedByApplication);
        return;
    }
    if (!IsRunning() || !hostingOpen)
        return;
    ReplyToJoin(event, static_cast<std::int32_t>(player->GetID()));
    SendPlayerListTo(player.Get());
    AddPlayer(player.Get());
}

void NetworkGame::HandleJoinReply(Network::SessionEvent& event) {
    // Only the connection being joined answers, once.
    if (event.key != NetProtocol::ClientStreamKey || connected || !localPlayer ||
        event.payloadSize < 4 || event.payload == nullptr)
        return;
    const std::int32_t code = Network::MessageHeader::ReadInt32(event.payload);
    Tell(new NetDataMessage(JoinResult, 0, 0, event.payload, nullptr));
    if (code < 0 || !localPlayer)
        return;
    connected = true;
    session->CloseDiscoverySocket(false);
    localPlayer->SetID(static_cast<std::uint32_t>(code));
}

} // namespace Orvane
