// The host's packet handler in one process: two remote members added by
// hand at loopback addresses, and packets handed to the handler as the
// session would hand them, from those addresses or from strangers.

#include "NetworkGameTestSupport.h"

#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "input/Input_KeyState.h"
#include "input/Input_Mouse.h"
#include "network/Network_MessageHeader.h"
#include "network/game/Orvane_NetProtocol.h"

#include <algorithm>
#include <cstring>

namespace NetworkGameHostPacketsTest {

using namespace NetworkGameTest;
using Orvane::NetPacketType;
using Orvane::NetworkGame;

// The members' ids are set by hand instead of coming from a join, and a packet names its sender
// with them. They are kept apart from the low ids of the host's process, where the group of all
// players has id 1.
constexpr std::uint32_t BobId = 50;
constexpr std::uint32_t CarolId = 51;

// Builds the raw bytes of one key press, to go behind the sender's id in a keyboard packet. The
// struct is copied as it lies in memory, so the record's length is sizeof(Input::KeyChange) and
// follows any change to that struct.
std::string KeyRecord(std::uint32_t key) {
    Input::KeyChange change;
    change.state.isPressed = 1;
    change.virtualKey = key;
    std::string bytes(sizeof change, '\0');
    std::memcpy(bytes.data(), &change, sizeof change);
    return bytes;
}

// SetUp gives each test a hosting game with bob and carol as members. Tests then send packets
// through FromBob, or through Deliver where the address or the told size must differ, and check
// the host's lists and recorded messages.
class HostPackets : public NetworkGameFixture {
protected:
    void SetUp() override {
        ASSERT_NE(net, nullptr);
        ASSERT_TRUE(net->Start(true, &RecordMessage, "host", "", 5, 3, 60,
                               static_cast<std::uint16_t>(NetworkTest::FreeUdpPort()), 0));
        ASSERT_TRUE(net->HostSession("host", 8, 1, 0.25f));
        // Each member has its own loopback port, so the sending address alone tells them apart:
        // 41001 is bob, 41002 is carol. Other ports, such as the 41999 used below, belong to no
        // member.
        for (auto [id, port] : {std::pair{BobId, 41001}, std::pair{CarolId, 41002}}) {
            Core::Ref<Orvane::ZelPlayer> player(
                new Orvane::ZelPlayer(id == BobId ? "bob" : "carol", false, false,
                                      NetworkTest::Loopback(port)));
            // The id must be in place before AddPlayer, because the lookups by BobId and CarolId
            // after the loop depend on it.
            player->SetID(id);
            ASSERT_TRUE(net->AddPlayer(player.Get()));
        }
        bob = net->FindPlayer(BobId);
        carol = net->FindPlayer(CarolId);
        // Drops whatever was recorded while the session started and the members were added. The
        // tests count messages from zero and read Messages()[0] as the answer to their own packet.
        Messages().clear();
    }

    // Sends a packet whose told size matches its payload, from bob's true address, so a test
    // varies only the type, the content and the key. Key 2 is the default; key 4 carries
    // datagrams. The result is the handler's own return value.
    bool FromBob(NetPacketType type, const std::string& payload, int key = 2) {
        return Deliver(&NetworkGame::HostPacketHandler, key, bob->GetAddress(), type, payload,
                       static_cast<std::int32_t>(payload.size()));
    }

    // A networked object of the host's in layer1, owned by owner.
    Orvane::GameObject* Networked(Orvane::ZelPlayer* owner) {
        // The local reference ends with this function, so the returned bare pointer is good only
        // while others, such as the layer, hold the object. A null owner makes the object the
        // host's own.
        Core::Ref<Orvane::GameObject> object(new Orvane::GameObject());
        Orvane::Layer* layer = game->GetCurrentLevel()->FindLayer("layer1");
        EXPECT_TRUE(layer->AddGameObject(object.Get(), true, owner));
        return object.Get();
    }

    Orvane::ZelPlayer* bob = nullptr;
    Orvane::ZelPlayer* carol = nullptr;
};

// The payload is the sender's id, the id of the group addressed, then the text with its
// terminator. The sender id agrees with the address the packet comes from; the forged cases
// further down break one of these at a time.
TEST_F(HostPackets, AGoodTextFromAMemberReachesTheHostsApplicationWithThatSender) {
    const std::uint32_t all = net->GetAllPlayers()->GetID();
    FromBob(NetPacketType::Text, Payload({BobId, all}, Terminated("hello")));
    ASSERT_EQ(CountOf(Orvane::TextReceived), 1u);
    EXPECT_EQ(Messages()[0].text, "hello");
    EXPECT_EQ(Messages()[0].sender, BobId);
}

// Carol's keyboard is checked too, since a key applied to the wrong member would otherwise go
// unnoticed. In the data packet the four numbers are sender, group, the application's value 7 and
// the byte count 3, which matches "xyz".
TEST_F(HostPackets, AGoodKeyboardPacketHoldsTheSendersKeysAndAGoodDataPacketIsReported) {
    const std::uint32_t all = net->GetAllPlayers()->GetID();
    FromBob(NetPacketType::KeyboardInput, Payload({BobId}, KeyRecord(65)), 4);
    EXPECT_TRUE(bob->GetKeyboard()->AnyKey());
    EXPECT_FALSE(carol->GetKeyboard()->AnyKey());
    FromBob(NetPacketType::Data, Payload({BobId, all, 7, 3}, "xyz"));
    ASSERT_EQ(CountOf(Orvane::DataReceived), 1u);
    EXPECT_EQ(Messages()[0].value, 7u);
    EXPECT_EQ(Messages()[0].size, 3u);
}

// One bad packet. The defaults describe an ordinary delivery from bob on key 2, so a case states
// only what is wrong with it. Designated initializers must follow the order of these fields.
struct Forged {
    const char* name;
    NetPacketType type;
    std::string payload;
    int key = 2;
    bool stranger = false;
    // Alters only the size told to the handler; the bytes stay as they are. With a payload of one
    // four-byte id, -1 tells the handler 3 bytes, so the id itself is cut.
    std::int32_t sizeDelta = 0; // added to the payload's size
};

// All cases run against the same host, and the state is checked after each one. Because a wrongly
// accepted packet leaves its mark, later cases may fail as well; the first name reported is the
// one to look at.
TEST_F(HostPackets, MalformedAndForgedPacketsOfEveryKindChangeNothing) {
    // Texts to all players name "All_Players" (id 1 in a game's process).
    const std::uint32_t all = net->GetAllPlayers()->GetID();
    // A well-formed key press from bob, which the cases below spoil through the size, the address
    // or the key. The delta of -14 ends inside the id only while id and record together take 15 to
    // 17 bytes, so a change to KeyChange's size means adjusting it.
    const std::string keys = Payload({BobId}, KeyRecord(65));
    const Forged cases[] = {
        {.name = "text cut in its ids", .type = NetPacketType::Text, .payload = Payload({BobId}, "\x01")},
        {.name = "text without terminator", .type = NetPacketType::Text,
         .payload = Payload({BobId, all}, "hello")},
        {.name = "text posing as carol", .type = NetPacketType::Text,
         .payload = Payload({CarolId, all}, Terminated("hi"))},
        {.name = "text from a stranger", .type = NetPacketType::Text,
         .payload = Payload({BobId, all}, Terminated("hi")), .stranger = true},
        {.name = "text to no group", .type = NetPacketType::Text,
         .payload = Payload({BobId, 999}, Terminated("hi"))},
        {.name = "data with a huge size", .type = NetPacketType::Data,
         .payload = Payload({BobId, all, 7, 0xFFFFFFF0u}, "xyz")},
        {.name = "data one byte short", .type = NetPacketType::Data,
         .payload = Payload({BobId, all, 7, 4}, "xyz")},
        {.name = "data as a datagram", .type = NetPacketType::Data,
         .payload = Payload({BobId, all, 7, 3}, "xyz"), .key = 4},
        {.name = "keys cut in the id", .type = NetPacketType::KeyboardInput, .payload = keys,
         .sizeDelta = -14},
        {.name = "keys with a negative size", .type = NetPacketType::KeyboardInput, .payload = keys,
         .sizeDelta = -30},
        {.name = "key 300", .type = NetPacketType::KeyboardInput,
         .payload = Payload({BobId}, KeyRecord(300))},
        {.name = "keys posing as carol", .type = NetPacketType::KeyboardInput,
         .payload = Payload({CarolId}, KeyRecord(65))},
        {.name = "keys from a stranger", .type = NetPacketType::KeyboardInput, .payload = keys,
         .key = 4, .stranger = true},
        {.name = "keys on the announcement key", .type = NetPacketType::KeyboardInput,
         .payload = keys, .key = 0},
        {.name = "mouse cut", .type = NetPacketType::MouseInput, .payload = Payload({BobId}),
         .sizeDelta = -1},
        {.name = "group without terminator", .type = NetPacketType::GroupCreated,
         .payload = Payload({BobId, 77}, "team")},
        {.name = "group posing as carol", .type = NetPacketType::GroupCreated,
         .payload = Payload({CarolId, 77}, Terminated("team"))},
        {.name = "group as a datagram", .type = NetPacketType::GroupCreated,
         .payload = Payload({BobId, 77}, Terminated("team")), .key = 4},
        {.name = "destroy all players", .type = NetPacketType::GroupDestroyed,
         .payload = Payload({BobId, 0})},
        {.name = "group destruction cut", .type = NetPacketType::GroupDestroyed,
         .payload = Payload({BobId}, "\x01")},
        {.name = "world state request posing as carol", .type = NetPacketType::WorldStateRequest,
         .payload = Payload({CarolId})},
        {.name = "a type nobody sends to a host", .type = NetPacketType::PlayerJoined,
         .payload = Payload({BobId})},
        {.name = "an unknown type", .type = static_cast<NetPacketType>(99), .payload = Payload({BobId})},
    };
    const std::uint32_t allPlayersId = all;
    // Taken once before the loop: every case must leave the number of groups where it was, whether
    // it tries to create one or to destroy one.
    const std::size_t groups = net->GetGroups().size();
    for (const Forged& c : cases) {
        std::string payload = c.payload;
        // The "destroy all players" case holds 0 in place of the group id, and the real id is
        // filled in here. Its two ids make 8 bytes, while the cut case has 4 + 1 = 5 and is left
        // alone. Another GroupDestroyed case with two ids would be rewritten as well.
        if (c.type == NetPacketType::GroupDestroyed && payload.size() == 8)
            payload = Payload({BobId, allPlayersId});
        const Network::Address from =
            c.stranger ? NetworkTest::Loopback(41999) : bob->GetAddress();
        // True does not mean that the packet was accepted: the handler also answers true for
        // packets it drops. It answers false when no network game runs, as a later test shows, so
        // refusal has to be read from the state below.
        EXPECT_TRUE(Deliver(&NetworkGame::HostPacketHandler, c.key, from, c.type, payload,
                            static_cast<std::int32_t>(payload.size()) + c.sizeDelta))
            << c.name;
        EXPECT_TRUE(Messages().empty()) << c.name;
        EXPECT_FALSE(bob->GetKeyboard()->AnyKey()) << c.name;
        EXPECT_FALSE(carol->GetKeyboard()->AnyKey()) << c.name;
        EXPECT_EQ(net->GetGroups().size(), groups) << c.name;
        // The count alone would miss one group being swapped for another, so the group of all
        // players must still be the same object under the same id.
        EXPECT_EQ(net->FindGroup(allPlayersId), net->GetAllPlayers()) << c.name;
    }
}

// The first packet names the host's object with its correct owner and serial, so only the
// ownership rule can stop it. The second has the same form but names bob's own object, which shows
// that the first was not refused for its layout.
TEST_F(HostPackets, AMemberDestroysOnlyTheObjectsItOwns) {
    Orvane::GameObject* hosts = Networked(nullptr);
    Orvane::GameObject* bobs = Networked(bob);
    ASSERT_EQ(net->GetNetObjects().size(), 2u);
    const auto& hostId = hosts->GetNetObjectId();
    FromBob(NetPacketType::ObjectDestroyed, Payload({hostId->GetOwnerID(), hostId->GetSerial()}));
    EXPECT_EQ(net->GetNetObjects().size(), 2u);
    const auto& bobId = bobs->GetNetObjectId();
    // Both numbers are copied into the payload before delivery, so nothing reads the identity
    // after the packet has destroyed its object.
    FromBob(NetPacketType::ObjectDestroyed, Payload({bobId->GetOwnerID(), bobId->GetSerial()}));
    ASSERT_EQ(net->GetNetObjects().size(), 1u);
    EXPECT_EQ(net->GetNetObjects()[0].Get(), hosts);
}

TEST_F(HostPackets, NetworkedObjectsGetTheNextSerialsAndALevelChangeEndsThem) {
    Orvane::GameObject* first = Networked(nullptr);
    Orvane::GameObject* second = Networked(nullptr);
    EXPECT_EQ(first->GetNetObjectId()->GetOwnerID(), net->GetLocalPlayer()->GetID());
    // Only the step between the two serials is checked, not their values, so the test does not
    // depend on where the host's numbering starts.
    EXPECT_EQ(second->GetNetObjectId()->GetSerial(), first->GetNetObjectId()->GetSerial() + 1);
    EXPECT_TRUE(first->GetNetObjectId()->IsCreatedHere());

    // Registers a template besides the two live objects, because the level change must clear both
    // the object list and the registered names.
    ASSERT_TRUE(net->AddNetworkGameObject(new Orvane::GameObject(), "crate"));
    game->GoToLevel(Core::String("second"));
    game->Update(1.0f / 60.0f);
    // Stops the test if the level did not change; the empty lists checked next would then say
    // nothing about a level change.
    ASSERT_EQ(game->GetCurrentLevel()->GetName(), "second");
    EXPECT_TRUE(net->GetNetObjects().empty());
    EXPECT_EQ(net->FindNetworkGameObject("crate"), nullptr);
    // The host's ticks go on without the old level's objects.
    game->Update(1.0f / 60.0f);
}

// Follows a template from registration to a copy in a layer. The copy must be a new object that
// keeps the template's name and type name and gets an identity with the given owner's id, here 50.
TEST_F(HostPackets, ALayerCopiesARegisteredTemplateNetworkedForTheGivenOwner) {
    Core::Ref<Orvane::GameObject> crate(new Orvane::GameObject());
    crate->SetName("crate");
    ASSERT_TRUE(net->AddNetworkGameObject(crate.Get(), "crate"));
    // A type name can be registered once; the second attempt is refused, and the copy made below
    // still comes from the first template, as its name shows.
    EXPECT_FALSE(net->AddNetworkGameObject(new Orvane::GameObject(), "crate"));
    Orvane::Layer* layer = game->GetCurrentLevel()->FindLayer("layer1");
    Orvane::GameObject* copy = layer->AddNetworkGameObject("crate", bob);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, crate.Get());
    EXPECT_EQ(copy->GetName(), "crate");
    EXPECT_EQ(copy->GetNetworkTypeName(), "crate");
    EXPECT_EQ(copy->GetNetObjectId()->GetOwnerID(), BobId);
    EXPECT_EQ(copy->GetLayer(), layer);
    EXPECT_EQ(layer->AddNetworkGameObject("ghost", nullptr), nullptr);
    // Removing it through its layer forgets it on the host.
    layer->RemoveGameObject(copy);
    EXPECT_TRUE(net->GetNetObjects().empty());
}

// The host's object is added first and must survive the removal of bob's two, both in the host's
// list and in the layer.
TEST_F(HostPackets, RemovingAPlayersObjectsTakesOnlyThoseOutOfTheirLayersAndTheList) {
    Orvane::GameObject* hosts = Networked(nullptr);
    Orvane::GameObject* first = Networked(bob);
    Orvane::GameObject* second = Networked(bob);
    net->RemoveNetObjectsControlledBy(bob);
    ASSERT_EQ(net->GetNetObjects().size(), 1u);
    EXPECT_EQ(net->GetNetObjects()[0].Get(), hosts);
    Core::Vector<Orvane::GameObject*> filed;
    game->GetCurrentLevel()->FindLayer("layer1")->GetGameObjects(Core::String(), filed);
    // Finding the host's object exactly once also proves that the listing works, so the zero
    // counts for bob's objects mean something.
    EXPECT_EQ(std::count(filed.begin(), filed.end(), hosts), 1);
    for (Orvane::GameObject* object : {first, second})
        EXPECT_EQ(std::count(filed.begin(), filed.end(), object), 0);
    // A second removal still has the identity to announce, but nothing to
    // forget; an object without an identity is refused.
    EXPECT_TRUE(net->RemoveNetObject(first));
    EXPECT_EQ(net->GetNetObjects().size(), 1u);
    // This object was never added to a layer as a networked one, so it has no identity.
    Core::Ref<Orvane::GameObject> plain(new Orvane::GameObject());
    EXPECT_FALSE(net->RemoveNetObject(plain.Get()));
}

// The event is built by hand instead of through Deliver, because the test has to look at it after
// the handler returns.
TEST_F(HostPackets, WithoutARunningNetworkGameTheHandlerAnswersFalseAndFreesTheMessage) {
    net->Stop();
    std::uint8_t* message = Network::AllocateMessage(12);
    Network::MessageHeader::Write(message, Orvane::ToWire(NetPacketType::Text), 12);
    Network::SessionEvent event;
    event.kind = Network::MessageReceived;
    event.key = 2;
    event.SetData(message);
    EXPECT_FALSE(NetworkGame::HostPacketHandler(&event));
    // The handler must release the message even when it answers false; the cleared pointer is how
    // the test sees that it did.
    EXPECT_EQ(event.data, nullptr);
}

// What the host holds that a packet from a member can change.
struct HostView {
    // A snapshot taken around a delivery. A packet's effect is noticed only if it changes one of
    // these fields, so a new packet type needs a field here or a sample marked as not seen.
    std::size_t heard, members, groups, objects;
    bool bobKeys, bobMouseMoved;
    double bobPing;
    // The defaulted comparison covers every field, so one added later takes part without further
    // work.
    bool operator==(const HostView&) const = default;
};

// Each sample is a good packet, to be delivered whole and also cut short. Payloads are functions
// because some must first prepare the host, for instance by creating the group or object that the
// packet destroys. That preparation has to happen before the snapshot, or it would itself count as
// a change.
TEST_F(HostPackets, EveryPacketTheHostTakesIsTakenWholeAndChangesNothingCutShort) {
    using Orvane::NetProtocol::PacketWriter;
    const std::uint32_t all = net->GetAllPlayers()->GetID();
    const auto written = [](const PacketWriter& writer) {
        // Built from pointer and length, so zero bytes inside the packet do not end the string
        // early.
        return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    };
    const std::vector<PacketSample> samples = {
        {.name = "join request", .type = NetPacketType::JoinRequest, .key = 2,
         .payload = [&] {
             PacketWriter writer;
             // Dave is not a member, so this sample comes from a stranger's address. The
             // protocol's own writer lays out the packet, which keeps the sample in step with the
             // format.
             Orvane::NetProtocol::WriteJoinRequest(
                 "", Orvane::ZelPlayer("dave", true, false, NetworkTest::Loopback(41999)), writer);
             return written(writer);
         },
         .fromStranger = true},
        {.name = "group created", .type = NetPacketType::GroupCreated, .key = 2,
         .payload = [&] {
             PacketWriter writer;
             Orvane::NetProtocol::WriteGroupCreated(BobId, 77, "team", {BobId, CarolId}, writer);
             return written(writer);
         }},
        {.name = "group destroyed", .type = NetPacketType::GroupDestroyed, .key = 2,
         .payload = [&] {
             Core::Ref<Orvane::ZelGroup> group(new Orvane::ZelGroup("bobs", bob));
             // Id 78 keeps this group apart from the 77 of the sample before. Bob is its owner,
             // and the packet names him as the sender.
             group->SetID(78);
             net->CreateGroup(group.Get());
             return Payload({BobId, 78});
         }},
        {.name = "object destroyed", .type = NetPacketType::ObjectDestroyed, .key = 2,
         .payload = [&] {
             // A fresh object of bob's for each payload, so there is something for the packet to
             // remove.
             const auto& id = Networked(bob)->GetNetObjectId();
             return Payload({id->GetOwnerID(), id->GetSerial()});
         }},
        {.name = "text", .type = NetPacketType::Text, .key = 4,
         .payload = [&] { return Payload({BobId, all}, Terminated("hello")); }},
        {.name = "data", .type = NetPacketType::Data, .key = 2,
         .payload = [&] { return Payload({BobId, all, 7, 3}, "xyz"); }},
        {.name = "keyboard", .type = NetPacketType::KeyboardInput, .key = 4,
         .payload = [&] { return Payload({BobId}, KeyRecord(65)); }},
        {.name = "mouse", .type = NetPacketType::MouseInput, .key = 4,
         .payload = [&] {
             Input::MouseStateBlock block;
             // Sets the one flag that the snapshot reads back through IsMoved.
             block.moved = 1;
             return Payload({BobId}, std::string(reinterpret_cast<const char*>(&block), sizeof block));
         }},
        // Answered with the world state, sent to bob.
        {.name = "world state request", .type = NetPacketType::WorldStateRequest, .key = 2,
         .payload = [&] { return Payload({BobId}); }, .seen = false},
        {.name = "ping reply", .type = NetPacketType::PingReply, .key = 4,
         .payload = [&] {
             // Puts a known value in place first, so the time written by the reply shows up as a
             // change from 5.0.
             bob->SetPingTime(5.0);
             return Payload({BobId});
         }},
    };
    ExpectEachTakenWholeAndNotCutShort(true, samples, bob->GetAddress(), [&] {
        return HostView{.heard = Messages().size(),
                        .members = net->GetAllPlayers()->GetSize(),
                        .groups = net->GetGroups().size(),
                        .objects = net->GetNetObjects().size(),
                        .bobKeys = bob->GetKeyboard()->AnyKey(),
                        .bobMouseMoved = bob->GetMouse()->IsMoved(),
                        .bobPing = bob->GetPingTime()};
    });
}

// The payload is a good text, which other tests deliver on key 2 and on key 4, so only the type
// can be the reason for refusal.
TEST_F(HostPackets, ATypeOutsideThePacketTableIsRefusedOnEverySocket) {
    const std::string text = Payload({BobId, net->GetAllPlayers()->GetID()}, Terminated("hi"));
    // The values lie on both sides of the table: -1 just below it, Count just past its end, and
    // the largest and smallest 32-bit numbers, which would expose a check that looks at one bound
    // only.
    for (const std::int32_t type : {-1, Orvane::ToWire(NetPacketType::Count), 0x7FFFFFFF,
                                    static_cast<std::int32_t>(0x80000000u)})
        for (const int key : {2, 4}) {
            EXPECT_TRUE(FromBob(static_cast<NetPacketType>(type), text, key)) << type;
            EXPECT_TRUE(Messages().empty()) << type;
        }
}

} // namespace NetworkGameHostPacketsTest
