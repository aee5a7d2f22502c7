// Each registered class's own record, read by its Load on a fresh object
// (the way a class's reader is called by the stream, and by classes that
// read another's record inline): every registered class reads the input in
// turn, then the object is saved again and, when it is a node, updated and
// drawn in a scene.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_Node.h"

#include <string>

namespace {

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::SampleScene sample;
    const Core::Object* objects[] = {sample.root.Get(),       sample.moved.Get(),
                                     sample.sprites[0].Get(), sample.animation.Get(),
                                     sample.bank.Get(),       sample.root->GetChild(0).Get()};
    for (const Core::Object* object : objects) {
        // The record alone, without the reference header the stream adds.
        Core::MemoryFile record;
        const_cast<Core::Object*>(object)->Save(record);
        seeds.Add(Fuzz::FileNameOf(object->GetClassName()), record);
    }
    // The record of a fresh object of every registered class.
    for (const char* name : Core::ClassRegistry::GetNames()) {
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        if (!object)
            continue;
        Core::MemoryFile record;
        object->Save(record);
        seeds.Add(std::string("fresh-") + Fuzz::FileNameOf(name), record);
    }
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    static const Core::Vector<const char*> names = Core::ClassRegistry::GetNames();
    Fuzz::GetRenderer();
    for (const char* name : names) {
        Core::Ref<Core::Object> object(Core::CreateObject(name));
        if (!object)
            continue;
        {
            Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
            object->Load(file);
        }
        if (dynamic_cast<Engine::Node*>(object.Get()) == nullptr) {
            Core::MemoryFile saved;
            saved.WriteObject(object.Get());
            continue;
        }
        Fuzz::Scene scene;
        scene.Add(object.Get());
        scene.Run();
    }
    return 0;
}
