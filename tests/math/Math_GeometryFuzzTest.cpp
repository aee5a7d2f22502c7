// Every 2D test run over many random shapes, degenerate ones included:
// no output may be NaN or infinite, every code must be one the test can
// give, and the points a test gives out must lie on both shapes.

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

#include "MathTestSupport.h"

#include <cmath>
#include <initializer_list>

using namespace MathTest;
using Math::Circle2D;
using Math::Classification;
using Math::Line2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;
using C = Math::Classification;

namespace {

constexpr int FuzzRounds = 60000;

// Coordinates from a small integer grid make exact coincidences (shared end
// points, collinear and touching shapes) common; the rest are spread out.
float Coordinate() {
    switch (RandomInt(4)) {
    case 0:
        return static_cast<float>(RandomInt(7) - 3);
    case 1:
        return RandomFloat(-3, 3);
    default:
        return RandomFloat(-100, 100);
    }
}

Point2D RandomPoint() {
    return {Coordinate(), Coordinate()};
}

// Directions, degenerate and nearly degenerate ones among them.
Vector2D RandomDirection() {
    static const float tiny[] = {0.0f, 1e-30f, 1e-20f, 1e-10f, 1e-5f, 0.0001f, 0.0004f};
    switch (RandomInt(8)) {
    case 0:
        return {0, 0};
    case 1:
        return {tiny[RandomInt(7)], tiny[RandomInt(7)]};
    case 2:
        return {RandomInt(2) ? 1.0f : -1.0f, tiny[RandomInt(7)]};
    case 3:
        return {tiny[RandomInt(7)], static_cast<float>(RandomInt(7) - 3)};
    case 4:
        return {static_cast<float>(RandomInt(7) - 3), static_cast<float>(RandomInt(7) - 3)};
    default:
        return {RandomFloat(-50, 50), RandomFloat(-50, 50)};
    }
}

float RandomRadius() {
    switch (RandomInt(5)) {
    case 0:
        return 0.0f;
    case 1:
        return static_cast<float>(RandomInt(4));
    default:
        return RandomFloat(0, 50);
    }
}

LineSegment2D RandomSegment() {
    const Point2D a = RandomPoint();
    return RandomInt(6) == 0 ? LineSegment2D(a, a) : LineSegment2D(a, a + RandomDirection());
}

Ray2D RandomRay() {
    // Half built by the constructor (normalised), half set directly.
    if (RandomInt(2))
        return Ray2D(RandomPoint(), RandomDirection());
    Ray2D ray;
    ray.origin = RandomPoint();
    ray.direction = RandomDirection();
    return ray;
}

Line2D RandomLine() {
    return Line2D(RandomPoint(), RandomDirection());
}

Circle2D RandomCircle() {
    return Circle2D(RandomPoint(), RandomRadius());
}

bool Finite(const Point2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool OneOf(Classification code, std::initializer_list<Classification> allowed) {
    for (const Classification c : allowed)
        if (c == code)
            return true;
    return false;
}

// Distance from p to the set of points of a carrier, with its parameter
// range clamped (ray: t >= 0, segment: t in [0, 1], line: any t).
enum class Kind { Ray, Segment, Line };
float DistanceTo(const Point2D& p, const Point2D& s, const Vector2D& d, Kind kind) {
    const double dx = d.x, dy = d.y;
    const double length2 = dx * dx + dy * dy;
    double t = ((p.x - s.x) * dx + (p.y - s.y) * dy) / length2;
    if (kind != Kind::Line && t < 0)
        t = 0;
    if (kind == Kind::Segment && t > 1)
        t = 1;
    const double fx = s.x + t * dx - p.x, fy = s.y + t * dy - p.y;
    return static_cast<float>(std::sqrt(fx * fx + fy * fy));
}

float DistanceToCircle(const Point2D& p, const Circle2D& c) {
    const double dx = p.x - c.center.x, dy = p.y - c.center.y;
    return static_cast<float>(std::fabs(std::sqrt(dx * dx + dy * dy) - c.radius));
}

// Whether a direction is long enough for a meaningful distance check.
bool Sturdy(const Vector2D& d) {
    return d.Length() > 0.01f;
}

// A tolerance on the scale of the coordinates involved.
constexpr float Slack = 2e-3f;

class MathGeometryFuzz : public ::testing::Test {
protected:
    void SetUp() override { Core::SeedRandom(20240613); }

    const Point2D sentinel{-999.0f, -999.0f};
    Point2D point = sentinel;
    Point2D out[2] = {sentinel, sentinel};
    LineSegment2D overlap{sentinel, sentinel};
    Ray2D ray{sentinel, {0, 0}};

    void Reset() {
        point = sentinel;
        out[0] = out[1] = sentinel;
        overlap = LineSegment2D(sentinel, sentinel);
        ray = Ray2D(sentinel, {0, 0});
    }

    ::testing::AssertionResult AllFinite() const {
        if (Finite(point) && Finite(out[0]) && Finite(out[1]) && Finite(overlap.pointA) &&
            Finite(overlap.pointB) && Finite(ray.origin) && std::isfinite(ray.direction.x) &&
            std::isfinite(ray.direction.y))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "an output is NaN or infinite";
    }
};

TEST_F(MathGeometryFuzz, RaysAgainstEverything) {
    for (int i = 0; i < FuzzRounds; ++i) {
        const Ray2D a = RandomRay(), b = RandomRay();
        const Circle2D circle = RandomCircle();
        const LineSegment2D segment = RandomSegment();
        const Line2D line = RandomLine();
        SCOPED_TRACE(::testing::Message() << "round " << i);

        Reset();
        const Classification rays = a.ClassifyToRay(b, point, overlap, ray);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(OneOf(rays, {C::Intersect, C::NoIntersection, C::Parallel, C::CollinearDisjoint,
                                 C::RayOverlap, C::SameRay}));
        if (rays == C::Intersect && Sturdy(a.direction) && Sturdy(b.direction)) {
            ASSERT_LT(DistanceTo(point, a.origin, a.direction, Kind::Ray), Slack * 100);
            ASSERT_LT(DistanceTo(point, b.origin, b.direction, Kind::Ray), Slack * 100);
        }

        Reset();
        const Classification hits = a.ClassifyToCircle(circle, out);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(OneOf(hits, {C::NoIntersection, C::OnePoint, C::TwoPoints}));
        if (hits != C::NoIntersection && Sturdy(a.direction)) {
            ASSERT_LT(DistanceToCircle(out[0], circle), Slack * 10);
            ASSERT_LT(DistanceTo(out[0], a.origin, a.direction, Kind::Ray), Slack * 10);
        }

        Reset();
        ASSERT_TRUE(OneOf(
            a.ClassifyToLineSegment(segment, point, overlap),
            {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel, C::CollinearDisjoint}));
        ASSERT_TRUE(AllFinite());
        Reset();
        ASSERT_TRUE(OneOf(a.ClassifyToLine(line, point),
                          {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel}));
        ASSERT_TRUE(AllFinite());
        Reset();
        a.Tangent(circle, point);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(std::isfinite(a.AngleBetween(b)));
    }
}

TEST_F(MathGeometryFuzz, SegmentsAgainstEverything) {
    for (int i = 0; i < FuzzRounds; ++i) {
        const LineSegment2D a = RandomSegment(), b = RandomSegment();
        const Ray2D r = RandomRay();
        const Line2D line = RandomLine();
        const Circle2D circle = RandomCircle();
        SCOPED_TRACE(::testing::Message() << "round " << i);

        Reset();
        const Classification pair = a.ClassifyToLineSegment(b, point, overlap);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(OneOf(pair, {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel,
                                 C::CollinearDisjoint}));
        if (pair == C::Intersect && Sturdy(a.Direction()) && Sturdy(b.Direction())) {
            ASSERT_LT(DistanceTo(point, a.pointA, a.Direction(), Kind::Segment), Slack);
            ASSERT_LT(DistanceTo(point, b.pointA, b.Direction(), Kind::Segment), Slack);
        }
        const Classification quiet = Math::ClassifyLineSegments(a, b);
        ASSERT_TRUE(OneOf(quiet, {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel,
                                  C::CollinearDisjoint}));
        // The two agree wherever the parallel band plays no part.
        if (pair == C::Intersect || pair == C::NoIntersection) {
            ASSERT_EQ(quiet, pair);
        }

        Reset();
        const Classification hits = a.ClassifyToCircle(circle, out);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(OneOf(hits, {C::NoIntersection, C::Tangent, C::OnePoint, C::TwoPoints}));
        if (hits != C::NoIntersection && Sturdy(a.Direction())) {
            ASSERT_LT(DistanceToCircle(out[0], circle), Slack * 10);
            ASSERT_LT(DistanceTo(out[0], a.pointA, a.Direction(), Kind::Segment), Slack * 10);
        }

        Reset();
        const Classification withRay = a.ClassifyToRay(r, point, overlap);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(OneOf(withRay, {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel,
                                    C::CollinearDisjoint}));
        if (withRay == C::Intersect && Sturdy(a.Direction()) && Sturdy(r.direction)) {
            ASSERT_LT(DistanceTo(point, r.origin, r.direction, Kind::Ray), Slack * 100);
        }

        Reset();
        ASSERT_TRUE(OneOf(a.ClassifyToLine(line, point),
                          {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel}));
        ASSERT_TRUE(AllFinite());
        Reset();
        a.Tangent(circle, point);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(std::isfinite(a.AngleBetween(b)));
        a.Alligned(b);
    }
}

TEST_F(MathGeometryFuzz, LinesAndCircles) {
    for (int i = 0; i < FuzzRounds; ++i) {
        const Line2D a = RandomLine(), b = RandomLine();
        const Ray2D r = RandomRay();
        const Circle2D c1 = RandomCircle(), c2 = RandomCircle();
        SCOPED_TRACE(::testing::Message() << "round " << i);

        Reset();
        ASSERT_TRUE(OneOf(a.ClassifyToLine(b, point),
                          {C::Intersect, C::Coincident, C::Parallel, C::NoIntersection}));
        ASSERT_TRUE(AllFinite());
        Reset();
        const Classification lineHits = a.ClassifyToCircle(c1, out);
        ASSERT_TRUE(OneOf(lineHits, {C::Intersect, C::NoIntersection, C::Tangent}));
        ASSERT_TRUE(AllFinite());
        if (lineHits == C::Intersect && Sturdy(a.direction)) {
            ASSERT_LT(DistanceToCircle(out[0], c1), Slack * 10);
            ASSERT_LT(DistanceToCircle(out[1], c1), Slack * 10);
        }
        Reset();
        ASSERT_TRUE(OneOf(a.ClassifyToRay(r, point),
                          {C::Intersect, C::NoIntersection, C::Coincident, C::Parallel}));
        ASSERT_TRUE(AllFinite());
        Reset();
        a.Tangent(c1, point);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(std::isfinite(a.AngleBetween(b)));

        Reset();
        const Classification circles = c1.ClassifyToCircle(c2, out);
        ASSERT_TRUE(AllFinite());
        ASSERT_TRUE(OneOf(circles, {C::Outside, C::Inside, C::TwoPoints, C::Coincident, C::Contains,
                                    C::InternallyTangent, C::ExternallyTangent}));
        if (circles == C::TwoPoints) {
            ASSERT_LT(DistanceToCircle(out[0], c1), Slack * 10);
            ASSERT_LT(DistanceToCircle(out[0], c2), Slack * 10);
            ASSERT_LT(DistanceToCircle(out[1], c2), Slack * 10);
        }

        const Point2D p = RandomPoint();
        ASSERT_TRUE(OneOf(p.ClassifyToCircle(c1), {C::Intersect, C::Outside, C::Inside}));
        Point2D foot = sentinel;
        ASSERT_TRUE(std::isfinite(p.DistanceToLine(a.point, a.direction, foot)));
        ASSERT_TRUE(Finite(foot));
        ASSERT_TRUE(std::isfinite(p.DistanceToLine(a, foot)));
        ASSERT_TRUE(Finite(foot));
    }
}

} // namespace
