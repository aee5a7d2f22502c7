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
#include <set>

namespace FuzzGameObjectRecords {

using Orvane::GameObject;

using Kept = std::set<Core::Ref<Core::Object>>;

// A stream that counts every object it reads, so that all of them are
// released when the run ends: the mount and layer links are plain pointers,
// and a damaged record can leave an object it names linked to nothing.
class KeepingFile : public Core::MemoryFile {
public:
    KeepingFile(const std::uint8_t* data, std::size_t size, Kept& kept)
        : Core::MemoryFile(data, static_cast<std::uint32_t>(size)), kept(kept) {}
    Core::Object* ReadObject() override {
        Core::Object* object = Core::MemoryFile::ReadObject();
        if (object != nullptr)
            kept.insert(Core::Ref<Core::Object>(object));
        return object;
    }

private:
    Kept& kept;
};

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
    // Declared before the stream, so that the stream goes first.
    Kept kept;
    KeepingFile file(data + 1, size - 1, kept);
    switch (data[0] % 3) {
    case 0: {
        file.ReadObjectAs<GameObject>();
        for (const Core::Ref<Core::Object>& object : kept) {
            if (auto* gameObject = dynamic_cast<GameObject*>(object.Get()))
                Exercise(*gameObject);
        }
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
