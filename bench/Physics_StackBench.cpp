// The box stack against Box2D 2.4.1 at its defaults, on the same scene.
//
// Scene (tests/support/PhysicsScenes.h): K boxes of mass 15 in columns of up
// to ten, each a little above the one below, dropped on a floor under gravity
// 9.8 x scale 15, stepped at 60 frames a second for 10 seconds. Our engine
// runs at 10, 75 and 150 solver sweeps; Box2D at its usual 8 velocity and 3
// position iterations, with sleeping on (its default).
//
// Collision is not part of the physics library, so the scene generates its
// own contacts: axis-aligned box-versus-floor and box-versus-box tests with
// two points a touching pair, handed to the engine through the contact-list
// callback the framework uses. Our time per step includes that generator;
// Box2D's includes its own broad and narrow phase. Our boxes have inertia 0
// (as every object of the game), so the Box2D boxes have fixed rotation.
//
// Box2D is tuned for metres: its scene is ours with one box = 1 m (lengths
// and gravity divided by 32), which is the same motion in other units. All
// figures below are in our units (one box is 32 units wide).
//
// Counters: Time is per step (microseconds). settle_s is the simulated time after which no
// box moves faster than 1.6 units/s (0.05 box/s); -1 when the stack is still
// moving after 10 s. pen_max is the deepest overlap between a box and the
// floor or two boxes over the last 5 seconds, as the poses stand after the
// step (for our engine after the position pass, what the game draws);
// pen_found is, for our engine, the deepest overlap the contact generator
// found (the integrated poses, before the position pass moves them). rows is
// the mean number of solver rows of a pass (for Box2D, two per contact
// manifold point is not known here: twice its contact count).
//
//   build/bench/bin/bench_physics

#include "support/PhysicsScenes.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Scene = OrvaneTest::BoxStackScene;

constexpr float Step = 1.0f / 60.0f;
constexpr int Frames = 600;
constexpr int MeasuredFrom = 300; // penetration over the last 5 s
constexpr float SettledSpeed = 1.6f;
constexpr float Unit = 2.0f * Scene::HalfSize; // our units per Box2D metre

// The deepest overlap among axis-aligned boxes of half size h centred at the
// given points, and between them and the floor at y = 0.
float DeepestOverlap(std::vector<b2Vec2>& centres, float h) {
    float deepest = 0.0f;
    std::sort(centres.begin(), centres.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x; });
    for (std::size_t a = 0; a < centres.size(); ++a) {
        deepest = std::max(deepest, h - centres[a].y);
        for (std::size_t b = a + 1; b < centres.size() && centres[b].x - centres[a].x < 2 * h;
             ++b) {
            const float overlapX = 2 * h - std::fabs(centres[b].x - centres[a].x);
            const float overlapY = 2 * h - std::fabs(centres[b].y - centres[a].y);
            if (overlapX > 0 && overlapY > 0)
                deepest = std::max(deepest, std::min(overlapX, overlapY));
        }
    }
    return deepest;
}

struct Figures {
    double rows = 0.0;
    float settle = -1.0f;
    float penetration = 0.0f;
    float found = 0.0f;
};

void Record(Figures& figures, int frame, float fastest, float penetration, float found) {
    if (fastest > SettledSpeed)
        figures.settle = frame == Frames - 1 ? -1.0f : (frame + 1) * Step;
    if (frame >= MeasuredFrom) {
        figures.penetration = std::max(figures.penetration, penetration);
        figures.found = std::max(figures.found, found);
    }
}

void Report(benchmark::State& state, const Figures& figures) {
    state.counters["settle_s"] = figures.settle;
    state.counters["pen_max"] = figures.penetration;
    state.counters["pen_found"] = figures.found;
    state.counters["rows"] = figures.rows;
}

void Orvane(benchmark::State& state) {
    const auto boxes = static_cast<std::uint32_t>(state.range(0));
    const auto iterations = static_cast<std::uint32_t>(state.range(1));
    Figures figures;
    std::vector<b2Vec2> centres;
    for (auto _ : state) {
        Scene scene(boxes, iterations);
        double seconds = 0.0;
        figures = Figures{};
        for (int frame = 0; frame < Frames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            scene.Step(Step);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                           .count();
            centres.clear();
            for (std::uint32_t i = 0; i < scene.Count(); ++i) {
                const Math::Point2D& p = scene.Body(i).GetPosition();
                centres.push_back({p.x, p.y});
            }
            Record(figures, frame, scene.MaximumSpeed(), DeepestOverlap(centres, Scene::HalfSize),
                   scene.LastPenetration());
            figures.rows += scene.engine.GetSolver().GetRowCount() / double(Frames);
        }
        state.SetIterationTime(seconds / Frames);
    }
    Report(state, figures);
    Physics2D::PhysicsEngine::SetScale(1.0f);
}

void Box2D(benchmark::State& state) {
    const auto boxes = static_cast<std::uint32_t>(state.range(0));
    const float h = Scene::HalfSize / Unit;
    Figures figures;
    std::vector<b2Vec2> centres;
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, -Scene::Gravity * Scene::Scale / Unit));
        b2BodyDef floorDef;
        b2Body* floor = world.CreateBody(&floorDef);
        b2EdgeShape ground;
        ground.SetTwoSided(b2Vec2(-1000.0f, 0.0f), b2Vec2(1000.0f, 0.0f));
        b2FixtureDef groundFixture;
        groundFixture.shape = &ground;
        groundFixture.friction = Scene::Friction;
        groundFixture.restitution = Scene::Restitution;
        floor->CreateFixture(&groundFixture);

        b2PolygonShape square;
        square.SetAsBox(h, h);
        b2FixtureDef fixture;
        fixture.shape = &square;
        fixture.density = Scene::Mass / (4.0f * h * h);
        fixture.friction = Scene::Friction;
        fixture.restitution = Scene::Restitution;
        std::vector<b2Body*> bodies;
        for (std::uint32_t i = 0; i < boxes; ++i) {
            const std::uint32_t column = i / Scene::ColumnHeight;
            const std::uint32_t level = i % Scene::ColumnHeight;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(column * Scene::ColumnSpacing / Unit,
                             (Scene::HalfSize + Scene::Gap +
                              level * (2.0f * Scene::HalfSize + Scene::Gap)) /
                                 Unit);
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }

        double seconds = 0.0;
        figures = Figures{};
        for (int frame = 0; frame < Frames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(Step, 8, 3);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                           .count();
            centres.clear();
            float fastest = 0.0f;
            for (b2Body* body : bodies) {
                const b2Vec2 p = body->GetPosition();
                centres.push_back({p.x * Unit, p.y * Unit});
                fastest = std::max(fastest, body->GetLinearVelocity().Length() * Unit);
            }
            const float deepest = DeepestOverlap(centres, Scene::HalfSize);
            Record(figures, frame, fastest, deepest, deepest);
            figures.rows += world.GetContactCount() * 2.0 / Frames;
        }
        state.SetIterationTime(seconds / Frames);
    }
    Report(state, figures);
}

void Arguments(benchmark::internal::Benchmark* bench, bool withIterations) {
    for (const int boxes : {10, 50, 200}) {
        if (withIterations)
            for (const int iterations : {10, 75, 150})
                bench->Args({boxes, iterations});
        else
            bench->Args({boxes, 11});
    }
    bench->ArgNames({"K", "iterations"})->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
}

BENCHMARK(Orvane)->Apply([](auto* bench) { Arguments(bench, true); });
BENCHMARK(Box2D)->Apply([](auto* bench) { Arguments(bench, false); });

} // namespace
