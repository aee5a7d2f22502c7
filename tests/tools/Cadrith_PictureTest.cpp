/*
 * Tests the picture helpers along the path of a screen capture: pixels read back bottom row first
 * become a Picture, a Picture goes to a PNG file and back, and the spread of its colours decides
 * whether the frame is blank. A Picture holds its width, height and three bytes per pixel, top row
 * first and without padding. Pattern supplies varied pixels, and WithTempFile gives each file test
 * its own path. BlankReason answers with an empty text for a usable frame and with a reason
 * otherwise.
 */
#include "tools/Cadrith_Picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace PictureTest {

namespace fs = std::filesystem;

// A file name of its own per test and process, removed afterwards.
class WithTempFile : public ::testing::Test {
protected:
    // Only the name is made here, not the file; the test of a missing file relies on that.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::path(::testing::TempDir()) /
               ("cadrith_picture_" + std::to_string(::getpid()) + "_" + info->name() + ".png");
    }
    // Runs after a failed assertion too. The error_code overload does not throw, so a file that
    // cannot be removed does not fail the test.
    void TearDown() override {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    fs::path path;
};

// A picture of width x height whose pixels all differ: red counts columns,
// green rows, blue mixes both.
CadrithShots::Picture Pattern(std::int32_t width, std::int32_t height) {
    CadrithShots::Picture picture;
    picture.width = width;
    picture.height = height;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            // The cast keeps the low eight bits: column 37 gives 259, stored as 3. Because 7 and
            // 11 are odd, red repeats only after 256 columns and green after 256 rows, so pixels
            // stay distinct up to 256 x 256.
            picture.rgb.push_back(static_cast<std::uint8_t>(x * 7));
            picture.rgb.push_back(static_cast<std::uint8_t>(y * 11));
            // Column 10 of row 10 gives 130 + 290 = 420, kept as 164.
            picture.rgb.push_back(static_cast<std::uint8_t>((x * 13 + y * 29) & 0xFF));
        }
    return picture;
}

TEST(PictureFromBottomUp, PutsTheLastRowOfTheReadBackOnTopAndDropsTheRowPadding) {
    // 3 pixels a row: 9 bytes, padded to 12. Row 0 of the read-back is the
    // bottom of the screen.
    const std::vector<std::uint8_t> readBack = {
        1, 1, 1, 2, 2, 2, 3, 3, 3, 0xEE, 0xEE, 0xEE, // bottom row
        4, 4, 4, 5, 5, 5, 6, 6, 6, 0xEE, 0xEE, 0xEE, // top row
    };
    const CadrithShots::Picture picture = CadrithShots::PictureFromBottomUp(readBack.data(), 3, 2);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    const std::vector<std::uint8_t> expected = {4, 4, 4, 5, 5, 5, 6, 6, 6,
                                                1, 1, 1, 2, 2, 2, 3, 3, 3};
    EXPECT_EQ(picture.rgb, expected);
}

// A zero width, a negative height and a null buffer each give an empty picture.
TEST(PictureFromBottomUp, GivesAnEmptyPictureForNoPixels) {
    const std::uint8_t pixel[4] = {};
    EXPECT_TRUE(CadrithShots::PictureFromBottomUp(pixel, 0, 1).IsEmpty());
    EXPECT_TRUE(CadrithShots::PictureFromBottomUp(pixel, 1, -1).IsEmpty());
    EXPECT_TRUE(CadrithShots::PictureFromBottomUp(nullptr, 1, 1).IsEmpty());
}

TEST_F(WithTempFile, APngWrittenReadsBackThroughTheEngineDecoderPixelForPixel) {
    // Odd width: the file's rows and the decoder's surface rows differ in
    // length from the picture's.
    const CadrithShots::Picture written = Pattern(37, 11);
    ASSERT_TRUE(CadrithShots::WritePng(path.string(), written));
    CadrithShots::Picture read;
    ASSERT_TRUE(CadrithShots::ReadImage(path.string(), read));
    EXPECT_EQ(read.width, 37);
    EXPECT_EQ(read.height, 11);
    // A row is 37 * 3 = 111 bytes, not a multiple of four, so padding left in the data would shift
    // the rows after it.
    EXPECT_EQ(read.rgb, written.rgb);
}

TEST_F(WithTempFile, AnEmptyOrShortPictureIsNotWritten) {
    EXPECT_FALSE(CadrithShots::WritePng(path.string(), CadrithShots::Picture{}));
    CadrithShots::Picture shortOfBytes = Pattern(4, 4);
    // A 4 x 4 picture needs 4 * 4 * 3 = 48 bytes. With 10 left, the pixels no longer match the
    // stated size and nothing may be written.
    shortOfBytes.rgb.resize(10);
    EXPECT_FALSE(CadrithShots::WritePng(path.string(), shortOfBytes));
}

TEST_F(WithTempFile, AMissingOrCutShortFileIsRefusedAndLeavesThePictureEmpty) {
    // The picture starts with pixels in it, so finding it empty afterwards proves that the failed
    // read cleared it.
    CadrithShots::Picture read = Pattern(2, 2);
    EXPECT_FALSE(CadrithShots::ReadImage(path.string(), read));
    EXPECT_TRUE(read.IsEmpty());

    ASSERT_TRUE(CadrithShots::WritePng(path.string(), Pattern(64, 64)));
    // Half the file keeps the PNG's beginning but loses its end, so this refusal comes from
    // damaged content and not from a missing file.
    fs::resize_file(path, fs::file_size(path) / 2);
    // Filled again, because the failed read above emptied it.
    read = Pattern(2, 2);
    EXPECT_FALSE(CadrithShots::ReadImage(path.string(), read));
    EXPECT_TRUE(read.IsEmpty());
}

TEST(MeasureSpread, CountsColoursBrightnessAndTheMostCommonColour) {
    // Four pixels: black, white, black, black.
    CadrithShots::Picture picture;
    picture.width = 2;
    picture.height = 2;
    picture.rgb = {0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0};
    const CadrithShots::PictureSpread spread = CadrithShots::MeasureSpread(picture);
    EXPECT_EQ(spread.distinctColors, 2u);
    // One white pixel in four gives a mean of 63.75. The deviation below divides by all four
    // pixels, not by three, and comes to about 110.4.
    EXPECT_NEAR(spread.meanLuminance, 255.0 / 4.0, 1e-9);
    // Deviation of {0, 0, 0, 255}: sqrt(255^2 / 4 - (255 / 4)^2).
    EXPECT_NEAR(spread.luminanceDeviation, 255.0 * std::sqrt(3.0) / 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(spread.dominantShare, 0.75);
}

// What makes a frame blank, one reason per case.
struct BlankCase {
    const char* name;
    CadrithShots::PictureSpread spread;
    bool blank;
};

// Feeds hand-made measurements to BlankReason and checks only whether it gives a reason, not the
// wording. No single number decides alone: 43 colours with a top share of 0.874 pass, while 12
// colours with the lower share of 0.85 are blank.
TEST(BlankReason, NamesWhatMakesAFrameBlank) {
    const BlankCase cases[] = {
        {.name = "a level's frame",
         .spread = {.distinctColors = 5000,
                    .meanLuminance = 120.0,
                    .luminanceDeviation = 40.0,
                    .dominantShare = 0.2},
         .blank = false},
        {.name = "one flat colour",
         .spread = {.distinctColors = 1,
                    .meanLuminance = 0.0,
                    .luminanceDeviation = 0.0,
                    .dominantShare = 1.0},
         .blank = true},
        {.name = "a stand-in level: flat pictures, a wide sky",
         .spread = {.distinctColors = 43,
                    .meanLuminance = 182.0,
                    .luminanceDeviation = 20.4,
                    .dominantShare = 0.874},
         .blank = false},
        {.name = "a flat screen with a little text",
         .spread = {.distinctColors = 12,
                    .meanLuminance = 10.0,
                    .luminanceDeviation = 20.0,
                    .dominantShare = 0.85},
         .blank = true},
        {.name = "a fade near black: many colours, no brightness spread",
         .spread = {.distinctColors = 900,
                    .meanLuminance = 3.0,
                    .luminanceDeviation = 1.5,
                    .dominantShare = 0.3},
         .blank = true},
        {.name = "one colour all but fills the screen",
         .spread = {.distinctColors = 300,
                    .meanLuminance = 30.0,
                    .luminanceDeviation = 25.0,
                    .dominantShare = 0.98},
         .blank = true},
    };
    for (const BlankCase& c : cases)
        EXPECT_EQ(!CadrithShots::BlankReason(c.spread).empty(), c.blank) << c.name;
}

TEST(BlankReason, MeasuresAPatternAsAFrameAndAFlatPictureAsBlank) {
    EXPECT_EQ(CadrithShots::BlankReason(CadrithShots::MeasureSpread(Pattern(40, 30))), "");
    CadrithShots::Picture flat = Pattern(40, 30);
    // One grey everywhere leaves a single colour with a share of 1 and no deviation in brightness.
    std::fill(flat.rgb.begin(), flat.rgb.end(), std::uint8_t{90});
    EXPECT_NE(CadrithShots::BlankReason(CadrithShots::MeasureSpread(flat)), "");
}

} // namespace PictureTest
