// The picture in a window of another size: the renderer draws its
// settings' width and height, off the window, and Present shows that
// picture scaled to fit the window with black bars; read-back, viewports and
// scissors keep the picture's pixels. SDL's offscreen driver gives windows
// of any size, whose buffer keeps what Present left in it.

#include "OGLTestSupport.h"
#include "support/HiddenFramebufferObjects.h"
#include "support/HiddenShaderPrograms.h"

#include "renderer/Internal_GLExtensions.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace ShownPictureTests {

using namespace Renderer;
using RendererTest::PaddedRowBytes;
using RendererTest::Rgb;

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Black{0, 0, 0};

// A 40 x 30 picture, red on its left half and blue on its right, drawn into
// a window of the fixture's size.
class ShownPicture : public ::testing::Test {
protected:
    static constexpr int PictureWidth = 40;
    static constexpr int PictureHeight = 30;

    void Open(int windowWidth, int windowHeight, int samples = 0) {
        OrvaneTest::KeepDisplayAdapter();
        window = std::make_unique<PAL::Window>(windowWidth, windowHeight, samples);
        ASSERT_NE(window->GetHandle(), nullptr) << SDL_GetError();
        RendererSettings settings(PictureWidth, PictureHeight);
        settings.multisampleSamples = samples;
        settings.window = window.get();
        renderer = OGLRenderer::Create(settings);
    }
    void TearDown() override {
        renderer.Reset();
        window.reset();
    }

    void DrawHalves() {
        ScissorState scissor;
        scissor.isEnabled = true;
        scissor.x = 0;
        scissor.y = 0;
        scissor.width = PictureWidth / 2;
        scissor.height = PictureHeight;
        renderer->SetScissor(scissor);
        renderer->ClearColorBuffer({1.0f, 0.0f, 0.0f, 1.0f});
        scissor.x = PictureWidth / 2;
        renderer->SetScissor(scissor);
        renderer->ClearColorBuffer({0.0f, 0.0f, 1.0f, 1.0f});
    }

    // A picture of many colours, each 4 x 3 cell its own: scaled, most
    // window pixels mix four of them.
    void DrawCells() {
        ScissorState scissor;
        scissor.isEnabled = true;
        scissor.width = 4;
        scissor.height = 3;
        for (int y = 0; y < PictureHeight; y += scissor.height)
            for (int x = 0; x < PictureWidth; x += scissor.width) {
                scissor.x = x;
                scissor.y = y;
                renderer->SetScissor(scissor);
                renderer->ClearColorBuffer({static_cast<float>(x * 37 % 256) / 255.0f,
                                            static_cast<float>(y * 53 % 256) / 255.0f,
                                            static_cast<float>((x + y) * 29 % 256) / 255.0f, 1.0f});
            }
    }

    // The window's own pixels as Present left them, rows from the top.
    std::vector<Rgb> WindowPixels(int width, int height) const {
        // Without framebuffer objects the window's is the only one.
        const ExtensionEntryPoints& gl = GetExtensionEntryPoints();
        GLint drawn = 0;
        if (gl.glBindFramebuffer != nullptr) {
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        glReadBuffer(GL_BACK);
        std::vector<std::uint8_t> bytes(PaddedRowBytes(width) * height);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
        if (gl.glBindFramebuffer != nullptr)
            gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
        std::vector<Rgb> pixels;
        for (int row = height - 1; row >= 0; --row)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = bytes.data() + PaddedRowBytes(width) * row + 3 * x;
                pixels.push_back({p[0], p[1], p[2]});
            }
        return pixels;
    }

    std::unique_ptr<PAL::Window> window;
    Core::Ref<OGLRenderer> renderer;
};

TEST_F(ShownPicture, APictureOfTheWindowsSizeIsDrawnStraightIntoIt) {
    Open(PictureWidth, PictureHeight);
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
    EXPECT_TRUE(renderer->PlacePicture().IsIdentity());
    DrawHalves();
    renderer->Present();
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
}

TEST_F(ShownPicture, ALargerWindowShowsThePictureScaledBetweenBlackBars) {
    // 2.5 window pixels a picture pixel: 100 x 75, rows 12 to 86.
    Open(100, 100);
    EXPECT_TRUE(renderer->IsDrawingOffWindow());
    const Math::Letterbox placement = renderer->PlacePicture();
    EXPECT_EQ(placement.x, 0);
    EXPECT_EQ(placement.y, 12);
    EXPECT_EQ(placement.width, 100);
    EXPECT_EQ(placement.height, 75);

    DrawHalves();
    renderer->Present();
    const std::vector<Rgb> shown = WindowPixels(100, 100);
    const auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * 100 + x]; };
    // Columns 48 to 51 blend the two halves.
    for (int x : {0, 25, 47})
        for (int y : {12, 50, 86})
            EXPECT_EQ(at(x, y), Red) << x << ", " << y;
    for (int x : {52, 75, 99})
        for (int y : {12, 50, 86})
            EXPECT_EQ(at(x, y), Blue) << x << ", " << y;
    for (int x : {0, 50, 99}) {
        for (int y : {0, 11})
            EXPECT_EQ(at(x, y), Black) << x << ", " << y;
        for (int y : {87, 99})
            EXPECT_EQ(at(x, y), Black) << x << ", " << y;
    }
}

// The picture's square is shaded by a program where the driver has one;
// it gives the window the bytes the fixed-function pipeline gives it, the
// same linear filtering at every scale.
TEST_F(ShownPicture, ItsProgramShowsThePictureWithTheFixedFunctionPipelinesBytes) {
    struct WindowSize {
        int width, height;
    };
    for (const WindowSize size :
         {WindowSize{.width = 100, .height = 100}, WindowSize{.width = 133, .height = 77}}) {
        std::vector<Rgb> shown[2];
        for (const bool withoutPrograms : {false, true}) {
            std::optional<OrvaneTest::HiddenShaderPrograms> hidden;
            if (withoutPrograms)
                hidden.emplace();
            Open(size.width, size.height);
            ASSERT_TRUE(renderer->IsDrawingOffWindow());
            ASSERT_EQ(renderer->ShowsPictureThroughProgram(), !withoutPrograms);
            DrawCells();
            renderer->Present();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            shown[withoutPrograms ? 1 : 0] = WindowPixels(size.width, size.height);
            TearDown();
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown[0].size(); ++i)
            differing += shown[0][i] == shown[1][i] ? 0 : 1;
        EXPECT_EQ(differing, 0u) << size.width << " x " << size.height;
        // The filter did mix the cells: more colours than the 100 cells.
        std::set<std::uint32_t> colours;
        for (const Rgb& pixel : shown[0])
            colours.insert(std::uint32_t{pixel.r} << 16 | std::uint32_t{pixel.g} << 8 | pixel.b);
        EXPECT_GT(colours.size(), 200u) << size.width << " x " << size.height;
    }
}

TEST_F(ShownPicture, ReadBackScissorAndViewportKeepThePicturesPixels) {
    Open(160, 60);
    EXPECT_EQ(renderer->GetViewport(), (ViewportRect{0, 0, 40, 30, 0.0f, 1.0f}));
    DrawHalves();
    // The whole picture, as a window of its size would hold it.
    const std::vector<std::uint8_t> pixels = [&] {
        std::vector<std::uint8_t> bytes(PaddedRowBytes(PictureWidth) * PictureHeight);
        renderer->ReadPixels(bytes.data());
        return bytes;
    }();
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            const std::uint8_t* p = pixels.data() + PaddedRowBytes(PictureWidth) * y + 3 * x;
            ASSERT_EQ((Rgb{p[0], p[1], p[2]}), x < PictureWidth / 2 ? Red : Blue) << x << ", " << y;
        }

    // Showing the picture clears the bars whole; the scissor stays as kept.
    renderer->Present();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], PictureWidth / 2);
    EXPECT_EQ(box[2], PictureWidth / 2);
    const std::vector<Rgb> shown = WindowPixels(160, 60);
    EXPECT_EQ(shown[30 * 160 + 10], Black); // the left bar: 2 x, from column 40
    EXPECT_EQ(shown[30 * 160 + 45], Red);
    EXPECT_EQ(shown[30 * 160 + 115], Blue);
    EXPECT_EQ(shown[30 * 160 + 125], Black); // the right bar
}

// A multisampled window takes no copies: the picture is drawn into it, and
// every OpenGL state is as it was afterwards.
TEST_F(ShownPicture, AMultisampledPictureIsResolvedBeforeItIsShownOrRead) {
    Open(100, 100, 4);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples == 0)
        GTEST_SKIP() << "the driver gave no multisampled window";
    ASSERT_TRUE(renderer->IsDrawingOffWindow());
    DrawHalves();
    std::vector<std::uint8_t> bytes(PaddedRowBytes(PictureWidth) * PictureHeight);
    renderer->ReadPixels(bytes.data());
    EXPECT_EQ((Rgb{bytes[0], bytes[1], bytes[2]}), Red);
    EXPECT_EQ((Rgb{bytes[3 * 39], bytes[3 * 39 + 1], bytes[3 * 39 + 2]}), Blue);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto state = [] {
        std::vector<GLint> values;
        for (GLenum name : {GL_TEXTURE_BINDING_2D, GL_MATRIX_MODE, GL_TEXTURE_ENV_MODE}) {
            GLint value = 0;
            if (name == GL_TEXTURE_ENV_MODE)
                glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
            else
                glGetIntegerv(name, &value);
            values.push_back(value);
        }
        GLint box[4] = {};
        glGetIntegerv(GL_VIEWPORT, box);
        values.insert(values.end(), box, box + 4);
        for (GLenum capability : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CULL_FACE})
            values.push_back(glIsEnabled(capability));
        return values;
    };
    const std::vector<GLint> before = state();
    renderer->Present();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(state(), before);
    glDeleteTextures(1, &texture);

    const std::vector<Rgb> shown = WindowPixels(100, 100);
    EXPECT_EQ(shown[50 * 100 + 10], Red);
    EXPECT_EQ(shown[50 * 100 + 90], Blue);
    EXPECT_EQ(shown[5 * 100 + 50], Black);
    EXPECT_EQ(shown[95 * 100 + 50], Black);
}

// The frame in which the window changes its size (a window manager carrying
// out full screen) was drawn into the window and is copied off it whole,
// whatever scissor the frame left on. (SDL's offscreen driver keeps the
// window's buffer at its first size: the scaled picture's bottom-left part
// shows there, left half red.)
TEST_F(ShownPicture, TheFrameDrawnBeforeTheWindowGrewIsCopiedWholeWhateverTheScissor) {
    Open(PictureWidth, PictureHeight);
    ASSERT_FALSE(renderer->IsDrawingOffWindow());
    DrawHalves(); // leaves the scissor on the right half
    SDL_SetWindowSize(window->GetHandle(), 2 * PictureWidth, 2 * PictureHeight);
    ASSERT_FALSE(renderer->PlacePicture().IsIdentity());
    renderer->Present();
    const std::vector<Rgb> shown = WindowPixels(PictureWidth, PictureHeight);
    for (int x : {1, 10, 18})
        for (int y : {5, 15, 28})
            EXPECT_EQ(shown[static_cast<std::size_t>(y) * PictureWidth + x], Red) << x << ", " << y;
    EXPECT_TRUE(renderer->IsDrawingOffWindow());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

// A driver without framebuffer objects cannot scale the picture: it shows
// at its own size in the window's bottom-left corner, and the rest of the
// window is black, not what an earlier frame or the window system left.
class ShownPictureWithoutFramebufferObjects : public ShownPicture {
protected:
    OrvaneTest::HiddenFramebufferObjects hidden;
};

TEST_F(ShownPictureWithoutFramebufferObjects, ALargerWindowShowsThePictureInItsCorner) {
    Open(100, 100);
    EXPECT_FALSE(renderer->CanScalePicture());
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
    const Math::Letterbox placement = renderer->PlacePicture();
    EXPECT_EQ(placement.x, 0);
    EXPECT_EQ(placement.y, 70);
    EXPECT_EQ(placement.width, PictureWidth);
    EXPECT_EQ(placement.height, PictureHeight);

    // What a window system may leave in a window's new pixels.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawHalves();
    renderer->Present();
    const std::vector<Rgb> shown = WindowPixels(100, 100);
    const auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * 100 + x]; };
    EXPECT_EQ(at(5, 75), Red);
    EXPECT_EQ(at(15, 99), Red);
    EXPECT_EQ(at(25, 75), Blue);
    EXPECT_EQ(at(39, 99), Blue);
    for (const auto& [x, y] : {std::pair{40, 99}, std::pair{70, 85}, std::pair{99, 70},
                               std::pair{0, 69}, std::pair{20, 30}, std::pair{99, 0}})
        EXPECT_EQ(at(x, y), Black) << x << ", " << y;
    EXPECT_FALSE(renderer->IsDrawingOffWindow());
    // The kept scissor is OpenGL's again.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], PictureWidth / 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShownPictureWithoutFramebufferObjects, AWindowOfThePicturesSizeDrawsAsAlways) {
    Open(PictureWidth, PictureHeight);
    EXPECT_TRUE(renderer->PlacePicture().IsIdentity());
    DrawHalves();
    renderer->Present();
    const std::vector<Rgb> shown = WindowPixels(PictureWidth, PictureHeight);
    EXPECT_EQ(shown[15 * PictureWidth + 5], Red);
    EXPECT_EQ(shown[15 * PictureWidth + 35], Blue);
}

} // namespace ShownPictureTests
