// The particle system's per-frame step for 1,000 particles: emission into
// dead slots, ageing, the parabola and the drawing records. The time per
// item is the time per particle.

#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleSystem.h"

#include <benchmark/benchmark.h>

namespace ParticleSystemBench {

constexpr std::uint32_t Particles = 1000;

// Falling leaves: a line emitter, gravity, lives of half a second to two
// seconds, a rate that keeps nearly every slot alive.
Core::Ref<Orvane::ParticleSystem> MakeLeaves(bool local, std::int32_t directionMode) {
    Core::Ref<Orvane::ParticleSystem> system(
        new Orvane::ParticleSystem("", Particles, 256.0f, {0.0f, -9.8f}));
    Core::Ref<Orvane::LineEmitter> line(new Orvane::LineEmitter());
    line->pointA = {-224.0f, 0.0f};
    line->pointB = {0.0f, 0.0f};
    system->SetEmitter(line);
    system->SetUseLocalCoordinates(local);
    system->SetParticleDirection(directionMode);
    system->SetParticleLifeTime(0.5f, 2.0f);
    system->SetParticleSpeed(5.0f, 40.0f);
    system->SetParticleRotationSpeed(-3.0f, 3.0f);
    system->SetParticleStartingColor({1, 1, 1, 1}, {1, 0.8f, 0.6f, 1});
    system->SetParticleEndingColor({1, 1, 1, 0}, {1, 1, 1, 0});
    system->SetEmissionRate(800.0f, 1200.0f);
    system->WarmUp(2.0f);
    return system;
}

void Update(benchmark::State& state, bool local, std::int32_t directionMode) {
    const Core::Ref<Orvane::ParticleSystem> system = MakeLeaves(local, directionMode);
    float x = 0.0f;
    for (auto _ : state) {
        system->SetPosition(x, 0.0f);
        x += 0.5f;
        system->FrameUpdate(1.0f / 60.0f);
        benchmark::DoNotOptimize(system->GetDrawable()->GetParticles());
    }
    state.SetItemsProcessed(state.iterations() * Particles);
}

void BM_ParticleSystemUpdate_Local(benchmark::State& state) {
    Update(state, true, 0);
}
BENCHMARK(BM_ParticleSystemUpdate_Local);

void BM_ParticleSystemUpdate_WorldSpinning(benchmark::State& state) {
    Update(state, false, 1);
}
BENCHMARK(BM_ParticleSystemUpdate_WorldSpinning);

} // namespace ParticleSystemBench
