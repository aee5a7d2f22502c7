// Swept circle and segment queries against a static segment: ours (a
// dynamic object's SweepAgainstStaticLineSegment, sub-steps and record
// included) against Box2D 2.4's time of impact (b2TimeOfImpact with circle
// and edge proxies) and Chipmunk2D's segment query with a radius (circles
// only: it has no swept segment). Same random scenes as the sweep property
// tests: a shape approaching the front of a segment of 5 to 60 units, moving
// up to 45 units in the frame, about half of them reaching it.
//
// Per query: ns (the benchmark's time), and as counters the mean and largest
// error of the reported fraction against a finely sampled reference over the
// cases both found, and the cases the reference touches that the method
// misses.
//
//   build/release/bin/bench_collision --benchmark_filter=Sweep

#include "ShapeContactSupport.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// A named namespace: the target's other benchmark has helpers of its own.
namespace SweepBench {

using namespace CollisionTest;

constexpr int Cases = 1024;

struct SweepCase {
    Math::LineSegment2D target;
    Point2D from;
    Vector2D motion;
    float radius = 0.0f; // circles
    Point2D a, b;        // segments, local
    float reference = 2.0f;
};

// The scenes of the property tests, kept when their preconditions hold.
std::vector<SweepCase> MakeCircleCases() {
    Core::SeedRandom(2113);
    std::vector<SweepCase> cases;
    while (cases.size() < Cases) {
        SweepCase c;
        c.target = RandomSegment();
        c.radius = Uniform(0.3f, 8.0f);
        const Approach path = RandomApproach(c.target, c.radius);
        if (!InFrontOf(c.target, path.from, c.radius))
            continue;
        c.from = path.from;
        c.motion = path.motion;
        c.reference = FirstTouch([&](float t) {
            return PointToSegment(c.from + c.motion * t, c.target.pointA, c.target.pointB) -
                   c.radius;
        });
        cases.push_back(c);
    }
    return cases;
}

std::vector<SweepCase> MakeSegmentCases() {
    Core::SeedRandom(7331);
    std::vector<SweepCase> cases;
    while (cases.size() < Cases) {
        SweepCase c;
        c.target = RandomSegment();
        const std::optional<SegmentApproach> approach = RandomSegmentApproach(c.target);
        if (!approach)
            continue;
        c.a = approach->a;
        c.b = approach->b;
        c.from = approach->path.from;
        c.motion = approach->path.motion;
        c.reference = FirstTouch(
            [&](float t) { return SegmentToSegment(approach->At(t), c.target); });
        cases.push_back(c);
    }
    return cases;
}

const std::vector<SweepCase>& CircleCases() {
    static const std::vector<SweepCase> cases = MakeCircleCases();
    return cases;
}

const std::vector<SweepCase>& SegmentCases() {
    static const std::vector<SweepCase> cases = MakeSegmentCases();
    return cases;
}

// Fractions found per case (2: none), turned into the counters.
void ReportAccuracy(benchmark::State& state, const std::vector<SweepCase>& cases,
                    const std::vector<float>& found) {
    double sum = 0.0, largest = 0.0;
    int compared = 0, missed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const float reference = cases[i].reference;
        if (reference > 1.0f)
            continue;
        if (found[i] > 1.0f) {
            if (reference < 1.0f - 2e-3f)
                ++missed;
            continue;
        }
        const double error = std::fabs(static_cast<double>(found[i]) - reference);
        sum += error;
        largest = std::max(largest, error);
        ++compared;
    }
    state.counters["fraction_error_mean"] = compared > 0 ? sum / compared : 0.0;
    state.counters["fraction_error_max"] = largest;
    state.counters["missed"] = missed;
}

// --- Ours

struct OurScene {
    std::vector<std::unique_ptr<ShapeBody>> bodies;
    std::vector<std::unique_ptr<StaticSegmentShape>> shapes;
};

OurScene MakeOurScene(const std::vector<SweepCase>& cases, bool circles) {
    OurScene scene;
    for (const SweepCase& c : cases) {
        if (circles)
            scene.bodies.push_back(std::make_unique<ShapeBody>(
                std::vector<FrameSegment>{}, std::vector<FrameCircle>{{{0, 0}, c.radius}}));
        else
            scene.bodies.push_back(
                std::make_unique<ShapeBody>(std::vector<FrameSegment>{{c.a, c.b}}));
        scene.bodies.back()->Move(c.from, c.from + c.motion);
        scene.shapes.push_back(
            std::make_unique<StaticSegmentShape>(c.target.pointA, c.target.pointB));
    }
    return scene;
}

float OurFraction(ShapeBody& body, const SweepCase& c) {
    Collision2D::CollisionResults& results = body.Results();
    if (results.currentLineSegmentsNumber == 0)
        return 2.0f;
    return ContactFraction(results.lineSegments[0], c.from, c.motion);
}

void RunOurs(benchmark::State& state, const std::vector<SweepCase>& cases, bool circles) {
    OurScene scene = MakeOurScene(cases, circles);
    std::vector<float> found(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        scene.bodies[i]->object.SweepAgainstStaticLineSegment(*scene.shapes[i], 0);
        found[i] = OurFraction(*scene.bodies[i], cases[i]);
        scene.bodies[i]->Results().currentLineSegmentsNumber = 0;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Collision2D::DynamicObject& object = scene.bodies[i]->object;
        object.SweepAgainstStaticLineSegment(*scene.shapes[i], 0);
        benchmark::DoNotOptimize(object.collisionResults.currentLineSegmentsNumber);
        object.collisionResults.currentLineSegmentsNumber = 0; // the next pass's reset
        i = (i + 1) % cases.size();
    }
    ReportAccuracy(state, cases, found);
}

void BM_SweepCircleOrvane(benchmark::State& state) {
    RunOurs(state, CircleCases(), true);
}
BENCHMARK(BM_SweepCircleOrvane);

void BM_SweepSegmentOrvane(benchmark::State& state) {
    RunOurs(state, SegmentCases(), false);
}
BENCHMARK(BM_SweepSegmentOrvane);

// --- Box2D 2.4: b2TimeOfImpact

b2Vec2 ToB2(const Point2D& p) {
    return {p.x, p.y};
}

struct Box2DCase {
    b2CircleShape circle;
    b2EdgeShape moving;
    b2EdgeShape target;
    b2TOIInput input;
};

std::vector<Box2DCase> MakeBox2DScene(const std::vector<SweepCase>& cases, bool circles) {
    std::vector<Box2DCase> scene(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SweepCase& c = cases[i];
        Box2DCase& b = scene[i];
        b.target.SetTwoSided(ToB2(c.target.pointA), ToB2(c.target.pointB));
        if (circles) {
            b.circle.m_radius = c.radius;
            b.circle.m_p.SetZero();
            b.input.proxyA.Set(&b.circle, 0);
        } else {
            b.moving.SetTwoSided(ToB2(c.a), ToB2(c.b));
            b.input.proxyA.Set(&b.moving, 0);
        }
        b.input.proxyB.Set(&b.target, 0);
        b.input.sweepA.localCenter.SetZero();
        b.input.sweepA.c0 = ToB2(c.from);
        b.input.sweepA.c = ToB2(c.from + c.motion);
        b.input.sweepA.a0 = b.input.sweepA.a = 0.0f;
        b.input.sweepA.alpha0 = 0.0f;
        b.input.sweepB.localCenter.SetZero();
        b.input.sweepB.c0 = b.input.sweepB.c = b2Vec2(0.0f, 0.0f);
        b.input.sweepB.a0 = b.input.sweepB.a = 0.0f;
        b.input.sweepB.alpha0 = 0.0f;
        b.input.tMax = 1.0f;
    }
    return scene;
}

void RunBox2D(benchmark::State& state, const std::vector<SweepCase>& cases, bool circles) {
    std::vector<Box2DCase> scene = MakeBox2DScene(cases, circles);
    // The proxies point into the scene's own shapes: fix them after the
    // vector settled.
    for (Box2DCase& b : scene) {
        if (circles)
            b.input.proxyA.Set(&b.circle, 0);
        else
            b.input.proxyA.Set(&b.moving, 0);
        b.input.proxyB.Set(&b.target, 0);
    }
    std::vector<float> found(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        b2TOIOutput output;
        b2TimeOfImpact(&output, &scene[i].input);
        found[i] = output.state == b2TOIOutput::e_touching ? output.t : 2.0f;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        b2TOIOutput output;
        b2TimeOfImpact(&output, &scene[i].input);
        benchmark::DoNotOptimize(output.t);
        i = (i + 1) % cases.size();
    }
    ReportAccuracy(state, cases, found);
}

void BM_SweepCircleBox2D(benchmark::State& state) {
    RunBox2D(state, CircleCases(), true);
}
BENCHMARK(BM_SweepCircleBox2D);

void BM_SweepSegmentBox2D(benchmark::State& state) {
    RunBox2D(state, SegmentCases(), false);
}
BENCHMARK(BM_SweepSegmentBox2D);

// --- Chipmunk2D: cpShapeSegmentQuery with the circle's radius

void BM_SweepCircleChipmunk(benchmark::State& state) {
    const std::vector<SweepCase>& cases = CircleCases();
    cpBody* body = cpBodyNewStatic();
    std::vector<cpShape*> shapes;
    for (const SweepCase& c : cases) {
        cpShape* shape = cpSegmentShapeNew(body, cpv(c.target.pointA.x, c.target.pointA.y),
                                           cpv(c.target.pointB.x, c.target.pointB.y), 0.0);
        cpShapeCacheBB(shape);
        shapes.push_back(shape);
    }
    auto query = [&](std::size_t i, cpSegmentQueryInfo& info) {
        const SweepCase& c = cases[i];
        const Point2D to = c.from + c.motion;
        return cpShapeSegmentQuery(shapes[i], cpv(c.from.x, c.from.y), cpv(to.x, to.y), c.radius,
                                   &info);
    };
    std::vector<float> found(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cpSegmentQueryInfo info;
        found[i] = query(i, info) ? static_cast<float>(info.alpha) : 2.0f;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        cpSegmentQueryInfo info;
        benchmark::DoNotOptimize(query(i, info));
        i = (i + 1) % cases.size();
    }
    ReportAccuracy(state, cases, found);
    for (cpShape* shape : shapes)
        cpShapeFree(shape);
    cpBodyFree(body);
}
BENCHMARK(BM_SweepCircleChipmunk);

} // namespace SweepBench
