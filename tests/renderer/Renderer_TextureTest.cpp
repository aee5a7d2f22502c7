/*
 * Checks the sizing arithmetic for textures and the sharing rules of the texture registry, with
 * fake textures in place of OpenGL ones. The size tests call free functions on fixed numbers. The
 * registry tests build a registry around a factory and then ask through the static GetTexture,
 * which reaches whichever registry is alive, so the order in which registries and references are
 * made and dropped is what these tests are about. The last test asks the recording renderer for
 * its textures and checks the sizes they report.
 */
#include "RendererTestSupport.h"

#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_TextureRegistry.h"
#include "renderer/Renderer_TextureSize.h"

#include <gtest/gtest.h>

namespace {

using namespace Renderer;

TEST(RendererTextureSize, NearestPowerOfTwo) {
    // Halfway values go up: 3 lies between 2 and 4 and gives 4, 384 gives 512, while 383 falls to
    // 256. Zero gives 1. 0xC0000001 is nearer to 2^32, which 32 bits cannot hold, so it stays at
    // 0x80000000.
    const std::pair<std::uint32_t, std::uint32_t> table[] = {
        {0, 1},
        {1, 1},
        {2, 2},
        {3, 4},
        {4, 4},
        {5, 4},
        {6, 8},
        {7, 8},
        {12, 16},
        {11, 8},
        {24, 32},
        {100, 128},
        {200, 256},
        {300, 256},
        {384, 512},
        {383, 256},
        {4096, 4096},
        {5000, 4096},
        {6144, 8192},
        {0x7FFFFFFFu, 0x80000000u},
        {0xC0000001u, 0x80000000u},
    };
    for (const auto& [n, expected] : table)
        EXPECT_EQ(NearestPowerOfTwo(n), expected) << n;
    EXPECT_TRUE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(0x80000000u));
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_FALSE(IsPowerOfTwo(6));
}

TEST(RendererTextureSize, TargetSizeFollowsTheHardware) {
    // Without free sizes each side is rounded by itself: 300 is 44 from 256, and 200 is 56 from
    // 256 but 72 from 128, so both become 256.
    EXPECT_EQ(TargetTextureSize(300, 200, false, 4096), (TextureSize{256, 256}));
    EXPECT_EQ(TargetTextureSize(300, 200, true, 4096), (TextureSize{300, 200}));
    EXPECT_EQ(TargetTextureSize(5000, 100, true, 4096), (TextureSize{4096, 100}));
    // The limit and the rounding apply per side: 5000 ends at 4096 while 100 goes to 128, so
    // proportions are not kept.
    EXPECT_EQ(TargetTextureSize(5000, 100, false, 4096), (TextureSize{4096, 128}));
    // A limit of zero still yields a texture of one texel, not an empty one.
    EXPECT_EQ(TargetTextureSize(5, 5, true, 0), (TextureSize{1, 1}));
}

TEST(RendererTextureSize, MipmapLevels) {
    const Core::Vector<TextureSize> levels = TextureLevelSizes({256, 64}, true);
    // Both sides halve until they reach 1, and the shorter one waits there: after 4x1 come 2x1 and
    // 1x1, nine levels in all.
    const std::vector<TextureSize> expected{{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                                            {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    EXPECT_EQ(std::vector<TextureSize>(levels.begin(), levels.end()), expected);
    EXPECT_EQ(TextureLevelSizes({256, 64}, false).size(), 1u);
    EXPECT_EQ(TextureLevelSizes({1, 1}, true).size(), 1u);
    // Odd sides must reach 1x1 as well, though they do not halve evenly.
    EXPECT_EQ(TextureLevelSizes({5, 3}, true).back(), (TextureSize{1, 1}));
}

// A registry whose factory counts what it makes.
class RendererTextureRegistry : public ::testing::Test {
protected:
    RendererTextureRegistry()
        : registry([this](const Core::String& name, bool mipmaps) {
              ++made;
              return Core::Ref<ITexture>(FakeTexture::Create(16, 8, name, mipmaps));
          }) {}
    // Declared before the registry, whose factory counts into it, so the counter is initialised
    // first and destroyed last.
    int made = 0;
    TextureRegistry registry;
};

TEST_F(RendererTextureRegistry, OneTexturePerExactName) {
    const Core::Ref<ITexture> a = TextureRegistry::GetTexture("a.png", false);
    const Core::Ref<ITexture> again = TextureRegistry::GetTexture("a.png", false);
    // Names are compared by case, so this is a second texture and a second factory call.
    const Core::Ref<ITexture> upper = TextureRegistry::GetTexture("A.png", false);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, upper);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(registry.GetCount(), 2u);
    EXPECT_EQ(a->GetFileName(), "a.png");
    EXPECT_EQ(registry.Find("a.png"), a.Get());
}

TEST_F(RendererTextureRegistry, TheFirstCallersMipmapFlagWins) {
    const Core::Ref<ITexture> plain = TextureRegistry::GetTexture("a.png", false);
    // The name alone finds the texture; asking for mipmaps later neither remakes nor changes the
    // one still held.
    const Core::Ref<ITexture> asked = TextureRegistry::GetTexture("a.png", true);
    EXPECT_EQ(asked, plain);
    EXPECT_FALSE(asked->HasMipmaps());
}

TEST_F(RendererTextureRegistry, ATextureLeavesWithItsLastReference) {
    {
        const Core::Ref<ITexture> texture = TextureRegistry::GetTexture("a.png", true);
        EXPECT_EQ(registry.GetCount(), 1u);
    }
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_EQ(registry.Find("a.png"), nullptr);
    const Core::Ref<ITexture> reloaded = TextureRegistry::GetTexture("a.png", false);
    // The registry does not keep textures alive, so the same name runs the factory again and the
    // new caller's mipmap flag counts.
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(reloaded->HasMipmaps());
}

TEST(RendererTextureRegistryLife, ATextureMayOutliveItsRegistry) {
    Core::Ref<ITexture> survivor;
    {
        TextureRegistry first([](const Core::String& name, bool) {
            return Core::Ref<ITexture>(FakeTexture::Create(1, 1, name));
        });
        // Held outside the block, so the texture is still referenced when its registry is
        // destroyed.
        survivor = TextureRegistry::GetTexture("x.png", false);
    }
    EXPECT_EQ(TextureRegistry::GetInstance(), nullptr);
    EXPECT_FALSE(TextureRegistry::GetTexture("x.png", false));

    // A later registry's texture of the same name is left alone when the old
    // one goes.
    TextureRegistry second([](const Core::String& name, bool) {
        return Core::Ref<ITexture>(FakeTexture::Create(2, 2, name));
    });
    const Core::Ref<ITexture> current = TextureRegistry::GetTexture("x.png", false);
    EXPECT_NE(current, survivor);
    // Dropping the last reference to the old x.png must not remove the entry the second registry
    // holds under that name.
    survivor.Reset();
    EXPECT_EQ(second.Find("x.png"), current.Get());
}

// What a registry makes is its renderer's to say: one given no factory
// answers as no registry does, for a picture that exists or not, and never
// reaches for OpenGL (there is no context here).
TEST(RendererTextureRegistryLife, ARegistryWithoutAFactoryMakesNoTexture) {
    RendererTest::ScratchFolder folder;
    // A real picture is written so that the empty answer can only come from the absent factory.
    RendererTest::WritePng(folder.Path("hero.png"), RendererTest::Image(48, 24));
    TextureRegistry registry{TextureRegistry::Factory{}};
    for (const bool mipmaps : {false, true}) {
        EXPECT_FALSE(TextureRegistry::GetTexture(folder.Path("hero.png"), mipmaps)) << mipmaps;
        EXPECT_FALSE(TextureRegistry::GetTexture("missing.png", mipmaps)) << mipmaps;
    }
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_EQ(registry.Find(folder.Path("hero.png")), nullptr);
}

using RendererRecordingTextures = RendererTest::WithRecordingRenderer;

TEST_F(RendererRecordingTextures, FakeTexturesTakeTheChosenOrTheFilesSize) {
    RendererTest::ScratchFolder folder;
    RendererTest::WritePng(folder.Path("hero.png"), RendererTest::Image(48, 24));
    // No chosen.png is written, so 64x32 can only come from this call.
    renderer->SetTextureSize("chosen.png", 64, 32);

    const Core::Ref<ITexture> chosen = TextureRegistry::GetTexture("chosen.png", true);
    EXPECT_EQ(chosen->GetWidth(), 64);
    EXPECT_EQ(chosen->GetHeight(), 32);
    EXPECT_TRUE(chosen->HasMipmaps());
    EXPECT_NE(chosen->GetHandle(), 0u);

    const Core::Ref<ITexture> fromFile =
        TextureRegistry::GetTexture(folder.Path("hero.png"), false);
    EXPECT_EQ(fromFile->GetWidth(), 48);
    EXPECT_EQ(fromFile->GetHeight(), 24);
    EXPECT_NE(fromFile->GetHandle(), chosen->GetHandle());

    const Core::Ref<ITexture> missing = TextureRegistry::GetTexture("missing.png", false);
    // With neither a chosen size nor a file, the fake texture is 256x256 and the request still
    // succeeds.
    EXPECT_EQ(missing->GetWidth(), 256);
    EXPECT_EQ(missing->GetHeight(), 256);
}

} // namespace
