// The whole layer pass on the broad-phase benchmark's moving boxes
// (tests/support/CollisionScenes.h): 50, 500 and 5,000 boxes of 32 to 64
// units moving up to 20 units a frame in a 3,760 x 4,010 world, each a
// dynamic object compared by bounding rectangles, in a layer whose grid has
// cells of 100. A frame moves every box (SetObjectPosition) and runs the
// engine's Update: preparation, grid, pair selection, the sub-stepped
// rectangle tests of every selected pair, commit. Read it side by side with
// BM_ChipmunkSpaceHash and BM_Box2DBroadPhase of the same binary, which do
// only their broad phase on the same motions: "per_object" is the time per
// box per frame, "contacts" the rectangle records of the last frame.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_Engine.h"

#include "support/CollisionScenes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using OrvaneTest::MovingBoxScene;

constexpr std::uint32_t PassSeed = 1234; // the broad-phase benchmark's
constexpr int PassWarmUpFrames = 5;

// One actor per box: a frame with the box's rectangle and nothing else.
struct BoxWorld {
    explicit BoxWorld(MovingBoxScene& scene) {
        engine.Clear();
        engine.AddLayer();
        engine.SetLayerGrid(0, {0, 0}, static_cast<std::int32_t>(MovingBoxScene::WorldWidth),
                            static_cast<std::int32_t>(MovingBoxScene::WorldHeight), 100);
        for (const MovingBoxScene::Box& box : scene.boxes) {
            auto* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(
                {box.halfHeight, -box.halfWidth, box.halfWidth, -box.halfHeight}, true);
            auto* animation = new Collision2D::CollisionAnimation();
            animation->AddCollisionFrame(frame);
            auto* actor = new Collision2D::CollisionActor();
            actor->AddCollisionAnimation(animation);
            actors.push_back(actor);
            auto* object = new Collision2D::DynamicObject();
            object->AddCollisionData(actor, 0, 0);
            object->SetCanCollid(0, true);
            ids.push_back(engine.AddObject(*object, 0, box.position));
            object->CommitPose();
        }
    }
    ~BoxWorld() {
        engine.Clear();
        for (Collision2D::CollisionActor* actor : actors)
            Collision2D::DestroyCollisionActorTree(actor);
    }

    void Frame(const MovingBoxScene& scene) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            engine.SetObjectPosition(ids[i], scene.boxes[i].position);
        engine.Update(1.0f / 60.0f);
    }

    std::size_t Contacts() const {
        std::size_t contacts = 0;
        for (Collision2D::CollisionObjectId id : ids)
            contacts += static_cast<std::size_t>(
                engine.GetDynamicObjectCollisionData(id)->currentBoundingRectanglesNumber);
        return contacts;
    }

    Collision2D::CollisionEngine engine;
    std::vector<Collision2D::CollisionActor*> actors;
    std::vector<Collision2D::CollisionObjectId> ids;
};

void BM_OrvaneLayerPass(benchmark::State& state) {
    MovingBoxScene scene(static_cast<int>(state.range(0)), PassSeed);
    BoxWorld world(scene);
    for (int i = 0; i < PassWarmUpFrames; ++i) {
        scene.Step();
        world.Frame(scene);
    }
    for (auto _ : state) {
        scene.Step();
        world.Frame(scene);
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["contacts"] = static_cast<double>(world.Contacts());
}

} // namespace

BENCHMARK(BM_OrvaneLayerPass)->Arg(50)->Arg(500)->Arg(5000);
