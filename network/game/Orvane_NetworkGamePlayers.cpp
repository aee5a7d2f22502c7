// The network game's players and groups: membership, sending to groups and
// players, and the frame end of the remote keyboards.

#include "network/game/Orvane_NetworkGame.h"

#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

namespace Orvane {

namespace NetworkGamePlayersDetail {
// Process-wide, never reset: the first player id given is 1.
std::uint32_t lastPlayerId = 0;
} // namespace NetworkGamePlayersDetail

// Ids double as the join reply's code, which is signed and means refusal when negative, so they
// must stay at or below 0x7FFFFFFF.
std::uint32_t NetworkGame::NextPlayerID() {
    return ++NetworkGamePlayersDetail::lastPlayerId;
}

ZelPlayer* NetworkGame::FindPlayer(std::uint32_t id) const {
    return allPlayers->FindPlayer(id);
}

ZelPlayer* NetworkGame::FindPlayer(const Core::String& name) const {
    return allPlayers->FindPlayer(name);
}

Core::Vector<Core::Ref<ZelPlayer>> NetworkGame::GetPlayers() const {
    return allPlayers->GetMembers();
}

// Sees only groups without an owner and those of the given owner; a null owner stands for the
// local player. Two clients may therefore use the same group id: with the packet's sender as
// owner, the host's handlers find that sender's group and not the other's. The first match in list
// order wins.
ZelGroup* NetworkGame::FindGroup(std::uint32_t id, ZelPlayer* owner) const {
    if (owner == nullptr)
        owner = localPlayer.Get();
    for (const Core::Ref<ZelGroup>& group : groups)
        if (group->GetID() == id && (group->GetOwner() == nullptr || group->GetOwner() == owner))
            return group.Get();
    return nullptr;
}

ZelGroup* NetworkGame::FindGroup(const Core::String& name, ZelPlayer* owner) const {
    if (owner == nullptr)
        owner = localPlayer.Get();
    for (const Core::Ref<ZelGroup>& group : groups)
        if (group->GetName() == name && (group->GetOwner() == nullptr || group->GetOwner() == owner))
            return group.Get();
    return nullptr;
}

// The host only stores the group and keeps the owner it came with, because HostGroupCreated passes
// clients' groups through here. A client takes ownership itself, refuses an empty group and has to
// send it to the host first.
bool NetworkGame::CreateGroup(ZelGroup* group) {
    if (!localPlayer || group == nullptr || !IsRunning())
        return false;
    if (isHost) {
        if (!hostingOpen)
            return false;
        groups.emplace_back(group);
        return true;
    }
    if (!connected)
        return false;
    group->SetOwner(localPlayer.Get());
    if (group->GetSize() == 0)
        return false;
    sendBuffer.Clear();
    NetProtocol::WriteGroupCreated(localPlayer->GetID(), group->GetID(), group->GetName(),
                                   group->GetMemberIds(), sendBuffer);
    if (!SendToGroup(ToWire(NetPacketType::GroupCreated), sendBuffer.Data(), sendBuffer.Size(),
                     nullptr, true))
        return false;
    // Listed only after the send succeeded, so a failed send leaves the local list unchanged.
    groups.emplace_back(group);
    return true;
}

bool NetworkGame::DestroyGroup(ZelGroup* group) {
    if (!localPlayer || !IsRunning())
        return false;
    // Matches by pointer, so another group with the same id or name stays. The list may hold the
    // last reference: the caller must not use the group afterwards without a reference of its own.
    const auto forget = [this, group] {
        std::erase_if(groups, [group](const Core::Ref<ZelGroup>& g) { return g.Get() == group; });
    };
    if (isHost) {
        if (!hostingOpen)
            return false;
        forget();
        return true;
    }
    if (!connected || group == nullptr)
        return false;
    sendBuffer.Clear();
    NetProtocol::WriteIdPair(localPlayer->GetID(), group->GetID(), sendBuffer);
    if (!SendToGroup(ToWire(NetPacketType::GroupDestroyed), sendBuffer.Data(), sendBuffer.Size(),
                     nullptr, true))
        return false;
    forget();
    return true;
}

// Used on both sides: the host for a player it has accepted, a client for each record the host
// sends. The result does not depend on the application's answer to PlayerArrived.
bool NetworkGame::AddPlayer(ZelPlayer* player) {
    if (!IsRunning() || player == nullptr)
        return false;
    Core::Ref<ZelPlayer> hold(player);
    if (hostingOpen) {
        // HostInput writes the member's input packets into these devices.
        player->SetDevices(Input::Keyboard::CreateRemote(), Input::Mouse::CreateRemote());
        // Sent before the player enters the list, so the newcomer is not sent its own record. If 3
        // joins 1 (local) and 2, only 2 gets a record here; 3 already has those of 1 and 2 from
        // SendPlayerListTo.
        SendRecordToRemotes(NetPacketType::PlayerJoined, *player);
    } else if (player->IsHost()) {
        // The host's player is reached where the connection leads, not at
        // the address its record names.
        Network::Address peer;
        if (session->GetPeerAddress(NetProtocol::ClientStreamKey, peer))
            player->SetAddress(peer);
    }
    allPlayers->AddPlayer(player);
    Tell(new NetPlayerMessage(PlayerArrived, player));
    return true;
}

// The player may be a fresh object read from the host's record (ClientPlayerLeft), so the list
// entry is removed by id, not by pointer.
bool NetworkGame::RemovePlayer(ZelPlayer* player) {
    if (!IsRunning() || player == nullptr)
        return false;
    // The list may hold the last other reference, and the player is still read after its removal.
    Core::Ref<ZelPlayer> hold(player);
    const bool wasLocal = player->IsLocal();
    const bool wasHost = player->IsHost();
    // Told before the removal, so the application can still look the player up during the
    // callback.
    Tell(new NetPlayerMessage(PlayerDeparted, player));
    allPlayers->RemovePlayer(player->GetID());
    if (hostingOpen)
        SendRecordToRemotes(NetPacketType::PlayerLeft, *player);
    if (wasLocal) {
        // This clears connected, so the host branch below cannot report SessionLost a second time.
        if (connected)
            LoseClientSession();
        localPlayer.Reset();
    }
    if (wasHost) {
        if (connected) {
            LoseClientSession();
            localPlayer.Reset();
        } else if (hostingOpen) {
            // Cleared before the sockets close and the application is told, so a send made from
            // that callback is refused.
            hostingOpen = false;
            session->CloseSocket(Network::Zel_Session::ListenKey, false);
            session->CloseSocket(NetProtocol::HostDatagramKey, false);
            Tell(new NetSessionMessage(SessionLost, hostAddress));
            allPlayers->Clear();
            localPlayer.Reset();
            session->StopListening(false);
        }
    }
    return true;
}

// Drops connected first, so sends from the SessionLost callback fail, and empties the player list
// last, so the callback can still read it. Resetting localPlayer is left to the caller.
void NetworkGame::LoseClientSession() {
    connected = false;
    session->CloseSocket(NetProtocol::ClientStreamKey, false);
    session->CloseSocket(NetProtocol::ClientDatagramKey, false);
    Tell(new NetSessionMessage(SessionLost, hostAddress));
    allPlayers->Clear();
}

// Uses the listening socket's connections, as clients accept player records on their stream
// connection only.
void NetworkGame::SendRecordToRemotes(NetPacketType type, const ZelPlayer& player) {
    NetProtocol::PacketWriter record;
    record.Record(player);
    for (const Core::Ref<ZelPlayer>& member : allPlayers->GetMembers()) {
        if (member->IsLocal())
            continue;
        session->Send(Network::Zel_Session::ListenKey, ToWire(type), record.Data(),
                      static_cast<int>(record.Size()), member->GetAddress(), nullptr);
    }
}

void NetworkGame::SendPlayerListTo(ZelPlayer* player) {
    if (!IsRunning() || player == nullptr)
        return;
    NetProtocol::PacketWriter record;
    for (const Core::Ref<ZelPlayer>& member : allPlayers->GetMembers()) {
        // The writer is reused; without this each packet would start with the records of the
        // members before it.
        record.Clear();
        record.Record(*member);
        session->Send(Network::Zel_Session::ListenKey, ToWire(NetPacketType::PlayerJoined),
                      record.Data(), static_cast<int>(record.Size()), player->GetAddress(), nullptr);
    }
}

// The host sends one copy to each remote member, a null group meaning all players. A client sends
// a single packet to the host whatever the group, so the target must be in the payload for the
// host to relay it.
bool NetworkGame::SendToGroup(std::int32_t type, const void* data, std::uint32_t size,
                              ZelGroup* group, bool reliable) {
    // The session takes the size as an int, whose largest value is 0x7FFFFFFF.
    if (!IsRunning() || size > 0x7FFFFFFF)
        return false;
    if (isHost) {
        if (!hostingOpen)
            return false;
        const int key = reliable ? Network::Zel_Session::ListenKey : NetProtocol::HostDatagramKey;
        bool all = true;
        // A relayed text or data packet goes back to its sender too if that is a member;
        // ClientText and ClientData drop it there. One failed send does not stop the others, but
        // makes the result false.
        for (const Core::Ref<ZelPlayer>& member : (group != nullptr ? group : allPlayers.Get())->GetMembers()) {
            if (member->IsLocal())
                continue;
            if (!session->Send(key, type, data, static_cast<int>(size), member->GetAddress(), nullptr))
                all = false;
        }
        return all;
    }
    if (!connected)
        return false;
    const int key = reliable ? NetProtocol::ClientStreamKey : NetProtocol::ClientDatagramKey;
    return session->Send(key, type, data, static_cast<int>(size), hostAddress, nullptr);
}

// Only the host uses the player argument; a client's packet goes to the host even when it is null.
bool NetworkGame::SendToPlayer(std::int32_t type, const void* data, std::uint32_t size,
                               ZelPlayer* player, bool reliable) {
    if (!IsRunning() || size > 0x7FFFFFFF)
        return false;
    if (isHost) {
        if (!hostingOpen || player == nullptr)
            return false;
        const int key = reliable ? Network::Zel_Session::ListenKey : NetProtocol::HostDatagramKey;
        return session->Send(key, type, data, static_cast<int>(size), player->GetAddress(), nullptr);
    }
    if (!connected)
        return false;
    const int key = reliable ? NetProtocol::ClientStreamKey : NetProtocol::ClientDatagramKey;
    return session->Send(key, type, data, static_cast<int>(size), hostAddress, nullptr);
}

// Keyboard packets come only while a key is active, so without this a member who lets go of
// everything would keep its last keys on the host. It must run after the frame has read them.
void NetworkGame::UpdatePlayerInput(float) {
    for (const Core::Ref<ZelPlayer>& member : allPlayers->GetMembers()) {
        Input::Keyboard* keyboard = member->GetKeyboard();
        if (keyboard == nullptr || (isHost && member->IsLocal()))
            continue;
        keyboard->Clear();
    }
}

} // namespace Orvane
