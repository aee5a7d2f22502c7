// The network game's own senders: the announcement, pings, texts, and the
// messages it gives the application.

#include "network/game/Orvane_NetworkGame.h"

#include "core/Core_Time.h"

namespace Orvane {

bool NetworkGame::Tell(NetMessage* message) {
    // Held for the call: destroyed afterwards unless the callback kept it.
    Core::Ref<NetMessage> held(message);
    if (callback == nullptr || message == nullptr)
        return false;
    // The application may call back in, Stop included: a stop asked for
    // here waits until the operation that told it is done.
    ++dispatchDepth;
    const bool answer = callback(message);
    --dispatchDepth;
    return answer;
}

bool NetworkGame::BuildAnnouncement(std::uint32_t players, NetProtocol::PacketWriter& out) const {
    if (session == nullptr)
        return false;
    NetProtocol::AnnouncementInfo info;
    info.address = hostAddress;
    info.maxPlayers = maxPlayers;
    info.players = players;
    info.passwordProtected = session->IsPasswordProtected();
    info.hostName = sessionName;
    info.networkId = networkId;
    out.Clear();
    NetProtocol::WriteAnnouncement(info, out);
    return true;
}

bool NetworkGame::UpdateAnnouncement() {
    if (!IsRunning() || !hostingOpen)
        return false;
    NetProtocol::PacketWriter announcement;
    BuildAnnouncement(allPlayers->GetSize(), announcement);
    session->SetBroadcastData(announcement.Data(), announcement.Size());
    return true;
}

void NetworkGame::SendPings() {
    if (!IsRunning() || !localPlayer || !isHost || !hostingOpen)
        return;
    sendBuffer.Clear();
    sendBuffer.U32(localPlayer->GetID());
    pingRecords.clear();
    for (const Core::Ref<ZelPlayer>& member : allPlayers->GetMembers()) {
        if (member->IsLocal())
            continue;
        pingRecords.push_back({member->GetID(), Core::GetTime()});
        session->Send(NetProtocol::HostDatagramKey, ToWire(NetPacketType::Ping), sendBuffer.Data(),
                      static_cast<int>(sendBuffer.Size()), member->GetAddress(), nullptr);
    }
}

void NetworkGame::SendPingReply() {
    if (!IsRunning() || !localPlayer)
        return;
    sendBuffer.Clear();
    sendBuffer.U32(localPlayer->GetID());
    session->Send(NetProtocol::ClientDatagramKey, ToWire(NetPacketType::PingReply),
                  sendBuffer.Data(), static_cast<int>(sendBuffer.Size()), hostAddress, nullptr);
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

bool NetworkGame::SendTextMessageToPlayer(bool reliable, const Core::String& text,
                                          ZelPlayer* player, bool echo) {
    if (!localPlayer || player == nullptr)
        return false;
    sendBuffer.Clear();
    NetProtocol::WriteText(localPlayer->GetID(), player->GetID(), text, sendBuffer);
    const bool sent = SendToPlayer(ToWire(NetPacketType::Text), sendBuffer.Data(),
                                   sendBuffer.Size(), player, reliable);
    if (sent && echo && localPlayer)
        Tell(new NetTextMessage(TextReceived, text, localPlayer.Get()));
    FinishDeferredStop();
    return sent;
}

bool NetworkGame::SendTextMessage(bool reliable, const Core::String& text, bool echo) {
    if (!localPlayer)
        return false;
    sendBuffer.Clear();
    NetProtocol::WriteText(localPlayer->GetID(), NetProtocol::AllPlayersTarget, text, sendBuffer);
    const bool sent = SendToGroup(ToWire(NetPacketType::Text), sendBuffer.Data(),
                                  sendBuffer.Size(), nullptr, reliable);
    if (sent && echo && localPlayer)
        Tell(new NetTextMessage(TextReceived, text, localPlayer.Get()));
    FinishDeferredStop();
    return sent;
}

bool NetworkGame::SendTextMessage(bool reliable, const Core::String& text, ZelGroup* group,
                                  bool echo) {
    if (!localPlayer || group == nullptr)
        return false;
    sendBuffer.Clear();
    NetProtocol::WriteText(localPlayer->GetID(), group->GetID(), text, sendBuffer);
    const bool sent = SendToGroup(ToWire(NetPacketType::Text), sendBuffer.Data(),
                                  sendBuffer.Size(), group, reliable);
    if (sent && echo && localPlayer)
        Tell(new NetTextMessage(TextReceived, text, localPlayer.Get()));
    FinishDeferredStop();
    return sent;
}

} // namespace Orvane
