// The session's own packets, which come before or around a session: the
// join handshake's two ends, the announcement a client hears while it looks
// for sessions, the player records a client mirrors, and the pings with
// the host's measurement of them. Each handler checks the socket and the
// state it needs (the packet table lets these through ungated).

#include "network/game/Orvane_NetworkGame.h"

#include "core/Core_Time.h"
#include "network/Network_MessageHeader.h"

namespace Orvane {

namespace NetworkGameSessionPacketsDetail {

// The player a record from the host names (a new ZelPlayer), or null when
// the record did not come on the connection to the host or does not read.
Core::Ref<ZelPlayer> RecordFromHost(int key, const std::uint8_t* payload, std::uint32_t size) {
    if (key != NetProtocol::ClientStreamKey)
        return {};
    Core::Ref<ZelPlayer> player(new ZelPlayer());
    if (!player->ReadRecord(payload, size))
        return {};
    return player;
}

} // namespace NetworkGameSessionPacketsDetail

void NetworkGame::HostJoinRequest(const Packet& packet) {
    Network::SessionEvent& event = packet.event;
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
        if (!NetProtocol::ReadJoinRequest(packet.payload, packet.size, password, *player)) {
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

void NetworkGame::ReplyToJoin(Network::SessionEvent& event, std::int32_t code) {
    std::uint8_t bytes[4];
    Network::MessageHeader::WriteInt32(bytes, code);
    session->Send(event.key, ToWire(NetPacketType::JoinReply), bytes, sizeof(bytes), event.address,
                  nullptr);
    // A refused connection is closed, so refusals cannot pile up.
    if (code < 0)
        session->CloseConnection(event.key, event.address, false);
}

void NetworkGame::ClientJoinReply(const Packet& packet) {
    // Only the connection being joined answers, once.
    if (packet.event.key != NetProtocol::ClientStreamKey || connected || !localPlayer ||
        packet.size < 4)
        return;
    const std::int32_t code = Network::MessageHeader::ReadInt32(packet.payload);
    Tell(new NetDataMessage(JoinResult, 0, 0, packet.payload, nullptr));
    if (code < 0 || !localPlayer)
        return;
    connected = true;
    session->CloseDiscoverySocket(false);
    localPlayer->SetID(static_cast<std::uint32_t>(code));
}

void NetworkGame::ClientAnnouncement(const Packet& packet) {
    // Announcements are broadcast datagrams: only the discovery socket hears
    // them, and only while this side looks for a session.
    if (connected || packet.event.key != Network::Zel_Session::DiscoveryKey)
        return;
    ZelBroadcast record;
    if (NetProtocol::ReadAnnouncement(packet.payload, packet.size, record))
        AddOrUpdateSession(record);
}

void NetworkGame::ClientPlayerJoined(const Packet& packet) {
    if (Core::Ref<ZelPlayer> player = NetworkGameSessionPacketsDetail::RecordFromHost(
            packet.event.key, packet.payload, packet.size))
        AddPlayer(player.Get());
}

void NetworkGame::ClientPlayerLeft(const Packet& packet) {
    if (Core::Ref<ZelPlayer> player = NetworkGameSessionPacketsDetail::RecordFromHost(
            packet.event.key, packet.payload, packet.size))
        RemovePlayer(player.Get());
}

void NetworkGame::ClientPing(const Packet& packet) {
    // The host's pings only: the discovery socket hears anyone.
    if (connected && packet.event.key != Network::Zel_Session::DiscoveryKey)
        SendPingReply();
}

void NetworkGame::HostPingReply(const Packet& packet) {
    std::uint32_t id = 0;
    // Only a player's own reply, from where that player is.
    const ZelPlayer* sender = allPlayers->FindPlayer(packet.event.address);
    if (NetProtocol::ReadId(packet.payload, packet.size, id) && sender != nullptr &&
        sender->GetID() == id)
        UpdatePingTime(id, Core::GetTime());
}

void NetworkGame::UpdatePingTime(std::uint32_t playerId, double now) {
    ZelPlayer* player = allPlayers->FindPlayer(playerId);
    if (player == nullptr)
        return;
    for (const PingRecord& record : pingRecords) {
        if (record.playerId == playerId) {
            player->SetPingTime(now - record.sendTime);
            return;
        }
    }
    player->SetPingTime(0.0);
}

} // namespace Orvane
