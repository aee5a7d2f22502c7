#include "RendererTestSupport.h"

#include "pal/PAL_ImageDecoder.h"
#include "pal/PAL_Main.h"
#include "renderer/Renderer_Surface.h"
#include "renderer/Renderer_TextureSize.h"
#include "support/HeapInUse.h"
#include "support/HostilePictures.h"
#include "support/HostilePngs.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <csignal>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Renderer;
using RendererTest::Bytes;
using RendererTest::Image;

using Texel = std::array<int, 4>;

// The texel at a surface row (counted from the bottom) and column.
Texel At(const Surface& surface, int row, int column) {
    const std::uint8_t* p = surface.GetPixels() + (row * surface.width + column) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool IsDefaultPattern(const Surface& surface) {
    return surface.width == 256 && surface.height == 256 && surface.pitch == 1024 &&
           surface.format == 0 && At(surface, 3, 5) == Texel{6, 6, 6, 255} &&
           At(surface, 255, 0) == Texel{255, 255, 255, 255};
}

class RendererSurface : public ::testing::Test {
protected:
    // The surface a PNG file of image becomes.
    Core::Ref<Surface> Loaded(const Image& image) const {
        RendererTest::WritePng(folder.Path("picture.png"), image);
        return new (__FILE__, __LINE__) Surface(folder.Path("picture.png"));
    }

    RendererTest::ScratchFolder folder;
};

TEST_F(RendererSurface, TransparentTexelTakesTheAverageOfItsVisibleNeighbours) {
    // The top left texel is transparent.
    const Core::Ref<Surface> loaded = Loaded(
        Image::Texels(2, {{9, 9, 9, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}));
    const Surface& surface = *loaded;
    ASSERT_EQ(surface.width, 2);
    ASSERT_EQ(surface.height, 2);
    EXPECT_EQ(surface.pitch, 8);
    // The image's top row is the surface's second row.
    EXPECT_EQ(At(surface, 1, 0), (Texel{85, 85, 85, 0}));
    EXPECT_EQ(At(surface, 1, 1), (Texel{255, 0, 0, 255}));
    EXPECT_EQ(At(surface, 0, 0), (Texel{0, 255, 0, 255}));
    EXPECT_EQ(At(surface, 0, 1), (Texel{0, 0, 255, 255}));
}

TEST_F(RendererSurface, BleedReachesOneTexelIntoATransparentArea) {
    const Core::Ref<Surface> surface = Loaded(
        Image::Texels(4, {{200, 100, 50, 255}, {1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}));
    EXPECT_EQ(At(*surface, 0, 1), (Texel{200, 100, 50, 0}));
    // Its neighbours are transparent in the unconverted image: unchanged.
    EXPECT_EQ(At(*surface, 0, 2), (Texel{4, 5, 6, 0}));
    EXPECT_EQ(At(*surface, 0, 3), (Texel{7, 8, 9, 0}));
}

TEST_F(RendererSurface, BleedAveragesInFloatAndTruncates) {
    const Core::Ref<Surface> surface =
        Loaded(Image::Texels(3, {{10, 0, 255, 255}, {0, 0, 0, 0}, {11, 1, 254, 255}}));
    EXPECT_EQ(At(*surface, 0, 1), (Texel{10, 0, 254, 0}));
}

// Images of scattered transparent texels (every count of visible
// neighbours, at corners, edges and inside), each bled texel checked against
// the average as the surface defines it: float sums over the visible
// neighbours in the unconverted image, the quotient truncated.
TEST_F(RendererSurface, EveryBledTexelIsTheTruncatedFloatAverageOfItsVisibleNeighbours) {
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return RendererTest::NextNoiseByte(seed); };
    // Rounds 40 to 59 are wider and mostly transparent: long runs with
    // nothing visible around them, broken by a few visible texels. The last
    // rounds are mostly opaque, alpha 255 in long runs (which the bleed
    // passes over eight texels at a time) around a few transparent holes
    // and half-transparent texels, every fifth wholly opaque.
    for (int round = 0; round < 80; ++round) {
        const bool sparse = round >= 40 && round < 60, opaque = round >= 60;
        const int width = sparse || opaque ? 10 + round % 13 : 1 + round % 9;
        const int height = 1 + round % 7;
        Image image(width, height);
        for (std::uint8_t& byte : image.pixels)
            byte = next();
        for (int i = 0; i < width * height; ++i) {
            std::uint8_t& alpha = image.pixels[static_cast<std::size_t>(i) * 4 + 3];
            const std::uint8_t roll = next();
            if (opaque && round % 5 == 0)
                alpha = 255;
            else if (opaque)
                alpha = roll % 11 == 0 ? 0 : roll % 13 == 0 ? 200 : 255;
            else if (roll % (sparse ? 9 : 3) != 0)
                alpha = 0;
        }
        const Core::Ref<Surface> loaded = Loaded(image);
        const Surface& surface = *loaded;
        ASSERT_EQ(surface.width, width);
        ASSERT_EQ(surface.height, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* own = image.At(x, y);
                Texel expected{own[0], own[1], own[2], own[3]};
                if (own[3] == 0) {
                    float sum[3] = {0, 0, 0};
                    int visible = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width ||
                                ny >= height || image.At(nx, ny)[3] == 0)
                                continue;
                            for (int c = 0; c < 3; ++c)
                                sum[c] += static_cast<float>(image.At(nx, ny)[c]);
                            ++visible;
                        }
                    if (visible > 0)
                        for (int c = 0; c < 3; ++c)
                            expected[c] = static_cast<int>(sum[c] / static_cast<float>(visible));
                }
                ASSERT_EQ(At(surface, height - 1 - y, x), expected)
                    << "round " << round << " at " << x << ", " << y;
            }
        // Converted in the decoder's own buffer for a texture, the same
        // bytes, and the opacity found on the way is every alpha's.
        if (!opaque)
            continue;
        PreparedLevelZero levelZero;
        ASSERT_TRUE(levelZero.Prepare(folder.Path("picture.png"), true, 4096, false));
        bool expectedOpaque = true;
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            expectedOpaque = expectedOpaque && image.pixels[i] == 255;
        EXPECT_EQ(levelZero.opaque, expectedOpaque) << "round " << round;
        levelZero.Use([&surface, round](std::uint8_t* pixels, std::int32_t w, std::int32_t h) {
            EXPECT_TRUE(std::equal(pixels, pixels + static_cast<std::size_t>(w) * h * 4,
                                   surface.pixels.begin(), surface.pixels.end()))
                << "round " << round;
        });
    }
}

TEST_F(RendererSurface, RowsAreStoredBottomUp) {
    Image image(1, 3);
    image.Set(0, 0, 1, 1, 1, 255);
    image.Set(0, 1, 2, 2, 2, 255);
    image.Set(0, 2, 3, 3, 3, 255);
    RendererTest::WriteBmp(folder.Path("rows.BMP"), image);

    const Surface surface(folder.Path("rows.BMP"));
    ASSERT_EQ(surface.height, 3);
    EXPECT_EQ(At(surface, 0, 0), (Texel{3, 3, 3, 255}));
    EXPECT_EQ(At(surface, 2, 0), (Texel{1, 1, 1, 255}));
}

TEST_F(RendererSurface, JpegDecodesOpaque) {
    Image image(8, 8, 255);
    RendererTest::WriteJpg(folder.Path("white.Jpg"), image);
    const Surface surface(folder.Path("white.Jpg"));
    ASSERT_EQ(surface.width, 8);
    const Texel texel = At(surface, 4, 4);
    EXPECT_GE(texel[0], 250);
    EXPECT_EQ(texel[3], 255);
}

TEST(RendererSurfaceOpacity, OnlyEveryAlphaAt255IsOpaque) {
    // Colours of every value, 255 among them, so that only the alpha bytes
    // can decide; sizes around the eight texels scanned at once.
    for (const std::size_t count : {1u, 7u, 8u, 9u, 16u, 23u}) {
        std::vector<std::uint8_t> pixels(count * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 251 + i % 5);
        EXPECT_TRUE(OpaquePixels(pixels.data(), count)) << count;
        for (std::size_t off = 0; off < count; ++off) {
            for (const std::uint8_t alpha : {0, 127, 254}) {
                std::vector<std::uint8_t> holed = pixels;
                holed[off * 4 + 3] = alpha;
                EXPECT_FALSE(OpaquePixels(holed.data(), count))
                    << count << " texels, alpha " << int(alpha) << " at " << off;
            }
        }
    }
    const std::uint8_t none[4] = {255, 255, 255, 255};
    EXPECT_FALSE(OpaquePixels(none, 0));
}

TEST_F(RendererSurface, APreparedLevelZeroKnowsWhetherItIsOpaque) {
    // Rows of 13 texels: the first and the last four are looked at one by
    // one, the eight between at once.
    Image opaque(13, 5, 255);
    RendererTest::WritePng(folder.Path("opaque.png"), opaque);
    PreparedLevelZero levelZero;
    EXPECT_TRUE(levelZero.Prepare(folder.Path("opaque.png"), true, 4096, false));
    EXPECT_TRUE(levelZero.opaque);
    struct Off {
        int x, y;
        std::uint8_t alpha;
    };
    for (const Off off : {Off{12, 4, 254}, Off{4, 2, 254}, Off{0, 1, 254}, Off{0, 0, 0},
                          Off{8, 1, 0}, Off{1, 3, 1}}) {
        Image holed = opaque;
        holed.Set(off.x, off.y, 255, 255, 255, off.alpha);
        RendererTest::WritePng(folder.Path("holed.png"), holed);
        EXPECT_TRUE(levelZero.Prepare(folder.Path("holed.png"), true, 4096, false));
        EXPECT_FALSE(levelZero.opaque) << off.x << ", " << off.y << " alpha " << int(off.alpha);
    }
    EXPECT_FALSE(levelZero.Prepare(folder.Path("missing.png"), true, 4096, false));
    EXPECT_FALSE(levelZero.opaque);
}

TEST(RendererSurfaceNames, OnlyThreeUpperCasedSuffixesAreImages) {
    for (const char* name : {"a.png", "a.PNG", "a.Png", "\\Res\\b.bmp", "c.JPG", "c.jpg"})
        EXPECT_TRUE(IsImageFileName(name)) << name;
    for (const char* name : {"a.jpeg", "a.JPEG", "a.png.txt", "png", "", "a.gif", "a.pn"})
        EXPECT_FALSE(IsImageFileName(name)) << name;
}

TEST_F(RendererSurface, JpegFileNamedJpegIsReadAsARawFile) {
    Image image(8, 8, 128);
    RendererTest::WriteJpg(folder.Path("photo.jpeg"), image);
    // Its first bytes make no sound raw header: the default pattern.
    EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("photo.jpeg"))));
}

TEST_F(RendererSurface, DefaultPattern) {
    EXPECT_TRUE(IsDefaultPattern(Surface("")));
    EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("missing.png"))));
    EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("missing"))));
}

TEST_F(RendererSurface, APictureThatCannotBeReadIsToldOnceWithItsPath) {
    RendererTest::WriteBytes(folder.Path("broken.png"), Bytes(40, 0x33));
    testing::internal::CaptureStderr();
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("absent.png"))));
        EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("broken.png"))));
    }
    // No name is no file: nothing to tell.
    EXPECT_TRUE(IsDefaultPattern(Surface("")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "picture cannot be read: " + folder.Path("absent.png") +
                  " (the default pattern stands in)\n"
                  "picture cannot be read: " + folder.Path("broken.png") +
                  " (the default pattern stands in)\n");
}

TEST_F(RendererSurface, APictureItsFileCannotHoldIsRefusedWithTheUsualMessage) {
    // Each claims 8192 x 8192 texels (256 MiB) from a few bytes.
    struct Case {
        const char* name;
        Bytes file;
    };
    const OrvaneTest::PngBytes stream = OrvaneTest::DeflatedThenFilled({}, 1 << 20, 0);
    const Case cases[] = {
        {"claims.jpg", OrvaneTest::BaselineJpegOfZeros(8192, 8192, 18)},
        {"scans.jpg", OrvaneTest::ProgressiveJpegOfZeros(8192, 8192, 1, 499, 1)},
        {"claims.png", OrvaneTest::PngFile(8192, 8192, {}, Bytes(stream.begin(), stream.begin() + 12),
                                           1 << 20)},
        {"claims.bmp", OrvaneTest::BmpFile(8192, 8192, 24, 0, Bytes(16, 0))},
        {"runs.bmp", OrvaneTest::BmpFile(8192, 8192, 4, OrvaneTest::BmpRunLength4, {0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RendererTest::WriteBytes(folder.Path(c.name), c.file);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path(c.name))));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "picture cannot be read: " + folder.Path(c.name) +
                      " (the default pattern stands in)\n");
    }
}

TEST_F(RendererSurface, WhileTheGameQuitsNoPictureIsReadNorToldOf) {
    RendererTest::WritePng(folder.Path("picture.png"), Image(4, 4, 90));
    // SIGTERM reaches a load waiting on a picture: decoding stops until the
    // frame loop takes the quit message out (the work here stands in for
    // the load, its one picture a decode that ends once it sees the stop).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    struct sigaction terminate {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &terminate), 0);
    ASSERT_NE(terminate.sa_handler, SIG_DFL) << "SDL's events take SIGTERM";
    {
        PAL::ImageWorkAhead load(
            1, [](std::size_t) { return std::uint64_t{1}; },
            [](std::size_t) {
                for (int spins = 0; spins < 10000 && !PAL::DecodingStopped(); ++spins)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            1, 1);
        std::raise(SIGTERM);
        load.WaitFor(0);
        ASSERT_TRUE(PAL::DecodingStopped());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("picture.png"))));
        EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("missing.png"))));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_TRUE(PAL::DecodingStopped());
    EXPECT_FALSE(PumpMessages());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_FALSE(PAL::DecodingStopped());
    EXPECT_EQ(Surface(folder.Path("picture.png")).width, 4);
}

// Nine bytes of JPEG whose Huffman table counts add up to more than 256: a
// decoder must refuse them, whatever the file's name says.
TEST_F(RendererSurface, AJpegWithAnOverfullHuffmanTableGivesTheDefaultPattern) {
    for (const char* name : {"bad-huffman.jpg", "bad-huffman-named.png"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(ORVANE_REGRESSION_DIR) + "/" + name;
        EXPECT_TRUE(IsDefaultPattern(Surface(path)));
        std::int32_t width = 0, height = 0;
        PeekSurfaceSize(path, width, height);
        EXPECT_EQ(width, 256);
        EXPECT_EQ(height, 256);
        Core::Vector<Core::Ref<Surface>> levels;
        EXPECT_FALSE(DecodeImageLevels(path, true, false, 1024, levels, width, height));
    }
}

TEST_F(RendererSurface, TheFormatIsToldByContentNotByName) {
    Image image(3, 2, 200);
    image.Set(0, 0, 10, 20, 30, 255);
    RendererTest::WritePng(folder.Path("really-a-png.bmp"), image);
    const Surface surface(folder.Path("really-a-png.bmp"));
    ASSERT_EQ(surface.width, 3);
    ASSERT_EQ(surface.height, 2);
    EXPECT_EQ(At(surface, 1, 0), (Texel{10, 20, 30, 255}));
}

TEST_F(RendererSurface, RawFileRoundTrip) {
    const Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8};
    RendererTest::WriteRawSurface(folder.Path("two.raw"), 0, 2, 1, 8, pixels);
    const Surface surface(folder.Path("two.raw"));
    EXPECT_EQ(surface.format, 0);
    EXPECT_EQ(surface.width, 2);
    EXPECT_EQ(surface.height, 1);
    EXPECT_EQ(surface.pitch, 8);
    EXPECT_EQ(Bytes(surface.pixels.begin(), surface.pixels.end()), pixels);
}

// A raw surface stores its pixels as they are, a byte of file for each byte
// of picture: a file shorter than that cannot be one, and is refused before
// the picture's memory is taken (a header alone could otherwise claim 256
// MiB). The default pattern stands in, as for any file that is no surface.
TEST_F(RendererSurface, RawFilesThatCannotHoldTheirPictureAreRefusedBeforeItsMemoryIsTaken) {
    struct Case {
        const char* what;
        std::int32_t width, height;
        std::size_t bytes; // of pixels after the header
    };
    const Case cases[] = {
        {.what = "a bare header claiming 8192 x 8192", .width = 8192, .height = 8192, .bytes = 0},
        {.what = "2 x 2 with five of its sixteen bytes", .width = 2, .height = 2, .bytes = 5},
        {.what = "1024 x 1024 a byte short", .width = 1024, .height = 1024,
         .bytes = 1024 * 1024 * 4 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RendererTest::WriteRawSurface(folder.Path("short"), 3, c.width, c.height, c.width * 4,
                                      Bytes(c.bytes, 9));
        const auto before = static_cast<std::int64_t>(OrvaneTest::HeapBytesInUse());
        const Surface surface(folder.Path("short"));
        EXPECT_TRUE(IsDefaultPattern(surface));
        // The default pattern's 256 KiB, and nothing of the picture.
        EXPECT_LT(static_cast<std::int64_t>(OrvaneTest::HeapBytesInUse()) - before, 1 << 20);
    }
}

TEST_F(RendererSurface, UnsoundRawHeadersGiveTheDefaultPattern) {
    struct Case {
        const char* name;
        std::int32_t width, height;
    };
    const Case cases[] = {
        {"zero width", 0, 4},          {"zero height", 4, 0},
        {"negative width", -2, 4},     {"negative height", 4, -1},
        {"overflowing", 65536, 65536}, {"just over 256 MiB", 8193, 8192},
        {"both negative", -4, -4},     {"overflowing 32 bits", 0x7FFFFFFF, 2},
    };
    for (const Case& c : cases) {
        RendererTest::WriteRawSurface(folder.Path("bad"), 0, c.width, c.height, 0, {1, 2, 3, 4});
        EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("bad")))) << c.name;
    }
    // A header cut short.
    RendererTest::WriteBytes(folder.Path("cut"), {0, 0, 0, 0, 2, 0, 0, 0, 1});
    EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("cut"))));
    // A damaged PNG falls through to the raw path: its signature reads as a
    // width of 0x0A1A0A0D.
    Image image(4, 4, 77);
    RendererTest::WritePng(folder.Path("damaged.png"), image);
    {
        std::FILE* file = std::fopen(folder.Path("damaged.png").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fseek(file, 16, SEEK_SET); // the image's width in its header
        std::fputc(0xFF, file);
        std::fclose(file);
    }
    EXPECT_TRUE(IsDefaultPattern(Surface(folder.Path("damaged.png"))));
}

TEST_F(RendererSurface, LevelsFollowTheHardware) {
    RendererTest::WritePng(folder.Path("wide.png"), Image(300, 200, 200));
    struct Case {
        bool mipmaps, npot;
        std::int32_t maxSize;
        std::vector<TextureSize> levels;
    };
    const Case cases[] = {
        {false, false, 4096, {{256, 256}}},
        {false, true, 4096, {{300, 200}}},
        {false, true, 128, {{128, 128}}},
        {true,
         true,
         4096,
         {{300, 200}, {150, 100}, {75, 50}, {37, 25}, {18, 12}, {9, 6}, {4, 3}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        Core::Vector<Core::Ref<Surface>> levels;
        std::int32_t width = 0, height = 0;
        ASSERT_TRUE(DecodeImageLevels(folder.Path("wide.png"), c.mipmaps, c.npot, c.maxSize, levels,
                                      width, height));
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 200);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i]->width, c.levels[i].width) << i;
            EXPECT_EQ(levels[i]->height, c.levels[i].height) << i;
            EXPECT_EQ(levels[i]->pitch, c.levels[i].width * 4);
            // A uniform image stays uniform at every size.
            const Texel texel = At(*levels[i], levels[i]->height - 1, levels[i]->width - 1);
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(texel[channel], 200, 1) << i;
        }
    }
}

// Each level below level 0 is the level above halved: 2 x 2 texels per
// texel, the odd texel left at an edge joining the last one, colour weighted
// by alpha (plain where all are transparent), quotients rounded.
TEST_F(RendererSurface, EachLevelIsTheLevelAboveBoxFiltered) {
    struct Case {
        const char* name;
        Image image;
        Texel level1; // the top-left texel of level 1
    };
    auto make = [](int width, int height, std::initializer_list<Texel> texels) {
        Image image(width, height);
        int i = 0;
        for (const Texel& t : texels) {
            image.Set(i % width, i / width, static_cast<std::uint8_t>(t[0]),
                      static_cast<std::uint8_t>(t[1]), static_cast<std::uint8_t>(t[2]),
                      static_cast<std::uint8_t>(t[3]));
            ++i;
        }
        return image;
    };
    const Case cases[] = {
        {"square", make(2, 2, {{10, 20, 30, 255}, {20, 30, 40, 255}, {30, 40, 50, 255},
                               {41, 51, 61, 255}}),
         {25, 35, 45, 255}},
        // Red at full alpha beside a transparent blue: the blue adds no colour.
        {"alpha", make(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 0}}), {255, 0, 0, 128}},
        {"transparent", make(2, 1, {{10, 0, 0, 0}, {21, 0, 0, 0}}), {16, 0, 0, 0}},
        // Three wide: the one level-1 texel covers all three columns.
        {"odd", make(3, 1, {{0, 0, 0, 255}, {90, 0, 0, 255}, {255, 0, 0, 255}}), {115, 0, 0, 255}},
        {"tall", make(1, 2, {{100, 0, 0, 100}, {0, 200, 0, 50}}), {67, 67, 0, 75}},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Path(std::string(c.name) + ".png");
        RendererTest::WritePng(path, c.image);
        Core::Vector<Core::Ref<Surface>> levels;
        std::int32_t width = 0, height = 0;
        ASSERT_TRUE(DecodeImageLevels(path, true, true, 4096, levels, width, height)) << c.name;
        ASSERT_EQ(levels.size(), 2u) << c.name;
        ASSERT_EQ(levels[1]->width, 1) << c.name;
        ASSERT_EQ(levels[1]->height, 1) << c.name;
        EXPECT_EQ(At(*levels[1], 0, 0), c.level1) << c.name;
    }
}

// Every texel of level 1, inner ones and those at an odd edge alike, is the
// alpha-weighted average of its box of level 0: rows and columns 2i and
// 2i + 1, the last also taking the odd one left over.
TEST_F(RendererSurface, EveryTexelOfLevelOneAveragesItsBoxOfLevelZero) {
    struct Case {
        const char* name;
        int width;
        int height;
        Image (*make)(int width, int height, std::uint32_t seed);
    };
    const Case cases[] = {{"odd sides", 37, 29, &RendererTest::HoledNoise},
                          {"even sides", 24, 16, &RendererTest::HoledNoise},
                          {"one row", 9, 1, &RendererTest::HoledNoise},
                          {"even alphas", 38, 22, &RendererTest::EvenAlphaNoise},
                          {"even alphas, odd sides", 37, 29, &RendererTest::EvenAlphaNoise}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = c.make(c.width, c.height, 11u);
        const std::string path = folder.Path(std::string(c.name) + ".png");
        RendererTest::WritePng(path, image);
        Core::Vector<Core::Ref<Surface>> levels;
        std::int32_t width = 0, height = 0;
        ASSERT_TRUE(DecodeImageLevels(path, true, true, 4096, levels, width, height));
        ASSERT_GE(levels.size(), 2u);
        const Surface& level1 = *levels[1];
        // A side's boxes: (first, count) of each texel of the side below.
        const auto boxes = [](int from, int to, int i) {
            if (from == to)
                return std::pair<int, int>(i, 1);
            return std::pair<int, int>(2 * i, i == to - 1 && from > 2 * to ? 3 : 2);
        };
        for (int y = 0; y < level1.height; ++y)
            for (int x = 0; x < level1.width; ++x) {
                const auto [firstRow, rows] = boxes(c.height, level1.height, y);
                const auto [firstColumn, columns] = boxes(c.width, level1.width, x);
                int weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, alpha = 0;
                for (int sy = firstRow; sy < firstRow + rows; ++sy)
                    for (int sx = firstColumn; sx < firstColumn + columns; ++sx) {
                        const std::uint8_t* t = image.At(sx, sy);
                        for (int k = 0; k < 3; ++k) {
                            weighted[k] += t[k] * t[3];
                            plain[k] += t[k];
                        }
                        alpha += t[3];
                    }
                const int count = rows * columns;
                Texel expected{0, 0, 0, (alpha + count / 2) / count};
                for (int k = 0; k < 3; ++k)
                    expected[k] = alpha != 0 ? (weighted[k] + alpha / 2) / alpha
                                             : (plain[k] + count / 2) / count;
                // Transparent texels of level 1 are bled afterwards.
                const Texel got = At(level1, level1.height - 1 - y, x);
                if (expected[3] != 0)
                    EXPECT_EQ(got, expected) << x << ", " << y;
                else
                    EXPECT_EQ(got[3], 0) << x << ", " << y;
            }
    }
}

// A level below is made from the level above, not from the image: a 4 x 4
// image's 1 x 1 level is the average of its 2 x 2 level's texels.
TEST_F(RendererSurface, TheLastLevelAveragesTheLevelAbove) {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.Set(x, y, static_cast<std::uint8_t>(x * 60 + y), static_cast<std::uint8_t>(y * 70),
                      0, 255);
    RendererTest::WritePng(folder.Path("ramp.png"), image);
    Core::Vector<Core::Ref<Surface>> levels;
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(DecodeImageLevels(folder.Path("ramp.png"), true, true, 4096, levels, width, height));
    ASSERT_EQ(levels.size(), 3u);
    int sum[4] = {0, 0, 0, 0};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            for (int c = 0; c < 4; ++c)
                sum[c] += At(*levels[1], row, column)[c];
    const Texel last = At(*levels[2], 0, 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(last[c], (sum[c] + 2) / 4) << c;
}

// The levels below level 0 made later, from level 0 as uploaded (bled) and
// the record of its bleed, or ahead beside a prepared level 0, are the
// bytes of the levels made at load: odd sides (the box's leftover texel), a
// level 0 scaled for the hardware, a single column, an opaque picture.
TEST_F(RendererSurface, LevelsMadeLaterFromLevelZeroAreTheLevelsMadeAtLoad) {
    struct Case {
        const char* name;
        Image image;
        bool npot;
    };
    Image opaque(5, 3, 255);
    const Case cases[] = {
        {"odd sides", RendererTest::HoledNoise(37, 29, 7u), true},
        {"scaled to powers of two", RendererTest::HoledNoise(37, 29, 8u), false},
        {"one column", RendererTest::HoledNoise(1, 9, 9u), true},
        {"one texel", RendererTest::HoledNoise(1, 1, 10u), true},
        {"opaque", opaque, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(std::string(c.name) + ".png");
        RendererTest::WritePng(path, c.image);
        Core::Vector<Core::Ref<Surface>> atLoad;
        std::int32_t width = 0, height = 0;
        ASSERT_TRUE(DecodeImageLevels(path, true, c.npot, 4096, atLoad, width, height));
        Core::Ref<Surface> levelZero;
        BleedUndo undo;
        ASSERT_TRUE(DecodeImageLevelZero(path, c.npot, 4096, levelZero, undo, width, height));
        EXPECT_EQ(width, c.image.width);
        EXPECT_EQ(height, c.image.height);
        ASSERT_EQ(levelZero->pixels, atLoad[0]->pixels);
        Core::Vector<Core::Ref<Surface>> later;
        ASSERT_TRUE(MakeLevelsBelow(levelZero->GetPixels(), levelZero->width, levelZero->height,
                                    undo, later));
        // Level 0 was read where it lies and is handed back as it was.
        EXPECT_EQ(levelZero->pixels, atLoad[0]->pixels);
        // Handed over one by one, each converted in its scratch buffer: the
        // same levels again.
        std::size_t handed = 0;
        ASSERT_TRUE(MakeLevelsBelow(
            levelZero->GetPixels(), levelZero->width, levelZero->height, undo,
            [&](std::uint8_t* pixels, std::int32_t w, std::int32_t h) {
                ++handed;
                ASSERT_LT(handed, atLoad.size());
                const Surface& expected = *atLoad[handed];
                EXPECT_EQ(w, expected.width) << handed;
                EXPECT_EQ(h, expected.height) << handed;
                EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), pixels))
                    << handed;
            }));
        EXPECT_EQ(handed + 1, atLoad.size());
        EXPECT_EQ(levelZero->pixels, atLoad[0]->pixels);
        ASSERT_EQ(later.size() + 1, atLoad.size());
        for (std::size_t l = 0; l < later.size(); ++l) {
            EXPECT_EQ(later[l]->width, atLoad[l + 1]->width) << l + 1;
            EXPECT_EQ(later[l]->height, atLoad[l + 1]->height) << l + 1;
            EXPECT_EQ(later[l]->pixels, atLoad[l + 1]->pixels) << l + 1;
        }
        // Made ahead beside a prepared level 0: the same levels, and level 0
        // goes up as it was.
        PreparedLevelZero prepared;
        ASSERT_TRUE(prepared.Prepare(path, c.npot, 4096, true));
        ASSERT_TRUE(prepared.PrepareLevelsBelow());
        ASSERT_EQ(prepared.below.size() + 1, atLoad.size());
        for (std::size_t l = 0; l < prepared.below.size(); ++l) {
            const Surface& level = *prepared.below[l];
            EXPECT_EQ(level.width, atLoad[l + 1]->width) << l + 1;
            EXPECT_EQ(level.height, atLoad[l + 1]->height) << l + 1;
            EXPECT_EQ(level.pixels, atLoad[l + 1]->pixels) << l + 1;
        }
        bool used = false;
        prepared.Use([&](std::uint8_t* pixels, std::int32_t w, std::int32_t h) {
            used = true;
            ASSERT_EQ(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4,
                      atLoad[0]->pixels.size());
            EXPECT_TRUE(std::equal(atLoad[0]->pixels.begin(), atLoad[0]->pixels.end(), pixels));
        });
        EXPECT_TRUE(used);
        EXPECT_FALSE(prepared.PrepareLevelsBelow());
        EXPECT_TRUE(prepared.below.empty());
        // Without the bleed's record the bled colours would be averaged:
        // refused.
        PreparedLevelZero unrecorded;
        ASSERT_TRUE(unrecorded.Prepare(path, c.npot, 4096, false));
        EXPECT_FALSE(unrecorded.PrepareLevelsBelow());
        EXPECT_TRUE(unrecorded.below.empty());
    }
}

// A box of level 1 whose texels are all transparent averages their colours
// before the bleed. Most such boxes lie beside a visible texel of level 1
// and are bled over there; this one's neighbour, of alpha 1 in level 0,
// rounds to alpha 0 in level 1, so the colours before the bleed show: the
// record of the bleed is needed to make the levels later. A record that
// does not fit level 0 is refused.
TEST_F(RendererSurface, TheLevelsBelowNeedTheColoursBeforeTheBleed) {
    Image image(4, 2);
    image.Set(1, 0, 255, 0, 0, 1);
    image.Set(2, 0, 0, 0, 200, 0);
    image.Set(3, 0, 0, 0, 100, 0);
    RendererTest::WritePng(folder.Path("edge.png"), image);
    Core::Ref<Surface> levelZero;
    BleedUndo undo;
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(
        DecodeImageLevelZero(folder.Path("edge.png"), true, 4096, levelZero, undo, width, height));
    // Every texel beside the red one took its colour; bottom row first.
    EXPECT_EQ(undo.texels, (Core::Vector<std::uint32_t>{0, 1, 2, 4, 6}));
    EXPECT_EQ(undo.colours,
              (Core::Vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}));
    Core::Vector<Core::Ref<Surface>> levels;
    ASSERT_TRUE(MakeLevelsBelow(levelZero->GetPixels(), 4, 2, undo, levels));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(At(*levels[0], 0, 1), (Texel{0, 0, 75, 0}));
    ASSERT_TRUE(MakeLevelsBelow(levelZero->GetPixels(), 4, 2, BleedUndo(), levels));
    EXPECT_EQ(At(*levels[0], 0, 1), (Texel{128, 0, 25, 0}));

    BleedUndo outside;
    outside.texels = {8};
    outside.colours = {1, 2, 3};
    EXPECT_FALSE(MakeLevelsBelow(levelZero->GetPixels(), 4, 2, outside, levels));
    EXPECT_TRUE(levels.empty());
    BleedUndo cut = undo;
    cut.colours.pop_back();
    EXPECT_FALSE(MakeLevelsBelow(levelZero->GetPixels(), 4, 2, cut, levels));
}

TEST_F(RendererSurface, DecodingFailsForNonImagesAndDamagedFiles) {
    Core::Vector<Core::Ref<Surface>> levels;
    std::int32_t width = 7, height = 7;
    RendererTest::WriteRawSurface(folder.Path("raw.dat"), 0, 1, 1, 4, {1, 2, 3, 4});
    EXPECT_FALSE(DecodeImageLevels(folder.Path("raw.dat"), false, true, 64, levels, width, height));
    EXPECT_EQ(width, 0);
    RendererTest::WriteBytes(folder.Path("junk.png"), {1, 2, 3});
    EXPECT_FALSE(
        DecodeImageLevels(folder.Path("junk.png"), false, true, 64, levels, width, height));
    EXPECT_TRUE(levels.empty());
}

// A picture is decoded straight into the memory that keeps it and
// converted there (bled, turned bottom-up): loading it holds it once, never
// the decoder's pixels and a converted copy beside them, whether as a
// surface, as a texture's levels (level 0 and the third of it that the
// levels below take) or as level 0 prepared for a texture.
TEST_F(RendererSurface, LoadingAPictureHoldsItOnceWhileConvertingIt) {
    constexpr int Side = 2048;
    constexpr double PictureBytes = double{Side} * Side * 4;
    Image image(Side, Side, 200);
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 300; ++x)
            image.Set(x, y, 0, 0, 0, 0);
    const std::string path = folder.Path("large.png");
    RendererTest::WritePng(path, image);
    struct Case {
        const char* what;
        double mostPictures; // the heap's peak, in pictures
        std::function<bool()> load;
    };
    const Case cases[] = {
        {.what = "a surface",
         .mostPictures = 1.1,
         .load = [&path] { return Surface(path).width == Side; }},
        {.what = "a texture's levels",
         .mostPictures = 1.45,
         .load =
             [&path] {
                 Core::Vector<Core::Ref<Surface>> levels;
                 std::int32_t width = 0, height = 0;
                 return DecodeImageLevels(path, true, true, Side, levels, width, height) &&
                        levels.size() == 12;
             }},
        {.what = "level 0 prepared for a texture",
         .mostPictures = 1.1,
         .load =
             [&path] {
                 PreparedLevelZero levelZero;
                 return levelZero.Prepare(path, true, Side, true);
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrvaneTest::HeapPeakWatch heap;
        EXPECT_TRUE(c.load());
        EXPECT_LT(static_cast<double>(heap.Stop()), c.mostPictures * PictureBytes);
    }
}

TEST_F(RendererSurface, PeekMeasuresWhatLoadingMakes) {
    RendererTest::WritePng(folder.Path("a.png"), Image(30, 20));
    RendererTest::WriteRawSurface(folder.Path("b.raw"), 0, 3, 5, 12, {});
    RendererTest::WriteRawSurface(folder.Path("c.raw"), 0, -3, 5, 12, {});
    for (const std::string& name :
         {folder.Path("a.png"), folder.Path("b.raw"), folder.Path("c.raw"),
          folder.Path("missing.png"), std::string()}) {
        std::int32_t width = 0, height = 0;
        PeekSurfaceSize(name, width, height);
        const Surface surface(name);
        EXPECT_EQ(width, surface.width) << name;
        EXPECT_EQ(height, surface.height) << name;
    }
}

} // namespace
