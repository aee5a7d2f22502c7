#pragma once

// Fixtures of the renderer tests: a scratch folder, image files written with
// stb_image_write, raw surface files, and a per-test recording renderer.

#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace RendererTest {

using Bytes = std::vector<std::uint8_t>;

// RGBA pixels, top row first (the order image files and stb use).
struct Image {
    int width = 0;
    int height = 0;
    Bytes pixels;

    Image(int width, int height, std::uint8_t fill = 0)
        : width(width), height(height), pixels(static_cast<std::size_t>(width) * height * 4, fill) {
    }
    // The texels given, R, G, B, A each, width a row, top row first.
    static Image Texels(int width, std::initializer_list<std::array<std::uint8_t, 4>> texels) {
        Image image(width, static_cast<int>(texels.size()) / width);
        auto out = image.pixels.begin();
        for (const auto& texel : texels)
            out = std::copy(texel.begin(), texel.end(), out);
        return image;
    }

    std::uint8_t* At(int x, int y) { return pixels.data() + (y * width + x) * 4; }
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* p = At(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

// A scratch folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Path(const std::string& name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

// Each writes the file and fails the test when it cannot. A PNG row
// filter forced (0 to 4; -1 lets the writer choose per row) gives other
// bytes for the same pixels: the registry stores files of equal bytes once.
void WritePng(const std::string& path, const Image& image, int rowFilter = -1);
void WriteBmp(const std::string& path, const Image& image);
void WriteJpg(const std::string& path, const Image& image);
void WriteBytes(const std::string& path, const Bytes& bytes);
// The next byte of a linear congruential sequence (its state's high byte):
// the noise the pictures below are made of.
std::uint8_t NextNoiseByte(std::uint32_t& seed);
// Colours of noise from seed: translucent texels with transparent patches
// (every texel of which keeps a colour of its own), and in the last third
// of the rows a texel of alpha 1 in every 4 x 4, whose boxes in the level
// below round to alpha 0. The bleed changes colours beside each visible
// texel; in the sparse third the box filter reads them (where nothing
// visible is near to bleed over them again).
Image HoledNoise(int width, int height, std::uint32_t seed);
// Colours of noise from seed whose alpha is even over most 2 x 2 boxes:
// opaque, half, faint or none, by box; one texel in every seventh box has
// its own alpha.
Image EvenAlphaNoise(int width, int height, std::uint32_t seed);

// A raw surface file: the four int32 of the header, then the bytes.
void WriteRawSurface(const std::string& path, std::int32_t format, std::int32_t width,
                     std::int32_t height, std::int32_t pitch, const Bytes& pixels);

// A test with its own recording renderer, current for the test's duration.
class WithRecordingRenderer : public ::testing::Test {
protected:
    WithRecordingRenderer() : renderer(Renderer::RecordingRenderer::Create(800, 600)) {}
    Core::Ref<Renderer::RecordingRenderer> renderer;
};

} // namespace RendererTest
