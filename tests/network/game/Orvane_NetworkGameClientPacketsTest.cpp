// The client's packet handler in one process: the client joins a stand-in
// host (a bare engine session that answers the join request), then packets
// are handed to the handler as the session would hand them, from the host
// or from strangers, on the sockets they belong to or not.

#include "NetworkGameTestSupport.h"

#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetObjectID.h"
#include "network/Network_MessageHeader.h"
#include "network/game/Orvane_NetObjectList.h"
#include "network/game/Orvane_NetProtocol.h"
#include "network/game/Orvane_NetworkFile.h"

namespace NetworkGameClientPacketsTest {

using namespace NetworkGameTest;
using Orvane::GameObject;
using Orvane::NetObjectList;
using Orvane::NetPacketType;
using Orvane::NetworkFile;
using Orvane::NetworkGame;

// Signed because the reply carries it through WriteInt32, while player ids are unsigned;
// comparisons therefore cast it. It differs from HostId so that a text relayed for the local
// player can be told from one by the host.
constexpr std::int32_t JoinedId = 7;
constexpr std::uint32_t HostId = 1;

// The stand-in host: answers a join request with the id JoinedId.
bool StandInHost(Network::SessionEvent* event) {
    // Everything but a join request is ignored. There is no game behind this session, so it sends
    // nothing else of its own accord and the tests decide which packets follow.
    if (event->kind == Network::MessageReceived &&
        event->type == Orvane::ToWire(NetPacketType::JoinRequest)) {
        std::uint8_t code[4];
        Network::MessageHeader::WriteInt32(code, JoinedId);
        // The reply goes back on the key and to the address the request came from, and its whole
        // payload is the four-byte id.
        event->session->Send(event->key, Orvane::ToWire(NetPacketType::JoinReply), code, 4,
                             event->address, nullptr);
    }
    return true;
}

std::string PlayerRecord(std::uint32_t id, bool isHost, const Network::Address& address,
                         const char* name) {
    // The record is written by the player class itself, so it keeps the layout the handler reads.
    // The buffer must have its full size before WriteRecord fills it.
    Orvane::ZelPlayer player(name, false, isHost, address);
    player.SetID(id);
    std::string bytes(player.GetRecordSize(), '\0');
    player.WriteRecord(reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

std::string Bytes(const NetworkFile& file) {
    // The size is passed along because the bytes hold zeros, at which a plain C string would end.
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Each test starts with a client that has joined as player 7, knows the host as player 1 and has
// the template "crate", but has not yet received a world state. Packets then go straight to the
// client's handler through Deliver, under the host's address or a stranger's.
class ClientPackets : public NetworkGameFixture {
protected:
    void SetUp() override {
        ASSERT_NE(net, nullptr);
        ASSERT_TRUE(standIn.Start("stand-in", "", false, &StandInHost, 0, true, 0, 0, 1));
        ASSERT_TRUE(standIn.Listen(NetworkTest::Loopback(0), 4));
        ASSERT_TRUE(standIn.GetLocalAddress(2, hostAddress));
        ASSERT_TRUE(net->Start(false, &RecordMessage, "", "", 5, 3, 60,
                               static_cast<std::uint16_t>(NetworkTest::FreeUdpPort()), 0));
        ASSERT_TRUE(net->JoinSession("me", hostAddress, ""));
        ASSERT_EQ(net->GetLocalPlayer()->GetID(), static_cast<std::uint32_t>(JoinedId));
        FromHost(NetPacketType::PlayerJoined, PlayerRecord(HostId, true, hostAddress, "host"));
        ASSERT_NE(net->FindPlayer(HostId), nullptr);
        // The template is registered twice on purpose: the game's copy lets the client build the
        // objects it receives, and the one in templates serves the host side, where Update writes
        // its packets.
        ASSERT_TRUE(net->AddNetworkGameObject(new GameObject(), "crate"));
        templates.AddTemplate(new GameObject(), "crate");
        // Drops whatever the set-up reported, so that tests count messages from zero.
        Messages().clear();
    }
    void TearDown() override {
        net->Stop();
        standIn.Stop();
    }

    // Key 3 is the stream and key 5 the datagram socket. The size handed over always matches the
    // payload here; tests that need a wrong size call Deliver themselves.
    bool FromHost(NetPacketType type, const std::string& payload, int key = 3) {
        return Deliver(&NetworkGame::ClientPacketHandler, key, hostAddress, type, payload,
                       static_cast<std::int32_t>(payload.size()));
    }

    // A host-side object of template "crate" with the next identity.
    Core::Ref<GameObject> HostObject(const char* name, float x) {
        Core::Ref<GameObject> object(new GameObject());
        object->SetNetworkTypeName("crate");
        object->SetName(name);
        object->SetPosition(x, 0.0f);
        // Each call yields a fresh identity owned by the host, so two objects made here never
        // stand for the same networked object.
        object->SetNetObjectId(Orvane::NetObjectID::CreateHere(HostId));
        return object;
    }
    std::string WorldState(std::initializer_list<GameObject*> objects, std::uint32_t layer = 1) {
        NetworkFile file;
        // The count comes first and is followed by one created record per object. Tests rely on
        // this layout when they replace the first four bytes to forge a count.
        file << static_cast<std::uint32_t>(objects.size());
        for (GameObject* object : objects)
            NetObjectList::WriteCreated(file, *object, layer);
        return Bytes(file);
    }
    // The same record as in a world state, without the count in front.
    static std::string Created(GameObject& object, std::uint32_t layer = 1) {
        NetworkFile file;
        NetObjectList::WriteCreated(file, object, layer);
        return Bytes(file);
    }
    std::string Update(GameObject& object) {
        NetworkFile file;
        // Written through the host-side list, which knows the template name that HostObject gives
        // its objects.
        templates.WriteUpdate(file, object);
        return Bytes(file);
    }
    float TargetX(std::size_t index) const {
        // Updates are observed through the target position, not the object's present position. The
        // index must lie inside the list.
        return net->GetNetObjects()[index]->GetNetworkTargetPosition().x;
    }

    // Stays open for the whole test, so the client has a live peer at hostAddress.
    Network::Zel_Session standIn;
    Network::Address hostAddress;
    // Belongs to the host side of the tests and is separate from the list inside net.
    NetObjectList templates;
};

TEST_F(ClientPackets, ObjectPacketsBeforeTheFirstWorldStateAreDroppedAndAcceptedAfterIt) {
    Core::Ref<GameObject> early = HostObject("early", 1.0f);
    Core::Ref<GameObject> held = HostObject("held", 2.0f);
    // The packet is dropped and not kept for later: after the world state below the list holds one
    // object, and "early" enters only when its packet is delivered again.
    FromHost(NetPacketType::ObjectCreated, Created(*early));
    EXPECT_TRUE(net->GetNetObjects().empty());
    // A copy the client already holds is not moved by an early update.
    Core::Ref<GameObject> copy(new GameObject());
    // The copy carries the same owner and serial as "held", so the update does name an object the
    // client has. It is the missing world state that stops it, and the target stays at 0 instead
    // of 90.
    copy->SetNetObjectId(new Orvane::NetObjectID(HostId, held->GetNetObjectId()->GetSerial()));
    ASSERT_TRUE(net->KeepNetObject(copy.Get()));
    held->SetPosition(90.0f, 0.0f);
    FromHost(NetPacketType::ObjectUpdate, Update(*held), 5);
    EXPECT_FLOAT_EQ(TargetX(0), 0.0f);

    FromHost(NetPacketType::WorldState, WorldState({held.Get()}));
    // One entry, not two: the copy and the listed object share an identity. The copy was given no
    // name, so "held" must come from the world state's record.
    ASSERT_EQ(net->GetNetObjects().size(), 1u);
    EXPECT_EQ(net->GetNetObjects()[0]->GetName(), "held");
    EXPECT_EQ(net->GetNetObjects()[0]->GetLayer(), game->GetCurrentLevel()->GetLayer(1));
    FromHost(NetPacketType::ObjectCreated, Created(*early));
    ASSERT_EQ(net->GetNetObjects().size(), 2u);
    held->SetPosition(120.0f, 0.0f);
    FromHost(NetPacketType::ObjectUpdate, Update(*held), 5);
    EXPECT_FLOAT_EQ(TargetX(0), 120.0f);
    const auto& id = early->GetNetObjectId();
    // A destroy packet is just the identity, owner first and then serial.
    FromHost(NetPacketType::ObjectDestroyed, Payload({id->GetOwnerID(), id->GetSerial()}));
    EXPECT_EQ(net->GetNetObjects().size(), 1u);
}

TEST_F(ClientPackets, ALevelNameSwitchesTheLevelOnceAndTheCurrentNameNothing) {
    FromHost(NetPacketType::LevelName, Terminated("arena"), 5);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    FromHost(NetPacketType::LevelName, Terminated("second"), 5);
    // A repeat while the switch is still pending leaves it pending.
    FromHost(NetPacketType::LevelName, Terminated("second"), 5);
    EXPECT_TRUE(game->IsLevelSwitchPending());
    // The packet only requests the switch; the game's update carries it out. From then on "second"
    // is the current name, so the same packet that started the switch does nothing.
    game->Update(1.0f / 60.0f);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "second");
    FromHost(NetPacketType::LevelName, Terminated("second"), 5);
    EXPECT_FALSE(game->IsLevelSwitchPending());
}

TEST_F(ClientPackets, ATextFromAnotherPlayerIsReportedAndTheLocalPlayersOwnRelayIsDropped) {
    FromHost(NetPacketType::Text, Payload({HostId, 1}, Terminated("hello")));
    ASSERT_EQ(CountOf(Orvane::TextReceived), 1u);
    EXPECT_EQ(Messages()[0].text, "hello");
    EXPECT_EQ(Messages()[0].sender, HostId);
    // The sender is the client itself, so this is its own text coming back through the host. The
    // next packet names player 99, whom the client does not know. Neither may raise the count
    // above one.
    FromHost(NetPacketType::Text, Payload({static_cast<std::uint32_t>(JoinedId), 1}, Terminated("echo")));
    FromHost(NetPacketType::Text, Payload({99, 1}, Terminated("nobody")));
    EXPECT_EQ(CountOf(Orvane::TextReceived), 1u);
    // The last number is the length of the bytes that follow, here 2 for "ab"; a case further down
    // claims 9 for the same two bytes and is refused.
    FromHost(NetPacketType::Data, Payload({HostId, 1, 5, 2}, "ab"));
    EXPECT_EQ(CountOf(Orvane::DataReceived), 1u);
}

// The defaults describe a proper packet from the host on the stream, so that a case spells out
// just what is wrong with it.
struct Forged {
    const char* name;
    NetPacketType type;
    std::string payload;
    int key = 3;
    bool stranger = false;
    // Added to the size told to the handler while the payload itself stays whole. With -20, the
    // seven bytes of "second" and its terminator are announced as -13.
    std::int32_t sizeDelta = 0;
};

TEST_F(ClientPackets, MalformedAndForgedPacketsOfEveryKindChangeNothing) {
    Core::Ref<GameObject> object = HostObject("crate", 1.0f);
    const std::string world = WorldState({object.Get()});
    const std::string created = Created(*object);
    // A layer, then a name length close to 4 GiB with five letters behind it: adding such a length
    // to an offset in 32 bits would wrap round.
    const std::string hugeName = Payload({1, 0xFFFFFFF0u}, "crate");
    // The client is not synchronised during these cases, so a world state that got through on the
    // wrong key or from a stranger would show in IsSynchronised.
    const Forged cases[] = {
        {.name = "world state as a datagram", .type = NetPacketType::WorldState, .payload = world,
         .key = 5},
        {.name = "world state on the discovery key", .type = NetPacketType::WorldState,
         .payload = world, .key = 1},
        {.name = "world state from a stranger's datagram", .type = NetPacketType::WorldState,
         .payload = world, .key = 5, .stranger = true},
        {.name = "level name from a stranger", .type = NetPacketType::LevelName,
         .payload = Terminated("second"), .key = 5, .stranger = true},
        {.name = "level name on the discovery key", .type = NetPacketType::LevelName,
         .payload = Terminated("second"), .key = 1},
        {.name = "level name without terminator", .type = NetPacketType::LevelName,
         .payload = "second"},
        {.name = "empty level name packet", .type = NetPacketType::LevelName, .payload = ""},
        {.name = "level name with a negative size", .type = NetPacketType::LevelName,
         .payload = Terminated("second"), .sizeDelta = -20},
        {.name = "a second join reply", .type = NetPacketType::JoinReply, .payload = Payload({3})},
        {.name = "the host leaving, by a stranger", .type = NetPacketType::PlayerLeft,
         .payload = PlayerRecord(HostId, true, NetworkTest::Loopback(1), "host"), .key = 5,
         .stranger = true},
        {.name = "a player joining by datagram", .type = NetPacketType::PlayerJoined,
         .payload = PlayerRecord(40, false, NetworkTest::Loopback(2), "ghost"), .key = 5},
        {.name = "an announcement on the stream", .type = NetPacketType::Announcement,
         .payload = std::string(40, 'a')},
        {.name = "text from a stranger", .type = NetPacketType::Text,
         .payload = Payload({HostId, 1}, Terminated("hi")), .key = 5, .stranger = true},
        {.name = "text without terminator", .type = NetPacketType::Text,
         .payload = Payload({HostId, 1}, "hi")},
        {.name = "data past its payload", .type = NetPacketType::Data,
         .payload = Payload({HostId, 1, 5, 9}, "ab")},
        {.name = "a request only a host takes", .type = NetPacketType::JoinRequest,
         .payload = Payload({0})},
    };
    for (const Forged& c : cases) {
        const Network::Address from = c.stranger ? NetworkTest::Loopback(41999) : hostAddress;
        // The handler answers true for refused packets too, so the result says nothing about
        // acceptance. The checks below look at the state instead, after each packet, which ties a
        // change to the case that caused it.
        EXPECT_TRUE(Deliver(&NetworkGame::ClientPacketHandler, c.key, from, c.type, c.payload,
                            static_cast<std::int32_t>(c.payload.size()) + c.sizeDelta))
            << c.name;
        EXPECT_TRUE(net->IsNetworkGame()) << c.name;
        // The second join reply carries the id 3, which would replace 7 here if it were taken.
        EXPECT_EQ(net->GetLocalPlayer()->GetID(), static_cast<std::uint32_t>(JoinedId)) << c.name;
        EXPECT_FALSE(net->GetLocalPlayer()->IsSynchronised()) << c.name;
        EXPECT_FALSE(game->IsLevelSwitchPending()) << c.name;
        EXPECT_EQ(net->FindPlayer(40), nullptr) << c.name;
        EXPECT_TRUE(net->GetSessions().empty()) << c.name;
        EXPECT_TRUE(Messages().empty()) << c.name;
    }

    // Synchronised now: object packets that do not read whole, or name a
    // layer the level lacks, enter nothing.
    FromHost(NetPacketType::WorldState, Payload({0}));
    // Without this the packets below would be dropped for lack of a world state, and the checks
    // would pass without the records being read at all.
    ASSERT_TRUE(net->GetLocalPlayer()->IsSynchronised());
    // Two payloads are spliced from good ones. The world state with a huge count keeps everything
    // after its four count bytes. The unregistered template replaces the first 13 bytes of a
    // created record, 4 for the layer, 4 for the name length and 5 for "crate", with the equally
    // long "ghost", so the rest still lines up.
    const Forged objects[] = {
        {.name = "layer 99", .type = NetPacketType::ObjectCreated, .payload = Created(*object, 99)},
        {.name = "world state naming layer 99", .type = NetPacketType::WorldState,
         .payload = WorldState({object.Get()}, 99)},
        {.name = "a huge template name", .type = NetPacketType::ObjectCreated, .payload = hugeName},
        {.name = "a created record cut short", .type = NetPacketType::ObjectCreated,
         .payload = created, .sizeDelta = -3},
        {.name = "a world state cut short", .type = NetPacketType::WorldState, .payload = world,
         .sizeDelta = -1},
        {.name = "a world state with a huge count", .type = NetPacketType::WorldState,
         .payload = Payload({0xFFFFFFFFu}) + world.substr(4)},
        {.name = "created as a datagram", .type = NetPacketType::ObjectCreated, .payload = created,
         .key = 5},
        {.name = "an unregistered template", .type = NetPacketType::ObjectCreated,
         .payload = Payload({1, 5}, "ghost") + created.substr(13)},
    };
    for (const Forged& c : objects) {
        EXPECT_TRUE(Deliver(&NetworkGame::ClientPacketHandler, c.key, hostAddress, c.type,
                            c.payload, static_cast<std::int32_t>(c.payload.size()) + c.sizeDelta))
            << c.name;
        EXPECT_TRUE(net->GetNetObjects().empty()) << c.name;
    }
}

// What a client holds that a packet from its host can change.
struct ClientView {
    std::size_t heard, players, sessions;
    // Holds one entry per object, so the vector shows an object arriving or leaving through its
    // length and an update through its values.
    std::vector<float> targetXs; // of the networked objects, in list order
    bool synchronised, switching;
    // The defaulted comparison covers each member, so a field added here is compared without
    // further work.
    bool operator==(const ClientView&) const = default;
};

TEST_F(ClientPackets, EveryPacketAClientTakesIsTakenWholeAndChangesNothingCutShort) {
    // The object packets act on a synchronised client with an empty list.
    const auto synchronise = [&] { FromHost(NetPacketType::WorldState, Payload({0})); };
    // Each payload is a function and not a fixed string, because several packets have an effect
    // only after others: a player must have joined before leaving, and an object must exist before
    // it is updated or destroyed.
    const std::vector<PacketSample> samples = {
        {.name = "player joined", .type = NetPacketType::PlayerJoined, .key = 3,
         .payload = [&] { return PlayerRecord(40, false, NetworkTest::Loopback(2), "ghost"); }},
        {.name = "player left", .type = NetPacketType::PlayerLeft, .key = 3,
         .payload = [&] {
             // Player 41 has to be known first, or the leaving packet would change nothing even
             // when whole. The same record serves for both packets.
             const std::string record = PlayerRecord(41, false, NetworkTest::Loopback(3), "gone");
             FromHost(NetPacketType::PlayerJoined, record);
             return record;
         }},
        {.name = "text", .type = NetPacketType::Text, .key = 5,
         .payload = [&] { return Payload({HostId, 1}, Terminated("hello")); }},
        {.name = "data", .type = NetPacketType::Data, .key = 3,
         .payload = [&] { return Payload({HostId, 1, 5, 2}, "ab"); }},
        {.name = "level name", .type = NetPacketType::LevelName, .key = 5,
         .payload = [&] { return Terminated("second"); }},
        {.name = "world state", .type = NetPacketType::WorldState, .key = 3,
         .payload = [&] {
             synchronise();
             // The temporary reference lives until the end of the full expression, so the raw
             // pointer in the list stays valid while WorldState writes the record.
             return WorldState({HostObject("listed", 1.0f).Get()});
         }},
        {.name = "object created", .type = NetPacketType::ObjectCreated, .key = 3,
         .payload = [&] {
             synchronise();
             return Created(*HostObject("created", 2.0f));
         }},
        {.name = "object update", .type = NetPacketType::ObjectUpdate, .key = 5,
         .payload = [&] {
             synchronise();
             Core::Ref<GameObject> object = HostObject("moved", 3.0f);
             FromHost(NetPacketType::ObjectCreated, Created(*object));
             // The object was created at 3 and the update says 120, so taking the update shows as
             // a changed target.
             object->SetPosition(120.0f, 0.0f);
             return Update(*object);
         }},
        {.name = "object destroyed", .type = NetPacketType::ObjectDestroyed, .key = 3,
         .payload = [&] {
             synchronise();
             // The object is created on the client first, so that a destroy packet which is taken
             // shortens the list by one.
             Core::Ref<GameObject> object = HostObject("gone", 4.0f);
             FromHost(NetPacketType::ObjectCreated, Created(*object));
             const auto& id = object->GetNetObjectId();
             return Payload({id->GetOwnerID(), id->GetSerial()});
         }},
        // Answered with a ping reply, sent to the host.
        {.name = "ping", .type = NetPacketType::Ping, .key = 5,
         .payload = [&] { return Payload({HostId}); }, .seen = false},
        // Taken only inside JoinSession, while the client waits for it.
        {.name = "join reply", .type = NetPacketType::JoinReply, .key = 3,
         .payload = [&] { return Payload({3}); }, .seen = false},
        // Heard only before joining: the client starts again, unjoined.
        {.name = "announcement", .type = NetPacketType::Announcement,
         .key = Network::Zel_Session::DiscoveryKey,
         .payload = [&] {
             // Each preparation restarts the client on a newly found free port and leaves it
             // without a session, the state in which announcements are heard.
             net->Stop();
             EXPECT_TRUE(net->Start(false, &RecordMessage, "", "", 5, 3, 60,
                                    static_cast<std::uint16_t>(NetworkTest::FreeUdpPort()), 0));
             Orvane::NetProtocol::AnnouncementInfo info;
             info.address = hostAddress;
             info.maxPlayers = 4;
             info.players = 1;
             info.hostName = "alpha";
             info.networkId = "cadrith";
             Orvane::NetProtocol::PacketWriter writer;
             Orvane::NetProtocol::WriteAnnouncement(info, writer);
             return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
         }},
    };
    // The last argument takes a fresh view of the client, to be compared with other views of it.
    ExpectEachTakenWholeAndNotCutShort(false, samples, hostAddress, [&] {
        ClientView view{.heard = Messages().size(),
                        .players = net->GetPlayers().size(),
                        .sessions = net->GetSessions().size(),
                        .targetXs = {},
                        .synchronised = net->GetLocalPlayer() != nullptr &&
                                        net->GetLocalPlayer()->IsSynchronised(),
                        .switching = game->IsLevelSwitchPending()};
        for (std::size_t i = 0; i < net->GetNetObjects().size(); ++i)
            view.targetXs.push_back(TargetX(i));
        return view;
    });
}

TEST_F(ClientPackets, ATypeOutsideThePacketTableIsRefusedOnEverySocket) {
    // The payload is a good text from a known player, so the type is the one thing left to refuse.
    const std::string text = Payload({HostId, 1}, Terminated("hi"));
    // One below the table, the first value past its end, and the largest and smallest 32-bit
    // integers; the last two would land far outside the table if used as an index.
    for (const std::int32_t type : {-1, Orvane::ToWire(NetPacketType::Count), 0x7FFFFFFF,
                                    static_cast<std::int32_t>(0x80000000u)})
        for (const int key : {3, 5}) {
            // True again means handled, not accepted; the empty message list is what shows the
            // refusal.
            EXPECT_TRUE(FromHost(static_cast<NetPacketType>(type), text, key)) << type;
            EXPECT_TRUE(Messages().empty()) << type;
        }
}

} // namespace NetworkGameClientPacketsTest
