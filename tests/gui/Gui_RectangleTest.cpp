/*
 * Checks the plain rectangle NRectangle and the textured TRectangle without a window or renderer.
 * Tables of cases feed GUI::Intersect and TRectangle::Clip; the first reports its overlap even
 * when that is too small, the second leaves its output alone then. Both count an overlap as real
 * from one unit each way, the same limit IsValid uses. The last test streams both kinds through a
 * memory file and checks the byte count, the values and a read that runs out of data.
 */
#include "core/Core_File.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"

#include <gtest/gtest.h>

namespace GuiRectangleTest {

using GUI::NRectangle;
using GUI::TRectangle;

// The overlap runs from the larger left and bottom to the smaller right and top. In the first case
// that is x 40 to min(100, 140) = 100 and y 20 to min(50, 120) = 50, so 60 x 30. Rectangles that
// lie apart give a negative size: min(10, 40) - 30 = -20.
TEST(GuiNRectangle, IntersectAnswersWhetherAtLeastOnePixelOverlapsAndAlwaysWritesOut) {
    const struct {
        const char* what;
        NRectangle a, b;
        bool answer;
        NRectangle out;
    } cases[] = {
        {.what = "overlap in the middle",
         .a = {0, 0, 100, 50},
         .b = {40, 20, 100, 100},
         .answer = true,
         .out = {40, 20, 60, 30}},
        {.what = "b inside a",
         .a = {0, 0, 100, 100},
         .b = {10, 20, 30, 40},
         .answer = true,
         .out = {10, 20, 30, 40}},
        {.what = "touching edges: width 0",
         .a = {0, 0, 10, 10},
         .b = {10, 0, 10, 10},
         .answer = false,
         .out = {10, 0, 0, 10}},
        {.what = "exactly one pixel both ways",
         .a = {0, 0, 10, 10},
         .b = {9, 9, 10, 10},
         .answer = true,
         .out = {9, 9, 1, 1}},
        {.what = "half a pixel high",
         .a = {0, 0, 10, 10},
         .b = {0, 9.5f, 10, 10},
         .answer = false,
         .out = {0, 9.5f, 10, 0.5f}},
        {.what = "apart: negative width written",
         .a = {0, 0, 10, 10},
         .b = {30, 0, 10, 10},
         .answer = false,
         .out = {30, 0, -20, 10}},
    };
    for (const auto& test : cases) {
        // No case expects -1 anywhere, so an output left unwritten on a false answer would show
        // up.
        NRectangle out(-1, -1, -1, -1);
        EXPECT_EQ(GUI::Intersect(out, test.a, test.b), test.answer) << test.what;
        EXPECT_EQ(out, test.out) << test.what;
    }
}

// All edges must be worked out before the output is written. If the left edge 40 were stored
// first, the right edge would be read as 40 + 100 = 140 and the width would come out as 100
// instead of 60.
TEST(GuiNRectangle, IntersectMayWriteIntoOneOfItsInputs) {
    NRectangle a(0, 0, 100, 50);
    EXPECT_TRUE(GUI::Intersect(a, a, NRectangle(40, 20, 100, 100)));
    EXPECT_EQ(a, NRectangle(40, 20, 60, 30));
}

// Right and top are sums, 10 + 30 = 40 and 20 + 40 = 60, and points exactly on them still count as
// inside.
TEST(GuiNRectangle, IsInsideIncludesAllFourEdges) {
    const NRectangle r(10, 20, 30, 40);
    EXPECT_TRUE(r.IsInside(10, 20));
    EXPECT_TRUE(r.IsInside(40, 60));
    EXPECT_TRUE(r.IsInside(10, 60));
    EXPECT_TRUE(r.IsInside(40, 20));
    EXPECT_FALSE(r.IsInside(9.99f, 30));
    EXPECT_FALSE(r.IsInside(20, 60.01f));
    EXPECT_EQ(r.GetRight(), 40.0f);
    EXPECT_EQ(r.GetTop(), 60.0f);
}

TEST(GuiNRectangle, IsValidNeedsOnePixelEachWay) {
    EXPECT_TRUE(NRectangle(0, 0, 1, 1).IsValid());
    EXPECT_FALSE(NRectangle(0, 0, 0.99f, 5).IsValid());
    EXPECT_FALSE(NRectangle(0, 0, 5, 0).IsValid());
}

// Texture coordinates of a rectangle, corner by corner.
struct Corners {
    // Corners run from bottom left to bottom right, top right and top left; the second index is 0
    // for the coordinate across and 1 for the one going up.
    float t[4][2];
};
void ExpectTexCoords(const TRectangle& r, const Corners& expected, const char* what) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(r.GetTexCoord(k)[0], expected.t[k][0]) << what << " corner " << k;
        EXPECT_FLOAT_EQ(r.GetTexCoord(k)[1], expected.t[k][1]) << what << " corner " << k;
    }
}

// Each cut edge moves its two corners by the share of the size that was cut. Clipping 0 to 100
// down to x 10 to 80 and y 20 to 70 gives 0.1 to 0.8 across and 0.2 to 0.7 up.
TEST(GuiTRectangle, ClipMovesTheTextureCoordinatesWithTheCutEdges) {
    // A 100 x 100 quad with the whole texture, and mirrored copies of it.
    TRectangle mirrored(0, 0, 100, 100);
    // Across, the coordinate now falls from 1 at the left to 0 at the right, so cutting a quarter
    // off the left must give 0.75 there, not 0.25.
    mirrored.SetTexCoord(0, 1, 0);
    mirrored.SetTexCoord(1, 0, 0);
    mirrored.SetTexCoord(2, 0, 1);
    mirrored.SetTexCoord(3, 1, 1);
    const struct {
        const char* what;
        TRectangle in;
        NRectangle clip;
        NRectangle out;
        Corners texCoords;
    } cases[] = {
        {.what = "25 pixels off the left",
         .in = {0, 0, 100, 100},
         .clip = {25, -10, 200, 200},
         .out = {25, 0, 75, 100},
         .texCoords = {{{0.25f, 0}, {1, 0}, {1, 1}, {0.25f, 1}}}},
        {.what = "cut on every side",
         .in = {0, 0, 100, 100},
         .clip = {10, 20, 70, 50},
         .out = {10, 20, 70, 50},
         .texCoords = {{{0.1f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.7f}, {0.1f, 0.7f}}}},
        {.what = "nothing cut",
         .in = {0, 0, 100, 100},
         .clip = {0, 0, 800, 600},
         .out = {0, 0, 100, 100},
         .texCoords = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {.what = "mirrored left to right, 25 off the left",
         .in = mirrored,
         .clip = {25, 0, 200, 200},
         .out = {25, 0, 75, 100},
         .texCoords = {{{0.75f, 0}, {0, 0}, {0, 1}, {0.75f, 1}}}},
    };
    for (const auto& test : cases) {
        TRectangle out;
        ASSERT_TRUE(TRectangle::Clip(out, test.in, test.clip)) << test.what;
        // The cast compares position and size alone; the texture coordinates are checked next,
        // with a tolerance for rounding.
        EXPECT_EQ(static_cast<const NRectangle&>(out), test.out) << test.what;
        ExpectTexCoords(out, test.texCoords, test.what);
    }
}

// The first clip leaves a strip 100 - 99.5 = 0.5 wide, the second lies wholly apart.
TEST(GuiTRectangle, ClipThatLeavesLessThanAPixelAnswersFalseAndKeepsOut) {
    TRectangle out(1, 2, 3, 4);
    out.SetTexCoord(2, 0.5f, 0.5f);
    const TRectangle before = out;
    EXPECT_FALSE(TRectangle::Clip(out, TRectangle(0, 0, 100, 100), NRectangle(99.5f, 0, 10, 10)));
    EXPECT_EQ(out, before);
    EXPECT_FALSE(TRectangle::Clip(out, TRectangle(0, 0, 100, 100), NRectangle(200, 0, 10, 10)));
    EXPECT_EQ(out, before);
}

TEST(GuiTRectangle, NewRectanglesShowTheWholeTextureUpright) {
    ExpectTexCoords(TRectangle(5, 6, 7, 8), {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, "made");
    ExpectTexCoords(TRectangle(NRectangle(5, 6, 7, 8)), {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                    "from an NRectangle");
}

// A textured rectangle is four floats of position and size plus two for each of four corners, 48
// bytes; a plain one is 16.
TEST(GuiRectangleFiles, TwelveFloatsComeBackExactlyAndATruncatedReadChangesNothing) {
    TRectangle saved(1.5f, -2.0f, 30.25f, 40.0f);
    saved.SetTexCoord(0, 0.1f, 0.2f);
    saved.SetTexCoord(3, 0.7f, 0.9f);
    const NRectangle plain(3, 4, 5, 6);
    Core::MemoryFile file;
    file << saved << plain;
    EXPECT_EQ(file.GetBuffer().GetSize(), 12u * 4 + 4u * 4);

    TRectangle loaded;
    NRectangle loadedPlain;
    file >> loaded >> loadedPlain;
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loadedPlain, plain);

    // One float short of a whole textured rectangle, so a reader that stored values as they
    // arrived would leave some of them changed.
    Core::MemoryFile truncated(file.GetBuffer().GetData(), 11 * 4);
    TRectangle untouched(9, 9, 9, 9);
    truncated >> untouched;
    EXPECT_TRUE(truncated.Failed());
    EXPECT_EQ(untouched, TRectangle(9, 9, 9, 9));
}

} // namespace GuiRectangleTest
