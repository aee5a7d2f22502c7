// Images and raw surfaces by file name, the way textures load them: the
// input is written under an image name (the format is told by content, and
// what no decoder takes is tried as a raw surface) and under a plain name
// (raw surfaces only), then made into a surface, measured by its header,
// decoded into mipmap levels and prepared for loading ahead.
//
// An image or a raw surface may declare any size a surface may take (up to
// 8192 x 8192): the reader must refuse what its file cannot hold before it
// takes the memory, and bound its time by what the file holds. libFuzzer's
// time limit (scripts/fuzz: -timeout) tells when it does not; so does a
// block larger than any picture the input's bytes can hold, which the
// target stops at after each name's load (libFuzzer's memory limit alone
// would let a picture of 256 MiB from a few bytes pass).

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "pal/PAL_ImageDecoder.h"
#include "renderer/Renderer_Surface.h"

#include "support/HostilePictures.h" // tests/
#include "support/HostilePngs.h"     // tests/

#include <SDL_image.h>
#include <png.h>

// jpeglib.h needs the size types declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define ORVANE_FUZZ_WATCHES_BLOCKS 1
#endif
#endif

namespace {

// The most bytes of picture one byte of file can hold: a 1-bit PNG at
// deflate's largest ratio (1,032 bytes of rows a byte, 8 texels a byte of
// rows, 4 bytes a texel). The other formats hold less: a progressive JPEG
// 2,048 (a bit a block of 64 texels), an RLE BMP 510 (255 texels in 2 bytes).
constexpr std::uint64_t MostPictureBytesPerFileByte = 1032 * 8 * 4;
// What a decode takes besides its picture: the decoders' own state, a few
// rows, the compared paths' small pictures.
constexpr std::uint64_t DecodingBytes = 32ull << 20;

// The largest block the program has been given since the last reset.
std::uint64_t largestBlock = 0;

#ifdef ORVANE_FUZZ_WATCHES_BLOCKS
void NoteBlock(const volatile void*, std::size_t size) {
    largestBlock = std::max<std::uint64_t>(largestBlock, size);
}
void NoteFree(const volatile void*) {}
void WatchBlocks() {
    __sanitizer_install_malloc_and_free_hooks(&NoteBlock, &NoteFree);
}
ORVANE_FUZZ_STARTUP(WatchBlocks);
#endif

// Pictures up to this size go through every path, each compared with the
// others. A larger one is only decoded, once: the paths share the decoder,
// and the conversions after it, which do the same for every size, would
// take several pictures' memory and, under the sanitizers, several seconds
// for the largest (the bleed of 8192 x 8192 transparent texels).
constexpr std::int64_t MaxComparedPixels = 1 << 16;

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

// A 13 x 7 colour JPEG written by libjpeg, progressive (its default script
// of ten scans) or sequential with a restart marker every row of blocks.
std::string LibjpegSeed(bool progressive) {
    constexpr int Width = 13, Height = 7;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    else
        info.restart_in_rows = 1;
    jpeg_start_compress(&info, TRUE);
    JSAMPLE row[Width * 3];
    while (info.next_scanline < info.image_height) {
        for (int i = 0; i < Width * 3; ++i)
            row[i] = static_cast<JSAMPLE>(i * 19 + static_cast<int>(info.next_scanline) * 37);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return file;
}

void AddBytes(Fuzz::Seeds& seeds, std::string_view name, const std::vector<std::uint8_t>& bytes) {
    seeds.Add(name, bytes.data(), bytes.size());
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

    seeds.Add("progressive.jpg", LibjpegSeed(true));
    seeds.Add("restarts.jpg", LibjpegSeed(false));

    // Large pictures in the fewest bytes their formats allow: flat grey in
    // two bits a block (sequential) or one (progressive), zeros at zlib's
    // best, one colour in runs of 255.
    using namespace OrvaneTest;
    AddBytes(seeds, "densest-baseline-1024.jpg", BaselineJpegOfZeros(1024, 1024, 4096));
    AddBytes(seeds, "densest-progressive-1024.jpg", ProgressiveJpegOfZeros(1024, 1024, 2048, 9, 2));
    const PngBytes zeros = DeflatedThenFilled({}, std::uint64_t{4096 + 1} * 1024, 0);
    AddBytes(seeds, "densest-1024.png", PngFile(1024, 1024, {}, zeros, 1 << 20));
    AddBytes(seeds, "densest-runs-1020x256.bmp",
             BmpFile(1020, 256, 8, BmpRunLength8, RunsOfOneColour(1020, 256, 200)));
    // Pictures of 8192 x 8192 claimed by a few bytes: each is refused
    // before its picture is taken.
    AddBytes(seeds, "claims-in-158-bytes.jpg", BaselineJpegOfZeros(8192, 8192, 18));
    AddBytes(seeds, "claims-500-scans-of-a-byte.jpg", ProgressiveJpegOfZeros(8192, 8192, 1, 499, 1));
    AddBytes(seeds, "claims-2000-scans-of-a-byte.jpg",
             ProgressiveJpegOfZeros(8192, 8192, 1, 1999, 1));
    AddBytes(seeds, "claims-in-69-bytes.png",
             PngFile(8192, 8192, {}, PngBytes(zeros.begin(), zeros.begin() + 12), 1 << 20));
    AddBytes(seeds, "claims-in-70-bytes.bmp", BmpFile(8192, 8192, 24, 0, PngBytes(16, 0)));
    AddBytes(seeds, "claims-runs-in-120-bytes.bmp", BmpFile(8192, 8192, 4, BmpRunLength4, {0, 1}));
    // Four full-resolution components of 8192 x 8192 at a bit a block: the
    // file holds the picture, but its coefficients outgrow what libjpeg may
    // take (seen with a -max_len of at least its 524 KB).
    AddBytes(seeds, "claims-four-components.jpg",
             ProgressiveJpegOfZeros(8192, 8192, JpegBlocks(8192, 8192) * 4 / 8, 0, 0, 4));

    // A raw surface: format, width, height, pitch, then the pixels.
    Core::MemoryFile raw;
    raw << std::int32_t(0) << std::int32_t(3) << std::int32_t(2) << std::int32_t(12);
    for (std::uint8_t i = 0; i < 24; ++i)
        raw << i;
    seeds.Add("three-by-two.raw", raw);
    // A bare header claiming 8192 x 8192.
    Core::MemoryFile claim;
    claim << std::int32_t(0) << std::int32_t(8192) << std::int32_t(8192) << std::int32_t(8192 * 4);
    seeds.Add("claims-8192-raw", claim);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

// The pixels of the picture the file's image header declares; 0 without
// one.
std::int64_t DeclaredImagePixels(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    PAL::ImageHeader header;
    std::int64_t pixels = 0;
    if (PAL::ReadImageHeader(file, header))
        pixels = std::int64_t{header.width} * header.height;
    SDL_RWclose(file);
    return pixels;
}

void Load(const std::string& path) {
    const Core::String name = Core::ToEnginePath(path);
    std::int32_t width = 0, height = 0;
    Renderer::PeekSurfaceSize(name, width, height);
    if (!Renderer::IsImageFileName(name)) {
        // A raw surface alone, whatever its header claims; measured by its
        // header as loading makes it, or refused by both.
        const Core::Ref<Renderer::Surface> surface(new Renderer::Surface(name));
        if (surface->width != width || surface->height != height)
            std::abort();
        return;
    }
    if (DeclaredImagePixels(path) > MaxComparedPixels) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            SDL_FreeSurface(PAL::DecodeImage(file, Renderer::Surface::MaxPixelBytes));
            SDL_RWclose(file);
        }
        return;
    }
    // The image, or the raw surface, of any size, where no decoder takes
    // the file.
    const Core::Ref<Renderer::Surface> surface(new Renderer::Surface(name));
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
    for (const std::string* path : {&image, &raw}) {
        Fuzz::WriteFile(*path, data, size);
        largestBlock = 0;
        Load(*path);
        // A picture that took more than its file can hold was taken by what
        // the file claims.
        if (largestBlock > MostPictureBytesPerFileByte * size + DecodingBytes) {
            std::fprintf(stderr, "a block of %llu bytes for %zu bytes of file\n",
                         static_cast<unsigned long long>(largestBlock), size);
            std::abort();
        }
    }
    return 0;
}
