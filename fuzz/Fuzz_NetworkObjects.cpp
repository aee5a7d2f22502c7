// Fuzzes the object packets a peer sends: an object reference in the network
// form, a created record, a world state and an update, each read into a
// level of two layers with two registered templates. The first byte picks
// the reader. Whatever the bytes, nothing may overrun, nothing a peer names
// may be made outside the field's type, and what was entered must update
// and be written again.

#include "FuzzSupport.h"

#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "network/game/Orvane_NetObjectList.h"
#include "network/game/Orvane_NetworkFile.h"

#include <cstdint>

namespace FuzzNetworkObjects {

using Orvane::GameObject;
using Orvane::NetObjectList;
using Orvane::NetworkFile;

struct Side {
    Side() {
        level = new Orvane::Level();
        level->AddLayer(new Orvane::Layer());
        level->AddLayer(new Orvane::Layer());
        list.AddTemplate(new GameObject(), "crate");
        list.AddTemplate(new GameObject(), "barrel");
    }
    GameObject* Add(const char* templateName, const char* name, std::uint32_t layer) {
        Core::Ref<GameObject> object = list.FindTemplate(templateName)->Clone();
        object->SetNetworkTypeName(templateName);
        object->SetName(name);
        object->SetPosition(3.0f, 4.0f);
        object->SetNetObjectId(Orvane::NetObjectID::CreateHere(1));
        level->GetLayer(layer)->InsertGameObject(object.Get());
        list.Keep(object.Get());
        return object.Get();
    }
    Core::Ref<Orvane::Level> level;
    NetObjectList list;
};

void WriteSeeds(Fuzz::Seeds& seeds) {
    Side host;
    GameObject* crate = host.Add("crate", "first", 0);
    host.Add("barrel", "second", 1);

    NetworkFile reference;
    reference << std::uint8_t(0);
    reference.WriteObject(crate);
    seeds.Add("reference", reference);

    NetworkFile created;
    created << std::uint8_t(1);
    NetObjectList::WriteCreated(created, *crate, 0);
    seeds.Add("created", created);

    NetworkFile world;
    world << std::uint8_t(2);
    host.list.WriteWorldState(world);
    seeds.Add("world-state", world);

    NetworkFile update;
    update << std::uint8_t(3);
    host.list.WriteUpdate(update, *crate);
    seeds.Add("update", update);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzNetworkObjects

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzNetworkObjects;
    if (size < 1 || size > (1u << 16))
        return 0;
    Side client;
    // An object the updates can name: owner 1, whatever serial the input
    // carries is tried against it.
    client.Add("crate", "held", 0);
    NetworkFile file(data + 1, static_cast<std::uint32_t>(size - 1));
    switch (data[0] % 4) {
    case 0: {
        Core::Ref<GameObject> object = file.ReadNetworkObject<GameObject>();
        if (object) {
            NetworkFile again;
            again.WriteObject(object.Get());
        }
        break;
    }
    case 1:
        client.list.ReadCreated(file, client.level.Get());
        break;
    case 2:
        client.list.ReadWorldState(file, client.level.Get());
        break;
    case 3:
        client.list.ReadUpdate(file);
        break;
    }
    // What was entered updates and writes again.
    for (const Core::Ref<GameObject>& object : client.list.GetObjects()) {
        object->FrameUpdate(0.5f);
        NetworkFile out;
        client.list.WriteUpdate(out, *object);
    }
    NetworkFile world;
    client.list.WriteWorldState(world);
    return 0;
}
