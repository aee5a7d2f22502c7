// The screenshot renderer on a real OpenGL context: SDL's offscreen driver
// gives Mesa's software rasteriser without a display.

#include "tools/Cadrith_CapturingRenderer.h"

#include "support/TestDisplay.h"

#include "pal/PAL_Window.h"
#include "renderer/Renderer_DrawSurfaceParameters.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_Surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace CapturingRendererTest {

// Runs the screenshot renderer against a real window and checks the picture its armed handler
// receives. A test arms a handler, draws through the renderer interface, then calls Present, which
// runs the handler before it returns, so the lambdas can safely capture locals by reference. The
// fixture owns the window and renderer; each test gets a fresh pair. Drawing counts rows from the
// bottom while the picture counts them from the top, and the pixel checks rely on that flip.
class WithCapturingRenderer : public ::testing::Test {
protected:
    // A tightly packed RGB row is 61 * 3 = 183 bytes, which is not a multiple of four.
    static constexpr int Width = 61; // odd: the read-back rows carry padding
    static constexpr int Height = 40;

    void SetUp() override {
        OrvaneTest::KeepDisplayAdapter();
        OrvaneTest::InstallPrintingMessageBox();
        window = std::make_unique<PAL::Window>(Width, Height);
        // A failed assertion here leaves the renderer null and skips the test body, but TearDown
        // still runs.
        ASSERT_NE(window->GetHandle(), nullptr) << SDL_GetError();
        Renderer::RendererSettings settings(Width, Height);
        settings.window = window.get();
        renderer = CadrithShots::CapturingRenderer::Create(settings);
    }
    void TearDown() override {
        // The renderer goes first because its settings were given a raw pointer to the window.
        renderer.Reset();
        window.reset();
    }

    CadrithShots::CapturingRenderer& Capturing() {
        // The cast is unchecked: it relies on SetUp having filled the reference from Create, and
        // must not be used after a Reset.
        return *static_cast<CadrithShots::CapturingRenderer*>(renderer.Get());
    }

    // Clears the whole frame to below, then the top half of its rows to
    // above, through the scissor (whose y counts from the bottom row).
    void DrawHalves(const Math::Color& below, const Math::Color& above) {
        renderer->ClearColorBuffer(below);
        Renderer::ScissorState scissor;
        scissor.isEnabled = true;
        scissor.x = 0;
        // With Height 40 the scissor covers rows 20 to 39 from the bottom, which are picture rows
        // 0 to 19.
        scissor.y = Height / 2;
        scissor.width = Width;
        scissor.height = Height - Height / 2;
        renderer->SetScissor(scissor);
        renderer->ClearColorBuffer(above);
        // Left enabled, the scissor would confine the first clear of a later DrawHalves to the top
        // half.
        scissor.isEnabled = false;
        renderer->SetScissor(scissor);
    }

    static std::vector<std::uint8_t> PixelAt(const CadrithShots::Picture& picture, int x, int y) {
        // The stride is the fixture's Width, not the picture's own, and nothing is bounds-checked,
        // so sizes are asserted first. Pixel (60, 19) starts at byte (19 * 61 + 60) * 3 = 3657.
        const std::uint8_t* p = picture.rgb.data() + (static_cast<std::size_t>(y) * Width + x) * 3;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<PAL::Window> window;
    Core::Ref<Renderer::IRenderer> renderer;
};

TEST_F(WithCapturingRenderer, IsTheCurrentRendererAndTheLiveInstance) {
    EXPECT_EQ(CadrithShots::CapturingRenderer::GetInstance(), renderer.Get());
    renderer.Reset();
    // This holds only if the fixture's reference was the last one.
    EXPECT_EQ(CadrithShots::CapturingRenderer::GetInstance(), nullptr);
}

TEST_F(WithCapturingRenderer, AnArmedPresentHandsOverTheFrameTopRowFirst) {
    CadrithShots::Picture picture;
    int calls = 0;
    Capturing().Arm([&](CadrithShots::Picture&& taken) {
        picture = std::move(taken);
        ++calls;
    });
    DrawHalves(Math::Color(0.0f, 0.0f, 1.0f, 1.0f), Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    renderer->Present();

    ASSERT_EQ(calls, 1);
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);
    ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(Width * Height * 3));
    // The top half of the screen is the picture's first rows.
    const std::vector<std::uint8_t> red = {255, 0, 0}, blue = {0, 0, 255};
    EXPECT_EQ(PixelAt(picture, 0, 0), red);
    // Rows 19 and 20 straddle the colour boundary, and the last column would expose a wrong row
    // stride.
    EXPECT_EQ(PixelAt(picture, Width - 1, Height / 2 - 1), red);
    EXPECT_EQ(PixelAt(picture, 0, Height / 2), blue);
    EXPECT_EQ(PixelAt(picture, Width - 1, Height - 1), blue);
    EXPECT_FALSE(Capturing().IsArmed());
}

TEST_F(WithCapturingRenderer, OnlyTheFirstPresentAfterArmingIsTaken) {
    int calls = 0;
    std::vector<std::uint8_t> topLeft;
    DrawHalves(Math::Color(0.0f, 1.0f, 0.0f, 1.0f), Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    renderer->Present(); // not armed: nothing handed over
    EXPECT_EQ(calls, 0);

    Capturing().Arm([&](CadrithShots::Picture&& taken) {
        topLeft = PixelAt(taken, 0, 0);
        ++calls;
    });
    // The three frames have different top-left colours, green, white and black, so the colour
    // tells which one was taken.
    DrawHalves(Math::Color(0.0f, 1.0f, 0.0f, 1.0f), Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    renderer->Present();
    DrawHalves(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    renderer->Present();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(topLeft, (std::vector<std::uint8_t>{255, 255, 255}));
    // Presents count whether armed or not.
    EXPECT_EQ(Capturing().GetPresentCount(), 3u);
}

TEST_F(WithCapturingRenderer, SurfaceCopiesQueuedForThePresentAreInThePicture) {
    // A 2 x 2 yellow copy at the bottom-left corner of a black frame.
    Core::Ref<Renderer::Surface> surface(new Renderer::Surface(2, 2, 0));
    for (int i = 0; i < 4; ++i) {
        // Treats the surface as one run of 4-byte pixels, with no gap between its two rows.
        std::uint8_t* p = surface->GetPixels() + 4 * i;
        p[0] = 255;
        p[1] = 255;
        p[2] = 0;
        p[3] = 255;
    }
    Renderer::DrawSurfaceParameters copy;
    copy.surface = surface;
    copy.width = 2;
    copy.height = 2;
    renderer->ClearColorBuffer(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    renderer->DrawSurface(copy);

    CadrithShots::Picture picture;
    // Arming after the draw call is enough, since the copy is still queued until Present.
    Capturing().Arm([&](CadrithShots::Picture&& taken) { picture = std::move(taken); });
    renderer->Present();

    ASSERT_EQ(picture.height, Height);
    const std::vector<std::uint8_t> yellow = {255, 255, 0}, black = {0, 0, 0};
    EXPECT_EQ(PixelAt(picture, 0, Height - 1), yellow);
    EXPECT_EQ(PixelAt(picture, 1, Height - 2), yellow);
    // Column 2 and row 37 lie just outside the copy, so these two checks bound its size.
    EXPECT_EQ(PixelAt(picture, 2, Height - 1), black);
    EXPECT_EQ(PixelAt(picture, 0, Height - 3), black);
    EXPECT_EQ(Capturing().GetQueuedRasterCommandCount(), 0u);
}

TEST_F(WithCapturingRenderer, AHandlerMayArmAgainForTheNextPresent) {
    int calls = 0;
    // A named std::function lets the lambda capture itself by reference in order to re-arm.
    std::function<void(CadrithShots::Picture &&)> again = [&](CadrithShots::Picture&&) {
        if (++calls == 1)
            Capturing().Arm(again);
    };
    Capturing().Arm(again);
    renderer->Present();
    renderer->Present();
    renderer->Present();
    // The first call re-arms, the second does not, and the third present finds no handler. Arming
    // inside the handler must therefore survive the disarming of the present that called it.
    EXPECT_EQ(calls, 2);
}

} // namespace CapturingRendererTest
