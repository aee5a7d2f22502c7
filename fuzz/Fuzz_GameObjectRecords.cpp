// Fuzzes what a game object reads from outside: its record in a saved game
// (read through the object graph, with mounted objects and carriers) and the
// two network records a peer sends (the full state and the per-tick update).
// The first byte picks the reader. Whatever the bytes, nothing may overrun,
// and the objects read must then move, turn, age and save again without
// looping on a mount ring.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_GameObject.h"

#include <cstdint>
#include <algorithm>

namespace FuzzGameObjectRecords {

using Orvane::GameObject;

// Every game object reachable from root through the mount links.
Core::Vector<GameObject*> Reachable(GameObject* root) {
    Core::Vector<GameObject*> found;
    Core::Vector<GameObject*> pending{root};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        if (object == nullptr || std::find(found.begin(), found.end(), object) != found.end())
            continue;
        found.push_back(object);
        pending.push_back(object->GetMountSupport());
        for (std::uint32_t i = 0; i < object->GetMountsCount(); ++i)
            pending.push_back(object->GetMount(i));
    }
    return found;
}

void Exercise(GameObject& object) {
    object.SetPosition(3.0f, 4.0f);
    object.SetRotationAngle(object.GetRotationAngle() + 30.0f);
    object.FrameUpdate(0.5f);
    object.RefreshTransform();
    Core::MemoryFile saved;
    object.Save(saved);
    Core::MemoryFile network;
    object.NetworkSave(network);
    object.NetworkSyncSend(network);
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Core::Ref<GameObject> carrier(new GameObject());
    Core::Ref<GameObject> rider(new GameObject());
    carrier->SetName("carrier");
    carrier->SetPosition(10.0f, 20.0f);
    carrier->SetLifeTime(4.0f);
    carrier->SetScript("carrier.lua");
    carrier->Mount(rider.Get());
    carrier->SetNetObjectId(new Orvane::NetObjectID(1, 2));

    Core::MemoryFile graph;
    graph << std::uint8_t(0);
    graph.WriteObject(carrier.Get());
    seeds.Add("graph", graph);

    Core::MemoryFile created;
    created << std::uint8_t(1);
    carrier->NetworkSave(created);
    seeds.Add("network-state", created);

    Core::MemoryFile update;
    update << std::uint8_t(2);
    carrier->NetworkSyncSend(update);
    seeds.Add("network-update", update);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzGameObjectRecords

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzGameObjectRecords;
    if (size < 1 || size > (1u << 16))
        return 0;
    // The stream keeps what it made until it closes, and then destroys what
    // nobody counts: the objects are used while it is open.
    Core::MemoryFile file(data + 1, static_cast<std::uint32_t>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        Core::Ref<GameObject> root(file.ReadObjectAs<GameObject>());
        for (GameObject* object : Reachable(root.Get()))
            Exercise(*object);
        break;
    }
    case 1:
    case 2: {
        Core::Ref<GameObject> object(new GameObject());
        if (data[0] % 3 == 1)
            object->NetworkLoad(file);
        else
            object->NetworkSyncReceive(file);
        Exercise(*object);
        break;
    }
    }
    return 0;
}
