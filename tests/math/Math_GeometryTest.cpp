#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

#include "MathTestSupport.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cmath>
#include <optional>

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

// Outputs that a result does not name must keep what the caller put there.
const Point2D Unset(-999.0f, -999.0f);
const LineSegment2D UnsetSegment(Unset, Unset);

using MaybePoint = std::optional<Point2D>;
using MaybeSegment = std::optional<LineSegment2D>;

void ExpectPoint(const Point2D& actual, const MaybePoint& expected) {
    EXPECT_TRUE(Near(actual, expected.value_or(Unset)));
}

void ExpectSegment(const LineSegment2D& actual, const MaybeSegment& expected) {
    const LineSegment2D e = expected.value_or(UnsetSegment);
    EXPECT_TRUE(Near(actual.pointA, e.pointA)) << "pointA";
    EXPECT_TRUE(Near(actual.pointB, e.pointB)) << "pointB";
}

Ray2D R(Point2D origin, Vector2D direction) {
    return Ray2D(origin, direction);
}
LineSegment2D S(Point2D a, Point2D b) {
    return LineSegment2D(a, b);
}

TEST(MathShapes, DefaultsAndRayNormalisation) {
    EXPECT_EQ(Ray2D().origin, Point2D(0, 0));
    EXPECT_EQ(Ray2D().direction, Vector2D(0, 0));
    EXPECT_EQ(Circle2D().radius, 1.0f);
    EXPECT_EQ(Circle2D().center, Point2D(0, 0));
    EXPECT_EQ(Line2D().direction, Vector2D(0, 0));
    EXPECT_EQ(LineSegment2D().pointB, Point2D(0, 0));

    struct Case {
        Vector2D in, stored;
    } cases[] = {
        {{3, 4}, {0.6f, 0.8f}},
        {{0, 5}, {0, 5}},                  // one component within the band: kept
        {{0.0004f, 3}, {0.0004f, 3}},      // likewise
        {{-0.0004f, 3}, {-0.0004f, 3}},    // likewise
        {{0.0005f, 3}, {0.000166666f, 1}}, // at the band's edge: normalised
        {{-6, -8}, {-0.6f, -0.8f}},        // both outside: normalised
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Ray2D ray({1, 1}, c.in);
        EXPECT_EQ(ray.origin, Point2D(1, 1));
        EXPECT_NEAR(ray.direction.x, c.stored.x, 1e-6f) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(ray.direction.y, c.stored.y, 1e-6f) << c.in.x << ", " << c.in.y;
    }
    // Assigning never normalises.
    Ray2D ray;
    ray.direction = {0, 5};
    EXPECT_EQ(ray.direction, Vector2D(0, 5));
}

TEST(MathShapes, PointAgainstCircleComparesExactly) {
    const Circle2D circle({0, 0}, 5);
    struct Case {
        Point2D p;
        Classification code;
    } cases[] = {
        {{3, 4}, C::Intersect},   // exactly on the circle
        {{3, 3.999f}, C::Inside}, // a hair inside
        {{3, 4.001f}, C::Outside}, {{0, 0}, C::Inside}, {{-5, 0}, C::Intersect},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.ClassifyToCircle(circle), c.code) << c.p.x << ", " << c.p.y;
}

TEST(MathShapes, DistanceToLine2DKeepsTheFootForAZeroDirection) {
    Point2D foot;
    EXPECT_FLOAT_EQ(Point2D(3, 4).DistanceToLine(Line2D({0, 0}, {2, 0}), foot), 4.0f);
    EXPECT_EQ(foot, Point2D(3, 0));
    foot = Point2D(3, 0);
    EXPECT_FLOAT_EQ(Point2D(3, 5).DistanceToLine(Line2D({0, 0}, {0, 0}), foot), 5.0f);
    EXPECT_EQ(foot, Point2D(3, 0)); // left as the caller gave it
}

struct RayRayCase {
    Ray2D a, b;
    Classification code;
    MaybePoint point;
    MaybeSegment segment;
    std::optional<Ray2D> ray;
};

TEST(MathRay2D, ClassifyToRay) {
    const RayRayCase cases[] = {
        {R({0, 0}, {1, 0}), R({5, -5}, {0, 1}), C::Intersect, Point2D(5, 0), {}, {}},
        {R({0, 0}, {1, 0}), R({-5, -5}, {0, 1}), C::NoIntersection, {}, {}, {}},
        {R({0, 0}, {1, 0}), R({5, 5}, {0, 1}), C::NoIntersection, {}, {}, {}},
        {R({0, 0}, {1, 0}), R({5, 0}, {-1, 0}), C::RayOverlap, {}, S({0, 0}, {5, 0}), {}},
        {R({0, 0}, {1, 0}), R({5, 0}, {1, 0}), C::SameRay, {}, {}, R({5, 0}, {1, 0})},
        {R({0, 0}, {1, 0}), R({-5, 0}, {1, 0}), C::SameRay, {}, {}, R({0, 0}, {1, 0})},
        // Directions of length 5 stay unnormalised: their dot product is 25,
        // not 1, so the rays count as facing each other.
        {R({0, 0}, {0, 5}), R({0, 10}, {0, 5}), C::RayOverlap, {}, S({0, 0}, {0, 10}), {}},
        {R({0, 0}, {-1, 0}), R({5, 0}, {1, 0}), C::CollinearDisjoint, {}, {}, {}},
        {R({0, 0}, {1, 0}), R({0, 1}, {1, 0}), C::Parallel, {}, {}, {}},
        // Back to back from one origin: they share just that point.
        {R({2, 3}, {1, 0}), R({2, 3}, {-1, 0}), C::Intersect, Point2D(2, 3), {}, {}},
        // A short direction such as (0.0001, 0) is measured along x.
        {R({0, 0}, {0.0001f, 0}), R({5, 0}, {1, 0}), C::RayOverlap, {}, S({0, 0}, {5, 0}), {}},
        // Degenerate rays meet nothing.
        {R({0, 0}, {0, 0}), R({0, 0}, {1, 0}), C::NoIntersection, {}, {}, {}},
        {R({0, 0}, {1, 0}), R({3, 0}, {0, 0}), C::NoIntersection, {}, {}, {}},
    };
    for (const RayRayCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "rays from (" << c.a.origin.x << ", " << c.a.origin.y << ") and ("
                     << c.b.origin.x << ", " << c.b.origin.y << ")");
        Point2D point = Unset;
        LineSegment2D segment = UnsetSegment;
        Ray2D ray(Unset, {0, 0});
        EXPECT_EQ(c.a.ClassifyToRay(c.b, point, segment, ray), c.code);
        ExpectPoint(point, c.point);
        ExpectSegment(segment, c.segment);
        const Ray2D expectedRay = c.ray.value_or(Ray2D(Unset, {0, 0}));
        EXPECT_TRUE(Near(ray.origin, expectedRay.origin));
        EXPECT_EQ(ray.direction, expectedRay.direction);
    }
}

struct CircleCase {
    Point2D start;
    Vector2D direction; // for segments: pointB - start
    Circle2D circle;
    Classification code;
    MaybePoint first, second;
};

void ExpectCircleOutputs(const Point2D (&out)[2], const CircleCase& c) {
    ExpectPoint(out[0], c.first);
    ExpectPoint(out[1], c.second);
}

TEST(MathRay2D, ClassifyToCircle) {
    const CircleCase cases[] = {
        {{0, 0}, {1, 0}, {{5, 0}, 1}, C::TwoPoints, Point2D(4, 0), Point2D(6, 0)},
        {{5, 0}, {1, 0}, {{5, 0}, 1}, C::OnePoint, Point2D(6, 0), {}}, // from inside
        {{6, 0}, {1, 0}, {{5, 0}, 1}, C::OnePoint, Point2D(6, 0), {}}, // leaving at t = 0
        {{0, 0}, {1, 0}, {{5, 1}, 1}, C::OnePoint, Point2D(5, 0), {}}, // touching
        {{10, 0}, {1, 0}, {{5, 1}, 1}, C::NoIntersection, {}, {}},     // touching behind
        {{0, 0}, {1, 0}, {{-5, 0}, 1}, C::NoIntersection, {}, {}},     // behind
        {{0, 0}, {1, 0}, {{5, 3}, 1}, C::NoIntersection, {}, {}},      // missing
        {{0, 0}, {0, 0}, {{0, 0}, 1}, C::NoIntersection, {}, {}},      // degenerate
        // Passing 0.003 beside a point 85 units away: a miss, which a
        // discriminant taken as b² - 4ac would lose to rounding.
        {{2, 28.3613377f}, {0.0001f, -3}, {{2, -56.2745323f}, 0}, C::NoIntersection, {}, {}},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ray from (" << c.start.x << ", " << c.start.y << ")");
        Point2D out[2] = {Unset, Unset};
        Ray2D ray;
        ray.origin = c.start;
        ray.direction = c.direction;
        EXPECT_EQ(ray.ClassifyToCircle(c.circle, out), c.code);
        ExpectCircleOutputs(out, c);
    }
}

TEST(MathLineSegment2D, ClassifyToCircle) {
    const CircleCase cases[] = {
        {{0, 1}, {10, 0}, {{5, 0}, 1}, C::Tangent, Point2D(5, 1), {}},
        {{0, 0}, {10, 0}, {{5, 0}, 1}, C::TwoPoints, Point2D(4, 0), Point2D(6, 0)},
        {{10, 0}, {-10, 0}, {{5, 0}, 1}, C::TwoPoints, Point2D(6, 0), Point2D(4, 0)},
        {{5, 0}, {5, 0}, {{5, 0}, 1}, C::OnePoint, Point2D(6, 0), {}},
        {{0, 0}, {4.5f, 0}, {{5, 0}, 1}, C::OnePoint, Point2D(4, 0), {}},
        {{0, 0}, {3, 0}, {{5, 0}, 1}, C::NoIntersection, {}, {}},
        {{4.5f, 0}, {1, 0}, {{5, 0}, 1}, C::NoIntersection, {}, {}}, // wholly inside
        {{6, 1}, {4, 0}, {{5, 0}, 1}, C::NoIntersection, {}, {}},    // touching beyond pointA
        {{3, 3}, {0, 0}, {{3, 3}, 1}, C::NoIntersection, {}, {}},    // zero length
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "segment from (" << c.start.x << ", " << c.start.y << ")");
        const LineSegment2D segment(c.start, c.start + c.direction);
        Point2D out[2] = {Unset, Unset};
        EXPECT_EQ(segment.ClassifyToCircle(c.circle, out), c.code);
        ExpectCircleOutputs(out, c);
        Point2D viaCircle[2] = {Unset, Unset};
        EXPECT_EQ(c.circle.ClassifyToLineSegment(segment, viaCircle), c.code);
        ExpectCircleOutputs(viaCircle, c);
    }
}

TEST(MathLine2D, ClassifyToCircle) {
    const CircleCase cases[] = {
        {{0, 1}, {10, 0}, {{5, 0}, 1}, C::Tangent, Point2D(5, 1), {}},
        {{0, 0}, {1, 0}, {{5, 0}, 1}, C::Intersect, Point2D(4, 0), Point2D(6, 0)},
        {{10, 0}, {2, 0}, {{5, 0}, 1}, C::Intersect, Point2D(4, 0), Point2D(6, 0)}, // any t
        {{0, 3}, {1, 0}, {{5, 0}, 1}, C::NoIntersection, {}, {}},
        {{0, 0}, {0, 0}, {{0, 0}, 1}, C::NoIntersection, {}, {}},
    };
    for (const CircleCase& c : cases) {
        Point2D out[2] = {Unset, Unset};
        EXPECT_EQ(Line2D(c.start, c.direction).ClassifyToCircle(c.circle, out), c.code);
        ExpectCircleOutputs(out, c);
    }
}

struct SegmentPairCase {
    LineSegment2D a, b;
    Classification code;
    MaybePoint point;
    MaybeSegment overlap;
    Classification withoutOutputs; // Math::ClassifyLineSegments
};

TEST(MathLineSegment2D, ClassifyToLineSegment) {
    const SegmentPairCase cases[] = {
        // A is the shorter; only its pointB lies on B; same way.
        {S({0, 0}, {10, 0}),
         S({5, 0}, {20, 0}),
         C::Coincident,
         {},
         S({10, 0}, {5, 0}),
         C::Coincident},
        {S({0, 0}, {10, 0}),
         S({2, 0}, {4, 0}),
         C::Coincident,
         {},
         S({2, 0}, {4, 0}),
         C::Coincident},
        {S({0, 0}, {10, 0}),
         S({12, 0}, {14, 0}),
         C::CollinearDisjoint,
         {},
         {},
         C::CollinearDisjoint},
        // Offset -5: outside the band of 1.
        {S({0, 0}, {10, 0}), S({0, 0.5f}, {10, 0.5f}), C::Parallel, {}, {}, C::Parallel},
        // Offset -0.5: inside the band, so collinear here, but not for the
        // exact test without outputs.
        {S({0, 0}, {10, 0}),
         S({0, 0.05f}, {10, 0.05f}),
         C::Coincident,
         {},
         S({0, 0}, {10, 0}),
         C::Parallel},
        {S({0, 0}, {1, 1}), S({0, 1}, {1, 0}), C::Intersect, Point2D(0.5f, 0.5f), {}, C::Intersect},
        {S({0, 0}, {1, 0}), S({1, 0}, {1, 1}), C::Intersect, Point2D(1, 0), {}, C::Intersect},
        {S({0, 0}, {1, 0}), S({2, -1}, {2, 1}), C::NoIntersection, {}, {}, C::NoIntersection},
        // Only the shorter one's pointB inside, opposite ways.
        {S({0, 0}, {10, 0}),
         S({15, 0}, {5, 0}),
         C::Coincident,
         {},
         S({10, 0}, {5, 0}),
         C::Coincident},
        // Only its pointA inside, same way, then opposite ways.
        {S({15, 0}, {25, 0}),
         S({0, 0}, {20, 0}),
         C::Coincident,
         {},
         S({15, 0}, {20, 0}),
         C::Coincident},
        {S({15, 0}, {25, 0}),
         S({20, 0}, {0, 0}),
         C::Coincident,
         {},
         S({15, 0}, {20, 0}),
         C::Coincident},
        // Zero-length segments meet nothing, even lying on the other one.
        {S({3, 0}, {3, 0}), S({0, 0}, {10, 0}), C::NoIntersection, {}, {}, C::NoIntersection},
        {S({0, 0}, {10, 0}), S({3, 0}, {3, 0}), C::NoIntersection, {}, {}, C::NoIntersection},
    };
    for (const SegmentPairCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.a.pointA.x << ", " << c.a.pointA.y << ")-(" << c.a.pointB.x << ", "
                     << c.a.pointB.y << ") and (" << c.b.pointA.x << ", " << c.b.pointA.y << ")-("
                     << c.b.pointB.x << ", " << c.b.pointB.y << ")");
        Point2D point = Unset;
        LineSegment2D overlap = UnsetSegment;
        EXPECT_EQ(c.a.ClassifyToLineSegment(c.b, point, overlap), c.code);
        ExpectPoint(point, c.point);
        ExpectSegment(overlap, c.overlap);
        EXPECT_EQ(Math::ClassifyLineSegments(c.a, c.b), c.withoutOutputs);
    }
}

struct SegmentRayCase {
    LineSegment2D segment;
    Ray2D ray;
    Classification code;
    MaybePoint point;
    MaybeSegment overlap;
};

TEST(MathLineSegment2D, ClassifyToRay) {
    const Ray2D east = R({0, 0}, {1, 0});
    const SegmentRayCase cases[] = {
        {S({0, -1}, {0, 1}), R({-5, 0}, {1, 0}), C::Intersect, Point2D(0, 0), {}},
        {S({0, -1}, {0, 1}), R({-5, 0}, {-1, 0}), C::NoIntersection, {}, {}},
        {S({0, 1}, {0, 2}), R({-5, 0}, {1, 0}), C::NoIntersection, {}, {}},
        {S({0, 1}, {10, 1}), east, C::Parallel, {}, {}},
        {S({2, 0}, {5, 0}), east, C::Coincident, {}, S({2, 0}, {5, 0})},
        {S({2, 0}, {-3, 0}), east, C::Coincident, {}, S({2, 0}, {0, 0})},
        {S({-3, 0}, {2, 0}), east, C::Coincident, {}, S({2, 0}, {0, 0})},
        {S({0, 0}, {3, 0}), east, C::Coincident, {}, S({3, 0}, {0, 0})},
        {S({0, 0}, {-3, 0}), east, C::Intersect, Point2D(0, 0), {}},
        {S({-3, 0}, {0, 0}), east, C::Intersect, Point2D(0, 0), {}},
        {S({-5, 0}, {-3, 0}), east, C::CollinearDisjoint, {}, {}},
        {S({1, 1}, {1, 1}), R({0, 0}, {1, 1}), C::NoIntersection, {}, {}},
        {S({0, -1}, {0, 1}), R({-5, 0}, {0, 0}), C::NoIntersection, {}, {}},
    };
    for (const SegmentRayCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "segment (" << c.segment.pointA.x << ", " << c.segment.pointA.y << ")-("
                     << c.segment.pointB.x << ", " << c.segment.pointB.y << ")");
        Point2D point = Unset;
        LineSegment2D overlap = UnsetSegment;
        EXPECT_EQ(c.segment.ClassifyToRay(c.ray, point, overlap), c.code);
        ExpectPoint(point, c.point);
        ExpectSegment(overlap, c.overlap);
        // The ray's form is the same test.
        Point2D rayPoint = Unset;
        LineSegment2D rayOverlap = UnsetSegment;
        EXPECT_EQ(c.ray.ClassifyToLineSegment(c.segment, rayPoint, rayOverlap), c.code);
        ExpectPoint(rayPoint, c.point);
        ExpectSegment(rayOverlap, c.overlap);
    }
}

TEST(MathLineSegment2D, ClassifyToLine) {
    const Line2D line({-5, 0}, {2, 0});
    struct Case {
        LineSegment2D segment;
        Line2D line;
        Classification code;
        MaybePoint point;
    } cases[] = {
        {S({0, -1}, {0, 1}), line, C::Intersect, Point2D(0, 0)},
        {S({0, 1}, {0, 2}), line, C::NoIntersection, {}},
        {S({0, 0}, {5, 0}), line, C::Coincident, {}},
        {S({0, 1}, {5, 1}), line, C::Parallel, {}},
        {S({0, -1}, {0, 1}), Line2D({0, 0}, {0, 0}), C::NoIntersection, {}},
        {S({0, 0}, {0, 0}), line, C::NoIntersection, {}},
    };
    for (const Case& c : cases) {
        Point2D point = Unset;
        EXPECT_EQ(c.segment.ClassifyToLine(c.line, point), c.code);
        ExpectPoint(point, c.point);
        Point2D viaLine = Unset;
        EXPECT_EQ(c.line.ClassifyToLineSegment(c.segment, viaLine), c.code);
        ExpectPoint(viaLine, c.point);
    }
}

TEST(MathLine2D, ClassifyToLineAndRay) {
    const Line2D x({0, 0}, {1, 0});
    struct LineCase {
        Line2D other;
        Classification code;
        MaybePoint point;
    } lines[] = {
        {Line2D({3, -2}, {0, 1}), C::Intersect, Point2D(3, 0)},
        {Line2D({3, -2}, {0, -4}), C::Intersect, Point2D(3, 0)},
        {Line2D({7, 0}, {-3, 0}), C::Coincident, {}},
        {Line2D({0, 1}, {1, 0}), C::Parallel, {}},
        {Line2D({0, 1}, {0, 0}), C::NoIntersection, {}},
    };
    for (const LineCase& c : lines) {
        Point2D point = Unset;
        EXPECT_EQ(x.ClassifyToLine(c.other, point), c.code);
        ExpectPoint(point, c.point);
    }

    struct RayCase {
        Ray2D ray;
        Classification code;
        MaybePoint point;
    } rays[] = {
        {R({3, -2}, {0, 1}), C::Intersect, Point2D(3, 0)},
        {R({3, -2}, {0, -1}), C::NoIntersection, {}},
        {R({3, 0}, {1, 0}), C::Coincident, {}},
        {R({3, 1}, {1, 0}), C::Parallel, {}},
        {R({3, 1}, {0, 0}), C::NoIntersection, {}},
    };
    for (const RayCase& c : rays) {
        Point2D point = Unset;
        EXPECT_EQ(x.ClassifyToRay(c.ray, point), c.code);
        ExpectPoint(point, c.point);
        Point2D viaRay = Unset;
        EXPECT_EQ(c.ray.ClassifyToLine(x, viaRay), c.code);
        ExpectPoint(viaRay, c.point);
    }
}

struct CirclePairCase {
    Circle2D a, b;
    Classification code;
    MaybePoint first, second;
};

TEST(MathCircle2D, ClassifyToCircle) {
    const float h = std::sqrt(0.75f);
    const CirclePairCase cases[] = {
        {{{0, 0}, 5}, {{1, 0}, 1}, C::Contains, {}, {}},
        {{{1, 0}, 1}, {{0, 0}, 5}, C::Inside, {}, {}},
        {{{0, 0}, 1}, {{2, 0}, 1}, C::ExternallyTangent, Point2D(1, 0), {}},
        {{{0, 0}, 2}, {{1, 0}, 1}, C::InternallyTangent, Point2D(2, 0), {}},
        {{{0, 0}, 1}, {{3, 0}, 1}, C::Outside, {}, {}},
        {{{4, 4}, 2}, {{4, 4}, 2}, C::Coincident, {}, {}},
        {{{0, 0}, 1}, {{1, 0}, 1}, C::TwoPoints, Point2D(0.5f, h), Point2D(0.5f, -h)},
        {{{0, 0}, 1}, {{0, 1}, 1}, C::TwoPoints, Point2D(-h, 0.5f), Point2D(h, 0.5f)},
        // Nearly concentric equal circles: the crossing points lie about a
        // radius away from the centres, on the perpendicular.
        {{{0, 0}, 1}, {{0.0001f, 0}, 1}, C::TwoPoints, Point2D(0.00005f, 1), Point2D(0.00005f, -1)},
        // Centres closer than float resolution: the same circle.
        {{{0, 0}, 1}, {{1e-30f, 0}, 1}, C::Coincident, {}, {}},
        // Point circles.
        {{{0, 0}, 0}, {{0, 0}, 0}, C::Coincident, {}, {}},
        {{{0, 0}, 0}, {{1, 0}, 0}, C::Outside, {}, {}},
    };
    for (const CirclePairCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "circles at (" << c.a.center.x << ", " << c.a.center.y
                                          << ") r " << c.a.radius << " and (" << c.b.center.x
                                          << ", " << c.b.center.y << ") r " << c.b.radius);
        Point2D out[2] = {Unset, Unset};
        EXPECT_EQ(c.a.ClassifyToCircle(c.b, out), c.code);
        ExpectPoint(out[0], c.first);
        ExpectPoint(out[1], c.second);
    }
}

TEST(MathCircle2D, NearTangencyGivesNoNaN) {
    // Distances a few units in the last place below the sum of the radii:
    // r1² - a² rounds to tiny or negative values there.
    for (float r1 : {1.0f, 3.7f, 100.0f, 0.3f}) {
        for (float r2 : {1.0f, 0.9f, 55.5f}) {
            float d = r1 + r2;
            for (int step = 0; step < 50; ++step) {
                d = std::nextafter(d, 0.0f);
                Point2D out[2] = {Unset, Unset};
                const Classification code =
                    Circle2D({0, 0}, r1).ClassifyToCircle(Circle2D({d, 0}, r2), out);
                ASSERT_TRUE(std::isfinite(out[0].x) && std::isfinite(out[0].y) &&
                            std::isfinite(out[1].x) && std::isfinite(out[1].y))
                    << r1 << " " << r2 << " " << d << " code " << static_cast<int>(code);
            }
        }
    }
}

TEST(MathShapes, TangentTests) {
    const Circle2D circle({5, 0}, 1);
    struct Case {
        const char* shape;
        Point2D start;
        Vector2D direction;
        bool tangent;
        MaybePoint point;
    } cases[] = {
        {"ray", {0, 1}, {1, 0}, true, Point2D(5, 1)},
        {"ray", {0, 1.0000099f}, {1, 0}, true, Point2D(5, 1.0000099f)}, // within Epsilon
        {"ray", {0, 1.01f}, {1, 0}, false, {}},
        {"ray", {10, 1}, {1, 0}, false, {}}, // behind the origin
        {"ray", {0, 0}, {1, 0}, false, {}},  // crossing, not touching
        {"ray", {0, 1}, {0, 0}, false, {}},
        {"segment", {0, 1}, {10, 0}, true, Point2D(5, 1)},
        {"segment", {6, 1}, {4, 0}, false, {}},
        {"segment", {0, 1}, {4, 0}, false, {}},
        {"segment", {5, 1}, {0, 0}, false, {}},
        {"line", {0, 1}, {10, 0}, true, Point2D(5, 1)},
        {"line", {6, 1}, {4, 0}, true, Point2D(5, 1)},
        {"line", {6, 1}, {0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.shape << " from (" << c.start.x << ", " << c.start.y << ")");
        Point2D point = Unset;
        bool tangent = false;
        if (std::string_view(c.shape) == "ray") {
            Ray2D ray;
            ray.origin = c.start;
            ray.direction = c.direction;
            tangent = ray.Tangent(circle, point);
        } else if (std::string_view(c.shape) == "segment") {
            tangent = LineSegment2D(c.start, c.start + c.direction).Tangent(circle, point);
        } else {
            tangent = Line2D(c.start, c.direction).Tangent(circle, point);
        }
        EXPECT_EQ(tangent, c.tangent);
        ExpectPoint(point, c.point);
    }
}

TEST(MathShapes, DirectionPredicatesAndAngles) {
    const Ray2D east = R({0, 0}, {1, 0});
    EXPECT_TRUE(east.Perpendicular(R({3, 3}, {0, 1})));
    EXPECT_FALSE(east.Parallel(R({3, 3}, {0, 1})));
    EXPECT_TRUE(east.Parallel(R({3, 3}, {-1, 0.0004f})));
    EXPECT_FLOAT_EQ(east.AngleBetween(R({3, 3}, {0, 1})), 90.0f);
    EXPECT_FLOAT_EQ(east.AngleBetween(R({3, 3}, {-1, 0})), 180.0f);
    EXPECT_FLOAT_EQ(east.AngleBetween(R({3, 3}, {1, 1})), 45.0f);
    EXPECT_EQ(east.AngleBetween(Ray2D()), 0.0f); // no direction, no angle

    const Line2D x({0, 0}, {2, 0});
    EXPECT_TRUE(x.Perpendicular(Line2D({1, 1}, {0, -3})));
    EXPECT_TRUE(x.Parallel(Line2D({1, 1}, {-5, 0})));
    EXPECT_FLOAT_EQ(x.AngleBetween(Line2D({1, 1}, {0, -3})), 90.0f);

    const LineSegment2D a = S({0, 0}, {1, 0});
    EXPECT_FLOAT_EQ(a.AngleBetween(S({0, 0}, {0, 1})), 1.5707964f); // radians
    EXPECT_FLOAT_EQ(a.AngleBetween(S({0, 0}, {0.0001f, 0.0001f})), 0.78539819f);
    EXPECT_EQ(a.AngleBetween(S({2, 2}, {2, 2})), 0.0f);
    EXPECT_TRUE(a.Perpendicular(S({5, 5}, {5, 9})));
    EXPECT_TRUE(a.Parallel(S({5, 5}, {9, 5})));
    EXPECT_TRUE(a.Alligned(S({5, 0}, {7, 0})));
    EXPECT_FALSE(a.Alligned(S({5, 0.0001f}, {7, 0.0001f}))); // parallel, off the line
    EXPECT_TRUE(a.Parallel(S({5, 0.0001f}, {7, 0.0001f})));

    // The angle of a direction with itself is 0, never NaN, even when the
    // cosine rounds just past 1.
    Core::SeedRandom(11);
    for (int i = 0; i < 10000; ++i) {
        const Vector2D d(RandomFloat(-100, 100), RandomFloat(-100, 100));
        const Ray2D ray({0, 0}, d);
        ASSERT_TRUE(std::isfinite(ray.AngleBetween(ray)));
        ASSERT_LT(ray.AngleBetween(ray), 0.1f);
        const LineSegment2D s({0, 0}, Point2D(d));
        ASSERT_TRUE(std::isfinite(s.AngleBetween(s)));
        ASSERT_TRUE(std::isfinite(s.AngleBetween(S({0, 0}, Point2D(-d)))));
    }
}

TEST(MathShapes, FileForms) {
    Core::MemoryFile file;
    S({1, 2}, {3, 4}).Save(file);
    Circle2D({5, 6}, 7).Save(file);
    EXPECT_EQ(BytesOf(file), FloatBytes({1, 2, 3, 4, 5, 6, 7}));
    LineSegment2D segment;
    Circle2D circle;
    segment.Load(file);
    circle.Load(file);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(segment.pointA, Point2D(1, 2));
    EXPECT_EQ(segment.pointB, Point2D(3, 4));
    EXPECT_EQ(circle.center, Point2D(5, 6));
    EXPECT_EQ(circle.radius, 7.0f);

    // Truncated: nothing changes.
    Core::MemoryFile shortSegment = FileOf(FloatBytes({9, 9, 9}));
    segment.Load(shortSegment);
    EXPECT_TRUE(shortSegment.Failed());
    EXPECT_EQ(segment.pointB, Point2D(3, 4));
    Core::MemoryFile shortCircle = FileOf(FloatBytes({9, 9}));
    circle.Load(shortCircle);
    EXPECT_EQ(circle.center, Point2D(5, 6));
    EXPECT_EQ(circle.radius, 7.0f);
}

// PushToScript hands a script the shape's address with its class's
// metatable.
TEST(MathShapes, PushToScriptUsesTheClassMetatable) {
    lua_State* state = luaL_newstate();
    ASSERT_NE(state, nullptr);
    Ray2D ray;
    LineSegment2D segment;
    Circle2D circle;
    Line2D line;
    struct Case {
        const char* name;
        void* address;
        int (*push)(void*, lua_State*);
    } cases[] = {
        {"Ray2D", &ray,
         [](void* p, lua_State* s) { return static_cast<Ray2D*>(p)->PushToScript(s); }},
        {"LineSegment2D", &segment,
         [](void* p, lua_State* s) { return static_cast<LineSegment2D*>(p)->PushToScript(s); }},
        {"Circle2D", &circle,
         [](void* p, lua_State* s) { return static_cast<Circle2D*>(p)->PushToScript(s); }},
        {"Line2D", &line,
         [](void* p, lua_State* s) { return static_cast<Line2D*>(p)->PushToScript(s); }},
    };
    for (const Case& c : cases) {
        luaL_newmetatable(state, c.name);
        lua_pop(state, 1);
        EXPECT_EQ(c.push(c.address, state), 1);
        ASSERT_TRUE(lua_isuserdata(state, -1));
        EXPECT_EQ(*static_cast<void**>(lua_touserdata(state, -1)), c.address);
        ASSERT_NE(lua_getmetatable(state, -1), 0);
        luaL_getmetatable(state, c.name);
        EXPECT_TRUE(lua_rawequal(state, -1, -2)) << c.name;
        lua_pop(state, 3);
    }
    EXPECT_EQ(ray.GetScript(), nullptr);
    lua_close(state);
}

} // namespace
