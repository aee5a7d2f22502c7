/*
 * Builds deterministic noise pictures and writes them, or raw bytes, as input files for tests, in
 * folders that live as long as their ScratchFolder object. The picture makers advance their own
 * copy of the seed, so the caller's stays unchanged. A failed write is a fatal gtest assertion,
 * which returns from the helper only: the calling test runs on unless it checks.
 */
#include "RendererTestSupport.h"

#include <stb/stb_image_write.h>

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace RendererTest {

ScratchFolder::ScratchFolder() {
    static std::atomic<int> serial{0};
    // The process id separates test processes running at once, the serial the folders within one
    // process.
    folder = std::filesystem::temp_directory_path() /
             ("orvane_renderer_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(folder);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which in a destructor would end
    // the process.
    std::filesystem::remove_all(folder, ignored);
}

void WritePng(const std::string& path, const Image& image, int rowFilter) {
    const int usual = stbi_write_force_png_filter;
    stbi_write_force_png_filter = rowFilter;
    const int written = stbi_write_png(path.c_str(), image.width, image.height, 4,
                                       image.pixels.data(), image.width * 4);
    // The filter is a global of stb, so it is restored before the assertion, which can return
    // early.
    stbi_write_force_png_filter = usual;
    ASSERT_NE(written, 0) << path;
}

void WriteBmp(const std::string& path, const Image& image) {
    ASSERT_NE(stbi_write_bmp(path.c_str(), image.width, image.height, 4, image.pixels.data()), 0)
        << path;
}

void WriteJpg(const std::string& path, const Image& image) {
    ASSERT_NE(stbi_write_jpg(path.c_str(), image.width, image.height, 4, image.pixels.data(), 95),
              0)
        << path;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

void WriteRawSurface(const std::string& path, std::int32_t format, std::int32_t width,
                     std::int32_t height, std::int32_t pitch, const Bytes& pixels) {
    Bytes bytes;
    // Low byte first whatever the host's order: 800 (0x320) becomes 20 03 00 00.
    for (std::int32_t value : {format, width, height, pitch})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    WriteBytes(path, bytes);
}

std::uint8_t NextNoiseByte(std::uint32_t& seed) {
    // Unsigned arithmetic wraps modulo 2^32; seed 0 becomes 1013904223, whose high byte is 60.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(seed >> 24);
}

Image HoledNoise(int width, int height, std::uint32_t seed) {
    Image image(width, height);
    const auto next = [&seed]() { return NextNoiseByte(seed); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Setting the low bit keeps alpha above 0, so only the pattern below makes holes, in
            // blocks 3 wide and 2 high.
            const std::uint8_t alpha = next() | 1u;
            std::uint8_t kept = (x / 3 + y / 2) % 3 == 0 ? 0 : alpha;
            // The last third is dust: a texel of alpha 1 in every 4 x 4.
            if (3 * y >= 2 * height)
                kept = x % 4 == 1 && y % 4 == 1 ? 1 : 0;
            image.Set(x, y, next(), next(), next(), kept);
        }
    return image;
}

Image EvenAlphaNoise(int width, int height, std::uint32_t seed) {
    Image image(width, height);
    const auto next = [&seed]() { return NextNoiseByte(seed); };
    const std::uint8_t alphas[] = {255, 255, 128, 1, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The four texels of a box share this number: at width 8, (2, 3) gives 8 + 1 = 9, so
            // alphas[4], 0.
            const int box = (y / 2) * width + x / 2;
            std::uint8_t alpha = alphas[box % 5];
            if (box % 7 == 0 && x % 2 == 1 && y % 2 == 0)
                alpha = next();
            image.Set(x, y, next(), next(), next(), alpha);
        }
    return image;
}

} // namespace RendererTest
