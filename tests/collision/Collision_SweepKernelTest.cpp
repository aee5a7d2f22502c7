// The swept shape tests called directly, on plain shapes and motions, with
// contacts worked out by hand. The whole pass over the same tests is checked
// in Collision_PassTest, Collision_StaticContactTest and
// Collision_PairContactTest.

#include "collision/Collision_PairSweepKernels.h"
#include "collision/Collision_StaticSweepKernels.h"

#include "ShapeContactSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Collision2D::SweepKernels;
using Collision2D::ContactDetail::ContactPoint;
using Math::Circle2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Vector2D;

namespace SweepKernelTest {

struct Expected {
    SweepEventKind kind;
    float value;
    bool inclusive;
    std::vector<ContactPoint> points;
};

SweptPose Moving(Point2D from, Vector2D by, float orientation = 0.0f, float turn = 0.0f) {
    return {from, orientation, by, turn};
}

SweptSegment Place(const SweptPose& pose, const SweepStep& step, const LineSegment2D& local) {
    return {local,
            {pose.At(step.t0, local.pointA), pose.At(step.t0, local.pointB)},
            {pose.At(step.t1, local.pointA), pose.At(step.t1, local.pointB)}};
}

SweptCircle Place(const SweptPose& pose, const SweepStep& step, const Circle2D& local) {
    return {local.center, local.radius, pose.At(0.0f, local.center), pose.At(step.t0, local.center),
            pose.At(step.t1, local.center)};
}

constexpr float Tolerance = 1e-4f;

void ExpectEvents(const SweepEvents& found, const std::vector<Expected>& expected) {
    ASSERT_EQ(found.count, static_cast<int>(expected.size()));
    for (int e = 0; e < found.count; ++e) {
        SCOPED_TRACE(e);
        const SweepEvent& got = found.events[e];
        const Expected& want = expected[static_cast<std::size_t>(e)];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_NEAR(got.value, want.value, Tolerance);
        if (got.kind != SweepEventKind::Crossing) {
            EXPECT_EQ(got.inclusive, want.inclusive);
        }
        ASSERT_EQ(got.count, static_cast<int>(want.points.size()));
        for (int k = 0; k < got.count; ++k) {
            SCOPED_TRACE(k);
            const ContactPoint& g = got.points[k];
            const ContactPoint& w = want.points[static_cast<std::size_t>(k)];
            EXPECT_NEAR(g.point.x, w.point.x, Tolerance);
            EXPECT_NEAR(g.point.y, w.point.y, Tolerance);
            EXPECT_NEAR(g.normal.x, w.normal.x, Tolerance);
            EXPECT_NEAR(g.normal.y, w.normal.y, Tolerance);
            EXPECT_NEAR(g.penetration, w.penetration, Tolerance);
        }
    }
}

constexpr SweepEventKind Crossing = SweepEventKind::Crossing;
constexpr SweepEventKind Overlap = SweepEventKind::Overlap;
constexpr SweepEventKind Grazing = SweepEventKind::Grazing;

// A floor from (-5, -4) to (5, -4): its left normal is (0, 1).
const LineSegment2D Floor{{-5.0f, -4.0f}, {5.0f, -4.0f}};
// The bottom of a box, facing down: from (1, 0) to (-1, 0), normal (0, -1).
const LineSegment2D Bottom{{1.0f, 0.0f}, {-1.0f, 0.0f}};
const Vector2D Up{0.0f, 1.0f};

// --- A segment of the object against a static segment, and against another
// object's segment held still. The two tests agree on these cases; the held
// one also reports approaching. (Sliding along the other segment is a
// grazing contact for both: the static record times it at 1 or joins it to
// an earlier contact, the pair's records time it at 1.)

struct SegmentSegmentCase {
    const char* name;
    SweptPose pose;
    LineSegment2D local;
    LineSegment2D other;
    bool keepLater;
    bool approach; // as the held test reports it
    std::vector<Expected> expected;
};

TEST(SweepKernelTest, SegmentAgainstSegment) {
    const std::vector<Expected> flatFall = {
        {Crossing, 0.4f, false, {{{1, -4}, Up, 6}, {{-1, -4}, Up, 6}}}};
    const std::vector<SegmentSegmentCase> cases = {
        // Both corners reach the floor after 4 of 10: one two-point
        // contact, 6 deep at the motion's end.
        {"flat side falling", Moving({0, 0}, {0, -10}), Bottom, Floor, false, true, flatFall},
        // (-1, 0)-(1, 0) faces up; turned 180 degrees it is Bottom.
        {"turned half round",
         Moving({0, 0}, {0, -10}, 180.0f),
         {{-1, 0}, {1, 0}},
         Floor,
         false,
         true,
         flatFall},
        {"moving apart", Moving({0, 0}, {0, 10}), Bottom, Floor, false, false, {}},
        // Starts half a unit behind the floor: both corners overlap.
        {"already overlapping",
         Moving({0, -4.5f}, {0, -1}),
         Bottom,
         Floor,
         false,
         true,
         {{Overlap, 0.5f, true, {{{1, -4}, Up, 1.5f}}},
          {Overlap, 0.5f, true, {{{-1, -4}, Up, 1.5f}}}}},
        // Tilted: corner A meets the floor at 3 of 10, corner B at 4.
        {"tilted, earliest only",
         Moving({0, 0}, {0, -10}),
         {{1, -1}, {-1, 0}},
         Floor,
         false,
         true,
         {{Crossing, 0.3f, false, {{{1, -4}, Up, 7}}}}},
        {"tilted, later kept too",
         Moving({0, 0}, {0, -10}),
         {{1, -1}, {-1, 0}},
         Floor,
         true,
         true,
         {{Crossing, 0.3f, false, {{{1, -4}, Up, 7}}},
          {Crossing, 0.4f, false, {{{-1, -4}, Up, 6}}}}},
        // The bottom slides along the floor: each corner touches it where
        // it ends.
        {"sliding along",
         Moving({0, -4}, {2, 0}),
         Bottom,
         Floor,
         false,
         true,
         {{Grazing, 1.0f, true, {{{3, -4}, Up, 0}}}, {Grazing, 1.0f, true, {{{1, -4}, Up, 0}}}}},
        // A short ledge under a long side: the ledge's ends cross the side
        // at 4 of 10, moving (2, 10) relative to it.
        {"other's end points crossing",
         Moving({0, 0}, {-2, -10}),
         {{3, 0}, {-3, 0}},
         {{-1, -4}, {1, -4}},
         false,
         true,
         {{Crossing, 0.4f, false, {{{-1, -4}, Up, 6}, {{1, -4}, Up, 6}}}}},
    };
    for (const SegmentSegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepStep OneStep = MakeSweepStep(c.pose, 1, 1);
        const SweptSegment placed = Place(c.pose, OneStep, c.local);
        SweepEvents againstStatic;
        SweepSegmentAgainstStaticSegment(c.pose, OneStep, placed, Target(c.other), c.keepLater,
                                         againstStatic);
        ExpectEvents(againstStatic, c.expected);
        SweepEvents againstHeld;
        SweepSegmentAgainstHeldSegment(c.pose, OneStep, placed, c.other, c.keepLater, againstHeld);
        EXPECT_EQ(againstHeld.approach, c.approach);
        ExpectEvents(againstHeld, c.expected);
    }
}

// --- A circle of the object against a static segment, and against another
// object's segment held still. Where the held test differs: it reports
// approaching, and a lead point behind the segment already is as deep as the
// circle's deepest point ends the motion below the segment's line. (It also
// times a segment end point by the end point's own motion relative to the
// circle, which for these motions without a turn is the circle's.)

struct CircleSegmentCase {
    const char* name;
    SweptPose pose;
    LineSegment2D target;
    bool approach; // as the held test reports it
    std::vector<Expected> expected;
    std::vector<Expected> againstHeld = {}; // when it differs
    bool heldDiffers = false;
};

TEST(SweepKernelTest, CircleAgainstSegment) {
    const Circle2D unit({0, 0}, 1.0f);
    const std::vector<CircleSegmentCase> cases = {
        // The lowest point (0, -1) reaches the floor after 3 of 10; the
        // circle ends 7 through it.
        {"falling onto the face",
         Moving({0, 0}, {0, -10}),
         Floor,
         true,
         {{Crossing, 0.3f, false, {{{0, -4}, Up, 7}}}}},
        {"moving apart", Moving({0, 0}, {0, 10}), Floor, false, {}},
        // The lowest point slides along the floor's line and reaches the
        // floor's end (-5, -4) after 2 of 4: recorded where it started.
        {"sliding onto the face",
         Moving({-7, -3}, {4, 0}),
         Floor,
         true,
         {{Crossing, 0.5f, false, {{{-7, -4}, Up, 0}}}}},
        // 1.5 behind the floor at the start: 1 deeper than the lowest point
        // started (static); the lowest point ends 2.5 below the floor (held).
        {"already overlapping",
         Moving({0, -4.5f}, {0, -1}),
         Floor,
         true,
         {{Overlap, 1.5f, false, {{{0, -5.5f}, Up, 1}}}},
         {{Overlap, 1.5f, false, {{{0, -5.5f}, Up, 2.5f}}}},
         true},
        // Falling past the end (-0.6, -4) of a ledge: the end point meets
        // the circle at (-0.6, -0.8) of its start, 3.2 below: normal
        // (0.6, 0.8).
        {"meeting an end point",
         Moving({0, 0}, {0, -10}),
         {{-5, -4}, {-0.6f, -4}},
         true,
         {{Crossing, 0.32f, false, {{{-0.6f, -4}, {0.6f, 0.8f}, 5.44f}}}}},
    };
    for (const CircleSegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepStep OneStep = MakeSweepStep(c.pose, 1, 1);
        const SweptCircle placed = Place(c.pose, OneStep, unit);
        SweepEvents againstStatic, againstHeld;
        SweepCircleAgainstStaticSegment(c.pose, OneStep, placed, Target(c.target), againstStatic);
        SweepCircleAgainstHeldSegment(c.pose, OneStep, placed, c.target, againstHeld);
        ExpectEvents(againstStatic, c.expected);
        EXPECT_EQ(againstHeld.approach, c.approach);
        ExpectEvents(againstHeld, c.heldDiffers ? c.againstHeld : c.expected);
    }
}

// --- A segment of the object against a circle held still (a static one,
// or another object's in a pair sweep).

struct SegmentCircleCase {
    const char* name;
    SweptPose pose;
    LineSegment2D local;
    Circle2D target;
    bool approach;
    std::vector<Expected> expected;
};

TEST(SweepKernelTest, SegmentAgainstCircle) {
    const Circle2D ball({0, -5}, 1.0f);
    // The circle's point x = 1 inside the bottom's end at 4.5 down:
    // sqrt(0.75) above the centre's height.
    const float rim = std::sqrt(0.75f);
    const Vector2D slanted{-0.5f, rim};
    const float slantedDepth = (rim - 0.5f) * rim;
    const std::vector<SegmentCircleCase> cases = {
        // Ends 0.5 into the ball: the foot (0, -4.5) came from (0, 0) and
        // met the ball's top (0, -4) after 4 of its 4.5.
        {"falling onto the top",
         Moving({0, 0}, {0, -4.5f}),
         Bottom,
         ball,
         true,
         {{Crossing, 4.0f / 4.5f, false, {{{0, -4}, Up, 0.5f}}}}},
        {"already overlapping",
         Moving({0, -4.2f}, {0, -0.3f}),
         Bottom,
         ball,
         true,
         {{Overlap, 0.5f, false, {{{0, -4}, Up, 0.5f}}}}},
        {"moving apart", Moving({0, -9}, {0, 4.5f}), Bottom, ball, false, {}},
        {"ending tangent",
         Moving({0, 0}, {0, -4}),
         Bottom,
         ball,
         true,
         {{Grazing, 1.0f, false, {{{0, -4}, Up, 0}}}}},
        // The ball off to the side: only the end (1, 0) enters it.
        {"end point entering",
         Moving({0, 0}, {0, -4.5f}),
         Bottom,
         Circle2D({1.5f, -5}, 1.0f),
         true,
         {{Crossing, (5.0f - rim) / 4.5f, false, {{{1, -5 + rim}, slanted, slantedDepth}}}}},
    };
    for (const SegmentCircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepStep OneStep = MakeSweepStep(c.pose, 1, 1);
        const SweptSegment placed = Place(c.pose, OneStep, c.local);
        SweepEvents found;
        SweepSegmentAgainstCircle(c.pose, OneStep, placed.end, c.target, found);
        EXPECT_EQ(found.approach, c.approach);
        ExpectEvents(found, c.expected);
    }
}

// --- A circle of the object against a circle held still.

struct CircleCircleCase {
    const char* name;
    SweptPose pose;
    Circle2D target;
    std::vector<Expected> expected;
};

TEST(SweepKernelTest, CircleAgainstCircle) {
    const Circle2D unit({0, 0}, 1.0f);
    const Vector2D left{-1, 0};
    const std::vector<CircleCircleCase> cases = {
        {"head on",
         Moving({0, 0}, {10, 0}),
         Circle2D({5, 0}, 1.0f),
         {{Crossing, 0.3f, false, {{{4, 0}, left, 7}}}}},
        // 1.2 off the path: the centres are 2 apart at x = 5 - 1.6.
        {"off centre",
         Moving({0, 0}, {10, 0}),
         Circle2D({5, 1.2f}, 1.0f),
         {{Crossing, 0.34f, false, {{{4.2f, 0.6f}, {-0.8f, -0.6f}, 5.28f}}}}},
        {"grazing",
         Moving({0, 0}, {10, 0}),
         Circle2D({5, 2}, 1.0f),
         {{Crossing, 0.5f, false, {{{5, 1}, {0, -1}, 0}}}}},
        {"moving apart", Moving({0, 0}, {10, 0}), Circle2D({-5, 0}, 1.0f), {}},
        {"already overlapping",
         Moving({0, 0}, {10, 0}),
         Circle2D({1.5f, 0}, 1.0f),
         {{Overlap, 0.5f, false, {{{0.5f, 0}, left, 0.5f}}}}},
        {"still and overlapping",
         Moving({0, 0}, {0, 0}),
         Circle2D({1.5f, 0}, 1.0f),
         {{Overlap, 0.5f, false, {{{0.5f, 0}, left, 0.5f}}}}},
    };
    for (const CircleCircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SweepEvents found;
        const SweepStep OneStep = MakeSweepStep(c.pose, 1, 1);
        SweepCircleAgainstCircle(c.pose, Place(c.pose, OneStep, unit), c.target,
                                 MeasuredAt::MotionEnd, found);
        ExpectEvents(found, c.expected);
    }
}

// The depth of a swept contact with the moving circle where the sweep
// measures it: at the motion's end (static and one-sided sweeps), or at the
// sub-step's start or end (the two parts of a two-sided sweep). Head on, in
// the first of two sub-steps: the circles touch after 3 of the sub-step's
// 5, at (4, 0); the moving circle's nearest point is then at 1, 6 or 11.
TEST(SweepKernelTest, CircleAgainstCircleMeasuresDepthWhereTheSweepSays) {
    struct Case {
        MeasuredAt at;
        float depth;
    };
    const SweptPose pose = Moving({0, 0}, {10, 0});
    const SweepStep firstOfTwo = MakeSweepStep(pose, 2, 1);
    const Circle2D unit({0, 0}, 1.0f);
    for (const Case& c : {Case{MeasuredAt::MotionEnd, 7.0f}, Case{MeasuredAt::SubStepEnd, 2.0f},
                          Case{MeasuredAt::SubStepStart, -3.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.at));
        SweepEvents found;
        SweepCircleAgainstCircle(pose, Place(pose, firstOfTwo, unit), Circle2D({5, 0}, 1.0f), c.at,
                                 found);
        EXPECT_TRUE(found.approach);
        ExpectEvents(found, {{Crossing, 0.6f, false, {{{4, 0}, {-1, 0}, c.depth}}}});
    }
}

// The sub-step's fractions as the sweeps cut a motion.
TEST(SweepKernelTest, SubStepsCutTheMotion) {
    const SweepStep s = MakeSweepStep(Moving({1, 2}, {4, 8}), 4, 3);
    EXPECT_FLOAT_EQ(s.step, 0.25f);
    EXPECT_FLOAT_EQ(s.t0, 0.5f);
    EXPECT_FLOAT_EQ(s.t1, 0.75f);
    EXPECT_FLOAT_EQ(s.toEnd, 0.25f);
    EXPECT_FLOAT_EQ(s.throughEnd, 0.5f);
    EXPECT_FLOAT_EQ(s.P0.x, 3.0f);
    EXPECT_FLOAT_EQ(s.P0.y, 6.0f);
    EXPECT_FLOAT_EQ(s.P1.x, 4.0f);
    EXPECT_FLOAT_EQ(s.P1.y, 8.0f);
}

// A later sub-step: the flat side falling 10 in 4 sub-steps meets the floor
// 0.6 into the second.
TEST(SweepKernelTest, LaterSubStepTimesFromItsStart) {
    const SweptPose pose = Moving({0, 0}, {0, -10});
    const SweepStep s = MakeSweepStep(pose, 4, 2);
    SweepEvents found;
    SweepSegmentAgainstStaticSegment(pose, s, Place(pose, s, Bottom), Target(Floor), false, found);
    ExpectEvents(found, {{Crossing, 0.6f, false, {{{1, -4}, Up, 6}, {{-1, -4}, Up, 6}}}});
}

// --- The early out: a test skips a static segment out of its reach only
// where running it would give nothing the sink keeps.

// The contacts a sink with this overlap limit keeps.
std::vector<SweepEvent> Kept(const SweepEvents& found, float limit) {
    std::vector<SweepEvent> kept;
    for (int e = 0; e < found.count; ++e) {
        const SweepEvent& event = found.events[e];
        const bool refused = event.kind == SweepEventKind::Overlap &&
                             !(event.inclusive ? event.value <= limit : event.value < limit);
        if (!refused)
            kept.push_back(event);
    }
    return kept;
}

std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

void ExpectSameBits(const std::vector<SweepEvent>& a, const std::vector<SweepEvent>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t e = 0; e < a.size(); ++e) {
        EXPECT_EQ(a[e].kind, b[e].kind);
        EXPECT_EQ(Bits(a[e].value), Bits(b[e].value));
        EXPECT_EQ(a[e].inclusive, b[e].inclusive);
        ASSERT_EQ(a[e].count, b[e].count);
        for (int k = 0; k < a[e].count; ++k) {
            const ContactPoint& p = a[e].points[k];
            const ContactPoint& q = b[e].points[k];
            EXPECT_EQ(Bits(p.point.x), Bits(q.point.x));
            EXPECT_EQ(Bits(p.point.y), Bits(q.point.y));
            EXPECT_EQ(Bits(p.normal.x), Bits(q.normal.x));
            EXPECT_EQ(Bits(p.normal.y), Bits(q.normal.y));
            EXPECT_EQ(Bits(p.penetration), Bits(q.penetration));
        }
    }
}

// A random sub-step of a random motion near a random segment held still,
// with a circle and a segment of the moving object: most approach the
// segment's front (some reach it, some stop short), the rest start anywhere
// about it, behind it too, and a quarter of them turn.
struct ReachCase {
    SweptPose pose;
    SweepStep step;
    LineSegment2D target;
    float limit;
    Circle2D circle;
    LineSegment2D segment;
};

ReachCase RandomReachCase(bool circle) {
    using namespace CollisionTest;
    ReachCase c;
    c.circle = Circle2D({Uniform(-3.0f, 3.0f), Uniform(-3.0f, 3.0f)}, Uniform(0.3f, 8.0f));
    const float half = Uniform(0.5f, 10.0f);
    const float angle = Uniform(0.0f, 6.2831853f);
    const Vector2D along(half * std::cos(angle), half * std::sin(angle));
    c.segment = LineSegment2D(Point2D() - along, Point2D() + along);
    c.target = RandomSegment();
    Approach path = RandomApproach(c.target, circle ? c.circle.radius : 12.0f);
    if (Chance(40)) {
        // Near the segment's line, in front or behind, moving a little: the
        // overlaps deeper than a sub-step's travel are found here.
        const Vector2D s = Math::Normalized(c.target.pointB - c.target.pointA);
        const float heading = Uniform(0.0f, 6.2831853f);
        path.from = c.target.pointA + (c.target.pointB - c.target.pointA) * Uniform(-0.3f, 1.3f) +
                    Vector2D(-s.y, s.x) * Uniform(-6.0f, 6.0f);
        path.motion = Vector2D(std::cos(heading), std::sin(heading)) * Uniform(0.0f, 10.0f);
    }
    const float turn = Chance(25) ? Uniform(-40.0f, 40.0f) : 0.0f;
    c.pose = Moving(path.from, path.motion, Uniform(-180.0f, 180.0f), turn);
    const std::int32_t n = 1 + Core::Random() % 20;
    c.step = MakeSweepStep(c.pose, n, 1 + Core::Random() % n);
    c.limit = Chance(20) ? 0.0f : Uniform(0.0f, 4.0f);
    return c;
}

// The static segment as a test sees it, with bounds that reach everywhere:
// the test never skips it.
TargetSegment Unbounded(const LineSegment2D& segment) {
    TargetSegment target = Target(segment);
    const float inf = std::numeric_limits<float>::infinity();
    target.bounds = {{-inf, -inf}, {inf, inf}};
    return target;
}

struct ReachCount {
    int skips = 0;        // the first run gave nothing, the reference something
    int keptOverlaps = 0; // overlaps the limit kept
};

// Each random case runs twice: run (case, found, reference) sweeps into
// found, which may skip, and into reference, which must not; both sinks
// hold the case's limit until run changes it. What a sink with the limit
// keeps must agree to the bit, and so must the approach where the test
// tells it.
template <typename Run>
ReachCount ExpectSkipsChangeNothing(bool circle, bool approach, Run&& run) {
    ReachCount count;
    for (int i = 0; i < 20000; ++i) {
        SCOPED_TRACE(i);
        const ReachCase c = RandomReachCase(circle);
        SweepEvents found, reference;
        found.overlapLimit = reference.overlapLimit = c.limit;
        run(c, found, reference);
        const std::vector<SweepEvent> kept = Kept(reference, c.limit);
        ExpectSameBits(Kept(found, c.limit), kept);
        if (approach) {
            EXPECT_EQ(found.approach, reference.approach);
        }
        count.skips += found.count == 0 && reference.count > 0;
        for (const SweepEvent& e : kept)
            count.keptOverlaps += e.kind == SweepEventKind::Overlap;
    }
    EXPECT_GT(count.skips, 100);
    return count;
}

// Against a static segment the reference has no bounds, so that nothing is
// out of its reach; the cases keep overlaps, the contacts the limit decides.
TEST(SweepKernelTest, AStaticSegmentOutOfReachIsSkippedOnlyWhereItWouldGiveNothing) {
    Core::SeedRandom(4177);
    const ReachCount circles = ExpectSkipsChangeNothing(
        true, false, [](const ReachCase& c, SweepEvents& found, SweepEvents& reference) {
            const SweptCircle placed = Place(c.pose, c.step, c.circle);
            SweepCircleAgainstStaticSegment(c.pose, c.step, placed, Target(c.target), found);
            SweepCircleAgainstStaticSegment(c.pose, c.step, placed, Unbounded(c.target), reference);
        });
    const ReachCount segments = ExpectSkipsChangeNothing(
        false, false, [](const ReachCase& c, SweepEvents& found, SweepEvents& reference) {
            const SweptSegment placed = Place(c.pose, c.step, c.segment);
            const bool keepLater = c.pose.rotationDelta != 0.0f;
            SweepSegmentAgainstStaticSegment(c.pose, c.step, placed, Target(c.target), keepLater,
                                             found);
            SweepSegmentAgainstStaticSegment(c.pose, c.step, placed, Unbounded(c.target), keepLater,
                                             reference);
        });
    EXPECT_GT(circles.keptOverlaps, 100);
    EXPECT_GT(segments.keptOverlaps, 100);
}

// The pair's segment tests skip the same way, and still tell whether the
// shapes approached (the two-sided sweep reads it). Their reference has no
// overlap limit, so that nothing is out of its reach; an overlap deeper
// than the travel, which only the limit brings within reach, is the next
// test's.
TEST(SweepKernelTest, AHeldSegmentOutOfReachIsSkippedOnlyWhereItWouldGiveNothing) {
    Core::SeedRandom(5281);
    const float unlimited = std::numeric_limits<float>::infinity();
    ExpectSkipsChangeNothing(
        true, true, [&](const ReachCase& c, SweepEvents& found, SweepEvents& reference) {
            const SweptCircle placed = Place(c.pose, c.step, c.circle);
            reference.overlapLimit = unlimited;
            SweepCircleAgainstHeldSegment(c.pose, c.step, placed, c.target, found);
            SweepCircleAgainstHeldSegment(c.pose, c.step, placed, c.target, reference);
        });
    ExpectSkipsChangeNothing(
        false, true, [&](const ReachCase& c, SweepEvents& found, SweepEvents& reference) {
            const SweptSegment placed = Place(c.pose, c.step, c.segment);
            const bool keepLater = c.pose.rotationDelta != 0.0f;
            reference.overlapLimit = unlimited;
            SweepSegmentAgainstHeldSegment(c.pose, c.step, placed, c.target, keepLater, found);
            SweepSegmentAgainstHeldSegment(c.pose, c.step, placed, c.target, keepLater, reference);
        });
}

// An overlap deeper than a sub-step's travel but within the sink's limit is
// kept: the reach of every segment test takes in the limit. Each object
// starts behind the floor and creeps a tenth further away from it.
TEST(SweepKernelTest, AnOverlapDeeperThanTheTravelIsKeptWithinTheLimit) {
    // The bottom half a unit behind the floor: both corners overlap it by
    // 0.5 and end the motion 0.6 below it.
    const SweptPose sinking = Moving({0, -4.5f}, {0, -0.1f});
    const SweepStep step = MakeSweepStep(sinking, 1, 1);
    const std::vector<Expected> corners = {{Overlap, 0.5f, true, {{{1, -4}, Up, 0.6f}}},
                                           {Overlap, 0.5f, true, {{{-1, -4}, Up, 0.6f}}}};
    SweepEvents againstStatic, againstHeld;
    againstStatic.overlapLimit = againstHeld.overlapLimit = 1.0f;
    SweepSegmentAgainstStaticSegment(sinking, step, Place(sinking, step, Bottom), Target(Floor),
                                     false, againstStatic);
    SweepSegmentAgainstHeldSegment(sinking, step, Place(sinking, step, Bottom), Floor, false,
                                   againstHeld);
    ExpectEvents(againstStatic, corners);
    ExpectEvents(againstHeld, corners);

    // The unit circle with its centre 2 below the floor: its lowest point is
    // 3 behind it. The static test measures the depth from that point at the
    // motion's end (0.1 below), the pair's from the floor's line (3.1).
    const SweptPose deeper = Moving({0, -6}, {0, -0.1f});
    const SweptCircle circle = Place(deeper, step, Circle2D({0, 0}, 1.0f));
    SweepEvents circleStatic, circleHeld;
    circleStatic.overlapLimit = circleHeld.overlapLimit = 4.0f;
    SweepCircleAgainstStaticSegment(deeper, step, circle, Target(Floor), circleStatic);
    SweepCircleAgainstHeldSegment(deeper, step, circle, Floor, circleHeld);
    ExpectEvents(circleStatic, {{Overlap, 3.0f, false, {{{0, -7}, Up, 0.1f}}}});
    ExpectEvents(circleHeld, {{Overlap, 3.0f, false, {{{0, -7}, Up, 3.1f}}}});
}

// A value that is not a number anywhere never skips: the test then runs and
// decides.
TEST(SweepKernelTest, OutOfReachNeverSkipsOnValuesThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Bounds far{{100, 100}, {110, 110}};
    const Bounds origin{{0, 0}, {0, 0}};
    EXPECT_TRUE(OutOfReach(far, origin, 1.0f));
    EXPECT_FALSE(OutOfReach(far, origin, 200.0f));
    EXPECT_FALSE(OutOfReach(far, origin, nan));
    EXPECT_FALSE(OutOfReach(far, {{nan, 0}, {nan, 0}}, 1.0f));
    EXPECT_FALSE(OutOfReach(far, origin, std::numeric_limits<float>::infinity()));
}

} // namespace SweepKernelTest
