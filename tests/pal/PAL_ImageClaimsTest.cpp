// Pictures whose files cannot hold what they claim: refused before the
// picture's memory is taken, by each format's own limits (deflate's largest
// ratio for PNG, the fewest bits a JPEG block can take and a bound on its
// scans, BMP's rows and its runs of at most 255 pixels), while the densest
// files those limits allow still decode. And JPEG, decoded with libjpeg
// itself, gives the texels SDL2_image gave.

#include "PAL_TestSupport.h"

#include "pal/PAL_ImageDecoder.h"
#include "support/HostilePictures.h"
#include "support/HostilePngs.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

// jpeglib.h needs the size types declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace PalImageClaimsTests {

using Bytes = std::vector<std::uint8_t>;
using OrvaneTest::BaselineJpegOfZeros;
using OrvaneTest::BmpFile;
using OrvaneTest::JpegBlocks;
using OrvaneTest::ProgressiveJpegOfZeros;
using OrvaneTest::RunsOfOneColour;
using PalTest::Surface;
using PalTest::WatchedSource;

// What a decoder holds besides a picture (libjpeg's or libpng's own state, a
// read buffer): far below any picture these files claim, far above what a
// refusal before the picture takes.
constexpr std::uint64_t DecoderStateBytes = 1u << 20;

// The largest side a surface may have: 8192 x 8192 x 4 bytes is the
// renderer's 256 MiB.
constexpr std::uint32_t Side = 8192;

// A PNG of 8192 x 8192 RGBA whose one data chunk holds the first bytes of
// the stream of a picture of zeros: 69 bytes in all.
Bytes PngClaimingWithAFewBytes() {
    const OrvaneTest::PngBytes stream = OrvaneTest::DeflatedThenFilled({}, 1 << 20, 0);
    return OrvaneTest::PngFile(Side, Side, {}, Bytes(stream.begin(), stream.begin() + 12), 1 << 20);
}

TEST(PalImageClaims, FilesThatCannotHoldTheirPictureAreRefusedBeforeItsMemoryIsTaken) {
    const std::uint64_t blocks = JpegBlocks(Side, Side);
    struct Case {
        const char* what;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"a baseline JPEG of 8192 x 8192 in 158 bytes", BaselineJpegOfZeros(Side, Side, 18)},
        {"a baseline JPEG of 8192 x 8192 a byte short of two bits a block",
         BaselineJpegOfZeros(Side, Side, blocks / 4 - 1)},
        {"a progressive JPEG of 8192 x 8192: 500 scans of a byte each",
         ProgressiveJpegOfZeros(Side, Side, 1, 499, 1)},
        {"a progressive JPEG of 8192 x 8192 whose DC scan is a byte short of a bit a block",
         ProgressiveJpegOfZeros(Side, Side, blocks / 8 - 1, 0, 0)},
        {"a progressive JPEG of 8192 x 8192: its DC scan whole, then an AC scan of a byte",
         ProgressiveJpegOfZeros(Side, Side, blocks / 8, 1, 1)},
        {"a PNG of 8192 x 8192 in 69 bytes", PngClaimingWithAFewBytes()},
        {"a 24-bit BMP of 8192 x 8192 in 70 bytes", BmpFile(Side, Side, 24, 0, Bytes(16, 0))},
        {"a 32-bit BMP of 8192 x 8192 in 70 bytes", BmpFile(Side, Side, 32, 0, Bytes(16, 0))},
        {"a 1-bit BMP of 8192 x 8192, its last row a byte short",
         [] {
             Bytes file = BmpFile(Side, Side, 1, 0, Bytes(std::size_t{Side} / 8 * Side, 0));
             file.pop_back();
             return file;
         }()},
        {"an RLE4 BMP of 8192 x 8192 in 120 bytes: the end of the bitmap at once",
         BmpFile(Side, Side, 4, OrvaneTest::BmpRunLength4, {0, 1})},
        {"an RLE8 BMP of 8192 x 8192 in 1,080 bytes: the end of the bitmap at once",
         BmpFile(Side, Side, 8, OrvaneTest::BmpRunLength8, {0, 1})},
        {"an RLE8 BMP of 8192 x 8192 of one colour, half its rows left out",
         BmpFile(Side, Side, 8, OrvaneTest::BmpRunLength8, RunsOfOneColour(Side, Side / 2, 7))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedSource source(c.file);
        EXPECT_FALSE(source.Decode());
        EXPECT_LT(source.HeapPeak(), DecoderStateBytes);
        EXPECT_LT(source.LargestSdlBlock(), DecoderStateBytes);
    }
}

// The bounds come from the formats' own limits: a file at the limit holds
// its picture and decodes; a byte less, it is refused.
TEST(PalImageClaims, TheDensestFilesTheFormatsAllowDecodeAndAByteLessIsRefused) {
    constexpr std::uint32_t Width = 256, Height = 192;
    const std::uint64_t blocks = JpegBlocks(Width, Height);
    const Bytes grey = {128, 128, 128, 255};
    struct Case {
        const char* what;
        Bytes file;
        std::int32_t width = 0, height = 0; // 0: refused
        Bytes texel = {};                   // every texel's
    };
    // A picture of 1024 x 768: each row its filter byte and 4,096 zeros.
    const OrvaneTest::PngBytes zeros =
        OrvaneTest::DeflatedThenFilled({}, std::uint64_t{Width * 16 + 1} * Height * 4, 0);
    const std::vector<Case> cases = {
        {"a baseline JPEG at two bits a block", BaselineJpegOfZeros(Width, Height, blocks / 4),
         Width, Height, grey},
        {"the same a byte short", BaselineJpegOfZeros(Width, Height, blocks / 4 - 1)},
        {"a progressive JPEG at a bit a block, then an end-of-band run",
         ProgressiveJpegOfZeros(Width, Height, blocks / 8, 1, 2), Width, Height, grey},
        {"the same, its DC scan a byte short",
         ProgressiveJpegOfZeros(Width, Height, blocks / 8 - 1, 1, 2)},
        {"a PNG of zeros at zlib's best, about 1,030 to 1",
         OrvaneTest::PngFile(Width * 4, Height * 4, {}, zeros, 1 << 20), Width * 4, Height * 4,
         {0, 0, 0, 0}},
        {"an RLE8 BMP of one colour in runs of 255",
         BmpFile(255 * 4, Height, 8, OrvaneTest::BmpRunLength8, RunsOfOneColour(255 * 4, Height, 255)),
         255 * 4, Height, {255, 255, 255, 255}},
        {"the same, its last quarter of rows left out",
         BmpFile(255 * 4, Height, 8, OrvaneTest::BmpRunLength8,
                 RunsOfOneColour(255 * 4, Height * 3 / 4, 255))},
        {"a 1-bit BMP, its last row without the padding SDL does not read",
         [] {
             Bytes file = BmpFile(9, 3, 1, 0, Bytes(12, 0xFF));
             file.resize(file.size() - 2);
             return file;
         }(),
         9, 3, {255, 255, 255, 255}},
        {"the same a byte shorter",
         [] {
             Bytes file = BmpFile(9, 3, 1, 0, Bytes(12, 0xFF));
             file.resize(file.size() - 3);
             return file;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Surface decoded = PalTest::DecodeBytes(c.file);
        if (c.width == 0) {
            EXPECT_FALSE(decoded);
            continue;
        }
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->w, c.width);
        EXPECT_EQ(decoded->h, c.height);
        const Bytes texels = PalTest::SurfaceTexels(decoded);
        std::size_t others = 0;
        for (std::size_t i = 0; i < texels.size(); i += 4)
            others += Bytes(texels.begin() + static_cast<std::ptrdiff_t>(i),
                            texels.begin() + static_cast<std::ptrdiff_t>(i + 4)) != c.texel;
        EXPECT_EQ(others, 0u);
    }
}

// Every scan of a progressive picture walks all its blocks again, whatever
// few bytes it holds: the scans are bounded, as libjpeg advises for files
// from outside.
TEST(PalImageClaims, AJpegMayHaveAHundredScansAndNoMore) {
    constexpr std::uint32_t Width = 64, Height = 64;
    const std::uint64_t dcBytes = JpegBlocks(Width, Height) / 8;
    EXPECT_TRUE(PalTest::DecodeBytes(ProgressiveJpegOfZeros(Width, Height, dcBytes, 99, 2)));
    EXPECT_FALSE(PalTest::DecodeBytes(ProgressiveJpegOfZeros(Width, Height, dcBytes, 100, 2)));
}

// A progressive picture is held as coefficients while its scans are read,
// 128 bytes a block of each component. libjpeg may take what three
// full-resolution components need (6 bytes a texel beside the picture's 4),
// as any grey or colour JPEG does at most, never what a file of a bit a
// block can declare: 524 KB declaring four components of 8192 x 8192 (537
// MB of coefficients, then its 268 MB picture) is refused before any of it
// is taken.
TEST(PalImageClaims, AProgressiveJpegWhoseCoefficientsOutgrowThreeComponentsIsRefused) {
    constexpr int Components = 4;
    const Bytes file = ProgressiveJpegOfZeros(Side, Side, JpegBlocks(Side, Side) * Components / 8,
                                              0, 0, Components);
    ASSERT_LT(file.size(), 540'000u);
    WatchedSource source(file);
    EXPECT_FALSE(source.Decode());
    EXPECT_LT(source.HeapPeak(), DecoderStateBytes);
    EXPECT_LT(source.LargestSdlBlock(), DecoderStateBytes);
}

// --- JPEG as libjpeg writes it.

struct JpegKind {
    const char* what;
    int components = 3;  // 1 grey, 3 YCbCr, 4 CMYK
    int horizontal = 2;  // the first component's sampling factors
    int vertical = 2;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0; // a restart marker every so many rows of blocks
};

// width x height texels of a pattern that differs at every texel, written
// by libjpeg at quality 90.
Bytes EncodeJpeg(const JpegKind& kind, int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = kind.components;
    info.in_color_space = kind.components == 1 ? JCS_GRAYSCALE
                          : kind.components == 4 ? JCS_CMYK
                                                 : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.comp_info[0].h_samp_factor = kind.horizontal;
    info.comp_info[0].v_samp_factor = kind.vertical;
    info.arith_code = kind.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = kind.restartRows;
    if (kind.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * kind.components));
    while (info.next_scanline < info.image_height) {
        const auto y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < kind.components; ++c)
                row[static_cast<std::size_t>(x * kind.components + c)] =
                    static_cast<JSAMPLE>((x * 7 + y * 13 + c * 85 + (x ^ y) * 3) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(out, out + size);
    std::free(out);
    return file;
}

// SDL2_image's texels for the file, converted to RGBA as the engine did.
Bytes Sdl2ImageTexels(const Bytes& file) {
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* decoded = IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (decoded == nullptr)
        return {};
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(decoded);
    return PalTest::SurfaceTexels(rgba);
}

TEST(PalJpegDecode, EveryKindGivesTheTexelsSdl2ImageGave) {
    const JpegKind kinds[] = {
        {.what = "grey", .components = 1, .horizontal = 1, .vertical = 1},
        {.what = "colour, chroma halved both ways (libjpeg's default)"},
        {.what = "colour, chroma halved across", .vertical = 1},
        {.what = "colour, chroma whole", .horizontal = 1, .vertical = 1},
        {.what = "progressive colour", .progressive = true},
        {.what = "progressive colour, chroma whole", .horizontal = 1, .vertical = 1,
         .progressive = true},
        {.what = "progressive grey", .components = 1, .horizontal = 1, .vertical = 1,
         .progressive = true},
        {.what = "restart markers every row of blocks", .restartRows = 1},
        {.what = "CMYK", .components = 4, .horizontal = 1, .vertical = 1},
    };
    for (const JpegKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // Odd sizes: partial blocks at the right and bottom edges.
        const Bytes file = EncodeJpeg(kind, 37, 23);
        const Bytes expected = Sdl2ImageTexels(file);
        ASSERT_FALSE(expected.empty());
        const Surface decoded = PalTest::DecodeBytes(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        EXPECT_EQ(PalTest::SurfaceTexels(decoded), expected);
    }
}

// Its adaptive coder can spend far less than a bit on a block, so no bound
// on a picture follows from an arithmetic-coded file's bytes.
TEST(PalJpegDecode, ArithmeticCodingIsRefused) {
    const Bytes file = EncodeJpeg({.what = "arithmetic", .arithmetic = true}, 16, 16);
    ASSERT_FALSE(Sdl2ImageTexels(file).empty());
    EXPECT_FALSE(PalTest::DecodeBytes(file));
}

TEST(PalJpegDecode, ACutShortFileDecodesAsFarAsItGoesAsBefore) {
    // Cut inside the last scan's data, past every component's first scan:
    // the file holds its picture, and libjpeg fills what is missing.
    const Bytes whole = EncodeJpeg({.what = "progressive", .progressive = true}, 37, 23);
    const Bytes cut(whole.begin(), whole.end() - 40);
    const Bytes expected = Sdl2ImageTexels(cut);
    ASSERT_FALSE(expected.empty());
    const Surface decoded = PalTest::DecodeBytes(cut);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(PalTest::SurfaceTexels(decoded), expected);
}

} // namespace PalImageClaimsTests
