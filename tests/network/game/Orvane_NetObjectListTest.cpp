// Networked objects and templates: identities and serials, the created,
// world-state and update packets, and what the reader does with packets a
// peer cut short or filled with what no level holds.

#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetObjectID.h"
#include "framework/Orvane_NetStrings.h"
#include "network/game/Orvane_NetObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NetObjectListTest {

using Orvane::GameObject;
using Orvane::NetObjectList;
using Orvane::NetworkFile;

// Serials come from one counter that both owners share: if the last was 10, owner 1 gets 11 and
// owner 7 gets 12. The test counts from the last serial rather than from a fixed number, because
// other objects made in this process also use serials up. An identity built directly from an owner
// and a serial, as (1, 5) here, does not count as created here.
TEST(NetObjectIdentity, SerialsOfObjectsMadeHereFollowEachOtherAndReadOnesAreNotCreatedHere) {
    const std::uint32_t last = Orvane::NetObjectID::GetLastSerial();
    Core::Ref<Orvane::NetObjectID> first = Orvane::NetObjectID::CreateHere(1);
    Core::Ref<Orvane::NetObjectID> second = Orvane::NetObjectID::CreateHere(7);
    EXPECT_EQ(first->GetSerial(), last + 1);
    EXPECT_EQ(second->GetSerial(), last + 2);
    EXPECT_EQ(second->GetOwnerID(), 7u);
    EXPECT_TRUE(first->IsCreatedHere());
    EXPECT_FALSE(Orvane::NetObjectID(1, 5).IsCreatedHere());
}

// The first template stays registered when a second one asks for its name, and a null template is
// refused as well. Adding a template also writes the name into the object as its network type
// name. Lookup is case sensitive, so "Crate" finds nothing.
TEST(NetObjectTemplates, ASecondTemplateUnderOneNameIsRefusedAndClearingForgetsBoth) {
    NetObjectList list;
    Core::Ref<GameObject> first(new GameObject()), second(new GameObject());
    EXPECT_TRUE(list.AddTemplate(first.Get(), "crate"));
    EXPECT_FALSE(list.AddTemplate(second.Get(), "crate"));
    EXPECT_FALSE(list.AddTemplate(nullptr, "empty"));
    EXPECT_EQ(list.FindTemplate("crate"), first.Get());
    EXPECT_EQ(first->GetNetworkTypeName(), "crate");
    EXPECT_EQ(list.FindTemplate("Crate"), nullptr);
    list.ClearTemplates();
    EXPECT_EQ(list.FindTemplate("crate"), nullptr);
}

// A host's side and a client's side, each with a level of two layers and
// the same templates.
class NetObjectSides : public ::testing::Test {
protected:
    // Two layers on each side give layer indexes 0 and 1 a counterpart on the other side, which
    // records that name a layer by index depend on.
    NetObjectSides() {
        for (Core::Ref<Orvane::Level>* level : {&hostLevel, &clientLevel}) {
            *level = new Orvane::Level();
            (*level)->AddLayer(new Orvane::Layer());
            (*level)->AddLayer(new Orvane::Layer());
        }
        // Both lists need the same names, because a reader looks up its own template by the name
        // in the packet. The fixture keeps no reference to these templates, so they live through
        // the lists.
        for (NetObjectList* list : {&host, &client}) {
            list->AddTemplate(new GameObject(), "crate");
            list->AddTemplate(new GameObject(), "barrel");
        }
    }

    // A host object made from a template and networked in layer index.
    GameObject* HostObject(const char* templateName, const char* name, std::uint32_t layer,
                           float x) {
        // A clone leaves the registered template untouched by the name, position and identity set
        // below.
        Core::Ref<GameObject> object = host.FindTemplate(templateName)->Clone();
        object->SetNetworkTypeName(templateName);
        object->SetName(name);
        object->SetPosition(x, 0.0f);
        // Every host object belongs to owner 1 and takes the next serial, so two objects of one
        // test never share an identity.
        object->SetNetObjectId(Orvane::NetObjectID::CreateHere(1));
        hostLevel->GetLayer(layer)->InsertGameObject(object.Get());
        // The order of these calls is the order of the host's list, and so the order of records in
        // a world state. The local reference ends on return; the list's reference keeps the
        // returned pointer valid.
        host.Keep(object.Get());
        return object.Get();
    }

    // Gives a file that reads from the first byte, so one sent file can be received several times.
    // A size above what was sent is clamped, which makes the default of ~0u mean the whole packet;
    // a smaller size cuts it short.
    static NetworkFile Received(const NetworkFile& sent, std::uint32_t size = ~0u) {
        return NetworkFile(sent.GetData(), size < sent.GetSize() ? size : sent.GetSize());
    }

    // Names in list order, not sorted, so that comparing them also checks the order in which
    // records were read.
    std::vector<std::string> ClientNames() const {
        std::vector<std::string> names;
        for (const auto& object : client.GetObjects())
            names.emplace_back(object->GetName());
        return names;
    }

    // The lists are declared after the levels and are therefore destroyed before them.
    Core::Ref<Orvane::Level> hostLevel, clientLevel;
    NetObjectList host, client;
};

// The layers are compared by index, since each side has layer objects of its own. Position i of
// one list can be held against position i of the other because reading keeps the order.
TEST_F(NetObjectSides, AWorldStateListsTheObjectsInTheOrderAddedAndRebuildsThemInTheirLayers) {
    HostObject("crate", "a", 0, 1.0f);
    HostObject("barrel", "b", 1, 2.0f);
    HostObject("crate", "c", 1, 3.0f);
    NetworkFile sent;
    host.WriteWorldState(sent);
    // The packet opens with the number of records. It is read through a separate file, so that the
    // full read below still starts at the first byte.
    std::uint32_t count = 0;
    NetworkFile header = Received(sent);
    header >> count;
    EXPECT_EQ(count, 3u);

    NetworkFile in = Received(sent);
    EXPECT_EQ(client.ReadWorldState(in, clientLevel.Get()), 3u);
    EXPECT_EQ(ClientNames(), (std::vector<std::string>{"a", "b", "c"}));
    for (std::uint32_t i = 0; i < 3; ++i) {
        const auto& mirrored = client.GetObjects()[i];
        const auto& original = host.GetObjects()[i];
        EXPECT_EQ(mirrored->GetNetObjectId()->GetSerial(), original->GetNetObjectId()->GetSerial());
        EXPECT_EQ(mirrored->GetNetworkTypeName(), original->GetNetworkTypeName());
        EXPECT_EQ(NetObjectList::LayerOf(*mirrored)->GetIndex(),
                  NetObjectList::LayerOf(*original)->GetIndex());
    }
}

// Reading the same state twice leaves one entry instead of two. The entry is a new object although
// its serial is the same, and the first copy is alive because layer 0 still holds it.
TEST_F(NetObjectSides, AWorldStateEmptiesTheListFirstAndLeavesEarlierCopiesInTheirLayers) {
    HostObject("crate", "a", 0, 1.0f);
    NetworkFile sent;
    host.WriteWorldState(sent);
    NetworkFile first = Received(sent), second = Received(sent);
    client.ReadWorldState(first, clientLevel.Get());
    GameObject* earlier = client.GetObjects()[0].Get();
    client.ReadWorldState(second, clientLevel.Get());
    ASSERT_EQ(client.GetCount(), 1u);
    EXPECT_NE(client.GetObjects()[0].Get(), earlier);
    EXPECT_EQ(earlier->GetLayer(), clientLevel->GetLayer(0));
}

TEST_F(NetObjectSides, ARecordNamingAMissingLayerIsDroppedAndTheWorldStateGoesOn) {
    HostObject("crate", "a", 0, 1.0f);
    GameObject* lost = HostObject("crate", "lost", 1, 2.0f);
    HostObject("barrel", "c", 1, 3.0f);
    // The client's level lacks the layer the second object names.
    Core::Ref<Orvane::Layer> far(new Orvane::Layer());
    // The index 99 exists in neither level. The object moves to this loose layer but stays in the
    // host's list, so the world state still writes a record for it, now with layer 99.
    far->SetIndex(99);
    hostLevel->GetLayer(1)->EraseGameObject(lost);
    far->InsertGameObject(lost);
    NetworkFile sent;
    host.WriteWorldState(sent);
    NetworkFile in = Received(sent);
    // The result counts the objects created, not the records announced: three were written, two
    // arrive.
    EXPECT_EQ(client.ReadWorldState(in, clientLevel.Get()), 2u);
    EXPECT_EQ(ClientNames(), (std::vector<std::string>{"a", "c"}));
    // The dropped record was still read to its end. Otherwise the record of "c" would begin at the
    // wrong byte.
    EXPECT_FALSE(in.Failed());

    NetworkFile created;
    // Here the layer index is passed in by the caller, and a single created packet with a missing
    // layer is refused in the same way.
    NetObjectList::WriteCreated(created, *lost, 99);
    NetworkFile createdIn = Received(created);
    EXPECT_FALSE(client.ReadCreated(createdIn, clientLevel.Get()));
    EXPECT_EQ(client.GetCount(), 2u);
}

TEST_F(NetObjectSides, AnUnregisteredTemplateCreatesNothingAndEndsTheWorldState) {
    HostObject("crate", "a", 0, 1.0f);
    GameObject* unknown = HostObject("crate", "b", 0, 2.0f);
    // The record carries the object's current type name, so changing it after the object was
    // listed is enough to send a name the client has no template for.
    unknown->SetNetworkTypeName("ghost");
    HostObject("crate", "c", 0, 3.0f);
    NetworkFile sent;
    host.WriteWorldState(sent);
    NetworkFile in = Received(sent);
    // Unlike a missing layer, an unknown template stops the reading: "a" was already entered and
    // stays, while "c" is not created although its template is known.
    EXPECT_EQ(client.ReadWorldState(in, clientLevel.Get()), 1u);
    EXPECT_EQ(ClientNames(), (std::vector<std::string>{"a"}));

    NetworkFile created;
    NetObjectList::WriteCreated(created, *unknown, 0);
    NetworkFile createdIn = Received(created);
    EXPECT_FALSE(client.ReadCreated(createdIn, clientLevel.Get()));
}

TEST_F(NetObjectSides, EveryTruncationOfAPacketEntersOnlyWhatReadWhole) {
    HostObject("crate", "a", 0, 1.0f);
    GameObject* second = HostObject("barrel", "b", 1, 2.0f);
    NetworkFile world, created, update;
    host.WriteWorldState(world);
    NetObjectList::WriteCreated(created, *second, 1);
    host.WriteUpdate(update, *second);

    // Each length gets a fresh list, so the count comes from this read alone. Any cut falls before
    // the end of the second record, so at most the first object can be entered, and the file must
    // report the failure even at size 0.
    for (std::uint32_t size = 0; size < world.GetSize(); ++size) {
        NetworkFile in = Received(world, size);
        NetObjectList fresh;
        fresh.AddTemplate(new GameObject(), "crate");
        fresh.AddTemplate(new GameObject(), "barrel");
        EXPECT_LE(fresh.ReadWorldState(in, clientLevel.Get()), 1u) << size;
        EXPECT_TRUE(in.Failed()) << size;
    }
    for (std::uint32_t size = 0; size < created.GetSize(); ++size) {
        NetworkFile in = Received(created, size);
        EXPECT_FALSE(client.ReadCreated(in, clientLevel.Get())) << size;
    }
    // The client's list is still empty here, since every cut created packet was refused. The whole
    // state fills it, which puts "b" at index 1.
    NetworkFile whole = Received(world);
    client.ReadWorldState(whole, clientLevel.Get());
    const Math::Point2D before = client.GetObjects()[1]->GetNetworkTargetPosition();
    // The new x of 50 differs from the x of 2 the client has, so a partly applied update would
    // show in the comparison below.
    second->SetPosition(50.0f, 0.0f);
    NetworkFile moved;
    host.WriteUpdate(moved, *second);
    for (std::uint32_t size = 0; size < moved.GetSize(); ++size) {
        NetworkFile in = Received(moved, size);
        EXPECT_FALSE(client.ReadUpdate(in)) << size;
        EXPECT_FLOAT_EQ(client.GetObjects()[1]->GetNetworkTargetPosition().x, before.x) << size;
    }
}

TEST_F(NetObjectSides, AnUpdateMovesTheNamedCopyAndOneForAnUnknownObjectDoesNothing) {
    GameObject* crate = HostObject("crate", "a", 0, 1.0f);
    NetworkFile world;
    host.WriteWorldState(world);
    NetworkFile in = Received(world);
    client.ReadWorldState(in, clientLevel.Get());

    crate->SetPosition(40.0f, 8.0f);
    NetworkFile update;
    host.WriteUpdate(update, *crate);
    NetworkFile updateIn = Received(update);
    EXPECT_TRUE(client.ReadUpdate(updateIn));
    // An update is checked through the copy's network target position, which it sets to the x that
    // was sent.
    EXPECT_FLOAT_EQ(client.GetObjects()[0]->GetNetworkTargetPosition().x, 40.0f);

    Core::Ref<GameObject> stranger(new GameObject());
    // The owner is the same as the crate's and the serial belongs to no object here, so the pair
    // of owner and serial must match, not the owner alone.
    stranger->SetNetObjectId(new Orvane::NetObjectID(1, 999999));
    NetworkFile other;
    host.WriteUpdate(other, *stranger);
    NetworkFile otherIn = Received(other);
    EXPECT_FALSE(client.ReadUpdate(otherIn));
}

TEST_F(NetObjectSides, FindSkipsDestroyedObjectsAndEraseTakesTheObjectOutOfItsLayerAndList) {
    GameObject* a = HostObject("crate", "a", 0, 1.0f);
    GameObject* b = HostObject("crate", "b", 0, 1.0f);
    const auto& aId = a->GetNetObjectId();
    EXPECT_EQ(host.Find(aId->GetOwnerID(), aId->GetSerial()).Get(), a);
    // Destroyed but still listed, as between its layer's update and the
    // network game forgetting it.
    a->RemoveFromWorld();
    EXPECT_TRUE(host.Contains(a));
    // The list still holds the object, but a lookup by identity gives an empty reference, so
    // callers do not get a destroyed object.
    EXPECT_FALSE(host.Find(aId->GetOwnerID(), aId->GetSerial()));

    const auto& bId = b->GetNetObjectId();
    EXPECT_TRUE(host.EraseFromLayer(bId->GetOwnerID(), bId->GetSerial()));
    EXPECT_FALSE(host.Contains(b));
    EXPECT_FALSE(host.EraseFromLayer(bId->GetOwnerID(), bId->GetSerial()));
    // The one left is the destroyed object: the search by owner does not skip it as the lookup by
    // identity does.
    EXPECT_EQ(host.FindOwnedBy(1).size(), 1u);
}

} // namespace NetObjectListTest
