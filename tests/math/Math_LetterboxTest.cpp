/*
 * Checks how a picture is placed in an area of another size, and how pixels are mapped between the
 * two. Tables of sizes pin the placement, either scaled to fit or at the picture's own size, and
 * the mapping tests then use boxes built the same way. Pixels go from area to picture and back,
 * with a flag telling whether the picture covers the area pixel. Sizes of zero or less, and
 * coordinates at the ends of the 32-bit range, have tests of their own.
 */
#include "math/Math_Letterbox.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace LetterboxTests {

using Math::Letterbox;

// Holds just the four placement values, so that one comparison covers them and a table row can
// state them as a braced list.
struct Placement {
    std::int32_t x, y, width, height;
    bool operator==(const Placement&) const = default;
};

Placement PlacementOf(const Letterbox& box) {
    return {box.x, box.y, box.width, box.height};
}

// The spare rows or columns are halved rounding down: 1000 x 1001 leaves 1001 - 750 = 251 rows,
// 125 above and 126 below.
TEST(MathLetterbox, APictureFitsAsLargeAsItCanCentredWithItsAspectKept) {
    const struct {
        std::int32_t pictureWidth, pictureHeight, areaWidth, areaHeight;
        Placement expected;
    } cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},       // its own size
        {800, 600, 1280, 1024, {0, 32, 1280, 960}},   // 5:4: bars above and below
        {800, 600, 1920, 1080, {240, 0, 1440, 1080}}, // 16:9: bars either side
        {800, 600, 1024, 768, {0, 0, 1024, 768}},     // 4:3, larger
        {800, 600, 640, 480, {0, 0, 640, 480}},       // 4:3, smaller
        {800, 600, 1366, 768, {171, 0, 1024, 768}},   // the odd pixel goes right
        {800, 600, 801, 600, {0, 0, 800, 600}},       // one column too many
        {800, 600, 1000, 1001, {0, 125, 1000, 750}},  // the odd row goes below
        {800, 600, 7, 1000, {0, 497, 7, 5}},          // 5.25 rows round to 5
        {800, 600, 1, 1, {0, 0, 1, 1}},
    };
    for (const auto& test : cases) {
        const Letterbox box =
            Letterbox::Fit(test.pictureWidth, test.pictureHeight, test.areaWidth, test.areaHeight);
        EXPECT_EQ(PlacementOf(box), test.expected) << test.areaWidth << " x " << test.areaHeight;
        // Bottom() counts the rows left under the picture, the offset needed where y runs upwards.
        // For 1000 x 1001 it is 1001 - 125 - 750 = 126, one more than y.
        EXPECT_EQ(box.Bottom(), test.areaHeight - test.expected.y - test.expected.height);
    }
}

// Comparing placements is not enough here: 801 x 600 places the picture at 0, 0, 800, 600 just as
// 800 x 600 does, yet it has a spare column, so the area's size has to count too.
TEST(MathLetterbox, OnlyTheSameSizeIsTheIdentity) {
    EXPECT_TRUE(Letterbox::Fit(800, 600, 800, 600).IsIdentity());
    EXPECT_FALSE(Letterbox::Fit(800, 600, 1024, 768).IsIdentity());
    EXPECT_FALSE(Letterbox::Fit(800, 600, 801, 600).IsIdentity());
}

// Where a window that cannot scale the picture shows it: in its bottom-left
// corner, at its size, whatever the window's size.
TEST(MathLetterbox, APictureAtItsOwnSizeSitsInTheBottomLeftCorner) {
    // y is the area height less 600, so 1024 gives 424. A lower area gives a negative y, 480 - 600
    // = -120, and the picture's top rows are cut off. An area without width gives the all-zero
    // box, not a negative y.
    const struct {
        std::int32_t areaWidth, areaHeight;
        Placement expected;
        bool identity;
    } cases[] = {
        {.areaWidth = 800, .areaHeight = 600, .expected = {0, 0, 800, 600}, .identity = true},
        {.areaWidth = 1280, .areaHeight = 1024, .expected = {0, 424, 800, 600}, .identity = false},
        {.areaWidth = 640, .areaHeight = 480, .expected = {0, -120, 800, 600}, .identity = false},
        {.areaWidth = 0, .areaHeight = 480, .expected = {0, 0, 0, 0}, .identity = false},
    };
    for (const auto& test : cases) {
        const Letterbox box = Letterbox::AtOwnSize(800, 600, test.areaWidth, test.areaHeight);
        EXPECT_EQ(PlacementOf(box), test.expected) << test.areaWidth << " x " << test.areaHeight;
        EXPECT_EQ(box.IsIdentity(), test.identity) << test.areaWidth << " x " << test.areaHeight;
    }
    // The pointer on the window's bottom-left pixel is on the picture's.
    const Letterbox box = Letterbox::AtOwnSize(800, 600, 1280, 1024);
    // Starting at -1 shows that ToPicture really writes the 0 expected in x. Row 1023 lies 1023 -
    // 424 = 599 rows into the picture.
    std::int32_t x = -1, y = -1;
    EXPECT_TRUE(box.ToPicture(0, 1023, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 599);
    EXPECT_FALSE(box.ToPicture(900, 1023, x, y)); // right of the picture
    EXPECT_FALSE(box.ToPicture(10, 100, x, y));   // above it
}

// A size of zero or below on either side, picture or area, must give the all-zero box. Its mapping
// has no ratio to work with, so the coordinates come out as 0 and no pixel counts as shown.
TEST(MathLetterbox, NothingShowsWithoutPixels) {
    for (const Letterbox& box :
         {Letterbox::Fit(800, 600, 0, 600), Letterbox::Fit(800, 600, 1280, -1),
          Letterbox::Fit(0, 600, 1280, 1024), Letterbox::Fit(800, -5, 1280, 1024)}) {
        EXPECT_EQ(PlacementOf(box), (Placement{0, 0, 0, 0}));
        std::int32_t x = -1, y = -1;
        EXPECT_FALSE(box.ToPicture(10, 10, x, y));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        box.ToArea(5, 5, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

TEST(MathLetterbox, AreaPixelsMapToThePicturePixelUnderTheirCentre) {
    // 800 x 600 in 1280 x 1024: 1.6 area pixels a picture pixel, from row 32.
    const Letterbox box = Letterbox::Fit(800, 600, 1280, 1024);
    // The mapping takes the pixel's centre, divides by the scale and rounds down: column 640 gives
    // 640.5 / 1.6 = 400.3, so 400. Rounding down matters above and left of the picture: row 31
    // gives -0.5 / 1.6 = -0.3, which must become -1, as cutting off the fraction would name row 0.
    // Coordinates are written even when the result is false.
    const struct {
        std::int32_t areaX, areaY;
        std::int32_t pictureX, pictureY;
        bool shown;
    } cases[] = {
        {0, 32, 0, 0, true},                                     // the picture's top-left pixel
        {1279, 991, 799, 599, true},                             // its bottom-right
        {1, 33, 0, 0, true},                                     // 1.5 / 1.6 < 1
        {2, 34, 1, 1, true},                                     // 2.5 / 1.6 >= 1
        {640, 512, 400, 300, true},   {640, 31, 400, -1, false}, // the bar above
        {640, 992, 400, 600, false},                             // the bar below
        {-1, 500, -1, 292, false},                               // left of the area
        {1280, 500, 800, 292, false},
    };
    for (const auto& test : cases) {
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(box.ToPicture(test.areaX, test.areaY, x, y), test.shown)
            << test.areaX << ", " << test.areaY;
        EXPECT_EQ(x, test.pictureX) << test.areaX << ", " << test.areaY;
        EXPECT_EQ(y, test.pictureY) << test.areaX << ", " << test.areaY;
    }
}

// Holds only where the picture is not shrunk, as in these five boxes. In 640 x 480, 800 columns
// would share 640 pixels and could not all come back.
TEST(MathLetterbox, EveryPicturePixelComesBackFromTheAreaPixelItShowsOn) {
    for (const Letterbox& box :
         {Letterbox::Fit(800, 600, 800, 600), Letterbox::Fit(800, 600, 1280, 1024),
          Letterbox::Fit(800, 600, 1920, 1080), Letterbox::Fit(800, 600, 1366, 768),
          Letterbox::Fit(320, 200, 3840, 2160)}) {
        for (std::int32_t y = 0; y < box.pictureHeight; ++y)
            for (std::int32_t x = 0; x < box.pictureWidth; ++x) {
                std::int32_t areaX = 0, areaY = 0, backX = -1, backY = -1;
                box.ToArea(x, y, areaX, areaY);
                // ASSERT ends the test at the first bad pixel; EXPECT could report hundreds of
                // thousands.
                ASSERT_TRUE(box.ToPicture(areaX, areaY, backX, backY));
                ASSERT_EQ(backX, x) << box.areaWidth << " x " << box.areaHeight;
                ASSERT_EQ(backY, y) << box.areaWidth << " x " << box.areaHeight;
            }
    }
}

TEST(MathLetterbox, FarAwayPixelsAndHugeSizesStayInRange) {
    const Letterbox box = Letterbox::Fit(800, 600, 1280, 1024);
    std::int32_t x = 0, y = 0;
    // Both coordinates lie outside the picture, and each must keep its side: an overflow on the
    // way could flip the sign and make a far pixel look near.
    EXPECT_FALSE(box.ToPicture(INT32_MIN, INT32_MAX, x, y));
    EXPECT_LT(x, 0);
    EXPECT_GT(y, 599);
    // Multiplying two such sides gives about 4.6 x 10^18, far beyond 32 bits. The square picture
    // must still keep at least one pixel each way in an area one row high.
    const Letterbox huge = Letterbox::Fit(INT32_MAX, INT32_MAX, INT32_MAX, 1);
    EXPECT_EQ(huge.height, 1);
    EXPECT_GE(huge.width, 1);
    EXPECT_FALSE(huge.ToPicture(INT32_MAX, 0, x, y));
}

} // namespace LetterboxTests
