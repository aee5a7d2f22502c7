// The object-graph stream through each of its entry points: the same bytes
// are read by ReadObject, ReadObjectRef, ReadObjectPointer and
// ReadObjectRefVector, each on a stream of its own, until the stream ends or
// fails. What comes back is kept, the stream closed, and then every object
// is saved again and the nodes updated and drawn in a scene.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Node.h"

#include <string>

namespace {

using Kept = Core::Vector<Core::Ref<Core::Object>>;

// Reads with one entry point until the stream is used up or fails.
template <typename ReadOne>
Kept ReadAll(const std::uint8_t* data, std::size_t size, ReadOne readOne) {
    Kept kept;
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    while (!file.Failed() && file.GetRemaining() > 0)
        readOne(file, kept);
    return kept;
}

void Exercise(const Kept& kept) {
    Fuzz::Scene scene;
    for (const Core::Ref<Core::Object>& object : kept)
        scene.Add(object.Get());
    scene.Run();
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::SampleScene sample;
    Core::MemoryFile level;
    level.WriteObject(sample.root);
    seeds.Add("level", level);

    Core::MemoryFile several;
    several.WriteObject(sample.sprites[0]);
    several.WriteObject(sample.bank);
    several.WriteObject(sample.root);
    seeds.Add("sprite-bank-level", several);

    Core::MemoryFile vector;
    Core::WriteObjectRefVector(vector, sample.sprites);
    seeds.Add("sprite-vector", vector);

    // A fresh object of every registered class, so that the fuzzer starts
    // from every class name the stream knows.
    for (const char* name : Core::ClassRegistry::GetNames()) {
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        if (!object)
            continue;
        Core::MemoryFile fresh;
        fresh.WriteObject(object.Get());
        seeds.Add(std::string("fresh-") + Fuzz::FileNameOf(name), fresh);
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    Exercise(ReadAll(data, size,
                     [](Core::File& file, Kept& kept) { kept.emplace_back(file.ReadObject()); }));
    Exercise(ReadAll(data, size, [](Core::File& file, Kept& kept) {
        Core::Ref<Engine::Node> node;
        Core::ReadObjectRef(file, node);
        kept.emplace_back(node.Get());
    }));
    Exercise(ReadAll(data, size, [](Core::File& file, Kept& kept) {
        Engine::Group* group = nullptr;
        Core::ReadObjectPointer(file, group);
        kept.emplace_back(group);
    }));
    Exercise(ReadAll(data, size, [](Core::File& file, Kept& kept) {
        Core::Vector<Core::Ref<Engine::Node>> nodes;
        Core::ReadObjectRefVector(file, nodes);
        for (const Core::Ref<Engine::Node>& node : nodes)
            kept.emplace_back(node.Get());
    }));
    return 0;
}
