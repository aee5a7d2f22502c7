// The processor's part of a mip chain made later from level 0 as it lies in
// memory: every level below halved with the box filter, converted and handed
// on (here to nothing), as a texture drawn smaller than its texels makes it.
// Two pictures: an opaque one the size of the game's 1920 x 1080 backgrounds,
// and a sheet of sprites, a quarter of whose texels are transparent, where
// the filter weighs colour by alpha.
#include "renderer/Renderer_Surface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Texels from a small linear congruential sequence, so that neighbours
// differ as in a photograph's noise; transparentEvery > 0 clears the alpha
// of every such 8 x 8 block, rimmed with half-transparent texels as an
// anti-aliased sprite's edge is. The blocks sit three texels off the
// filter's boxes, so the boxes on their edges mix alphas at every level.
std::vector<std::uint8_t> MakePicture(std::int32_t width, std::int32_t height,
                                      std::int32_t transparentEvery) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = 12345;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* texel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            state = state * 1664525u + 1013904223u;
            texel[0] = static_cast<std::uint8_t>((x + (state >> 28)) & 0xFF);
            texel[1] = static_cast<std::uint8_t>((y + (state >> 24)) & 0xFF);
            texel[2] = static_cast<std::uint8_t>(state >> 16);
            const int bx = (x + 3) / 8, by = (y + 3) / 8;
            const bool clear = transparentEvery > 0 && (bx + by) % transparentEvery == 0;
            const bool rim =
                (x + 3) % 8 == 0 || (x + 3) % 8 == 7 || (y + 3) % 8 == 0 || (y + 3) % 8 == 7;
            texel[3] = clear ? (rim ? 96 : 0) : 255;
        }
    return pixels;
}

void MipChain(benchmark::State& state) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    const auto transparentEvery = static_cast<std::int32_t>(state.range(2));
    std::vector<std::uint8_t> levelZero = MakePicture(width, height, transparentEvery);
    const Renderer::BleedUndo nothingBled;
    std::uint64_t texels = 0;
    for (auto _ : state) {
        const bool made = Renderer::MakeLevelsBelow(
            levelZero.data(), width, height, nothingBled,
            [&texels](std::uint8_t* pixels, std::int32_t w, std::int32_t h) {
                benchmark::DoNotOptimize(pixels[0]);
                texels += static_cast<std::uint64_t>(w) * h;
            });
        if (!made) {
            state.SkipWithError("no chain made");
            return;
        }
    }
    state.counters["texels_below"] =
        benchmark::Counter(static_cast<double>(texels) / static_cast<double>(state.iterations()));
}

} // namespace

BENCHMARK(MipChain)->Name("MipChain/opaque")->Args({1920, 1080, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(MipChain)->Name("MipChain/sprites")->Args({1024, 1024, 4})->Unit(benchmark::kMillisecond);
