// The packets of a session's running play, by side: groups, networked
// objects, texts and data (with the host's relays), input, level names and
// world states. The session's own packets (joins, announcements, pings,
// player records) are handled in Orvane_NetworkGameSessionPackets.cpp.
//
// Everything here comes from a peer and has passed its row's gate
// (Orvane_NetworkGamePacketTable.cpp): this side's session is open, the
// packet came on the socket its row allows, and on the host from a remote
// member, the packet's sender. A payload that does not hold its fields is
// ignored whole; on the host, so is one whose first id claims another
// player than its sender.

#include "network/game/Orvane_NetworkGame.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetMessage.h"
#include "network/game/Orvane_NetworkFile.h"

namespace Orvane {

namespace NetworkGamePlayPacketsDetail {

Level* CurrentLevel() {
    Game* game = Game::GetInstance();
    return game != nullptr ? game->GetCurrentLevel() : nullptr;
}

} // namespace NetworkGamePlayPacketsDetail

// --- The host

void NetworkGame::HostGroupCreated(const Packet& packet) {
    std::uint32_t claimed = 0, groupId = 0;
    Core::String name;
    Core::Vector<std::uint32_t> members;
    if (!NetProtocol::ReadGroupCreated(packet.payload, packet.size, claimed, groupId, name,
                                       members))
        return;
    Core::Ref<ZelGroup> group(new ZelGroup(name, packet.sender));
    group->SetID(groupId);
    for (std::uint32_t id : members)
        group->AddPlayer(allPlayers->FindPlayer(id));
    CreateGroup(group.Get());
}

void NetworkGame::HostGroupDestroyed(const Packet& packet) {
    std::uint32_t claimed = 0, groupId = 0;
    if (!NetProtocol::ReadIdPair(packet.payload, packet.size, claimed, groupId))
        return;
    // Only a group the sender made: the groups without an owner
    // ("All_Players" among them) are the host's.
    ZelGroup* group = FindGroup(groupId, packet.sender);
    if (group != nullptr && group->GetOwner() == packet.sender)
        DestroyGroup(group);
}

void NetworkGame::HostObjectDestroyed(const Packet& packet) {
    std::uint32_t owner = 0, serial = 0;
    if (!NetProtocol::ReadIdPair(packet.payload, packet.size, owner, serial))
        return;
    if (!objectList.EraseFromLayer(owner, serial))
        return;
    SendToGroup(ToWire(NetPacketType::ObjectDestroyed), packet.payload, packet.size, nullptr, true);
}

void NetworkGame::HostText(const Packet& packet) {
    std::uint32_t claimed = 0, target = 0;
    Core::String text;
    if (!NetProtocol::ReadText(packet.payload, packet.size, claimed, target, text))
        return;
    Core::Ref<ZelGroup> group(FindGroup(target, packet.sender));
    if (!group)
        return;
    SendToGroup(ToWire(NetPacketType::Text), packet.payload, packet.size, group.Get(), true);
    if (localPlayer && group->Contains(localPlayer.Get()))
        Tell(new NetTextMessage(TextReceived, text, packet.sender));
}

void NetworkGame::HostData(const Packet& packet) {
    NetProtocol::DataFields data;
    if (!NetProtocol::ReadData(packet.payload, packet.size, data))
        return;
    Core::Ref<ZelGroup> group(FindGroup(data.group, packet.sender));
    if (!group)
        return;
    SendToGroup(ToWire(NetPacketType::Data), packet.payload, packet.size, group.Get(), true);
    if (localPlayer && group->Contains(localPlayer.Get()))
        Tell(new NetDataMessage(DataReceived, data.value, data.size, data.bytes, packet.sender));
}

void NetworkGame::HostInput(const Packet& packet) {
    if (packet.size < NetProtocol::InputHeaderSize)
        return;
    const std::uint8_t* block = packet.payload + NetProtocol::InputHeaderSize;
    const std::uint32_t blockSize = packet.size - NetProtocol::InputHeaderSize;
    // The devices check their blocks: whole key records only, keys below
    // 256, a mouse block of exactly its size.
    if (packet.event.type == ToWire(NetPacketType::KeyboardInput)) {
        if (Input::Keyboard* keyboard = packet.sender->GetKeyboard())
            keyboard->SetKeyRecords(block, blockSize);
    } else if (Input::Mouse* mouse = packet.sender->GetMouse()) {
        mouse->SetStateBlock(block, blockSize);
    }
}

void NetworkGame::HostWorldStateRequest(const Packet& packet) {
    SendWorldState(packet.sender);
}

// --- A client

void NetworkGame::ClientObjectCreated(const Packet& packet) {
    if (!packet.local->IsSynchronised())
        return;
    NetworkFile file(packet.payload, packet.size);
    objectList.ReadCreated(file, NetworkGamePlayPacketsDetail::CurrentLevel());
}

void NetworkGame::ClientObjectDestroyed(const Packet& packet) {
    std::uint32_t owner = 0, serial = 0;
    if (NetProtocol::ReadIdPair(packet.payload, packet.size, owner, serial))
        objectList.EraseFromLayer(owner, serial);
}

void NetworkGame::ClientObjectUpdate(const Packet& packet) {
    if (!packet.local->IsSynchronised())
        return;
    NetworkFile file(packet.payload, packet.size);
    objectList.ReadUpdate(file);
}

void NetworkGame::ClientText(const Packet& packet) {
    std::uint32_t senderId = 0, target = 0;
    Core::String text;
    if (!NetProtocol::ReadText(packet.payload, packet.size, senderId, target, text))
        return;
    ZelPlayer* sender = FindPlayer(senderId);
    if (sender == nullptr || sender->IsLocal())
        return;
    Tell(new NetTextMessage(TextReceived, text, sender));
}

void NetworkGame::ClientData(const Packet& packet) {
    NetProtocol::DataFields data;
    if (!NetProtocol::ReadData(packet.payload, packet.size, data))
        return;
    ZelPlayer* sender = FindPlayer(data.sender);
    if (sender == nullptr || sender->IsLocal())
        return;
    Tell(new NetDataMessage(DataReceived, data.value, data.size, data.bytes, sender));
}

void NetworkGame::ClientLevelName(const Packet& packet) {
    NetProtocol::PacketReader reader(packet.payload, packet.size);
    Core::String name;
    if (!reader.CString(name))
        return;
    Game* game = Game::GetInstance();
    if (game == nullptr)
        return;
    const Level* level = game->GetCurrentLevel();
    if (level == nullptr || level->GetName() != name)
        game->GoToLevel(name);
}

void NetworkGame::ClientWorldState(const Packet& packet) {
    NetworkFile file(packet.payload, packet.size);
    objectList.ReadWorldState(file, NetworkGamePlayPacketsDetail::CurrentLevel());
    packet.local->SetSynchronised(true);
}

} // namespace Orvane
