// Images and raw surfaces by file name, the way textures load them: the
// input is written under an image name (the format is told by content, and
// what no decoder takes is tried as a raw surface) and under a plain name
// (raw surfaces only), then made into a surface, measured by its header,
// decoded into mipmap levels and prepared for loading ahead.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "pal/PAL_ImageDecoder.h"
#include "renderer/Renderer_Surface.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The pixels a fuzzed header may ask for: large images are the size check's
// business, which the tests cover; here they would only be slow.
constexpr std::int64_t MaxFuzzedPixels = 1 << 16;

SDL_Surface* Gradient(int width, int height, bool holed) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* texel = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            texel[0] = static_cast<std::uint8_t>(x * 16);
            texel[1] = static_cast<std::uint8_t>(y * 16);
            texel[2] = 128;
            // Some transparent texels to bleed, or none: opaque rows are
            // passed over eight texels at a time.
            texel[3] = holed && (x + y) % 5 == 0 ? 0 : 255;
        }
    return surface;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    SDL_Surface* image = Gradient(13, 7, true);
    const std::string png = Fuzz::ScratchPath("seed.png"), bmp = Fuzz::ScratchPath("seed.bmp"),
                      jpg = Fuzz::ScratchPath("seed.jpg");
    IMG_SavePNG(image, png.c_str());
    SDL_SaveBMP(image, bmp.c_str());
    IMG_SaveJPG(image, jpg.c_str(), 90);
    SDL_FreeSurface(image);
    seeds.Add("gradient.png", Fuzz::ReadFile(png));
    seeds.Add("gradient.bmp", Fuzz::ReadFile(bmp));
    seeds.Add("gradient.jpg", Fuzz::ReadFile(jpg));
    SDL_Surface* opaque = Gradient(21, 3, false);
    IMG_SavePNG(opaque, png.c_str());
    SDL_FreeSurface(opaque);
    seeds.Add("opaque.png", Fuzz::ReadFile(png));

    // A raw surface: format, width, height, pitch, then the pixels.
    Core::MemoryFile raw;
    raw << std::int32_t(0) << std::int32_t(3) << std::int32_t(2) << std::int32_t(12);
    for (std::uint8_t i = 0; i < 24; ++i)
        raw << i;
    seeds.Add("three-by-two.raw", raw);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

bool SmallEnough(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    PAL::ImageHeader header;
    std::int32_t raw[3] = {0, 0, 0};
    bool small = true;
    if (PAL::ReadImageHeader(file, header))
        small = std::int64_t{header.width} * header.height <= MaxFuzzedPixels;
    else if (SDL_RWread(file, raw, sizeof raw, 1) == 1)
        small = std::int64_t{raw[1]} * raw[2] <= MaxFuzzedPixels;
    SDL_RWclose(file);
    return small;
}

void Load(const std::string& path) {
    if (!SmallEnough(path))
        return;
    const Core::String name = Core::ToEnginePath(path);
    Core::Ref<Renderer::Surface> surface(new Renderer::Surface(name));
    std::int32_t width = 0, height = 0;
    Renderer::PeekSurfaceSize(name, width, height);
    Core::Vector<Core::Ref<Renderer::Surface>> levels;
    if (!Renderer::DecodeImageLevels(name, true, false, 64, levels, width, height))
        return;
    // Level 0 alone, its levels below made later from it: the same bytes.
    Core::Ref<Renderer::Surface> levelZero;
    Renderer::BleedUndo undo;
    Core::Vector<Core::Ref<Renderer::Surface>> below;
    if (!Renderer::DecodeImageLevelZero(name, false, 64, levelZero, undo, width, height) ||
        !Renderer::MakeLevelsBelow(levelZero->GetPixels(), levelZero->width, levelZero->height,
                                   undo, below) ||
        levelZero->pixels != levels.front()->pixels || below.size() + 1 != levels.size())
        std::abort();
    for (std::size_t l = 0; l < below.size(); ++l)
        if (below[l]->pixels != levels[l + 1]->pixels)
            std::abort();
    // The opacity found while converting is the converted pixels' own, as
    // a plain scan of every alpha finds it.
    Renderer::PreparedLevelZero prepared;
    const std::size_t texels = static_cast<std::size_t>(levelZero->width) *
                               static_cast<std::size_t>(levelZero->height);
    bool opaque = texels > 0;
    for (std::size_t i = 0; i < texels; ++i)
        opaque = opaque && levelZero->GetPixels()[i * 4 + 3] == 255;
    if (!prepared.Prepare(name, false, 64, false) || prepared.opaque != opaque)
        std::abort();
    // The levels below made ahead beside a prepared level 0 (its bleed's
    // record noted): the same levels again, and level 0 as it was.
    Renderer::PreparedLevelZero ahead;
    if (!ahead.Prepare(name, false, 64, true) || !ahead.PrepareLevelsBelow() ||
        ahead.below.size() + 1 != levels.size())
        std::abort();
    for (std::size_t l = 0; l < ahead.below.size(); ++l) {
        const Renderer::Surface& made = *ahead.below[l];
        const Renderer::Surface& expected = *levels[l + 1];
        if (made.width != expected.width || made.height != expected.height ||
            made.pixels != expected.pixels)
            std::abort();
    }
    ahead.Use([&levels](std::uint8_t* pixels, std::int32_t, std::int32_t) {
        if (!std::equal(levels.front()->pixels.begin(), levels.front()->pixels.end(), pixels))
            std::abort();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    static const std::string image = Fuzz::ScratchPath("input.png");
    static const std::string raw = Fuzz::ScratchPath("input");
    Fuzz::WriteFile(image, data, size);
    Load(image);
    Fuzz::WriteFile(raw, data, size);
    Load(raw);
    return 0;
}
