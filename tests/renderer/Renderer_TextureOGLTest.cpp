// OpenGL textures on a real context: SDL's offscreen driver gives Mesa's
// software renderer without a display.

#include "RendererTestSupport.h"

#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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
        // come from a registry of OpenGL textures.
        renderer = RecordingRenderer::Create(RendererSettings(64, 64), false);
        registry.emplace();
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
    Image image(2, 2);
    image.Set(0, 0, 255, 0, 0, 255);
    image.Set(1, 0, 0, 255, 0, 255);
    image.Set(0, 1, 0, 0, 255, 255);
    image.Set(1, 1, 255, 255, 255, 255);
    RendererTest::WritePng(folder.Path("four.png"), image);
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

} // namespace
