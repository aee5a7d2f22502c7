// Texture loads prepared ahead on worker threads: the part of a put-off
// load that needs no rendering context (reading, decoding, converting,
// making the levels below), as the texture registry runs it through
// PAL::ImageWorkAhead while the caller uploads. No OpenGL: this suite runs
// under the thread sanitizer and on a machine whose cores are all busy.

#include "RendererTestSupport.h"

#include "pal/PAL_ImageDecoder.h"
#include "renderer/Renderer_Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Renderer;
using RendererTest::Bytes;
using RendererTest::Image;

// One picture as a texture load asks for it.
struct Load {
    std::string name;
    std::int32_t width;
    std::int32_t height;
    bool npot;
    std::int32_t maxSize;
    bool mipmapped;
    bool levelsBelow;
};

// All a prepared load hands to its upload, by value.
struct Prepared {
    bool made = false;
    bool ready = false;
    std::int32_t decodedWidth = 0;
    std::int32_t decodedHeight = 0;
    bool opaque = false;
    std::vector<std::uint32_t> undoTexels;
    Bytes undoColours;
    std::int32_t levelWidth = 0;
    std::int32_t levelHeight = 0;
    Bytes levelZero;
    std::vector<Bytes> below;

    bool operator==(const Prepared&) const = default;
};

// Takes a prepared load apart on this thread, as the upload does: the
// blocks the worker took from the pool are given back here.
Prepared Take(std::unique_ptr<PreparedLevelZero> prepared) {
    Prepared taken;
    if (!prepared)
        return taken;
    taken.made = true;
    taken.ready = prepared->IsReady();
    taken.decodedWidth = prepared->decodedWidth;
    taken.decodedHeight = prepared->decodedHeight;
    taken.opaque = prepared->opaque;
    taken.undoTexels.assign(prepared->undo.texels.begin(), prepared->undo.texels.end());
    taken.undoColours.assign(prepared->undo.colours.begin(), prepared->undo.colours.end());
    for (const Core::Ref<Surface>& level : prepared->below)
        taken.below.emplace_back(level->pixels.begin(), level->pixels.end());
    prepared->Use([&taken](std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
        taken.levelWidth = width;
        taken.levelHeight = height;
        taken.levelZero.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    });
    return taken;
}

std::unique_ptr<PreparedLevelZero> PrepareAhead(const RendererTest::ScratchFolder& folder,
                                                const Load& load) {
    return PrepareLevelZeroAhead(folder.Path(load.name), load.npot, load.maxSize, load.mipmapped,
                                 load.levelsBelow);
}

TEST(RendererWorkAhead, PicturesPreparedOnFourWorkersAreThosePreparedOneByOne) {
    RendererTest::ScratchFolder folder;
    RendererTest::WritePng(folder.Path("background.png"), RendererTest::HoledNoise(160, 120, 7));
    RendererTest::WritePng(folder.Path("sheet.png"), RendererTest::HoledNoise(96, 64, 11));
    RendererTest::WritePng(folder.Path("bank.png"), RendererTest::EvenAlphaNoise(37, 23, 5));
    RendererTest::WriteJpg(folder.Path("photo.jpg"), RendererTest::EvenAlphaNoise(80, 60, 3));
    RendererTest::WritePng(folder.Path("whole.png"), RendererTest::HoledNoise(64, 48, 13));
    {
        // Damaged: the header reads, the picture's data stops halfway.
        std::ifstream in(folder.Path("whole.png"), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() / 2);
        RendererTest::WriteBytes(folder.Path("damaged.png"), bytes);
    }
    // The ways a load asks for its picture: mipmapped with the levels below
    // made ahead or not, rescaled to powers of two or to the largest
    // texture, or at its own size.
    const std::vector<Load> loads = {
        {"background.png", 160, 120, false, 2048, true, true},
        {"sheet.png", 96, 64, true, 2048, true, true},
        {"bank.png", 37, 23, true, 2048, true, false},
        {"photo.jpg", 80, 60, false, 2048, false, false},
        {"damaged.png", 64, 48, true, 2048, true, true},
        {"sheet.png", 96, 64, false, 64, false, false},
        {"photo.jpg", 80, 60, true, 2048, true, true},
    };
    std::vector<Prepared> expected;
    for (const Load& load : loads) {
        expected.push_back(Take(PrepareAhead(folder, load)));
        ASSERT_TRUE(expected.back().made) << load.name;
        EXPECT_EQ(expected.back().ready, load.name != "damaged.png") << load.name;
    }
    ASSERT_FALSE(expected[0].below.empty());
    ASSERT_FALSE(expected[0].undoTexels.empty());

    // Each picture several times over, with room for a few ahead: the
    // workers read the same files side by side and wait for the caller.
    constexpr std::size_t Items = 35;
    constexpr std::uint64_t AheadBytes = 96 * 1024;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<PreparedLevelZero>> prepared(Items);
        PAL::ImageWorkAhead work(
            Items,
            [&](std::size_t item) {
                const Load& load = loads[item % loads.size()];
                return static_cast<std::uint64_t>(load.width) * load.height * 4;
            },
            [&](std::size_t item) { prepared[item] = PrepareAhead(folder, loads[item % loads.size()]); },
            AheadBytes, 4);
        ASSERT_EQ(work.GetThreadCount(), 4u);
        // Item 0 is started first and used last, as the registry does with
        // its largest picture.
        for (std::size_t item = 1; item <= Items; ++item) {
            const std::size_t used = item % Items;
            work.WaitFor(used);
            EXPECT_EQ(Take(std::move(prepared[used])), expected[used % loads.size()])
                << "item " << used << ", " << loads[used % loads.size()].name;
        }
    }
}

} // namespace
