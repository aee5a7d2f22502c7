// Fuzzes a particle system's record in a saved game: the game object's
// part, the drawable's records, the slots and the emitter read through the
// object graph. Whatever the bytes, nothing may overrun, and a system read
// must then run frames, warm up, clone and save again.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleSystem.h"

#include <cstdint>

namespace FuzzParticleSystemRecord {

using Orvane::ParticleSystem;

void Exercise(ParticleSystem& system) {
    system.FrameUpdate(0.016f);
    system.FrameUpdate(0.5f);
    system.WarmUp(0.05f);
    const Core::Ref<ParticleSystem> copy(system.Clone());
    Core::MemoryFile saved;
    saved.WriteObject(&system);
    copy->Reset();
    copy->FrameUpdate(0.016f);
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    // Leaves: a line emitter, gravity, a few frames run.
    const Core::Ref<ParticleSystem> leaves(new ParticleSystem("leaf.png", 6, 256.0f, {0, 9.8f}));
    const Core::Ref<Orvane::LineEmitter> line(new Orvane::LineEmitter());
    line->pointA = {-224, 0};
    leaves->SetEmitter(line);
    leaves->SetParticleLifeTime(0.5f, 2.0f);
    leaves->FrameUpdate(0.3f);
    leaves->FrameUpdate(0.3f);
    Core::MemoryFile graph;
    graph.WriteObject(leaves.Get());
    seeds.Add("leaves", graph);

    // Rain in world space from a filled rectangle, without recycling.
    const Core::Ref<ParticleSystem> rain(new ParticleSystem("rain.png", 3, 64.0f, {0, -30}));
    rain->SetEmitter(
        Core::Ref<Orvane::ParticleEmitter>(new Orvane::FilledRectangleEmitter(0, 0, 100, 10)));
    rain->SetUseLocalCoordinates(false);
    rain->SetRecycleParticles(false);
    rain->FrameUpdate(1.0f);
    Core::MemoryFile second;
    second.WriteObject(rain.Get());
    seeds.Add("rain", second);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzParticleSystemRecord

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FuzzParticleSystemRecord;
    if (size > (1u << 16))
        return 0;
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    const Core::Ref<Core::Object> root(file.ReadObject());
    if (auto* system = dynamic_cast<ParticleSystem*>(root.Get()))
        Exercise(*system);
    return 0;
}
