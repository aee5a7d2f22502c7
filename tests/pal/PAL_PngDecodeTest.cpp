// PNG of every colour type, depth and interlace decoded to RGBA, beside what
// each sample means by the PNG format; and damaged files refused.

#include "PAL_TestSupport.h"

#include "pal/PAL_ImageDecoder.h"
#include "support/HostilePngs.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace PalPngDecodeTests {

using Bytes = std::vector<std::uint8_t>;

using PalTest::DecodeBytes;
using PalTest::Surface;
using PalTest::SurfaceTexels;
using PalTest::WatchedSource;
// The odd width makes rows of small samples end inside a byte: seven 1-bit samples fill 7 bits and
// seven 4-bit ones fill 28.
constexpr int Width = 7, Height = 5;

// OneValue makes one palette index or one grey or RGB value fully transparent. Translucent gives
// the first palette entries assorted alphas, and MakePicture ignores it for pictures without a
// palette.
enum class Transparency { None, OneValue, Translucent };

// One form of PNG to write and decode. The depth counts bits per sample, so an RGBA texel at depth
// 16 takes 64 bits.
struct Kind {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    Transparency transparency;
    // Whether SDL2_image, converted to RGBA, gives the same texels: it
    // decodes a grey picture with a transparent value into other colours,
    // and keys a 16-bit colour one by the value's low byte, where the format
    // compares the whole sample.
    bool sdlAgrees;
};

// The default covers plain grey and palette pictures, which store one sample per texel; for a
// palette that sample is the index.
int ChannelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Sample c of texel i, within the depth: every texel differs from its
// neighbours, and every channel from the others.
std::uint32_t SampleOf(int i, int c, int depth) {
    // At depth 4 top is 15: texel 1 gives 2654435761 mod 16 = 1 in channel 0, and channel 1 adds
    // 40503 mod 16 = 7, giving 8. The modulus is a power of two, so wrapping of the 32-bit sum
    // does not disturb the result.
    const std::uint32_t top = (1u << depth) - 1;
    return (static_cast<std::uint32_t>(i) * 2654435761u + static_cast<std::uint32_t>(c) * 40503u) %
           (top + 1);
}

// 16-bit samples keep their high byte; smaller ones stretch to 0-255.
std::uint8_t ToByte(std::uint32_t sample, int depth) {
    if (depth == 16)
        return static_cast<std::uint8_t>(sample >> 8);
    // 255 divides evenly by 1, 3, 15 and 255, the top values of depths 1, 2, 4 and 8, so nothing
    // is rounded: sample 2 at depth 2 gives 2 * 255 / 3 = 170.
    return static_cast<std::uint8_t>(sample * 255 / ((1u << depth) - 1));
}

// What goes into a file and what must come out of it. The expected texels are worked out from the
// samples by plain arithmetic, without libpng or the decoder, so an error in either shows up as a
// difference.
struct Picture {
    std::vector<std::uint32_t> samples; // texel by texel, channel by channel
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    // Set only for grey and RGB pictures with OneValue, and held at the full sample depth.
    png_color_16 key{};
    Bytes expected; // RGBA, rows top-down
};

// Builds the samples first, then the palette or key, and last the expected texels, which depend on
// both.
Picture MakePicture(const Kind& kind) {
    Picture picture;
    const int channels = ChannelsOf(kind.colourType);
    for (int i = 0; i < Width * Height; ++i)
        for (int c = 0; c < channels; ++c)
            picture.samples.push_back(SampleOf(i, c, kind.depth));
    const bool indexed = kind.colourType == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        // The palette has an entry for every index the depth can hold, so no sample points past
        // its end. The colours wrap within a byte: entry 7 has red 7 * 37 = 259, stored as 3.
        for (int k = 0; k < (1 << kind.depth); ++k)
            picture.palette.push_back({static_cast<png_byte>(k * 37),
                                       static_cast<png_byte>(255 - k * 11),
                                       static_cast<png_byte>(k * 5 + 3)});
        // The alphas belong to the first entries in order, and later entries are opaque. {255, 0}
        // therefore makes index 1 the transparent one, and at depth 2 the five translucent values
        // are cut to four.
        if (kind.transparency == Transparency::OneValue)
            picture.paletteAlpha = {255, 0};
        else if (kind.transparency == Transparency::Translucent)
            picture.paletteAlpha = {10, 128, 0, 255, 77};
        // No more entries than the palette has.
        if (picture.paletteAlpha.size() > picture.palette.size())
            picture.paletteAlpha.resize(picture.palette.size());
    } else if (kind.transparency == Transparency::OneValue) {
        // The value of texel 3, so that some texels match it.
        picture.key.gray = static_cast<png_uint_16>(picture.samples[3 * channels]);
        // An RGB key needs all three channels to match, so each is taken from the same texel.
        if (channels == 3) {
            picture.key.red = static_cast<png_uint_16>(picture.samples[3 * channels]);
            picture.key.green = static_cast<png_uint_16>(picture.samples[3 * channels + 1]);
            picture.key.blue = static_cast<png_uint_16>(picture.samples[3 * channels + 2]);
        }
    }
    for (int i = 0; i < Width * Height; ++i) {
        // Samples lie texel by texel, so texel i starts at i * channels; for RGB, texel 2 starts
        // at sample 6.
        const std::uint32_t* s = &picture.samples[static_cast<std::size_t>(i * channels)];
        std::array<std::uint8_t, 4> rgba{};
        if (indexed) {
            const png_color& entry = picture.palette.at(s[0]);
            rgba = {entry.red, entry.green, entry.blue,
                    s[0] < picture.paletteAlpha.size() ? picture.paletteAlpha[s[0]]
                                                       : png_byte(255)};
        } else {
            // Grey has one colour sample, which is repeated in red, green and blue.
            const bool colour = channels >= 3;
            const std::uint8_t r = ToByte(s[0], kind.depth);
            rgba = {r, colour ? ToByte(s[1], kind.depth) : r, colour ? ToByte(s[2], kind.depth) : r,
                    255};
            // Alpha is the last channel in both forms that have it: s[1] beside grey and s[3]
            // beside RGB.
            if (channels == 2 || channels == 4)
                rgba[3] = ToByte(s[channels - 1], kind.depth);
            // The key is compared with the raw samples, before they shrink to bytes. At depth 16
            // the samples 0x1234 and 0x1235 both become 0x12, yet only the one equal to the key
            // turns transparent.
            const bool keyed = kind.transparency == Transparency::OneValue &&
                               (colour ? s[0] == picture.key.red && s[1] == picture.key.green &&
                                             s[2] == picture.key.blue
                                       : s[0] == picture.key.gray);
            if (keyed)
                rgba[3] = 0;
        }
        picture.expected.insert(picture.expected.end(), rgba.begin(), rgba.end());
    }
    return picture;
}

// Write callback for libpng, which may call it many times for one file, so each piece goes at the
// end. The io pointer is the vector that Encode passes to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, std::size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// The picture written by libpng in the kind's own form.
Bytes Encode(const Kind& kind, const Picture& picture) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = ChannelsOf(kind.colourType);
    // Rounded up to whole bytes: seven 2-bit samples take 14 bits, and (14 + 7) / 8 gives 2 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(Width) * channels * kind.depth + 7) / 8;
    // The bytes must start as zero, because small samples are OR-ed into them below.
    std::vector<Bytes> rows(Height, Bytes(rowBytes, 0));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            for (int c = 0; c < channels; ++c) {
                const std::uint32_t sample =
                    picture.samples[static_cast<std::size_t>((y * Width + x) * channels + c)];
                // Where the sample starts, in bits from the left end of its row.
                const std::size_t bit = static_cast<std::size_t>(x * channels + c) * kind.depth;
                Bytes& row = rows[static_cast<std::size_t>(y)];
                if (kind.depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[bit / 8] = static_cast<std::uint8_t>(sample >> 8);
                    row[bit / 8 + 1] = static_cast<std::uint8_t>(sample);
                } else {
                    // Samples fill a byte from its high bits down. At depth 2, texel 1 starts at
                    // bit 2 and is shifted by 8 - 2 - 2 = 4, into bits 5 and 4. At depth 8 the
                    // shift is 0.
                    row[bit / 8] |= static_cast<std::uint8_t>(sample << (8 - kind.depth - bit % 8));
                }
            }
    // libpng takes an array of row pointers, so the rows must keep their place until the picture
    // is written.
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows)
        pointers.push_back(row.data());
    // libpng reports an error by jumping back to this point, where the structs are then freed. The
    // containers are all made earlier, so the jump skips none of their destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << kind.name;
        return {};
    }
    png_set_write_fn(png, &file, &AppendBytes, nullptr);
    png_set_IHDR(png, info, Width, Height, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    // A palette's transparency is a list of alphas by index, while a grey or RGB picture has the
    // single key. A palette picture with OneValue has a filled list and so takes this first
    // branch.
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(),
                     static_cast<int>(picture.paletteAlpha.size()), nullptr);
    else if (kind.transparency == Transparency::OneValue)
        png_set_tRNS(png, info, nullptr, 0, &picture.key);
    png_set_rows(png, info, pointers.data());
    // Writes everything from the signature to the end chunk, so the header, palette, transparency
    // and rows must be set by now. The rows are already packed as the file holds them, hence no
    // transform.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Gives a second opinion from SDL2_image, or null when it cannot read the file.
Surface DecodeWithSdlImage(const Bytes& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface decoded(IMG_LoadPNG_RW(source));
    // IMG_LoadPNG_RW leaves the source open, so it is closed here, on success and failure alike.
    SDL_RWclose(source);
    if (!decoded)
        return nullptr;
    // SDL2_image picks a surface format to suit the file. RGBA32 means the bytes R, G, B, A in
    // memory on any byte order, which is what SurfaceTexels has to see for the comparison.
    return Surface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

TEST(PalPngDecode, EveryColourTypeDepthAndInterlaceGivesTheTexelsItsSamplesMean) {
    using T = Transparency;
    // The interlaced kinds include depths 2 and 4, because Adam7 splits the picture into passes
    // with short rows that then end inside a byte.
    const Kind kinds[] = {
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, T::None, true},
        {"grey 2", PNG_COLOR_TYPE_GRAY, 2, false, T::None, true},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4, false, T::None, true},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, T::None, true},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, T::None, true},
        {"grey 8 keyed", PNG_COLOR_TYPE_GRAY, 8, false, T::OneValue, false},
        {"grey 16 keyed", PNG_COLOR_TYPE_GRAY, 16, false, T::OneValue, false},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, T::None, true},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, T::None, true},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8, false, T::None, true},
        {"RGB 16", PNG_COLOR_TYPE_RGB, 16, false, T::None, true},
        {"RGB 8 keyed", PNG_COLOR_TYPE_RGB, 8, false, T::OneValue, true},
        {"RGB 16 keyed", PNG_COLOR_TYPE_RGB, 16, false, T::OneValue, false},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false, T::None, true},
        {"palette 2", PNG_COLOR_TYPE_PALETTE, 2, false, T::None, true},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, false, T::None, true},
        {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, false, T::None, true},
        {"palette 4 one transparent index", PNG_COLOR_TYPE_PALETTE, 4, false, T::OneValue, true},
        {"palette 4 translucent", PNG_COLOR_TYPE_PALETTE, 4, false, T::Translucent, true},
        {"RGBA 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, T::None, true},
        {"RGBA 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, T::None, true},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, T::None, true},
        {"palette 2 interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, T::Translucent, true},
        {"grey 4 interlaced", PNG_COLOR_TYPE_GRAY, 4, true, T::None, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Picture picture = MakePicture(kind);
        const Bytes file = Encode(kind, picture);
        const Surface decoded = DecodeBytes(file);
        // The checks that follow read through the surface, so a null one has to end the test here.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        ASSERT_EQ(decoded->w, Width);
        ASSERT_EQ(decoded->h, Height);
        EXPECT_EQ(SurfaceTexels(decoded), picture.expected);
        // The expected texels above decide the result; this comparison only adds to it where
        // SDL2_image reads the format the same way.
        if (kind.sdlAgrees) {
            const Surface theirs = DecodeWithSdlImage(file);
            ASSERT_TRUE(theirs);
            EXPECT_EQ(SurfaceTexels(decoded), SurfaceTexels(theirs));
        }
    }
}

// The PNG's chunks, each as its offset in the file, its type and its length.
struct Chunk {
    // Start of the chunk, at its length field. The type is at offset + 4, the data at offset + 8,
    // the CRC at offset + 8 + length and the next chunk at offset + 12 + length.
    std::size_t offset;
    std::string type;
    std::size_t length;
};

// Each byte is widened before its shift, so a first byte of 0x80 or more does not land in the sign
// bit of an int.
std::uint32_t BigEndian(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::vector<Chunk> ChunksOf(const Bytes& file) {
    std::vector<Chunk> chunks;
    // The first chunk follows the 8-byte signature. Twelve bytes are the least a chunk takes
    // (length, type and CRC with no data), so the walk ends when fewer are left.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = BigEndian(&file[at]);
        chunks.push_back({at,
                          std::string(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                      file.begin() + static_cast<std::ptrdiff_t>(at) + 8),
                          length});
        at += 12 + length;
    }
    return chunks;
}

// The CRC a chunk ends with: over its type and its data.
std::uint32_t ChunkCrc(const Bytes& file, const Chunk& chunk) {
    // The CRC-32 that PNG uses starts with all bits set, takes each byte from its lowest bit and
    // is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    // The range starts at the type, so the length field is not covered, and stops just before the
    // stored CRC.
    for (std::size_t i = chunk.offset + 4; i < chunk.offset + 8 + chunk.length; ++i) {
        crc ^= file[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Makes a chunk valid again after its type or data was changed. The CRC is stored high byte first,
// with shifts of 24, 16, 8 and 0.
void StoreCrc(Bytes& file, const Chunk& chunk) {
    const std::uint32_t crc = ChunkCrc(file, chunk);
    for (int k = 0; k < 4; ++k)
        file[chunk.offset + 8 + chunk.length + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(crc >> (24 - 8 * k));
}

// Each test starts from a well-formed RGBA file and damages a copy of it, at positions reckoned
// from the data chunk found here.
class PalPngDamage : public ::testing::Test {
protected:
    void SetUp() override {
        const Kind kind{"RGBA 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, Transparency::None, true};
        picture = MakePicture(kind);
        file = Encode(kind, picture);
        // The last IDAT is the one kept. The picture needs only 5 * (1 + 28) = 145 bytes before
        // compression, a filter byte and 28 bytes per row, so one chunk holds it all.
        for (const Chunk& chunk : ChunksOf(file))
            if (chunk.type == "IDAT")
                idat = chunk;
        // The type stays empty when no IDAT was found, and the offsets used by the tests would
        // then mean nothing.
        ASSERT_EQ(idat.type, "IDAT");
    }

    Picture picture;
    Bytes file;
    Chunk idat{};
};

// The stream's own checksum is not what keeps a damaged file out: its
// chunk's CRC is.
TEST_F(PalPngDamage, AWrongStreamChecksumUnderARightChunkCrcStillDecodes) {
#ifndef PNG_IGNORE_ADLER32
    GTEST_SKIP() << "this libpng checks the stream's checksum whatever is asked";
#endif
    Bytes damaged = file;
    damaged[idat.offset + 8 + idat.length - 1] ^= 0x5A; // the stream's Adler-32, last byte
    // Without a matching CRC the chunk would be refused for that, and the stream's checksum would
    // not be what is tested.
    StoreCrc(damaged, idat);
    const Surface decoded = DecodeBytes(damaged);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(SurfaceTexels(decoded), picture.expected);
}

TEST_F(PalPngDamage, DamagedOrCutShortFilesAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes flipped = file;
    // Flips one bit in the middle of the compressed data and leaves the stored CRC as it was, so
    // the two no longer match.
    flipped[idat.offset + 8 + idat.length / 2] ^= 0x01;
    cases.push_back({"a byte of the data changed", flipped});
    Bytes wrongCrc = file;
    // Here the data is intact and only the first byte of its CRC differs.
    wrongCrc[idat.offset + 8 + idat.length] ^= 0xFF;
    cases.push_back({"the data's CRC wrong", wrongCrc});
    // The cuts fall before the data chunk, two bytes into its data, and after all its data but
    // before its CRC. In the last case every row is there, and the file must still be refused.
    for (const std::size_t keep : {idat.offset, idat.offset + 10, idat.offset + 8 + idat.length})
        cases.push_back(
            {"cut short", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(keep))});
    Bytes noData = file;
    // The chunk goes whole, with its length, type and CRC, so the chunks around it stay well
    // formed and only the picture's data is absent.
    noData.erase(noData.begin() + static_cast<std::ptrdiff_t>(idat.offset),
                 noData.begin() + static_cast<std::ptrdiff_t>(idat.offset + 12 + idat.length));
    cases.push_back({"no data chunk", noData});
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeBytes(c.bytes)) << c.name;
}

// --- What no texel needs

TEST(PalPngDecodeHostile, ChunksThatMakeNoTexelAreNeitherInflatedNorKept) {
    // Each case holds megabytes of text or palette suggestion, from 8 KB of
    // file per compressed chunk; libpng alone would inflate every text and
    // keep it until the end.
    constexpr std::uint32_t Inflated = 7'900'000;
    struct Case {
        const char* type;
        int count;
        std::uint32_t bytes;
    };
    // Both compressed and plain kinds are covered. Keeping even the single 4,000,000-byte block
    // would break the limit of 1 << 20 = 1,048,576 bytes checked below.
    const Case cases[] = {
        {.type = "zTXt", .count = 7, .bytes = Inflated},
        {.type = "iTXt", .count = 7, .bytes = Inflated},
        {.type = "tEXt", .count = 1, .bytes = 4'000'000},
        {.type = "sPLT", .count = 1, .bytes = 4'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const OrvaneTest::HostilePng png =
            OrvaneTest::PngWithAncillaryChunks(c.type, c.count, c.bytes);
        // The watch starts with this object, so it has to exist before the decoding it measures.
        WatchedSource source(png.file);
        const Surface decoded = source.Decode();
        ASSERT_TRUE(decoded);
        EXPECT_EQ(SurfaceTexels(decoded), png.texels);
        // A 1 x 1 picture: libpng's own structures and a read buffer.
        EXPECT_LT(source.HeapPeak(), 1u << 20);
    }
}

TEST(PalPngDecodeHostile, ReadingStopsOnceTheLastRowIsInAndItsChunkChecked) {
    // 16 MB of zeros after the 1,040 bytes of rows, in the stream's chunks:
    // libpng alone would inflate them all and read every chunk.
    constexpr std::uint64_t Zeros = 16ull << 20;
    // The same stream is stored twice: in pieces of 8,192 bytes, and with a limit of 1 << 30, far
    // above its size, so that it stays in one chunk.
    const OrvaneTest::HostilePng inChunks = OrvaneTest::PngWithDataAfterRows(Zeros, 8192);
    const OrvaneTest::HostilePng inOneChunk = OrvaneTest::PngWithDataAfterRows(Zeros, 1 << 30);
    const std::vector<Chunk> chunks = ChunksOf(inChunks.file);
    // The bound below uses chunks[2], so the first two data chunks must be where it expects them.
    ASSERT_GT(chunks.size(), 4u);
    ASSERT_EQ(chunks[1].type, "IDAT");
    ASSERT_EQ(chunks[2].type, "IDAT");

    // Chunks of 8 KB (libpng's own writer's): the chunk with the rows is
    // read to its CRC, and the next one's header shows the picture whole;
    // nothing of that next chunk's data is read.
    WatchedSource split(inChunks.file);
    Surface decoded = split.Decode();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(SurfaceTexels(decoded), inChunks.texels);
    // The bound is the end of the second data chunk's data, so a decoder that took in all of that
    // chunk would reach it and fail.
    EXPECT_LT(split.Given(), chunks[2].offset + 8 + chunks[2].length);

    // One chunk: read to its end for its CRC, never inflated past the rows.
    WatchedSource whole(inOneChunk.file);
    decoded = whole.Decode();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(SurfaceTexels(decoded), inOneChunk.texels);
}

TEST(PalPngDecodeHostile, ADamagedByteAfterTheRowsInTheirChunkIsStillCaught) {
    // The chunk with the rows is either one of several or the only one, and its CRC has to be
    // checked in both cases.
    for (const std::size_t chunkBytes : {std::size_t{8192}, std::size_t{1} << 30}) {
        SCOPED_TRACE(chunkBytes);
        Bytes file = OrvaneTest::PngWithDataAfterRows(1 << 20, chunkBytes).file;
        // Copied out, because the vector from ChunksOf is gone after this line. The change below
        // keeps the file's size, so the offsets stay right.
        const Chunk rowsChunk = ChunksOf(file)[1];
        ASSERT_EQ(rowsChunk.type, "IDAT");
        // The chunk's last data byte: beyond every row, under its CRC.
        file[rowsChunk.offset + 8 + rowsChunk.length - 1] ^= 0x20;
        // The CRC is left as it was. All the rows are intact, so a decoder that stopped at the
        // last row without finishing the chunk would accept the file.
        EXPECT_FALSE(DecodeBytes(file));
    }
}

} // namespace PalPngDecodeTests
