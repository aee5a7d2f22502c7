/*
 * Checks the icon decoder with icon files built byte by byte in memory. MakeBitmap encodes a pixel
 * function as a bitmap entry, MakeIconFile puts the directory in front of such entries, and Decode
 * hands the bytes to PAL and owns the surface that comes back. The tests then compare single
 * pixels, or damage chosen bytes and expect no surface. Pixel functions count rows from the top
 * while the stored bitmap runs from the bottom, so both the builder and the decoder must turn the
 * rows round.
 */
#include "pal/PAL_IconFile.h"

#include "core/Core_Path.h"

#include "PAL_TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;
// A pixel of an image, by column and row from the top.
using PixelFunction = std::function<Rgba(int x, int y)>;

// Values are written low byte first, as the icon format stores them, whatever the byte order of
// the machine.
void PutU16(Bytes& bytes, unsigned value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Width, height and bit count go into the directory entry only; data is copied as it is. A test
// can therefore pass a PNG, or data that disagrees with its entry.
struct IconImage {
    int width;
    int height;
    int bitCount;
    Bytes data;
};

// An icon file of the given images, in order.
Bytes MakeIconFile(const std::vector<IconImage>& images) {
    Bytes file;
    PutU16(file, 0);
    PutU16(file, 1);
    PutU16(file, static_cast<unsigned>(images.size()));
    // Image data begins after the 6-byte header and one 16-byte entry for each image: with four
    // images the first offset is 6 + 64 = 70.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IconImage& image : images) {
        // The size field is a single byte, so 256 does not fit and is stored as 0.
        file.push_back(static_cast<std::uint8_t>(image.width == 256 ? 0 : image.width));
        file.push_back(static_cast<std::uint8_t>(image.height == 256 ? 0 : image.height));
        file.push_back(0);
        file.push_back(0);
        PutU16(file, 1);
        PutU16(file, static_cast<unsigned>(image.bitCount));
        PutU32(file, static_cast<std::uint32_t>(image.data.size()));
        PutU32(file, offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    // The data must follow in the same order as the entries, because the offsets above were summed
    // in that order.
    for (const IconImage& image : images)
        file.insert(file.end(), image.data.begin(), image.data.end());
    return file;
}

// A bitmap entry. Paletted images take the palette index from the red
// channel of the pixel function; masked says which pixels are transparent.
IconImage MakeBitmap(int width, int height, int bitCount, const PixelFunction& pixel,
                     const std::vector<Rgba>& palette = {},
                     const std::function<bool(int, int)>& masked = nullptr, bool withMask = true) {
    Bytes data;
    PutU32(data, 40);
    PutU32(data, static_cast<std::uint32_t>(width));
    // The header's height covers the colour rows and the mask rows together, so a picture 8 high
    // is stored as 16. It stays doubled even when withMask is false, which makes such a file claim
    // rows it does not hold.
    PutU32(data, static_cast<std::uint32_t>(height * 2));
    PutU16(data, 1);
    PutU16(data, static_cast<unsigned>(bitCount));
    PutU32(data, 0);
    PutU32(data, 0);
    PutU32(data, 0);
    PutU32(data, 0);
    PutU32(data, static_cast<std::uint32_t>(palette.size()));
    PutU32(data, 0);
    // Palette entries are stored blue, green, red and a zero byte; the alpha given in the palette
    // is dropped.
    for (const Rgba& color : palette) {
        data.push_back(color[2]);
        data.push_back(color[1]);
        data.push_back(color[0]);
        data.push_back(0);
    }
    // Rows are padded to whole groups of 4 bytes. Nine pixels at 4 bits are 36 bits, and (36 + 31)
    // / 32 * 4 gives 8 bytes.
    const int colorStride = (width * bitCount + 31) / 32 * 4;
    // The bottom row is written first, as bitmaps store it.
    for (int row = height - 1; row >= 0; --row) {
        Bytes line(static_cast<std::size_t>(colorStride), 0);
        for (int x = 0; x < width; ++x) {
            const Rgba color = pixel(x, row);
            if (bitCount >= 24) {
                const int at = x * (bitCount / 8);
                line[at] = color[2];
                line[at + 1] = color[1];
                line[at + 2] = color[0];
                if (bitCount == 32)
                    line[at + 3] = color[3];
            } else {
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0. The index must fit in bitCount bits, or it would
                // spill into the bits of its neighbour.
                const int bit = x * bitCount;
                line[bit / 8] |= static_cast<std::uint8_t>(color[0] << (8 - bitCount - bit % 8));
            }
        }
        data.insert(data.end(), line.begin(), line.end());
    }
    if (withMask) {
        // The mask has one bit a pixel and its own padding, whatever the colour depth. A set bit
        // means transparent; without a masked function all bits stay 0 and the mask hides nothing.
        const int maskStride = (width + 31) / 32 * 4;
        for (int row = height - 1; row >= 0; --row) {
            Bytes line(static_cast<std::size_t>(maskStride), 0);
            for (int x = 0; x < width; ++x) {
                if (masked && masked(x, row))
                    line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            data.insert(data.end(), line.begin(), line.end());
        }
    }
    return {width, height, bitCount, data};
}

// The colour is captured by value because the returned function outlives the parameter.
PixelFunction Solid(Rgba color) {
    return [color](int, int) { return color; };
}

// Reads four bytes a pixel in the order red, green, blue, alpha. Rows are found by pitch, which
// may be larger than the width times 4. The coordinates must lie inside the surface.
Rgba PixelAt(SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A refused file gives an empty pointer, so tests can check the result as a truth value.
Surface Decode(const Bytes& file) {
    return Surface(PAL::DecodeIcon(file.data(), file.size()));
}

TEST(PalIconFile, TakesTheImageNearestTheDefaultSize) {
    // The 8-bit image of 32 x 32 stands before the 32-bit one, so a decoder that kept the first
    // match would return black instead of blue.
    const Bytes file = MakeIconFile({
        MakeBitmap(16, 16, 32, Solid({255, 0, 0, 255})),
        MakeBitmap(48, 48, 32, Solid({0, 255, 0, 255})),
        MakeBitmap(32, 32, 8, Solid({0, 0, 0, 0}), {{9, 9, 9, 0}}),
        MakeBitmap(32, 32, 32, Solid({0, 0, 255, 255})),
    });
    Surface icon = Decode(file);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    // Of the two 32 x 32 images the deeper one wins.
    EXPECT_EQ(PixelAt(icon.get(), 5, 5), (Rgba{0, 0, 255, 255}));

    // Without a 32 x 32 image, the nearest size.
    Surface small = Surface(PAL::DecodeIcon(file.data(), file.size(), 20));
    // The wanted size is 20: 16 is 4 away, 32 is 12 away and 48 is 28 away, so the smallest image
    // is chosen.
    ASSERT_TRUE(small);
    EXPECT_EQ(small->w, 16);
}

// Each pixel carries its own position, so a flipped or shifted picture shows. Column 2 of row 0
// must read 20, 100, and column 1 of row 1 must read 10, 101 with alpha 128.
TEST(PalIconFile, RowsComeTopDownWithTheirAlpha) {
    const Bytes file = MakeIconFile({MakeBitmap(3, 2, 32, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(100 + y), 7,
                    static_cast<std::uint8_t>(y == 0 ? 255 : 128)};
    })});
    Surface icon = Decode(file);
    ASSERT_TRUE(icon);
    EXPECT_EQ(PixelAt(icon.get(), 0, 0), (Rgba{0, 100, 7, 255}));
    EXPECT_EQ(PixelAt(icon.get(), 2, 0), (Rgba{20, 100, 7, 255}));
    EXPECT_EQ(PixelAt(icon.get(), 1, 1), (Rgba{10, 101, 7, 128}));
}

// A 32-bit image whose alpha bytes are all 0 counts as having no alpha, just like a 24-bit one.
// The mask then decides: the masked corner gets alpha 0 and keeps its colour, and the other pixels
// become opaque.
TEST(PalIconFile, TheMaskMakesPixelsTransparentWhenTheImageHasNoAlpha) {
    auto corner = [](int x, int y) { return x == 0 && y == 0; };
    for (int bitCount : {24, 32}) {
        SCOPED_TRACE(bitCount);
        const Bytes file =
            MakeIconFile({MakeBitmap(4, 4, bitCount, Solid({50, 60, 70, 0}), {}, corner)});
        Surface icon = Decode(file);
        ASSERT_TRUE(icon);
        EXPECT_EQ(PixelAt(icon.get(), 0, 0), (Rgba{50, 60, 70, 0}));
        EXPECT_EQ(PixelAt(icon.get(), 1, 0), (Rgba{50, 60, 70, 255}));
    }
}

TEST(PalIconFile, PalettedImagesTakeTheirColoursFromThePalette) {
    const std::vector<Rgba> palette = {{0, 0, 0, 0}, {200, 10, 20, 0}, {5, 250, 6, 0}};
    auto stripes = [](int x, int) { return Rgba{static_cast<std::uint8_t>(x % 2 + 1), 0, 0, 0}; };
    for (int bitCount : {1, 4, 8}) {
        SCOPED_TRACE(bitCount);
        // One bit reaches only entries 0 and 1.
        auto pixel = bitCount == 1 ? PixelFunction([](int x, int) {
            return Rgba{static_cast<std::uint8_t>(x % 2), 0, 0, 0};
        })
                                   : PixelFunction(stripes);
        const std::vector<Rgba> used =
            bitCount == 1 ? std::vector<Rgba>{palette[0], palette[1]} : palette;
        // Nine pixels make a row end inside a byte at 1 and 4 bits. Pixel 7 sits in the lowest
        // bits of its byte and pixel 8 starts the next one, so the checks below cover both sides
        // of a byte border.
        const Bytes file = MakeIconFile({MakeBitmap(9, 3, bitCount, pixel, used)});
        Surface icon = Decode(file);
        ASSERT_TRUE(icon);
        // The palette's fourth byte is 0, yet the pixels must come out with alpha 255, since the
        // empty mask leaves them opaque.
        const Rgba even = bitCount == 1 ? Rgba{0, 0, 0, 255} : Rgba{200, 10, 20, 255};
        const Rgba odd = bitCount == 1 ? Rgba{200, 10, 20, 255} : Rgba{5, 250, 6, 255};
        EXPECT_EQ(PixelAt(icon.get(), 0, 2), even);
        EXPECT_EQ(PixelAt(icon.get(), 7, 1), odd);
        EXPECT_EQ(PixelAt(icon.get(), 8, 0), even);
    }
}

TEST(PalIconFile, PngImagesAreDecoded) {
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>(y * 32 + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x * 8);
            pixel[1] = static_cast<std::uint8_t>(y * 8);
            pixel[2] = 33;
            pixel[3] = 200;
        }
    }
    const Bytes png = PalTest::EncodePng(rgba, 32, 32);
    // The entry's data is the PNG file itself, with no bitmap header, palette or mask in front, so
    // the decoder must tell the two kinds apart by the data.
    const Bytes file = MakeIconFile({{32, 32, 32, png}});
    Surface icon = Decode(file);
    ASSERT_TRUE(icon);
    EXPECT_EQ(PixelAt(icon.get(), 3, 30), (Rgba{24, 240, 33, 200}));
}

TEST(PalIconFile, MalformedFilesAreRefused) {
    const IconImage good = MakeBitmap(8, 8, 32, Solid({1, 2, 3, 255}));
    // Overwrites four bytes of the bitmap header, low byte first, counting the offset from the
    // start of the image data. At offset 12 one value covers two 16-bit fields: 0x00050001 is 1
    // plane and 5 bits per pixel.
    auto withHeaderField = [&good](std::size_t offset, std::uint32_t value) {
        IconImage image = good;
        for (int i = 0; i < 4; ++i)
            image.data[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return MakeIconFile({image});
    };
    Bytes badType = MakeIconFile({good});
    badType[2] = 2;
    Bytes noImages = MakeIconFile({good});
    noImages[4] = 0;
    // The count becomes 65535, whose directory alone would need over a million bytes.
    Bytes manyImages = MakeIconFile({good});
    manyImages[4] = 0xFF;
    manyImages[5] = 0xFF;
    // Bytes 12 to 15 of the first entry are its data offset, which turns from 22 into 0x7F0000FF,
    // far past the end.
    Bytes farOffset = MakeIconFile({good});
    farOffset[6 + 12] = 0xFF;
    farOffset[6 + 15] = 0x7F;
    // Byte 11 of the entry is the top byte of its data length, so the length now exceeds the whole
    // file.
    Bytes hugeLength = MakeIconFile({good});
    hugeLength[6 + 11] = 0xFF;

    const Bytes cases[] = {
        {},
        {0, 0, 1},
        badType,
        noImages,
        manyImages,
        farOffset,
        hugeLength,
        withHeaderField(4, 0),           // width 0
        withHeaderField(4, 100000),      // width too large
        withHeaderField(8, 0xFFFFFFF0u), // negative height
        withHeaderField(8, 15),          // odd double height
        withHeaderField(16, 1),          // compressed
        withHeaderField(0, 0x7FFFFFFF),  // header beyond the image
        withHeaderField(12, 0x00050001), // 5 bits per pixel
        MakeIconFile({MakeBitmap(8, 8, 8, Solid({0, 0, 0, 0}), std::vector<Rgba>(300))}),
        MakeIconFile({MakeBitmap(8, 8, 24, Solid({0, 0, 0, 0}), {}, nullptr, false)}),
    };
    int index = 0;
    for (const Bytes& file : cases)
        EXPECT_FALSE(Decode(file)) << "case " << index++;
    EXPECT_EQ(PAL::DecodeIcon(nullptr, 10), nullptr);
}

TEST(PalIconFile, EveryTruncationIsRefusedOrDecodedWithoutAnOverread) {
    // The small image comes first, at bytes 38 to 277, and the large one fills the rest. Every cut
    // from 278 bytes on therefore leaves the small image whole.
    const Bytes file =
        MakeIconFile({MakeBitmap(16, 16, 4, Solid({1, 0, 0, 0}), {{1, 1, 1, 0}, {2, 2, 2, 0}}),
                      MakeBitmap(32, 32, 32, Solid({1, 2, 3, 4}))});
    for (std::size_t size = 0; size < file.size(); ++size) {
        // Exactly as long as it claims: a copy of its own, so the sanitizer
        // sees any read past it.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        Surface icon = Decode(cut);
        // A cut file may be refused at any length. What is ruled out is a surface made from the
        // large image, whose data is incomplete at every length tried here.
        if (icon) {
            EXPECT_EQ(icon->w, 16) << size; // the 32 x 32 image is cut, the small one whole
        }
    }
    EXPECT_TRUE(Decode(file));
}

TEST(PalIconFile, LoadsFromAnEnginePath) {
    PalTest::TemporaryFolder folder;
    const Bytes file = MakeIconFile({MakeBitmap(32, 32, 32, Solid({9, 8, 7, 255}))});
    // The temporary stream is closed at the end of the statement, so all bytes are on disk before
    // the icon is loaded.
    std::ofstream(folder.Path() + "/GameIcon.ico", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    const Core::String path = Core::ToEnginePath(folder.Path()) + "\\GameIcon.ico";
    Surface icon(PAL::LoadIconFile(path.c_str()));
    ASSERT_TRUE(icon);
    EXPECT_EQ(PixelAt(icon.get(), 31, 31), (Rgba{9, 8, 7, 255}));
    // A missing file and a null path both give a null surface, the same answer as for data that
    // cannot be decoded.
    EXPECT_EQ(PAL::LoadIconFile((Core::ToEnginePath(folder.Path()) + "\\missing.ico").c_str()),
              nullptr);
    EXPECT_EQ(PAL::LoadIconFile(nullptr), nullptr);
}

} // namespace
