// The segment, ray and circle tests against Box2D 2.4's ray casts, on the
// same random inputs. Box2D answers "where does this ray first hit": one
// fraction and a normal. Ours classifies the pair and gives out every meeting
// point (both crossings of a circle, the overlap of collinear segments), so
// it does at least as much work per call.
//
//   build/release/bin/bench_math --benchmark_filter=Geometry

#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

#include "core/Core_Random.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

namespace {

using Math::Circle2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;

// Enough cases to defeat branch prediction, few enough to stay in cache.
constexpr int Cases = 4096;
// A ray in Box2D is a segment with an unbounded fraction.
constexpr float RayReach = 1e6f;

float RandomFloat(float low, float high) {
    const double unit =
        (static_cast<double>(Core::Random()) * 32768.0 + Core::Random()) / (32768.0 * 32768.0 - 1);
    return static_cast<float>(low + (high - low) * unit);
}

Point2D RandomPoint() {
    return {RandomFloat(-100, 100), RandomFloat(-100, 100)};
}

// The shared scene: segments of up to 60 units, unit rays and circles of
// radius 1 to 30 in a 200-unit square; about a third of the pairs meet.
struct Scene {
    std::vector<LineSegment2D> first, second;
    std::vector<Ray2D> rays;
    std::vector<Circle2D> circles;

    Scene() {
        Core::SeedRandom(1234);
        for (int i = 0; i < Cases; ++i) {
            const Point2D a = RandomPoint(), b = RandomPoint();
            first.emplace_back(a, a + Vector2D(RandomFloat(-60, 60), RandomFloat(-60, 60)));
            second.emplace_back(b, b + Vector2D(RandomFloat(-60, 60), RandomFloat(-60, 60)));
            rays.emplace_back(RandomPoint(), Vector2D(RandomFloat(-1, 1), RandomFloat(-1, 1)));
            circles.emplace_back(RandomPoint(), RandomFloat(1, 30));
        }
    }
};

const Scene& GetScene() {
    static const Scene scene;
    return scene;
}

b2Vec2 ToB2(const Point2D& p) {
    return {p.x, p.y};
}

// The scene's segments and circles as Box2D shapes.
std::vector<b2EdgeShape> Edges(const std::vector<LineSegment2D>& segments) {
    std::vector<b2EdgeShape> edges(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        edges[i].SetTwoSided(ToB2(segments[i].pointA), ToB2(segments[i].pointB));
    return edges;
}

std::vector<b2CircleShape> Circles(const std::vector<Circle2D>& circles) {
    std::vector<b2CircleShape> shapes(circles.size());
    for (std::size_t i = 0; i < circles.size(); ++i) {
        shapes[i].m_p = ToB2(circles[i].center);
        shapes[i].m_radius = circles[i].radius;
    }
    return shapes;
}

b2Transform Identity() {
    b2Transform transform;
    transform.SetIdentity();
    return transform;
}

// Runs test(i) over the cases and counts calls and hits.
template <typename Test>
void Run(benchmark::State& state, Test test) {
    int i = 0, hits = 0;
    for (auto _ : state) {
        hits += test(i);
        i = (i + 1) & (Cases - 1);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void Geometry_SegmentSegment_Orvane(benchmark::State& state) {
    const Scene& scene = GetScene();
    Run(state, [&](int i) {
        Point2D point;
        LineSegment2D overlap;
        const auto code = scene.first[i].ClassifyToLineSegment(scene.second[i], point, overlap);
        benchmark::DoNotOptimize(point);
        return code == Math::Classification::Intersect;
    });
}

void Geometry_SegmentSegment_Box2D(benchmark::State& state) {
    const Scene& scene = GetScene();
    const std::vector<b2EdgeShape> edges = Edges(scene.second);
    const b2Transform transform = Identity();
    Run(state, [&](int i) {
        const b2RayCastInput input{ToB2(scene.first[i].pointA), ToB2(scene.first[i].pointB), 1.0f};
        b2RayCastOutput output;
        const bool hit = edges[i].RayCast(&output, input, transform, 0);
        benchmark::DoNotOptimize(output);
        return hit;
    });
}

void Geometry_RaySegment_Orvane(benchmark::State& state) {
    const Scene& scene = GetScene();
    Run(state, [&](int i) {
        Point2D point;
        LineSegment2D overlap;
        const auto code = scene.rays[i].ClassifyToLineSegment(scene.second[i], point, overlap);
        benchmark::DoNotOptimize(point);
        return code == Math::Classification::Intersect;
    });
}

void Geometry_RaySegment_Box2D(benchmark::State& state) {
    const Scene& scene = GetScene();
    const std::vector<b2EdgeShape> edges = Edges(scene.second);
    const b2Transform transform = Identity();
    Run(state, [&](int i) {
        const Ray2D& ray = scene.rays[i];
        const b2RayCastInput input{ToB2(ray.origin), ToB2(ray.origin + ray.direction), RayReach};
        b2RayCastOutput output;
        const bool hit = edges[i].RayCast(&output, input, transform, 0);
        benchmark::DoNotOptimize(output);
        return hit;
    });
}

void Geometry_SegmentCircle_Orvane(benchmark::State& state) {
    const Scene& scene = GetScene();
    Run(state, [&](int i) {
        Point2D out[2];
        const auto code = scene.first[i].ClassifyToCircle(scene.circles[i], out);
        benchmark::DoNotOptimize(out);
        return code != Math::Classification::NoIntersection;
    });
}

void Geometry_SegmentCircle_Box2D(benchmark::State& state) {
    const Scene& scene = GetScene();
    const std::vector<b2CircleShape> circles = Circles(scene.circles);
    const b2Transform transform = Identity();
    Run(state, [&](int i) {
        const b2RayCastInput input{ToB2(scene.first[i].pointA), ToB2(scene.first[i].pointB), 1.0f};
        b2RayCastOutput output;
        const bool hit = circles[i].RayCast(&output, input, transform, 0);
        benchmark::DoNotOptimize(output);
        return hit;
    });
}

void Geometry_RayCircle_Orvane(benchmark::State& state) {
    const Scene& scene = GetScene();
    Run(state, [&](int i) {
        Point2D out[2];
        const auto code = scene.rays[i].ClassifyToCircle(scene.circles[i], out);
        benchmark::DoNotOptimize(out);
        return code != Math::Classification::NoIntersection;
    });
}

void Geometry_RayCircle_Box2D(benchmark::State& state) {
    const Scene& scene = GetScene();
    const std::vector<b2CircleShape> circles = Circles(scene.circles);
    const b2Transform transform = Identity();
    Run(state, [&](int i) {
        const Ray2D& ray = scene.rays[i];
        const b2RayCastInput input{ToB2(ray.origin), ToB2(ray.origin + ray.direction), RayReach};
        b2RayCastOutput output;
        const bool hit = circles[i].RayCast(&output, input, transform, 0);
        benchmark::DoNotOptimize(output);
        return hit;
    });
}

BENCHMARK(Geometry_SegmentSegment_Orvane);
BENCHMARK(Geometry_SegmentSegment_Box2D);
BENCHMARK(Geometry_RaySegment_Orvane);
BENCHMARK(Geometry_RaySegment_Box2D);
BENCHMARK(Geometry_SegmentCircle_Orvane);
BENCHMARK(Geometry_SegmentCircle_Box2D);
BENCHMARK(Geometry_RayCircle_Orvane);
BENCHMARK(Geometry_RayCircle_Box2D);

} // namespace
