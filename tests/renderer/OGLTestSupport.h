#pragma once

// Fixtures of the OpenGL renderer's tests: SDL's offscreen driver gives a
// real context (EGL, Mesa's software rasteriser) without a display. The
// display adapter stays for the whole process (see support/TestDisplay.h),
// and message boxes go to standard error.

#include "support/TestDisplay.h"

#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace RendererTest {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& rgb, std::ostream* out);

// Bytes of one row that ReadPixels writes: width x 3, padded to 4.
std::size_t PaddedRowBytes(int width);

// A test with a hidden window and a fresh OpenGL renderer on it, current.
class WithOpenGLRenderer : public ::testing::Test {
protected:
    static constexpr int Width = 63; // odd on purpose: read-back rows get padding
    static constexpr int Height = 47;

    void SetUp() override;
    void TearDown() override;

    // The creation record of the test's renderer.
    virtual Renderer::RendererSettings MakeSettings(PAL::Window* window) const;

    // The back buffer, read through the renderer.
    std::vector<std::uint8_t> ReadBack() const;
    Rgb PixelAt(const std::vector<std::uint8_t>& pixels, int x, int y) const;
    Rgb PixelAt(int x, int y) const { return PixelAt(ReadBack(), x, y); }

    std::unique_ptr<PAL::Window> window;
    Core::Ref<Renderer::OGLRenderer> renderer;
};

} // namespace RendererTest
