#pragma once

// OrvaneTest: whole frames drawn by the OpenGL renderer into a hidden window
// (SDL's offscreen driver, Mesa's software rasteriser) and read back pixel
// by pixel, for the tests that check what a frame shows.
//
//     class MyFrameTest : public OrvaneTest::OpenGLWindowTest {
//     protected:
//         MyFrameTest() : OpenGLWindowTest(std::filesystem::path(ORVANE_BUILD_DIR) / "my-fixtures")
//         {}
//     };
//     TEST_F(MyFrameTest, ...) {
//         ... draw through renderer ...
//         const OrvaneTest::FrameReadback frame(*renderer, Width, Height);
//         EXPECT_EQ(frame.At(5, 5), OrvaneTest::Rgb{51, 51, 102});
//     }
//
// Programs using it link the image writer (support/StbImageWrite.cpp).

#include "support/TestDisplay.h"

#include "core/Core_Ref.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace OrvaneTest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The back buffer of width x height read through the renderer: RGB rows
// bottom-up, each padded to 4 bytes.
class FrameReadback {
public:
    FrameReadback(const Renderer::IRenderer& renderer, int width, int height)
        : width(width), height(height), stride((width * 3 + 3) / 4 * 4),
          bytes(static_cast<std::size_t>(stride * height)) {
        renderer.ReadPixels(bytes.data());
    }

    // x from the left, y from the bottom.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &bytes[static_cast<std::size_t>(y * stride + x * 3)];
        return {p[0], p[1], p[2]};
    }

    bool Near(int x, int y, Rgb expected, int tolerance) const {
        const Rgb c = At(x, y);
        return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
               std::abs(c.b - expected.b) <= tolerance;
    }

    // Whether some pixel within radius of (x, y) has the colour, within
    // tolerance: for lines whose exact pixels the rasteriser chooses.
    bool NearAround(int x, int y, int radius, Rgb expected, int tolerance) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (Near(x + dx, y + dy, expected, tolerance))
                    return true;
        return false;
    }

    // The pixels of [x0, x1] x [y0, y1] that are not expected.
    int CountOther(int x0, int y0, int x1, int y1, Rgb expected) const {
        int other = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                other += At(x, y) == expected ? 0 : 1;
        return other;
    }

    // The frame as a PNG file (rows top-down), for a reader to look at.
    void WritePng(const std::string& path) const {
        std::vector<std::uint8_t> topDown(static_cast<std::size_t>(width * height * 3));
        for (int y = 0; y < height; ++y)
            std::memcpy(&topDown[static_cast<std::size_t>((height - 1 - y) * width * 3)],
                        &bytes[static_cast<std::size_t>(y * stride)],
                        static_cast<std::size_t>(width * 3));
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 3, topDown.data(), width * 3), 0)
            << path;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

private:
    int width;
    int height;
    int stride;
    std::vector<std::uint8_t> bytes;
};

// A test with a hidden 800 x 600 window, a fresh OpenGL renderer on it and
// a folder for the files the test writes (made on demand).
class OpenGLWindowTest : public ::testing::Test {
protected:
    static constexpr int Width = 800;
    static constexpr int Height = 600;

    explicit OpenGLWindowTest(std::filesystem::path fixtureFolder)
        : fixtures(std::move(fixtureFolder)) {}

    void SetUp() override {
        KeepDisplayAdapter();
        window = std::make_unique<PAL::Window>(Width, Height);
        ASSERT_NE(window->GetHandle(), nullptr) << SDL_GetError();
        Renderer::RendererSettings settings(Width, Height);
        settings.window = window.get();
        renderer = Renderer::OGLRenderer::Create(settings);
        ASSERT_TRUE(renderer);
        std::filesystem::create_directories(fixtures);
    }
    void TearDown() override {
        renderer.Reset();
        window.reset();
    }

    // A file of the test's folder.
    std::string Fixture(const char* name) const { return (fixtures / name).string(); }

    std::unique_ptr<PAL::Window> window;
    Core::Ref<Renderer::OGLRenderer> renderer;
    std::filesystem::path fixtures;
};

} // namespace OrvaneTest
