/*
 * Checks the rectangle helpers on small rectangles whose results can be worked out by hand. Two
 * notions of meeting are kept apart: overlap accepts rectangles that merely touch, while
 * intersection wants a common part at least one unit wide and tall. The remaining tests pin down
 * the union, the placing of a local rectangle at a position and angle, and the saved form. The
 * tests are independent of one another and share only the Box helper.
 */
#include "collision/Collision_ZelRect.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Collision2D;
using namespace CollisionTest;

namespace {
// top, left, right, bottom
constexpr ZelRect Box(float left, float bottom, float right, float top) {
    // ZelRect's own order differs from the argument order, and y grows upwards: Box(0, 1, 2, 3)
    // becomes {3, 0, 2, 1}.
    return {top, left, right, bottom};
}
} // namespace

TEST(CollisionRectangle, OverlapIncludesSharedEdgesAndCorners) {
    struct Case {
        const char* name;
        ZelRect a;
        ZelRect b;
        bool overlap;
    };
    const Case cases[] = {
        {"crossing", Box(0, 0, 10, 10), Box(5, 5, 15, 15), true},
        {"shared vertical edge", Box(0, 0, 10, 10), Box(10, 0, 20, 10), true},
        {"shared horizontal edge", Box(0, 0, 10, 10), Box(0, 10, 10, 20), true},
        {"shared corner", Box(0, 0, 10, 10), Box(10, 10, 20, 20), true},
        {"a inside b", Box(2, 2, 3, 3), Box(0, 0, 10, 10), true},
        {"b inside a", Box(0, 0, 10, 10), Box(2, 2, 3, 3), true},
        {"apart along x", Box(0, 0, 10, 10), Box(10.01f, 0, 20, 10), false},
        {"apart along y", Box(0, 0, 10, 10), Box(0, -5, 10, -0.01f), false},
        {"x ranges meet, y apart", Box(0, 0, 10, 10), Box(5, 20, 15, 30), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectanglesOverlap(c.a, c.b), c.overlap) << c.name;
        // The result must not depend on which rectangle comes first.
        EXPECT_EQ(RectanglesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// Width and height must both reach 1. From 9.01 to 10 the common part is 0.99 tall, and a width of
// 10 does not make up for that.
TEST(CollisionRectangle, IntersectionNeedsOneWholeUnitOfWidthAndHeight) {
    struct Case {
        const char* name;
        ZelRect b;
        bool intersects;
    };
    const ZelRect a = Box(0, 0, 10, 10);
    const Case cases[] = {
        {"shared edge is width 0", Box(10, 0, 20, 10), false},
        {"0.6 wide and 10 tall", Box(9.4f, 0, 20, 10), false},
        {"1.0 wide", Box(9, 0, 20, 10), true},
        {"10 wide but 0.99 tall", Box(0, 9.01f, 10, 20), false},
        {"inside", Box(2, 2, 5, 5), true},
        {"apart", Box(20, 20, 30, 30), false},
    };
    for (const Case& c : cases) {
        ZelRect out;
        EXPECT_EQ(GetRectangleIntersection(a, c.b, out), c.intersects) << c.name;
    }
}

// The output is filled in even when the result is false, here with a strip 0.5 wide, so the return
// value alone tells whether there is a contact.
TEST(CollisionRectangle, IntersectionWritesTheCommonPartEvenWhenTooThin) {
    ZelRect out;
    EXPECT_FALSE(GetRectangleIntersection(Box(0, 0, 10, 10), Box(9.5f, 2, 20, 8), out));
    EXPECT_EQ(out, Box(9.5f, 2, 10, 8));
}

// The width of 6e38 is beyond the range of float, yet the answer must still be true. With NaN
// edges comparisons are false, and so no intersection is reported.
TEST(CollisionRectangle, IntersectionOfHugeOrNaNRectanglesIsDefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 3e38f;
    ZelRect out;
    EXPECT_TRUE(GetRectangleIntersection(Box(-huge, -huge, huge, huge), Box(-huge, -huge, huge, huge), out));
    EXPECT_FALSE(GetRectangleIntersection(Box(nan, 0, nan, 10), Box(nan, 0, nan, 10), out));
}

TEST(CollisionRectangle, UnionHoldsBoth) {
    ZelRect out;
    GetRectangleUnion(Box(0, 0, 10, 10), Box(-5, 3, 4, 30), out);
    EXPECT_EQ(out, Box(-5, 0, 10, 30));
}

// The local rectangle is 4 wide and 2 tall. A quarter turn makes it 2 wide and 4 tall, and moving
// it to (10, 20) gives 9 to 11 across and 18 to 22 up.
TEST(CollisionRectangle, TransformAtNinetyDegreesTurnsAndMoves) {
    ZelRect out;
    TransformBoundingRectangle({1, -2, 2, -1}, out, 10, 20, 90);
    EXPECT_NEAR(out.left, 9, 1e-5f);
    EXPECT_NEAR(out.right, 11, 1e-5f);
    EXPECT_NEAR(out.bottom, 18, 1e-5f);
    EXPECT_NEAR(out.top, 22, 1e-5f);
}

TEST(CollisionRectangle, TransformCopiesExactlyAtZeroAndThreeSixtyOnly) {
    const ZelRect local{1, -2, 2, -1};
    ZelRect out;
    TransformBoundingRectangle(local, out, 10, 20, 360);
    EXPECT_EQ(out, Box(8, 19, 12, 21));
    TransformBoundingRectangle(local, out, 10, 20, 0);
    EXPECT_EQ(out, Box(8, 19, 12, 21));
    // Whole turns other than 360 take the rotated path: equal within
    // rounding, which a large rectangle shows.
    const ZelRect large{1000, -2000, 2000, -1000};
    TransformBoundingRectangle(large, out, 0, 0, 360);
    EXPECT_EQ(out, large);
    TransformBoundingRectangle(large, out, 0, 0, -360);
    EXPECT_NEAR(out.left, -2000, 0.01f);
    EXPECT_NEAR(out.top, 1000, 0.01f);
    // Must differ, to show that -360 really took the rotated path; the two checks above keep the
    // difference within 0.01.
    EXPECT_NE(out, large);
}

TEST(CollisionRectangle, FileFormIsTopLeftRightBottom) {
    const Bytes bytes = SavedBytes(ZelRect{1, 2, 3, 4});
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(ReadAt<float>(bytes, 0), 1.0f);
    EXPECT_EQ(ReadAt<float>(bytes, 12), 4.0f);

    // Starts with values unlike the saved ones, so a field that Load left out would show.
    ZelRect loaded{9, 9, 9, 9};
    ReadStream whole(bytes);
    loaded.Load(whole);
    EXPECT_EQ(loaded, (ZelRect{1, 2, 3, 4}));

    // When the stream ends early, Load must leave all four fields as they were, even those whose
    // bytes were still there.
    ZelRect untouched{9, 9, 9, 9};
    ReadStream cut(Truncated(bytes, 1));
    untouched.Load(cut);
    EXPECT_TRUE(cut.Failed());
    EXPECT_EQ(untouched, (ZelRect{9, 9, 9, 9}));
}
