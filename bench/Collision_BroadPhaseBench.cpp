// The collision grid's filing and candidate pairs against Box2D 2.4's
// dynamic-tree broad phase and Chipmunk2D's spatial hash (cell 100), on the
// same moving boxes (tests/support/CollisionScenes.h), 50, 500 and 5,000 of
// them. Each frame every box moves; the grid is emptied, every box filed by
// its swept rectangle, and each pair of boxes sharing a cell whose swept
// rectangles overlap is listed once, on the lower-numbered box. The peers
// do their own equivalent: Box2D moves its proxies and updates its pairs,
// Chipmunk reindexes and queries. "per_object" is the time per box per
// frame; "pairs" the candidate pairs of the last frame (Box2D's are looser:
// its boxes are fattened).
//
// This measures the building blocks only; the layer pass that selects pairs
// by z level and runs the shape tests comes on top of them.

#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_CollisionResults.h"

#include "support/CollisionScenes.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_broad_phase.h>
#include <chipmunk/chipmunk.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using OrvaneTest::MovingBoxScene;

constexpr std::uint32_t Seed = 1234;
constexpr int WarmUpFrames = 5;

void Report(benchmark::State& state, std::size_t pairs) {
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pairs"] = static_cast<double>(pairs);
}

// --- Orvane: the layer's grid, filed as the pass files it

struct GridBroadPhase {
    explicit GridBroadPhase(std::size_t count) : objects(count) {
        // As the engine's SetLayerGrid makes it: extent / cell + 1 cells.
        const int cell = 100;
        grid.Set({0, 0}, 3760, 4010, 4010 / cell + 1, 3760 / cell + 1, cell);
        swept.resize(count);
    }

    std::size_t Frame(const MovingBoxScene& scene) {
        grid.ClearAllDynamicObjects();
        for (std::size_t i = 0; i < scene.boxes.size(); ++i) {
            const Collision2D::ZelRect& r = swept[i] = MovingBoxScene::SweptRectangle(scene.boxes[i]);
            objects[i].ClearCollidedObjects();
            std::int32_t c0, r0, c1, r1;
            grid.GetCell(r.left, r.bottom, c0, r0);
            grid.GetCell(r.right, r.top, c1, r1);
            for (std::int32_t c = c0; c <= c1; ++c)
                for (std::int32_t row = r0; row <= r1; ++row)
                    grid.AddDynamicObject(c, row, static_cast<std::int32_t>(i));
        }
        std::size_t pairs = 0;
        for (std::int32_t c = 0; c < grid.numberOfColumns; ++c) {
            for (std::int32_t row = 0; row < grid.numberOfRows; ++row) {
                const Collision2D::CollisionIdList& list = grid.At(c, row).dynamicObjects;
                for (std::int32_t a = 0; a < list.GetCount(); ++a) {
                    for (std::int32_t b = a + 1; b < list.GetCount(); ++b) {
                        const std::int32_t low = std::min(list[a], list[b]);
                        const std::int32_t high = std::max(list[a], list[b]);
                        if (!Collision2D::RectanglesOverlap(swept[low], swept[high]))
                            continue;
                        Collision2D::DynamicObject& leader = objects[low];
                        const std::int32_t before = leader.collidedObjectsNumber;
                        leader.AddCollidedObject(high);
                        pairs += static_cast<std::size_t>(leader.collidedObjectsNumber - before);
                    }
                }
            }
        }
        return pairs;
    }

    Collision2D::CollisionGrid grid;
    std::vector<Collision2D::DynamicObject> objects; // their partner lists
    std::vector<Collision2D::ZelRect> swept;
};

void BM_OrvaneGrid(benchmark::State& state) {
    MovingBoxScene scene(static_cast<int>(state.range(0)), Seed);
    GridBroadPhase broadPhase(scene.boxes.size());
    for (int i = 0; i < WarmUpFrames; ++i) {
        scene.Step();
        broadPhase.Frame(scene);
    }
    std::size_t pairs = 0;
    for (auto _ : state) {
        scene.Step();
        pairs = broadPhase.Frame(scene);
        benchmark::DoNotOptimize(pairs);
    }
    Report(state, pairs);
}

// --- Box2D 2.4: proxies in its dynamic tree, in metres (32 units a metre)

constexpr float UnitsPerMetre = 32.0f;

b2AABB ToB2(const Collision2D::ZelRect& r) {
    b2AABB box;
    box.lowerBound.Set(r.left / UnitsPerMetre, r.bottom / UnitsPerMetre);
    box.upperBound.Set(r.right / UnitsPerMetre, r.top / UnitsPerMetre);
    return box;
}

struct PairCounter {
    void AddPair(void*, void*) { ++pairs; }
    std::size_t pairs = 0;
};

void BM_Box2DBroadPhase(benchmark::State& state) {
    MovingBoxScene scene(static_cast<int>(state.range(0)), Seed);
    b2BroadPhase broadPhase;
    std::vector<int32> proxies;
    for (MovingBoxScene::Box& box : scene.boxes)
        proxies.push_back(broadPhase.CreateProxy(ToB2(MovingBoxScene::Rectangle(box)), &box));
    PairCounter counter;
    auto frame = [&] {
        scene.Step();
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            const MovingBoxScene::Box& box = scene.boxes[i];
            const b2Vec2 displacement((box.position.x - box.oldPosition.x) / UnitsPerMetre,
                                      (box.position.y - box.oldPosition.y) / UnitsPerMetre);
            broadPhase.MoveProxy(proxies[i], ToB2(MovingBoxScene::Rectangle(box)), displacement);
        }
        counter.pairs = 0;
        broadPhase.UpdatePairs(&counter);
    };
    for (int i = 0; i < WarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    Report(state, counter.pairs);
}

// --- Chipmunk2D 7: the spatial hash, cell 100, reindexed every frame

cpBB BoxBounds(void* object) {
    const auto* box = static_cast<const MovingBoxScene::Box*>(object);
    const Collision2D::ZelRect r = MovingBoxScene::SweptRectangle(*box);
    return cpBBNew(r.left, r.bottom, r.right, r.top);
}

cpCollisionID CountPair(void*, void*, cpCollisionID id, void* data) {
    ++*static_cast<std::size_t*>(data);
    return id;
}

void BM_ChipmunkSpaceHash(benchmark::State& state) {
    MovingBoxScene scene(static_cast<int>(state.range(0)), Seed);
    // Chipmunk's advice: about ten hash cells per object.
    cpSpatialIndex* hash = cpSpaceHashNew(100, static_cast<int>(scene.boxes.size()) * 10, BoxBounds, nullptr);
    for (std::size_t i = 0; i < scene.boxes.size(); ++i)
        cpSpatialIndexInsert(hash, &scene.boxes[i], static_cast<cpHashValue>(i));
    std::size_t pairs = 0;
    auto frame = [&] {
        scene.Step();
        pairs = 0;
        cpSpatialIndexReindexQuery(hash, CountPair, &pairs);
    };
    for (int i = 0; i < WarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    Report(state, pairs);
    cpSpatialIndexFree(hash);
}

// --- The result records: a pass's reset and a few contacts per object

void BM_ResultsResetAndCommit(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Collision2D::CollisionResults> results(count);
    for (auto _ : state) {
        for (Collision2D::CollisionResults& r : results) {
            r.Reset();
            for (int k = 0; k < 2; ++k) {
                Collision2D::LNS_C& record = r.NextLineSegment();
                record.numberOfIntersectedPoints = 1;
                record.normal[0] = {0, 1};
                r.CommitLineSegmentResult();
            }
            r.NextTileMap().AddStaticEntry(Collision2D::TMAP_DATA_BASE());
            r.CommitTileMapResult();
        }
        benchmark::ClobberMemory();
    }
    Report(state, 0);
}

} // namespace

BENCHMARK(BM_OrvaneGrid)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_Box2DBroadPhase)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_ChipmunkSpaceHash)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_ResultsResetAndCommit)->Arg(50)->Arg(500)->Arg(5000);
