#include "pal/PAL_ImageDecoder.h"

#include "PAL_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PalImageDecoderTests {

using Bytes = std::vector<std::uint8_t>;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr std::uint64_t NoLimit = 256ull * 1024 * 1024;

// A PNG of width x height whose texels depend on the seed, so two pictures
// of one size differ.
Bytes MakePng(int width, int height, int seed) {
    Bytes rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31);
    return PalTest::EncodePng(rgba, width, height);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Decodes the file through a stream on it, as the renderer does.
Surface DecodeFile(const std::string& path, std::uint64_t limit = NoLimit) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return nullptr;
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    Surface decoded(PAL::DecodeImage(source, limit));
    SDL_RWclose(source);
    return decoded;
}

Surface DecodeBytes(const Bytes& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface decoded(PAL::DecodeImage(source, NoLimit));
    SDL_RWclose(source);
    return decoded;
}

// Size and every row's bytes.
Bytes Contents(const Surface& surface) {
    Bytes bytes{static_cast<std::uint8_t>(surface->w), static_cast<std::uint8_t>(surface->h)};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(surface->w) * 4);
    }
    return bytes;
}

class PalImagesDecodedAhead : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return folder.Path() + "/" + name; }

    PalTest::TemporaryFolder folder;
};

TEST_F(PalImagesDecodedAhead, AFileDecodedAheadIsHandedOnOnceWithTheSamePixels) {
    const Bytes first = MakePng(17, 9, 1);
    const Bytes second = MakePng(5, 12, 2);
    WriteFile(PathOf("first.png"), first);
    WriteFile(PathOf("second.png"), second);
    const Bytes expectedFirst = Contents(DecodeBytes(first));
    const Bytes expectedSecond = Contents(DecodeBytes(second));

    const PAL::ImagesDecodedAhead ahead({PathOf("first.png"), PathOf("missing.png"),
                                         PathOf("second.png")},
                                        NoLimit);
    const Surface taken = DecodeFile(PathOf("first.png"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(Contents(taken), expectedFirst);
    EXPECT_EQ(ahead.TakenCount(), 1u);
    // Once taken, the file is decoded again, to the same pixels.
    const Surface again = DecodeFile(PathOf("first.png"));
    ASSERT_TRUE(again);
    EXPECT_EQ(Contents(again), expectedFirst);
    EXPECT_EQ(ahead.TakenCount(), 1u);
    const Surface other = DecodeFile(PathOf("second.png"));
    ASSERT_TRUE(other);
    EXPECT_EQ(Contents(other), expectedSecond);
    EXPECT_EQ(ahead.TakenCount(), 2u);
    EXPECT_FALSE(DecodeFile(PathOf("missing.png")));
}

TEST_F(PalImagesDecodedAhead, WhatIsNotTheFileItReadIsDecodedAsBefore) {
    const Bytes picture = MakePng(8, 8, 3);
    const Bytes rewritten = MakePng(6, 10, 4);
    Bytes damaged = picture;
    damaged.resize(damaged.size() / 2);
    WriteFile(PathOf("picture.png"), picture);
    WriteFile(PathOf("rewritten.png"), picture);
    WriteFile(PathOf("damaged.png"), damaged);

    const PAL::ImagesDecodedAhead ahead(
        {PathOf("picture.png"), PathOf("rewritten.png"), PathOf("damaged.png")}, NoLimit);
    // A caller whose limit the picture exceeds is refused, as the decoder
    // refuses it; the picture stays on offer.
    EXPECT_FALSE(DecodeFile(PathOf("picture.png"), 8 * 8 * 4 - 1));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // The same bytes from memory are no file: decoded there.
    ASSERT_TRUE(DecodeBytes(picture));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // A file that was written again since gives its new pixels.
    WriteFile(PathOf("rewritten.png"), rewritten);
    const Surface fresh = DecodeFile(PathOf("rewritten.png"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Contents(fresh), Contents(DecodeBytes(rewritten)));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // A damaged file is refused as before.
    EXPECT_FALSE(DecodeFile(PathOf("damaged.png")));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // A stream part-way into the file (an icon's entry, say) is not the
    // picture: decoded there, it is none.
    {
        SDL_RWops* source = SDL_RWFromFP(std::fopen(PathOf("picture.png").c_str(), "rb"), SDL_TRUE);
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(SDL_RWseek(source, 1, RW_SEEK_SET), 1);
        EXPECT_FALSE(Surface(PAL::DecodeImage(source, NoLimit)));
        SDL_RWclose(source);
    }
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // Within the limit, the picture is handed on.
    const Surface taken = DecodeFile(PathOf("picture.png"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(Contents(taken), Contents(DecodeBytes(picture)));
    EXPECT_EQ(ahead.TakenCount(), 1u);
}

TEST_F(PalImagesDecodedAhead, OnlyOneLivesAndNothingIsHandedOnAfterItsEnd) {
    const Bytes picture = MakePng(4, 4, 5);
    WriteFile(PathOf("picture.png"), picture);
    {
        const PAL::ImagesDecodedAhead first({PathOf("picture.png")}, NoLimit);
        const PAL::ImagesDecodedAhead second({PathOf("picture.png")}, NoLimit);
        ASSERT_TRUE(DecodeFile(PathOf("picture.png")));
        EXPECT_EQ(first.TakenCount(), 1u);
        EXPECT_EQ(second.TakenCount(), 0u);
    }
    {
        // Untaken, it goes with its owner.
        const PAL::ImagesDecodedAhead unused({PathOf("picture.png")}, NoLimit);
    }
    // Once the others are gone, a new one serves: none of them is left
    // registered in its place.
    const PAL::ImagesDecodedAhead later({PathOf("picture.png")}, NoLimit);
    ASSERT_TRUE(DecodeFile(PathOf("picture.png")));
    EXPECT_EQ(later.TakenCount(), 1u);
}

} // namespace PalImageDecoderTests
