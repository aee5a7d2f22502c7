// The network game's own senders: the announcement, pings, texts, what a
// tick sends (the host's level name and object updates, a client's input),
// and the messages it gives the application.

#include "network/game/Orvane_NetworkGame.h"

#include "core/Core_Time.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Level.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

namespace Orvane {

// Takes over a newly made message and returns the application's answer. Without a callback the
// answer is false, which HostJoinRequest treats as a refusal.
bool NetworkGame::Tell(NetMessage* message) {
    // Held for the call: destroyed afterwards unless the callback kept it.
    Core::Ref<NetMessage> held(message);
    if (callback == nullptr || message == nullptr)
        return false;
    // The application may call back in, Stop included: a stop asked for
    // here waits until the operation that told it is done.
    ++dispatchDepth;
    // The depth is a count because calls nest: a callback that sends an echoed text comes back
    // through here at depth 2.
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

// The player count is the one at the time of the call and stays in the broadcast data until the
// next call.
bool NetworkGame::UpdateAnnouncement() {
    if (!IsRunning() || !hostingOpen)
        return false;
    NetProtocol::PacketWriter announcement;
    BuildAnnouncement(allPlayers->GetSize(), announcement);
    session->SetBroadcastData(announcement.Data(), announcement.Size());
    return true;
}

// Each round replaces the send times of the last. UpdatePingTime subtracts them: sent at 10.00 and
// answered at 10.08 gives 0.08. A reply that arrives after the next round has started is measured
// from the newer time.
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

// The id must be that of the player the host knows at this address, or HostPingReply ignores the
// reply.
void NetworkGame::SendPingReply() {
    if (!IsRunning() || !localPlayer)
        return;
    sendBuffer.Clear();
    sendBuffer.U32(localPlayer->GetID());
    session->Send(NetProtocol::ClientDatagramKey, ToWire(NetPacketType::PingReply),
                  sendBuffer.Data(), static_cast<int>(sendBuffer.Size()), hostAddress, nullptr);
}

// Everything sent directly here goes unreliably. A lost level name is made good by a later tick,
// and ClientLevelName ignores a name that is already current.
void NetworkGame::SendTick() {
    Game* game = Game::GetInstance();
    if (isHost) {
        if (!hostingOpen)
            return;
        if (game != nullptr && game->GetCurrentLevel() != nullptr) {
            const Core::String& level = game->GetCurrentLevel()->GetName();
            // The extra byte is the closing zero that the client's string reader needs: "Arena"
            // goes out as 6 bytes.
            SendToGroup(ToWire(NetPacketType::LevelName), level.c_str(),
                        static_cast<std::uint32_t>(level.size()) + 1, nullptr, false);
        }
        SendObjectUpdates();
        return;
    }
    if (!localPlayer || !connected || game == nullptr)
        return;
    // Sent only while a key is active, whereas the mouse block below goes out every tick.
    if (Input::Keyboard* keyboard = game->GetKeyboard();
        keyboard != nullptr && keyboard->AnyKey()) {
        const Input::KeyChange* records = nullptr;
        std::uint32_t bytes = 0;
        keyboard->GetKeyRecords(records, bytes);
        SendInput(NetPacketType::KeyboardInput, records, bytes);
    }
    if (Input::Mouse* mouse = game->GetMouse(); mouse != nullptr) {
        const Input::MouseStateBlock* block = nullptr;
        std::uint32_t bytes = 0;
        mouse->GetStateBlock(block, bytes);
        SendInput(NetPacketType::MouseInput, block, bytes);
    }
}

// Puts the local player's id before the block, so 16 bytes of input make a packet of 20; HostInput
// skips that header. The caller must have checked localPlayer.
void NetworkGame::SendInput(NetPacketType type, const void* block, std::uint32_t bytes) {
    if (bytes == 0 || block == nullptr)
        return;
    sendBuffer.Clear();
    sendBuffer.U32(localPlayer->GetID());
    sendBuffer.Bytes(block, bytes);
    SendToGroup(ToWire(type), sendBuffer.Data(), sendBuffer.Size(), nullptr, false);
}

bool NetworkGame::SendTextMessageToPlayer(bool reliable, const Core::String& text,
                                          ZelPlayer* player, bool echo) {
    if (!localPlayer || player == nullptr)
        return false;
    return SendText(reliable, text, player->GetID(), nullptr, player, echo);
}

bool NetworkGame::SendTextMessage(bool reliable, const Core::String& text, bool echo) {
    if (!localPlayer)
        return false;
    return SendText(reliable, text, NetProtocol::AllPlayersTarget, nullptr, nullptr, echo);
}

bool NetworkGame::SendTextMessage(bool reliable, const Core::String& text, ZelGroup* group,
                                  bool echo) {
    if (!localPlayer || group == nullptr)
        return false;
    return SendText(reliable, text, group->GetID(), group, nullptr, echo);
}

// A non-null player selects the direct send; otherwise the group is used, null meaning everyone.
// The public senders check localPlayer first, since its id is written here unchecked.
bool NetworkGame::SendText(bool reliable, const Core::String& text, std::uint32_t target,
                           ZelGroup* group, ZelPlayer* player, bool echo) {
    sendBuffer.Clear();
    NetProtocol::WriteText(localPlayer->GetID(), target, text, sendBuffer);
    const std::int32_t type = ToWire(NetPacketType::Text);
    const bool sent =
        player != nullptr
            ? SendToPlayer(type, sendBuffer.Data(), sendBuffer.Size(), player, reliable)
            : SendToGroup(type, sendBuffer.Data(), sendBuffer.Size(), group, reliable);
    // The echo arrives as an ordinary received text. On a client it is the only way to see one's
    // own text, because ClientText drops the host's relay of it.
    if (sent && echo && localPlayer)
        Tell(new NetTextMessage(TextReceived, text, localPlayer.Get()));
    // Carries out a stop the application asked for during the echo, once nothing here needs the
    // local player any more.
    FinishDeferredStop();
    return sent;
}

} // namespace Orvane
