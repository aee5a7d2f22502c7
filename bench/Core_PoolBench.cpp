// The pool against glibc malloc and the standard unsynchronised pool
// resource, and Core::Ref against std::shared_ptr.
//
//   build/release/bin/bench_core

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <memory_resource>

namespace {

// Keeps a window of live blocks so the allocators see a realistic mix of
// allocations and frees rather than one block bouncing.
constexpr int Window = 64;

template <typename Allocate, typename Free>
void Churn(benchmark::State& state, Allocate allocate, Free release) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    void* blocks[Window] = {};
    for (auto& block : blocks)
        block = allocate(size);
    int slot = 0;
    for (auto _ : state) {
        release(blocks[slot], size);
        blocks[slot] = allocate(size);
        benchmark::DoNotOptimize(blocks[slot]);
        slot = (slot + 7) % Window;
    }
    for (auto& block : blocks)
        release(block, size);
    state.SetItemsProcessed(state.iterations());
}

void Pool(benchmark::State& state) {
    Core::Allocator& pool = Core::Allocator::GetInstance();
    Churn(
        state, [&](std::size_t size) { return pool.Allocate(size); },
        [&](void* block, std::size_t size) { pool.Deallocate(block, size); });
}

void Malloc(benchmark::State& state) {
    Churn(
        state, [](std::size_t size) { return std::malloc(size); },
        [](void* block, std::size_t) { std::free(block); });
}

void UnsynchronizedPoolResource(benchmark::State& state) {
    std::pmr::unsynchronized_pool_resource resource;
    Churn(
        state, [&](std::size_t size) { return resource.allocate(size); },
        [&](void* block, std::size_t size) { resource.deallocate(block, size); });
}

// A burst: 4096 blocks taken, then all given back, as a level's objects are
// made and dropped. Past the thread's own lists every block goes through
// the shared ones (runs taken and handed back under the lock).
constexpr int Burst = 4096;

void BurstOf(benchmark::State& state, bool releaseChunks) {
    Core::Allocator& pool = Core::Allocator::GetInstance();
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    static void* blocks[Burst];
    for (auto _ : state) {
        for (void*& block : blocks)
            block = pool.Allocate(size);
        benchmark::DoNotOptimize(blocks[Burst - 1]);
        for (void* block : blocks)
            pool.Deallocate(block, size);
        // With the chunks given back, the next burst takes new ones.
        if (releaseChunks)
            pool.ReleaseFreeChunks();
    }
    state.SetItemsProcessed(state.iterations() * Burst);
}

BENCHMARK(Pool)->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4);
BENCHMARK_CAPTURE(BurstOf, kept, false)->Arg(16)->Arg(256)->Arg(2048);
// The same, each burst's chunks given back after it (ReleaseFreeChunks):
// what a burst costs when its chunks are new, with the release.
BENCHMARK_CAPTURE(BurstOf, released, true)->Arg(16)->Arg(256)->Arg(2048);
BENCHMARK(Malloc)->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4);
// The standard resource is unsynchronised: one per thread.
BENCHMARK(UnsynchronizedPoolResource)->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4);

struct Counted : Core::Object {
    int payload = 0;
};

void RefCopy(benchmark::State& state) {
    Core::Ref<Counted> source(new Counted());
    for (auto _ : state) {
        Core::Ref<Counted> copy(source);
        benchmark::DoNotOptimize(copy.Get());
    }
}

void SharedPtrCopy(benchmark::State& state) {
    auto source = std::make_shared<Counted>();
    for (auto _ : state) {
        std::shared_ptr<Counted> copy(source);
        benchmark::DoNotOptimize(copy.get());
    }
}

void RefCreate(benchmark::State& state) {
    for (auto _ : state) {
        Core::Ref<Counted> object(new Counted());
        benchmark::DoNotOptimize(object.Get());
    }
}

void SharedPtrCreate(benchmark::State& state) {
    for (auto _ : state) {
        auto object = std::make_shared<Counted>();
        benchmark::DoNotOptimize(object.get());
    }
}

BENCHMARK(RefCopy);
BENCHMARK(SharedPtrCopy);
BENCHMARK(RefCreate);
BENCHMARK(SharedPtrCreate);

} // namespace

BENCHMARK_MAIN();
