// The packets of a session's running play, by side: groups, networked
// objects, texts and data (with the host's relays), input, level names and
// world states. The session-level packets (joins, announcements, pings,
// player records) are handled in Orvane_NetworkGameSessionPackets.cpp.
//
// Everything here comes from a peer. A payload that does not hold its
// fields is ignored whole. Who sent a packet is never taken from the
// payload alone:
// - the host finds the sender by the address the packet came from (the
//   player's connection and its datagram socket share it) and ignores a
//   packet from no member, from its own player, or whose payload claims
//   another player's id;
// - a client takes its host's packets only from the connection to the host
//   and, for the packets that travel as datagrams, from the host's address
//   (checked before these handlers run).

#include "network/game/Orvane_NetworkGame.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetMessage.h"
#include "network/game/Orvane_NetworkFile.h"

namespace Orvane {

namespace NetworkGamePacketsDetail {

std::uint32_t PayloadSize(const Network::SessionEvent& event) {
    return event.payload != nullptr && event.payloadSize > 0
               ? static_cast<std::uint32_t>(event.payloadSize)
               : 0;
}

// The packets that travel only over the stream between client and host.
bool IsStreamOnly(NetPacketType type) {
    switch (type) {
    case NetPacketType::GroupCreated:
    case NetPacketType::GroupDestroyed:
    case NetPacketType::ObjectCreated:
    case NetPacketType::ObjectDestroyed:
    case NetPacketType::Data:
    case NetPacketType::WorldState:
    case NetPacketType::WorldStateRequest:
        return true;
    default:
        return false;
    }
}

Level* CurrentLevel() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetCurrentLevel() : nullptr;
}

} // namespace NetworkGamePacketsDetail

void NetworkGame::HandleHostPacket(Network::SessionEvent& event) {
    using namespace NetworkGamePacketsDetail;
    if (!hostingOpen || !localPlayer)
        return;
    const auto type = static_cast<NetPacketType>(event.type);
    const bool onStream = event.key == Network::Zel_Session::ListenKey;
    if (!onStream && (event.key != NetProtocol::HostDatagramKey || IsStreamOnly(type)))
        return;
    ZelPlayer* sender = allPlayers->FindPlayer(event.address);
    if (sender == nullptr || sender->IsLocal())
        return;
    const std::uint8_t* payload = event.payload;
    const std::uint32_t size = PayloadSize(event);
    // Holds the sender through callbacks that may end the session.
    Core::Ref<ZelPlayer> keep(sender);

    switch (type) {
    case NetPacketType::GroupCreated: {
        std::uint32_t claimed = 0, groupId = 0;
        Core::String name;
        Core::Vector<std::uint32_t> members;
        if (!NetProtocol::ReadGroupCreated(payload, size, claimed, groupId, name, members) ||
            claimed != sender->GetID())
            return;
        Core::Ref<ZelGroup> group(new ZelGroup(name, sender));
        group->SetID(groupId);
        for (std::uint32_t id : members)
            group->AddPlayer(allPlayers->FindPlayer(id));
        CreateGroup(group.Get());
        break;
    }
    case NetPacketType::GroupDestroyed: {
        std::uint32_t claimed = 0, groupId = 0;
        if (!NetProtocol::ReadIdPair(payload, size, claimed, groupId) || claimed != sender->GetID())
            return;
        // Only a group the sender made: the groups without an owner
        // ("All_Players" among them) are the host's.
        ZelGroup* group = FindGroup(groupId, sender);
        if (group != nullptr && group->GetOwner() == sender)
            DestroyGroup(group);
        break;
    }
    case NetPacketType::ObjectDestroyed: {
        std::uint32_t owner = 0, serial = 0;
        if (!NetProtocol::ReadIdPair(payload, size, owner, serial) || owner != sender->GetID())
            return;
        if (!objectList.EraseFromLayer(owner, serial))
            return;
        SendToGroup(ToWire(NetPacketType::ObjectDestroyed), payload, size, nullptr, true);
        break;
    }
    case NetPacketType::Text: {
        std::uint32_t claimed = 0, target = 0;
        Core::String text;
        if (!NetProtocol::ReadText(payload, size, claimed, target, text) ||
            claimed != sender->GetID())
            return;
        Core::Ref<ZelGroup> group(FindGroup(target, sender));
        if (!group)
            return;
        SendToGroup(ToWire(NetPacketType::Text), payload, size, group.Get(), true);
        if (localPlayer && group->Contains(localPlayer.Get()))
            Tell(new NetTextMessage(TextReceived, text, sender));
        break;
    }
    case NetPacketType::Data: {
        NetProtocol::DataFields data;
        if (!NetProtocol::ReadData(payload, size, data) || data.sender != sender->GetID())
            return;
        Core::Ref<ZelGroup> group(FindGroup(data.group, sender));
        if (!group)
            return;
        SendToGroup(ToWire(NetPacketType::Data), payload, size, group.Get(), true);
        if (localPlayer && group->Contains(localPlayer.Get()))
            Tell(new NetDataMessage(DataReceived, data.value, data.size, data.bytes, sender));
        break;
    }
    case NetPacketType::KeyboardInput:
    case NetPacketType::MouseInput: {
        std::uint32_t claimed = 0;
        if (!NetProtocol::ReadId(payload, size, claimed) || claimed != sender->GetID())
            return;
        const std::uint8_t* block = payload + NetProtocol::InputHeaderSize;
        const std::uint32_t blockSize = size - NetProtocol::InputHeaderSize;
        // The devices check their blocks: whole key records only, keys
        // below 256, a mouse block of exactly its size.
        if (type == NetPacketType::KeyboardInput) {
            if (Input::Keyboard* keyboard = sender->GetKeyboard())
                keyboard->SetKeyRecords(block, blockSize);
        } else if (Input::Mouse* mouse = sender->GetMouse()) {
            mouse->SetStateBlock(block, blockSize);
        }
        break;
    }
    case NetPacketType::WorldStateRequest: {
        std::uint32_t claimed = 0;
        if (!NetProtocol::ReadId(payload, size, claimed) || claimed != sender->GetID())
            return;
        SendWorldState(sender);
        break;
    }
    default:
        break;
    }
}

void NetworkGame::HandleClientPacket(Network::SessionEvent& event) {
    using namespace NetworkGamePacketsDetail;
    if (!connected || !localPlayer)
        return;
    const auto type = static_cast<NetPacketType>(event.type);
    const bool onStream = event.key == NetProtocol::ClientStreamKey;
    // Datagrams from anyone but the host never reach here.
    if (!onStream && (event.key != NetProtocol::ClientDatagramKey || IsStreamOnly(type)))
        return;
    const std::uint8_t* payload = event.payload;
    const std::uint32_t size = PayloadSize(event);
    // Holds the local player through callbacks that may end the session.
    Core::Ref<ZelPlayer> local(localPlayer);

    switch (type) {
    case NetPacketType::ObjectCreated: {
        if (!local->IsSynchronised())
            return;
        NetworkFile file(payload, size);
        objectList.ReadCreated(file, CurrentLevel());
        break;
    }
    case NetPacketType::ObjectDestroyed: {
        std::uint32_t owner = 0, serial = 0;
        if (NetProtocol::ReadIdPair(payload, size, owner, serial))
            objectList.EraseFromLayer(owner, serial);
        break;
    }
    case NetPacketType::ObjectUpdate: {
        if (!local->IsSynchronised())
            return;
        NetworkFile file(payload, size);
        objectList.ReadUpdate(file);
        break;
    }
    case NetPacketType::Text: {
        std::uint32_t senderId = 0, target = 0;
        Core::String text;
        if (!NetProtocol::ReadText(payload, size, senderId, target, text))
            return;
        ZelPlayer* sender = FindPlayer(senderId);
        if (sender == nullptr || sender->IsLocal())
            return;
        Tell(new NetTextMessage(TextReceived, text, sender));
        break;
    }
    case NetPacketType::Data: {
        NetProtocol::DataFields data;
        if (!NetProtocol::ReadData(payload, size, data))
            return;
        ZelPlayer* sender = FindPlayer(data.sender);
        if (sender == nullptr || sender->IsLocal())
            return;
        Tell(new NetDataMessage(DataReceived, data.value, data.size, data.bytes, sender));
        break;
    }
    case NetPacketType::LevelName: {
        NetProtocol::PacketReader reader(payload, size);
        Core::String name;
        if (!reader.CString(name))
            return;
        Game* game = Game::GetInstance();
        if (game == nullptr)
            return;
        const Level* level = game->GetCurrentLevel();
        if (level == nullptr || level->GetName() != name)
            game->GoToLevel(name);
        break;
    }
    case NetPacketType::WorldState: {
        NetworkFile file(payload, size);
        objectList.ReadWorldState(file, CurrentLevel());
        local->SetSynchronised(true);
        break;
    }
    default:
        break;
    }
}

} // namespace Orvane
