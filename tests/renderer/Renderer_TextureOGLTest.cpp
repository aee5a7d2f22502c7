// OpenGL textures on a real context: SDL's offscreen driver gives Mesa's
// software renderer without a display.

#include "RendererTestSupport.h"

#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Renderer;
using RendererTest::Image;

// One hidden window with its OpenGL context for the whole test process, made
// on first use and never destroyed: the driver keeps allocations for the life
// of the process, and unloading it at shut-down would leave them to the leak
// checker as leaks of an unknown module.
SDL_GLContext SharedContext(SDL_Window*& window) {
    static SDL_Window* sharedWindow = nullptr;
    static SDL_GLContext context = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return SDL_GLContext(nullptr);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        sharedWindow =
            SDL_CreateWindow("textures", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return sharedWindow != nullptr ? SDL_GL_CreateContext(sharedWindow) : nullptr;
    }();
    window = sharedWindow;
    return context;
}

class RendererTextureOGL : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Window* window = nullptr;
        SDL_GLContext context = SharedContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0) << SDL_GetError();
        // The current renderer answers the extension questions; the textures
        // come from a registry of OpenGL textures, as the OpenGL renderer's.
        renderer = RecordingRenderer::Create(RendererSettings(64, 64), false);
        registry.emplace(&TextureOGL::Create, true);
    }
    void TearDown() override {
        registry.reset();
        renderer.Reset();
    }

    // Size of a level of the texture as OpenGL keeps it.
    static TextureSize LevelSize(const Core::Ref<ITexture>& texture, int level) {
        glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        return {width, height};
    }

    // Every level's RGBA bytes as OpenGL holds them, level 0 first.
    static std::vector<RendererTest::Bytes> Levels(const Core::Ref<ITexture>& texture) {
        glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<RendererTest::Bytes> levels;
        for (int level = 0;; ++level) {
            const TextureSize size = LevelSize(texture, level);
            if (size.width <= 0 || size.height <= 0)
                return levels;
            RendererTest::Bytes bytes(static_cast<std::size_t>(size.width) * size.height * 4);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
            levels.push_back(std::move(bytes));
        }
    }

    static TextureOGL& AsOGL(const Core::Ref<ITexture>& texture) {
        return static_cast<TextureOGL&>(*texture);
    }

    Core::Ref<RecordingRenderer> renderer;
    std::optional<TextureRegistry> registry;
    RendererTest::ScratchFolder folder;
};

TEST_F(RendererTextureOGL, SizeFollowsTheNonPowerOfTwoExtension) {
    RendererTest::WritePng(folder.Path("wide.png"), Image(300, 200, 90));
    RendererTest::WritePng(folder.Path("wide2.png"), Image(300, 200, 90));

    const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("wide.png"), false);
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
    EXPECT_EQ(texture->GetType(), 1);
    EXPECT_FALSE(texture->HasMipmaps());
    EXPECT_EQ(LevelSize(texture, 0), (TextureSize{256, 256}));

    renderer->SetGLExtensions({"GL_ARB_texture_non_power_of_two"});
    const Core::Ref<ITexture> exact = TextureRegistry::GetTexture(folder.Path("wide2.png"), false);
    EXPECT_EQ(LevelSize(exact, 0), (TextureSize{300, 200}));
}

TEST_F(RendererTextureOGL, MipmapsGoDownToOneTexel) {
    RendererTest::WritePng(folder.Path("strip.png"), Image(256, 64, 200));
    const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("strip.png"), true);
    EXPECT_TRUE(texture->HasMipmaps());
    EXPECT_EQ(LevelSize(texture, 0), (TextureSize{256, 64}));
    EXPECT_EQ(LevelSize(texture, 6), (TextureSize{4, 1}));
    EXPECT_EQ(LevelSize(texture, 8), (TextureSize{1, 1}));
    EXPECT_EQ(LevelSize(texture, 9), (TextureSize{0, 0}));
}

TEST_F(RendererTextureOGL, TexelsArriveBottomRowFirst) {
    RendererTest::WritePng(
        folder.Path("four.png"),
        Image::Texels(2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}));
    const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("four.png"), false);
    glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
    std::uint8_t texels[16] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Row 0 of the texture is the image's bottom row: blue, white.
    EXPECT_EQ(texels[2], 255);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[4], 255);
    EXPECT_EQ(texels[8], 255); // then red
    EXPECT_EQ(texels[9], 0);
}

TEST_F(RendererTextureOGL, RawFilesAreRescaledWithoutTheExtension) {
    RendererTest::WriteRawSurface(folder.Path("odd.raw"), 0, 3, 5, 12,
                                  RendererTest::Bytes(3 * 5 * 4, 60));
    const Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("odd.raw"), false);
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 5);
    EXPECT_EQ(LevelSize(texture, 0), (TextureSize{4, 4}));

    const Core::Ref<ITexture> pattern = TextureRegistry::GetTexture(folder.Path("none"), true);
    EXPECT_EQ(pattern->GetWidth(), 256);
    EXPECT_TRUE(pattern->HasMipmaps());
    EXPECT_EQ(LevelSize(pattern, 8), (TextureSize{1, 1}));
}

TEST_F(RendererTextureOGL, ReloadAndDestructionGiveTheirNamesBack) {
    RendererTest::WritePng(folder.Path("a.png"), Image(4, 4, 10));
    Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("a.png"), false);
    const GLuint first = texture->GetHandle();
    ASSERT_TRUE(glIsTexture(first));

    texture->Reload();
    const GLuint second = texture->GetHandle();
    // The old name is gone, unless OpenGL handed the freed name out again.
    EXPECT_TRUE(second == first || !glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));

    texture.Reset();
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(registry->GetCount(), 0u);
}

TEST_F(RendererTextureOGL, ATextureOutlivingItsRegistryLeavesOpenGLAlone) {
    RendererTest::WritePng(folder.Path("b.png"), Image(4, 4, 10));
    Core::Ref<ITexture> texture = TextureRegistry::GetTexture(folder.Path("b.png"), false);
    const GLuint name = texture->GetHandle();
    registry.reset();
    texture.Reset();
    // The context that made it is taken for gone: nothing was deleted.
    EXPECT_TRUE(glIsTexture(name));
    glDeleteTextures(1, &name);
}

// --- Loads put off.

// A picture with transparent texels beside visible ones (so the bleed and
// the alpha-weighted chain have work), some texels half transparent.
Image Picture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool hole = (x * 7 + y * 3) % 5 == 0;
            image.Set(x, y, static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 53),
                      static_cast<std::uint8_t>((x ^ y) * 11),
                      hole ? 0 : static_cast<std::uint8_t>(x % 3 == 0 ? 128 : 255));
        }
    return image;
}

// A PNG cut short after its first bytes: the header reads, the data not.
void WriteCutShort(const std::string& path, const Image& image, std::size_t keep) {
    const std::string whole = path + ".whole";
    RendererTest::WritePng(whole, image);
    std::ifstream in(whole, std::ios::binary);
    RendererTest::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), keep);
    bytes.resize(keep);
    RendererTest::WriteBytes(path, bytes);
}

// What a load printed on standard error, with the file's name taken out.
template <typename Load> std::string ReportOf(const std::string& name, Load load) {
    testing::internal::CaptureStderr();
    load();
    std::string printed = testing::internal::GetCapturedStderr();
    for (std::size_t at = printed.find(name); at != std::string::npos; at = printed.find(name))
        printed.replace(at, name.size(), "<file>");
    return printed;
}

struct PutOffCase {
    const char* what;
    int width;
    int height;
    bool mipmaps;
    bool npot;
    bool damaged;
    // Level ranges: a mipmapped picture holds level 0 alone until a draw
    // needs its chain.
    bool levelRanges = false;
};

TEST_F(RendererTextureOGL, ALoadPutOffGivesWhatALoadOnTheSpotGives) {
    const PutOffCase cases[] = {
        {"a mipmapped square", 64, 64, true, false, false},
        {"a mipmapped odd size, any size allowed", 45, 23, true, true, false},
        {"a mipmapped odd size, rescaled to powers of two", 45, 23, true, false, false},
        {"an opaque picture without mipmaps", 30, 20, false, true, false},
        // Header sound, data cut: the default pattern stands in, with the
        // same report, whichever way it was loaded.
        {"a damaged picture", 40, 40, true, false, true},
        {"a mipmapped square, its chain made later", 64, 64, true, false, false, true},
        {"a mipmapped odd size, its chain made later", 45, 23, true, true, false, true},
    };
    // Each load here is its own: files of equal bytes would share otherwise.
    registry.reset();
    registry.emplace(&TextureOGL::Create, false);
    int n = 0;
    for (const PutOffCase& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr std::string_view AnySize = "GL_ARB_texture_non_power_of_two";
        constexpr std::string_view LevelRanges = "GL_SGIS_texture_lod";
        if (c.npot && c.levelRanges)
            renderer->SetGLExtensions({AnySize, LevelRanges});
        else if (c.npot)
            renderer->SetGLExtensions({AnySize});
        else if (c.levelRanges)
            renderer->SetGLExtensions({LevelRanges});
        else
            renderer->SetGLExtensions({});
        Image image = Picture(c.width, c.height);
        if (!c.mipmaps)
            for (std::size_t i = 3; i < image.pixels.size(); i += 4)
                image.pixels[i] = 255;
        const std::string spot = folder.Path("spot" + std::to_string(n) + ".png");
        const std::string later = folder.Path("later" + std::to_string(n) + ".png");
        ++n;
        for (const std::string& path : {spot, later}) {
            if (c.damaged)
                WriteCutShort(path, image, 60);
            else
                RendererTest::WritePng(path, image);
        }

        Core::Ref<ITexture> onTheSpot;
        const std::string spotReport =
            ReportOf(spot, [&] { onTheSpot = TextureRegistry::GetTexture(spot, c.mipmaps); });
        Core::Ref<ITexture> loaded;
        const std::string laterReport = ReportOf(later, [&] {
            const TextureRegistry::DeferredLoads loads;
            loaded = TextureRegistry::GetTexture(later, c.mipmaps);
            ASSERT_TRUE(AsOGL(loaded).IsLoadPending());
            // The size is the header's at once.
            EXPECT_EQ(loaded->GetWidth(), c.width);
            EXPECT_EQ(loaded->GetHeight(), c.height);
            EXPECT_EQ(loaded->HasMipmaps(), c.mipmaps);
        });
        EXPECT_EQ(laterReport, spotReport);
        EXPECT_EQ(spotReport.empty(), !c.damaged);
        ASSERT_FALSE(AsOGL(loaded).IsLoadPending());
        EXPECT_EQ(loaded->GetWidth(), onTheSpot->GetWidth());
        EXPECT_EQ(loaded->GetHeight(), onTheSpot->GetHeight());
        EXPECT_EQ(loaded->HasMipmaps(), onTheSpot->HasMipmaps());
        EXPECT_EQ(AsOGL(loaded).IsOpaque(), AsOGL(onTheSpot).IsOpaque());
        EXPECT_EQ(AsOGL(loaded).GetLevelZeroWidth(), AsOGL(onTheSpot).GetLevelZeroWidth());
        EXPECT_EQ(AsOGL(loaded).GetLevelZeroHeight(), AsOGL(onTheSpot).GetLevelZeroHeight());
        if (c.levelRanges) {
            // Both hold level 0 alone; the chains made from it are equal.
            for (const Core::Ref<ITexture>& texture : {loaded, onTheSpot}) {
                EXPECT_FALSE(AsOGL(texture).HasMipChain());
                AsOGL(texture).MakeMipChain();
                EXPECT_TRUE(AsOGL(texture).HasMipChain());
            }
        }
        const std::vector<RendererTest::Bytes> expected = Levels(onTheSpot);
        EXPECT_EQ(expected.size() > 1, c.mipmaps);
        EXPECT_TRUE(Levels(loaded) == expected);
    }
}

TEST_F(RendererTextureOGL, LoadsPutOffTogetherGiveWhatLoadsOnTheSpotGive) {
    // More pictures than workers, of every kind a stretch meets: their
    // decoding goes ahead on other threads while they go up one by one.
    struct File {
        const char* name;
        bool mipmaps;
        int width;
        int height;
        bool opaque = false;
        bool damaged = false;
    };
    const File files[] = {
        {"b_source.png", true, 40, 24},
        {"c_opaque.png", false, 30, 20, true},
        {"d_odd.png", true, 45, 23},
        {"e_damaged.png", true, 40, 40, false, true},
        {"f_plain.png", false, 33, 17},
        {"g_square.png", true, 64, 64},
        {"h_small.png", true, 1, 1},
        {"i_wide.png", false, 200, 3},
    };
    renderer->SetGLExtensions({"GL_ARB_texture_non_power_of_two", "GL_SGIS_texture_lod"});
    const auto SpotPath = [this](const char* name) { return folder.Path(std::string("spot_") + name); };
    for (const File& file : files) {
        Image image = Picture(file.width, file.height);
        if (file.opaque)
            for (std::size_t i = 3; i < image.pixels.size(); i += 4)
                image.pixels[i] = 255;
        // Each once for the loads on the spot: a report names a file once.
        for (const std::string& path : {folder.Path(file.name), SpotPath(file.name)})
            if (file.damaged)
                WriteCutShort(path, image, 60);
            else
                RendererTest::WritePng(path, image);
    }
    // The same bytes as b_source.png, ahead of it in the registry's order:
    // it shows that one's pixels.
    std::filesystem::copy_file(folder.Path("b_source.png"), folder.Path("a_copy.png"));
    // The same for the largest picture, which goes up last: its copy waits
    // for it.
    std::filesystem::copy_file(folder.Path("g_square.png"), folder.Path("a_square_copy.png"));

    struct Loaded {
        std::vector<RendererTest::Bytes> levels;
        bool opaque = false;
        TextureSize levelZero;
        TextureSize decoded;
    };
    const auto loaded = [this](const Core::Ref<ITexture>& texture) {
        EXPECT_FALSE(AsOGL(texture).IsLoadPending());
        AsOGL(texture).MakeMipChain();
        return Loaded{Levels(texture),
                      AsOGL(texture).IsOpaque(),
                      {AsOGL(texture).GetLevelZeroWidth(), AsOGL(texture).GetLevelZeroHeight()},
                      {texture->GetWidth(), texture->GetHeight()}};
    };
    std::vector<Loaded> onTheSpot;
    std::string spotReports;
    for (const File& file : files)
        spotReports += ReportOf(SpotPath(file.name), [&] {
            onTheSpot.push_back(
                loaded(TextureRegistry::GetTexture(SpotPath(file.name), file.mipmaps)));
        });
    ASSERT_FALSE(spotReports.empty());

    std::vector<Core::Ref<ITexture>> putOff;
    Core::Ref<ITexture> copy;
    Core::Ref<ITexture> squareCopy;
    testing::internal::CaptureStderr();
    {
        const TextureRegistry::DeferredLoads loads;
        // Asked for in another order than the registry's.
        for (auto file = std::rbegin(files); file != std::rend(files); ++file)
            putOff.insert(putOff.begin(),
                          TextureRegistry::GetTexture(folder.Path(file->name), file->mipmaps));
        copy = TextureRegistry::GetTexture(folder.Path("a_copy.png"), true);
        squareCopy = TextureRegistry::GetTexture(folder.Path("a_square_copy.png"), true);
        for (const Core::Ref<ITexture>& texture : putOff)
            ASSERT_TRUE(AsOGL(texture).IsLoadPending());
    }
    std::string putOffReports = testing::internal::GetCapturedStderr();
    for (const File& file : files)
        for (const std::string name = folder.Path(file.name);
             putOffReports.find(name) != std::string::npos;)
            putOffReports.replace(putOffReports.find(name), name.size(), "<file>");
    EXPECT_EQ(putOffReports, spotReports);

    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(putOff[i]->HasMipmaps(), files[i].mipmaps);
        const Loaded got = loaded(putOff[i]);
        EXPECT_EQ(got.decoded, onTheSpot[i].decoded);
        EXPECT_EQ(got.opaque, onTheSpot[i].opaque);
        EXPECT_EQ(got.levelZero, onTheSpot[i].levelZero);
        // A single texel is a whole chain.
        EXPECT_EQ(got.levels.size() > 1, files[i].mipmaps && files[i].width * files[i].height > 1);
        EXPECT_TRUE(got.levels == onTheSpot[i].levels);
    }
    EXPECT_EQ(copy->GetPixelSource(), putOff[0].Get());
    EXPECT_EQ(copy->GetHandle(), putOff[0]->GetHandle());
    EXPECT_EQ(squareCopy->GetPixelSource(), putOff[5].Get());
    EXPECT_EQ(squareCopy->GetHandle(), putOff[5]->GetHandle());
    EXPECT_TRUE(Levels(squareCopy) == onTheSpot[5].levels);
}

TEST_F(RendererTextureOGL, AQuestionForTheHandleOrOpacityLoadsAPutOffTextureAtOnce) {
    Image opaque(8, 8, 255);
    RendererTest::WritePng(folder.Path("first.png"), Picture(16, 16));
    RendererTest::WritePng(folder.Path("second.png"), opaque);
    const TextureRegistry::DeferredLoads loads;
    // A second stretch inside the first changes nothing: its end loads none.
    std::optional<TextureRegistry::DeferredLoads> inner(std::in_place);
    const Core::Ref<ITexture> first = TextureRegistry::GetTexture(folder.Path("first.png"), true);
    const Core::Ref<ITexture> second = TextureRegistry::GetTexture(folder.Path("second.png"), false);
    inner.reset();
    ASSERT_TRUE(AsOGL(first).IsLoadPending());
    ASSERT_TRUE(AsOGL(second).IsLoadPending());
    // Asked for the same name again, the waiting texture is the answer.
    EXPECT_EQ(TextureRegistry::GetTexture(folder.Path("first.png"), true).Get(), first.Get());

    const GLuint handle = first->GetHandle();
    EXPECT_FALSE(AsOGL(first).IsLoadPending());
    EXPECT_TRUE(glIsTexture(handle));
    EXPECT_EQ(LevelSize(first, 4), (TextureSize{1, 1}));
    EXPECT_TRUE(AsOGL(second).IsLoadPending());
    EXPECT_TRUE(AsOGL(second).IsOpaque());
    EXPECT_FALSE(AsOGL(second).IsLoadPending());
    EXPECT_EQ(registry->GetCount(), 2u);
}

TEST_F(RendererTextureOGL, TexturesDroppedInAStretchAreGoneBeforeTheWaitingOnesLoad) {
    RendererTest::WritePng(folder.Path("old.png"), Picture(32, 32));
    RendererTest::WritePng(folder.Path("new.png"), Picture(32, 16));
    RendererTest::WritePng(folder.Path("never.png"), Picture(16, 32));
    Core::Ref<ITexture> old = TextureRegistry::GetTexture(folder.Path("old.png"), true);
    const GLuint oldName = old->GetHandle();
    Core::Ref<ITexture> added;
    {
        const TextureRegistry::DeferredLoads loads;
        added = TextureRegistry::GetTexture(folder.Path("new.png"), true);
        Core::Ref<ITexture> never = TextureRegistry::GetTexture(folder.Path("never.png"), true);
        old.Reset();
        never.Reset();
        // The old storage is given back while the new texture still waits.
        EXPECT_FALSE(glIsTexture(oldName));
        EXPECT_TRUE(AsOGL(added).IsLoadPending());
        EXPECT_EQ(registry->Find(folder.Path("never.png")), nullptr);
        // A texture dropped while waiting is never loaded: its file may go.
        std::remove(folder.Path("never.png").c_str());
    }
    EXPECT_EQ(registry->GetCount(), 1u);
    EXPECT_FALSE(AsOGL(added).IsLoadPending());
    EXPECT_EQ(LevelSize(added, 5), (TextureSize{1, 1}));
}

TEST_F(RendererTextureOGL, OnlyImagesWhoseHeaderReadsArePutOff) {
    RendererTest::WriteRawSurface(folder.Path("raw.raw"), 0, 3, 5, 12,
                                  RendererTest::Bytes(3 * 5 * 4, 60));
    RendererTest::WriteBytes(folder.Path("junk.png"), RendererTest::Bytes(40, 7));
    const TextureRegistry::DeferredLoads loads;
    const Core::Ref<ITexture> raw = TextureRegistry::GetTexture(folder.Path("raw.raw"), false);
    Core::Ref<ITexture> junk;
    testing::internal::CaptureStderr();
    junk = TextureRegistry::GetTexture(folder.Path("junk.png"), false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
    EXPECT_FALSE(AsOGL(raw).IsLoadPending());
    EXPECT_EQ(raw->GetWidth(), 3);
    EXPECT_FALSE(AsOGL(junk).IsLoadPending());
    EXPECT_EQ(junk->GetWidth(), 256);
}

// --- Files of equal bytes.

TEST_F(RendererTextureOGL, FilesOfEqualBytesShareOnePictureUnderTheirOwnNames) {
    const Image picture = Picture(24, 12);
    Image changed = picture;
    changed.Set(5, 5, 1, 2, 3, 255);
    for (const char* name : {"a.png", "b.png", "c.png", "later.png", "raw.dat"})
        RendererTest::WritePng(folder.Path(name), picture);
    RendererTest::WritePng(folder.Path("changed.png"), changed);

    Core::Ref<ITexture> a = TextureRegistry::GetTexture(folder.Path("a.png"), true);
    Core::Ref<ITexture> b = TextureRegistry::GetTexture(folder.Path("b.png"), true);
    const Core::Ref<ITexture> plain = TextureRegistry::GetTexture(folder.Path("c.png"), false);
    const Core::Ref<ITexture> other = TextureRegistry::GetTexture(folder.Path("changed.png"), true);
    renderer->SetGLExtensions({"GL_ARB_texture_non_power_of_two"});
    const Core::Ref<ITexture> anySize = TextureRegistry::GetTexture(folder.Path("later.png"), true);
    renderer->SetGLExtensions({});
    // Not an image by its name: loaded as another kind of file.
    const Core::Ref<ITexture> otherKind = TextureRegistry::GetTexture(folder.Path("raw.dat"), true);

    // b shows a's picture under its own name; the others need their own.
    EXPECT_EQ(b->GetPixelSource(), a.Get());
    EXPECT_EQ(b->GetFileName(), Core::String(folder.Path("b.png")));
    EXPECT_EQ(b->GetHandle(), a->GetHandle());
    EXPECT_EQ(b->GetWidth(), 24);
    EXPECT_TRUE(b->HasMipmaps());
    EXPECT_EQ(registry->Find(folder.Path("b.png")), b.Get());
    for (const Core::Ref<ITexture>& own : {plain, other, anySize, otherKind}) {
        EXPECT_EQ(own->GetPixelSource(), own.Get()) << own->GetFileName().c_str();
        EXPECT_NE(own->GetHandle(), a->GetHandle());
    }

    // The picture lives while a name showing it does.
    const GLuint name = a->GetHandle();
    a.Reset();
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_EQ(registry->Find(folder.Path("a.png")) != nullptr, true);
    b.Reset();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(registry->Find(folder.Path("a.png")), nullptr);
    EXPECT_EQ(registry->Find(folder.Path("b.png")), nullptr);
    // Once gone, the bytes are no longer known: the next equal file loads.
    const Core::Ref<ITexture> again = TextureRegistry::GetTexture(folder.Path("b.png"), true);
    EXPECT_EQ(again->GetPixelSource(), again.Get());
    EXPECT_TRUE(glIsTexture(again->GetHandle()));
}

// Each name answers for itself: the Release of one lets go of its own hold
// on the picture, and the texture name goes with the last name holding it,
// whichever that is.
TEST_F(RendererTextureOGL, AReleaseThroughOneNameLeavesThePictureToTheOthers) {
    for (const bool sharerFirst : {false, true}) {
        SCOPED_TRACE(sharerFirst ? "the sharer lets go first" : "the loaded name lets go first");
        for (const char* name : {"a.png", "b.png"})
            RendererTest::WritePng(folder.Path(name), Picture(24, 12));
        Core::Ref<ITexture> a = TextureRegistry::GetTexture(folder.Path("a.png"), false);
        Core::Ref<ITexture> b = TextureRegistry::GetTexture(folder.Path("b.png"), false);
        ASSERT_EQ(b->GetPixelSource(), a.Get());
        const GLuint name = a->GetHandle();
        const std::vector<RendererTest::Bytes> pixels = Levels(a);
        const Core::Ref<ITexture>& first = sharerFirst ? b : a;
        const Core::Ref<ITexture>& last = sharerFirst ? a : b;

        first->Release();
        EXPECT_EQ(first->GetHandle(), name);
        ASSERT_TRUE(glIsTexture(name));
        EXPECT_EQ(last->GetHandle(), name);
        EXPECT_EQ(Levels(last), pixels);
        // Released twice, a name still lets go of one hold only.
        first->Release();
        EXPECT_TRUE(glIsTexture(name));

        last->Release();
        EXPECT_FALSE(glIsTexture(name));
        EXPECT_EQ(last->GetHandle(), name);
        {
            // Let go of by every name, the picture is no longer shared.
            RendererTest::WritePng(folder.Path("c.png"), Picture(24, 12));
            const Core::Ref<ITexture> c = TextureRegistry::GetTexture(folder.Path("c.png"), false);
            EXPECT_EQ(c->GetPixelSource(), c.Get());
            EXPECT_TRUE(glIsTexture(c->GetHandle()));
        }
        a.Reset();
        b.Reset();
        EXPECT_EQ(registry->GetCount(), 0u);
    }
}

TEST_F(RendererTextureOGL, AReloadThroughOneNameLoadsThatNameAlone) {
    const Image picture = Picture(24, 12);
    Image changed = picture;
    changed.Set(5, 5, 1, 2, 3, 255);
    RendererTest::WritePng(folder.Path("changed.png"), changed);
    const Core::Ref<ITexture> expected = TextureRegistry::GetTexture(folder.Path("changed.png"), false);
    const std::vector<RendererTest::Bytes> changedPixels = Levels(expected);
    for (const bool sharerReloads : {false, true}) {
        SCOPED_TRACE(sharerReloads ? "the sharer reloads" : "the loaded name reloads");
        for (const char* name : {"a.png", "b.png"})
            RendererTest::WritePng(folder.Path(name), picture);
        Core::Ref<ITexture> a = TextureRegistry::GetTexture(folder.Path("a.png"), false);
        Core::Ref<ITexture> b = TextureRegistry::GetTexture(folder.Path("b.png"), false);
        ASSERT_EQ(b->GetPixelSource(), a.Get());
        const GLuint name = a->GetHandle();
        const std::vector<RendererTest::Bytes> pixels = Levels(a);
        Core::Ref<ITexture>& reloaded = sharerReloads ? b : a;
        Core::Ref<ITexture>& kept = sharerReloads ? a : b;

        // The reloaded name's file changed; the other's did not.
        RendererTest::WritePng(folder.Path(sharerReloads ? "b.png" : "a.png"), changed);
        reloaded->Reload();
        const GLuint fresh = reloaded->GetHandle();
        EXPECT_NE(fresh, name);
        EXPECT_EQ(Levels(reloaded), changedPixels);
        EXPECT_EQ(kept->GetHandle(), name);
        EXPECT_EQ(Levels(kept), pixels);
        EXPECT_NE(kept->GetPixelSource(), reloaded->GetPixelSource());

        // Each texture name goes with the last name holding it.
        kept.Reset();
        EXPECT_FALSE(glIsTexture(name));
        EXPECT_TRUE(glIsTexture(fresh));
        reloaded.Reset();
        EXPECT_FALSE(glIsTexture(fresh));
        EXPECT_EQ(registry->GetCount(), 1u);
    }
}

TEST_F(RendererTextureOGL, AReleaseOfAWaitingTextureLeavesTheLoadToItsSharer) {
    for (const char* name : {"a.png", "b.png"})
        RendererTest::WritePng(folder.Path(name), Picture(16, 8));
    Core::Ref<ITexture> a, b;
    {
        const TextureRegistry::DeferredLoads loads;
        a = TextureRegistry::GetTexture(folder.Path("a.png"), true);
        b = TextureRegistry::GetTexture(folder.Path("b.png"), true);
        ASSERT_EQ(b->GetPixelSource(), a.Get());
        a->Release();
    }
    EXPECT_TRUE(glIsTexture(b->GetHandle()));
    EXPECT_EQ(LevelSize(b, 0), (TextureSize{16, 8}));
}

TEST_F(RendererTextureOGL, ReloadOrReleaseOfAWaitingTextureSettlesIt) {
    RendererTest::WritePng(folder.Path("reloaded.png"), Picture(16, 16));
    RendererTest::WritePng(folder.Path("released.png"), Picture(8, 16));
    const TextureRegistry::DeferredLoads loads;
    const Core::Ref<ITexture> reloaded =
        TextureRegistry::GetTexture(folder.Path("reloaded.png"), true);
    const Core::Ref<ITexture> released =
        TextureRegistry::GetTexture(folder.Path("released.png"), true);
    reloaded->Reload();
    EXPECT_FALSE(AsOGL(reloaded).IsLoadPending());
    EXPECT_TRUE(glIsTexture(reloaded->GetHandle()));
    released->Release();
    EXPECT_FALSE(AsOGL(released).IsLoadPending());
    EXPECT_EQ(released->GetHandle(), 0u);
}

} // namespace
