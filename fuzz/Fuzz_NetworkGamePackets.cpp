// Fuzzes the network game's two packet handlers with what a peer can send:
// every packet type, on every socket key, from a member's (or the host's)
// address or a stranger's. The first byte picks the side: a host with two
// remote members, or a client joined to a stand-in host; then packets
// follow, each {u8 key and sender, u8 type, u16 size, payload}. The game
// runs a level with layers, so that object packets are entered. Whatever
// the bytes, nothing may overrun, and the side must stay in its session.

#include "FuzzSupport.h"

#include "support/TestLevelFactory.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetObjectID.h"
#include "input/Input_KeyState.h"
#include "network/Network_MessageHeader.h"
#include "network/Network_Settings.h"
#include "network/game/Orvane_NetObjectList.h"
#include "network/game/Orvane_NetProtocol.h"
#include "network/game/Orvane_NetworkFile.h"
#include "network/game/Orvane_NetworkGame.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace FuzzNetworkGamePackets {

using Orvane::NetPacketType;
using Orvane::NetworkGame;

constexpr std::uint32_t MemberId = 50;
constexpr std::int32_t JoinedId = 7;
constexpr std::uint16_t MemberPort = 41001;
// The side is made again after this many inputs, so that what the inputs
// add (players, groups, objects) stays bounded.
constexpr int InputsPerSide = 256;

Core::Ref<Renderer::IRenderer> MakeRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

bool StandInHost(Network::SessionEvent* event) {
    if (event->kind == Network::MessageReceived &&
        event->type == Orvane::ToWire(NetPacketType::JoinRequest)) {
        std::uint8_t code[4];
        Network::MessageHeader::WriteInt32(code, JoinedId);
        event->session->Send(event->key, Orvane::ToWire(NetPacketType::JoinReply), code, 4,
                             event->address, nullptr);
    }
    return true;
}

bool Quiet(Orvane::NetMessage*) {
    return true;
}

class World {
public:
    World() {
        Network::Settings::SetLocalHost("127.0.0.1");
        Network::Settings::SetBroadcastAddress("127.255.255.255");
        auto* factory = new OrvaneTest::TestLevelFactory();
        factory->AddStandardLevel("arena");
        factory->AddStandardLevel("second");
        Engine::ApplicationSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.fullScreen = false;
        game = new Orvane::Game(factory, settings, 0, &MakeRenderer);
        game->Update();
        net = dynamic_cast<NetworkGame*>(game->GetNetworkEngine());
        standIn.Start("stand-in", "", false, &StandInHost, 0, true, 0, 0, 1);
        standIn.Listen(Network::Address("127.0.0.1", 0), 4);
        standIn.GetLocalAddress(2, hostAddress);
    }

    // The side the input asks for, running; false when it cannot be made.
    bool Side(bool host) {
        if (net == nullptr)
            return false;
        if (host == isHost && inputs++ < InputsPerSide && net->IsNetworkGame())
            return true;
        net->Stop();
        Settle();
        inputs = 0;
        isHost = host;
        if (!net->Start(host, &Quiet, "fuzz", "", 5, 3, 60, 0, 0))
            return false;
        net->AddNetworkGameObject(new Orvane::GameObject(), "crate");
        if (host) {
            if (!net->HostSession("host", 8, 1, 0.25f))
                return false;
            Core::Ref<Orvane::ZelPlayer> member(new Orvane::ZelPlayer(
                "member", false, false, Network::Address("127.0.0.1", MemberPort)));
            member->SetID(MemberId);
            net->AddPlayer(member.Get());
            return true;
        }
        return net->JoinSession("me", hostAddress, "");
    }

    // Objects taken out of layers are let go.
    void Settle() {
        if (Orvane::Level* level = game->GetCurrentLevel())
            for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i)
                level->GetLayer(i)->Update(0.0f);
    }

    Network::Address Sender(bool stranger) const {
        if (stranger)
            return Network::Address("127.0.0.1", 41999);
        return isHost ? Network::Address("127.0.0.1", MemberPort) : hostAddress;
    }

    Core::Ref<Orvane::Game> game;
    NetworkGame* net = nullptr;
    Network::Zel_Session standIn;
    Network::Address hostAddress;
    bool isHost = false;
    int inputs = InputsPerSide;
};

World& GetWorld() {
    // The game needs a window; the fuzz runs have no display.
    static World* world = (setenv("SDL_VIDEODRIVER", "offscreen", 1), new World());
    return *world;
}

// The game is built before the first input, not in it.
void BuildWorld() {
    (void)GetWorld();
}
ORVANE_FUZZ_STARTUP(BuildWorld);

// --- Seeds: one packet of every kind, as the project writes them.

void Append(std::vector<std::uint8_t>& input, std::uint8_t keyAndSender, NetPacketType type,
            const void* payload, std::size_t size) {
    input.push_back(keyAndSender);
    input.push_back(static_cast<std::uint8_t>(type));
    input.push_back(static_cast<std::uint8_t>(size & 0xFF));
    input.push_back(static_cast<std::uint8_t>(size >> 8));
    const auto* bytes = static_cast<const std::uint8_t*>(payload);
    input.insert(input.end(), bytes, bytes + size);
}

void Append(std::vector<std::uint8_t>& input, std::uint8_t key, NetPacketType type,
            const Orvane::NetProtocol::PacketWriter& writer) {
    Append(input, key, type, writer.Data(), writer.Size());
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    using namespace Orvane::NetProtocol;
    // Keys: index 0 is the stream, 1 the datagram socket.
    std::vector<std::uint8_t> host{1};
    PacketWriter writer;
    WriteText(MemberId, 1, "hello", writer);
    Append(host, 0, NetPacketType::Text, writer);
    writer.Clear();
    WriteGroupCreated(MemberId, 9, "team", {1, MemberId}, writer);
    Append(host, 0, NetPacketType::GroupCreated, writer);
    writer.Clear();
    WriteIdPair(MemberId, 9, writer);
    Append(host, 0, NetPacketType::GroupDestroyed, writer);
    writer.Clear();
    const std::uint8_t data[] = {'a', 'b'};
    WriteData({.sender = MemberId, .group = 1, .value = 3, .size = 2, .bytes = data}, writer);
    Append(host, 0, NetPacketType::Data, writer);
    writer.Clear();
    Input::KeyChange key;
    key.state.isPressed = 1;
    key.virtualKey = 65;
    writer.U32(MemberId);
    writer.Bytes(&key, sizeof key);
    Append(host, 1, NetPacketType::KeyboardInput, writer);
    writer.Clear();
    Input::MouseStateBlock mouse;
    writer.U32(MemberId);
    writer.Bytes(&mouse, sizeof mouse);
    Append(host, 1, NetPacketType::MouseInput, writer);
    writer.Clear();
    writer.U32(MemberId);
    Append(host, 0, NetPacketType::WorldStateRequest, writer);
    Append(host, 1, NetPacketType::PingReply, writer);
    writer.Clear();
    WriteIdPair(MemberId, 1, writer);
    Append(host, 0, NetPacketType::ObjectDestroyed, writer);
    seeds.Add("host", host.data(), host.size());

    std::vector<std::uint8_t> client{0};
    Orvane::NetObjectList list;
    list.AddTemplate(new Orvane::GameObject(), "crate");
    Core::Ref<Orvane::GameObject> object(new Orvane::GameObject());
    object->SetNetworkTypeName("crate");
    object->SetName("box");
    object->SetNetObjectId(new Orvane::NetObjectID(1, 1));
    list.Keep(object.Get());
    Orvane::NetworkFile world;
    list.WriteWorldState(world);
    Append(client, 0, NetPacketType::WorldState, world.GetData(), world.GetSize());
    Orvane::NetworkFile created;
    Orvane::NetObjectList::WriteCreated(created, *object, 1);
    Append(client, 0, NetPacketType::ObjectCreated, created.GetData(), created.GetSize());
    Orvane::NetworkFile update;
    list.WriteUpdate(update, *object);
    Append(client, 1, NetPacketType::ObjectUpdate, update.GetData(), update.GetSize());
    Append(client, 1, NetPacketType::LevelName, "second", 7);
    Orvane::ZelPlayer player("other", false, false, Network::Address("127.0.0.1", 40000));
    player.SetID(3);
    writer.Clear();
    writer.Record(player);
    Append(client, 0, NetPacketType::PlayerJoined, writer);
    writer.Clear();
    WriteText(3, 1, "hi", writer);
    Append(client, 0, NetPacketType::Text, writer);
    writer.Clear();
    WriteIdPair(1, 1, writer);
    Append(client, 0, NetPacketType::ObjectDestroyed, writer);
    Append(client, 0, NetPacketType::PlayerLeft, writer);
    seeds.Add("client", client.data(), client.size());
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzNetworkGamePackets

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzNetworkGamePackets;
    if (size < 1 || size > (1u << 16))
        return 0;
    World& world = GetWorld();
    const bool host = (data[0] & 1) != 0;
    if (!world.Side(host))
        return 0;
    static const int hostKeys[] = {2, 4, 0, 1};
    static const int clientKeys[] = {3, 5, 1, 0};
    const Network::EventHandler handler =
        host ? &NetworkGame::HostPacketHandler : &NetworkGame::ClientPacketHandler;
    std::size_t at = 1;
    while (at + 4 <= size) {
        const std::uint8_t keyAndSender = data[at];
        const std::uint8_t type = data[at + 1];
        std::size_t length = data[at + 2] | static_cast<std::size_t>(data[at + 3]) << 8;
        at += 4;
        if (length > size - at)
            length = size - at;
        // A copy of exactly the payload: an overread leaves it.
        std::vector<std::uint8_t> payload(data + at, data + at + length);
        at += length;
        Network::SessionEvent event;
        event.kind = Network::MessageReceived;
        event.key = (host ? hostKeys : clientKeys)[keyAndSender & 3];
        event.address = world.Sender((keyAndSender & 4) != 0);
        event.type = type % 20;
        event.payload = payload.empty() ? nullptr : payload.data();
        event.payloadSize = static_cast<std::int32_t>(payload.size());
        handler(&event);
        if (!world.net->IsRunning())
            break;
    }
    world.net->RemoveAllNetObjects();
    world.Settle();
    return 0;
}
