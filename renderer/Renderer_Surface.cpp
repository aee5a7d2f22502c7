#include "renderer/Renderer_Surface.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_Report.h"
#include "core/Core_String.h"
#include "renderer/Renderer_TextureSize.h"

#include "pal/PAL_ImageDecoder.h"

#include <stb/stb_image_resize.h>

#include <array>
#include <cstring>
#include <memory>

namespace Renderer {

namespace {

constexpr std::int32_t BytesPerPixel = 4;

// Width x height x 4 when both are positive and the product stays within
// what a surface may take; 0 otherwise.
std::uint64_t PixelBytes(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    // Both factors are below 2^31, so the product stays below 2^64.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * BytesPerPixel;
    return bytes <= Surface::MaxPixelBytes ? bytes : 0;
}

struct RWopsCloser {
    void operator()(SDL_RWops* source) const { SDL_RWclose(source); }
};
using FileHandle = std::unique_ptr<SDL_RWops, RWopsCloser>;

FileHandle OpenForReading(std::string_view fileName) {
    const Core::String native = Core::ToNativePath(fileName);
    // Only a regular file: a FIFO or a device named by a level would block.
    std::FILE* stream = Core::OpenRegularFile(native.c_str());
    if (stream == nullptr)
        return FileHandle();
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr)
        std::fclose(stream);
    return FileHandle(source);
}

// An image decoded to RGBA, rows top-down as the decoder gives them, packed.
struct DecodedImage {
    Core::Vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The size from an image file's header; false when it is none of the three
// formats or larger than a surface may be.
bool ReadImageHeader(SDL_RWops* file, std::int32_t& width, std::int32_t& height) {
    PAL::ImageHeader header;
    if (!PAL::ReadImageHeader(file, header) || PixelBytes(header.width, header.height) == 0)
        return false;
    width = header.width;
    height = header.height;
    return true;
}

bool DecodeImage(std::string_view fileName, DecodedImage& image) {
    if (!IsImageFileName(fileName))
        return false;
    FileHandle file = OpenForReading(fileName);
    if (!file)
        return false;
    // The decoder checks the header's size against the limit before it
    // allocates anything for the pixels.
    SDL_Surface* decoded = PAL::DecodeImage(file.get(), Surface::MaxPixelBytes);
    if (decoded == nullptr)
        return false;
    image.width = decoded->w;
    image.height = decoded->h;
    const std::size_t row = static_cast<std::size_t>(decoded->w) * BytesPerPixel;
    image.pixels.resize(row * static_cast<std::size_t>(decoded->h));
    const auto* source = static_cast<const std::uint8_t*>(decoded->pixels);
    for (std::int32_t y = 0; y < decoded->h; ++y)
        std::memcpy(image.pixels.data() + row * static_cast<std::size_t>(y),
                    source + static_cast<std::ptrdiff_t>(y) * decoded->pitch, row);
    SDL_FreeSurface(decoded);
    return image.width > 0 && image.height > 0;
}

// The colour a fully transparent texel takes: the average of its visible
// neighbours in the unconverted image, alpha staying 0; a texel with no
// visible neighbour keeps its own bytes. Sums and quotients are floats,
// truncated toward zero.
std::array<std::uint8_t, 4> BleedTransparentTexel(const std::uint8_t* image, std::int32_t width,
                                                  std::int32_t height, std::int32_t x,
                                                  std::int32_t y) {
    static constexpr int neighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                             {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int visible = 0;
    for (const auto& offset : neighbours) {
        const std::int32_t nx = x + offset[0], ny = y + offset[1];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            continue;
        const std::uint8_t* texel = image + (static_cast<std::size_t>(ny) * width + nx) * 4;
        if (texel[3] == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            sum[c] += static_cast<float>(texel[c]);
        ++visible;
    }
    const std::uint8_t* own = image + (static_cast<std::size_t>(y) * width + x) * 4;
    if (visible == 0)
        return {own[0], own[1], own[2], own[3]};
    const float n = static_cast<float>(visible);
    return {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
            static_cast<std::uint8_t>(sum[2] / n), 0};
}

// Writes a top-down RGBA image into bottom-up surface rows, bleeding every
// transparent texel from the unconverted image.
void ConvertImage(const std::uint8_t* image, std::int32_t width, std::int32_t height,
                  std::uint8_t* out) {
    for (std::int32_t y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = image + static_cast<std::size_t>(y) * width * 4;
        for (std::int32_t x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* texel = row + static_cast<std::size_t>(x) * 4;
            if (texel[3] != 0) {
                out[0] = texel[0];
                out[1] = texel[1];
                out[2] = texel[2];
                out[3] = texel[3];
            } else {
                const auto bled = BleedTransparentTexel(image, width, height, x, y);
                out[0] = bled[0];
                out[1] = bled[1];
                out[2] = bled[2];
                out[3] = bled[3];
            }
        }
    }
}

} // namespace

Surface::Surface(std::string_view fileName) {
    if (LoadImage(fileName))
        return;
    if (!fileName.empty() && ReadRawFile(fileName))
        return;
    if (!fileName.empty())
        Core::ReportUnreadable("picture", fileName, "the default pattern stands in");
    MakeDefaultPattern();
}

Surface::Surface(std::int32_t width, std::int32_t height, std::int32_t format) : format(format) {
    const std::uint64_t bytes = PixelBytes(width, height);
    if (bytes == 0)
        return;
    this->width = width;
    this->height = height;
    pitch = width * BytesPerPixel;
    pixels.assign(bytes, 0);
}

bool Surface::LoadImage(std::string_view fileName) {
    DecodedImage image;
    if (!DecodeImage(fileName, image))
        return false;
    format = 0;
    width = image.width;
    height = image.height;
    pitch = width * BytesPerPixel;
    pixels.assign(PixelBytes(width, height), 0);
    ConvertImage(image.pixels.data(), width, height, pixels.data());
    return true;
}

bool Surface::ReadRawFile(std::string_view fileName) {
    const Core::String path(fileName);
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    if (!file.IsOpen())
        return false;
    std::int32_t header[4] = {0, 0, 0, 0};
    file >> header[0] >> header[1] >> header[2] >> header[3];
    // A damaged image lands here too (a PNG's signature reads as a width of
    // 0x0A1A0A0D): a header that is cut short, or whose size is not positive
    // or too large, is refused and the default pattern is used instead.
    const std::uint64_t bytes = PixelBytes(header[1], header[2]);
    if (file.Failed() || bytes == 0)
        return false;
    format = header[0];
    width = header[1];
    height = header[2];
    pitch = header[3];
    // A file shorter than its header promises leaves the missing bytes 0.
    pixels.assign(bytes, 0);
    const std::uint64_t available = std::min<std::uint64_t>(bytes, file.GetRemaining());
    file.Read(pixels.data(), static_cast<std::uint32_t>(available));
    return true;
}

void Surface::MakeDefaultPattern() {
    format = 0;
    width = DefaultPatternSize;
    height = DefaultPatternSize;
    pitch = width * BytesPerPixel;
    pixels.resize(static_cast<std::size_t>(pitch) * height);
    std::uint8_t* out = pixels.data();
    for (std::int32_t i = 0; i < height; ++i)
        for (std::int32_t j = 0; j < width; ++j, out += 4) {
            const auto grey = static_cast<std::uint8_t>(i ^ j);
            out[0] = out[1] = out[2] = grey;
            out[3] = 255;
        }
}

bool IsImageFileName(std::string_view fileName) {
    Core::String upper(fileName);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper.EndsWith(".PNG") || upper.EndsWith(".BMP") || upper.EndsWith(".JPG");
}

Core::Ref<Surface> SurfaceFromImage(const std::uint8_t* topDownPixels, std::int32_t width,
                                    std::int32_t height) {
    Core::Ref<Surface> surface = new (__FILE__, __LINE__) Surface(width, height, 0);
    if (!surface->pixels.empty())
        ConvertImage(topDownPixels, width, height, surface->GetPixels());
    return surface;
}

bool DecodeImageLevels(std::string_view fileName, bool mipmaps, bool npot, std::int32_t maxSize,
                       Core::Vector<Core::Ref<Surface>>& levels, std::int32_t& width,
                       std::int32_t& height) {
    width = 0;
    height = 0;
    levels.clear();
    DecodedImage image;
    if (!DecodeImage(fileName, image))
        return false;
    width = image.width;
    height = image.height;

    const TextureSize target = TargetTextureSize(width, height, npot, maxSize);
    Core::Vector<std::uint8_t> scaled;
    for (const TextureSize& level : TextureLevelSizes(target, mipmaps)) {
        if (level.width == width && level.height == height) {
            levels.push_back(SurfaceFromImage(image.pixels.data(), width, height));
            continue;
        }
        // Each level is scaled from the decoded image itself, not from the
        // level above, with alpha-weighted filtering and clamped edges.
        scaled.assign(static_cast<std::size_t>(level.width) * level.height * BytesPerPixel, 0);
        stbir_resize_uint8_generic(image.pixels.data(), width, height, 0, scaled.data(),
                                   level.width, level.height, 0, BytesPerPixel, 3, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR,
                                   nullptr);
        levels.push_back(SurfaceFromImage(scaled.data(), level.width, level.height));
    }
    return true;
}

void PeekSurfaceSize(std::string_view fileName, std::int32_t& width, std::int32_t& height) {
    width = Surface::DefaultPatternSize;
    height = Surface::DefaultPatternSize;
    if (fileName.empty())
        return;
    if (IsImageFileName(fileName)) {
        FileHandle file = OpenForReading(fileName);
        if (file && ReadImageHeader(file.get(), width, height))
            return;
    }
    const Core::String path(fileName);
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    std::int32_t header[3] = {0, 0, 0};
    file >> header[0] >> header[1] >> header[2];
    if (!file.Failed() && PixelBytes(header[1], header[2]) != 0) {
        width = header[1];
        height = header[2];
    }
}

} // namespace Renderer
