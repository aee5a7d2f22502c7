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

#include "support/HostilePngs.h" // tests/

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

void AppendBytes(png_structp png, png_bytep data, std::size_t count) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), count);
}

// A PNG of the given colour type and depth written by libpng, 9 x 5, its
// samples a ramp: the kinds SDL2_image's writer never makes (palettes,
// grey, 16-bit samples, a transparent value, interlace) for the decoder's
// conversions to RGBA.
std::string LibpngSeed(int colourType, int depth, bool interlaced, bool transparent) {
    constexpr int Width = 9, Height = 5;
    const int channels = colourType == PNG_COLOR_TYPE_GRAY_ALPHA  ? 2
                         : colourType == PNG_COLOR_TYPE_RGB       ? 3
                         : colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                                                  : 1;
    const std::size_t rowBytes = (static_cast<std::size_t>(Width) * channels * depth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(Height, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < Height; ++y)
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<png_byte>(y * 37 + static_cast<int>(i) * 11);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    std::vector<png_color> palette;
    for (int k = 0; k < 1 << std::min(depth, 8); ++k)
        palette.push_back({static_cast<png_byte>(k * 16), static_cast<png_byte>(255 - k),
                           static_cast<png_byte>(k * 3)});
    const png_byte paletteAlpha[] = {0, 128, 255, 64};
    png_color_16 key{};
    key.gray = key.red = key.green = key.blue = 11;
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, &AppendBytes, nullptr);
    png_set_IHDR(png, info, Width, Height, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (transparent)
            png_set_tRNS(png, info, paletteAlpha, std::min(4, static_cast<int>(palette.size())),
                         nullptr);
    } else if (transparent) {
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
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

    seeds.Add("palette-4-translucent.png", LibpngSeed(PNG_COLOR_TYPE_PALETTE, 4, false, true));
    seeds.Add("palette-2-interlaced.png", LibpngSeed(PNG_COLOR_TYPE_PALETTE, 2, true, false));
    seeds.Add("grey-1.png", LibpngSeed(PNG_COLOR_TYPE_GRAY, 1, false, false));
    seeds.Add("grey-16-keyed-interlaced.png", LibpngSeed(PNG_COLOR_TYPE_GRAY, 16, true, true));
    seeds.Add("grey-alpha-8.png", LibpngSeed(PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false));
    seeds.Add("rgb-16-keyed.png", LibpngSeed(PNG_COLOR_TYPE_RGB, 16, false, true));
    seeds.Add("rgba-16-interlaced.png", LibpngSeed(PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false));

    // What no texel needs: texts that inflate to 55 MB from 55 KB of file,
    // and 48 MB of zeros compressed after a 16 x 16 picture's rows.
    const OrvaneTest::PngBytes texts =
        OrvaneTest::PngWithAncillaryChunks("zTXt", 7, 7'900'000).file;
    seeds.Add("text-chunks.png", texts.data(), texts.size());
    const OrvaneTest::PngBytes afterRows =
        OrvaneTest::PngWithDataAfterRows(48ull << 20, 1 << 20).file;
    seeds.Add("data-after-rows.png", afterRows.data(), afterRows.size());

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
