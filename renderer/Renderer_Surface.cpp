#include "renderer/Renderer_Surface.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_Report.h"
#include "core/Core_String.h"
#include "renderer/Renderer_TextureSize.h"

#include "pal/PAL_ImageDecoder.h"

#include <stb/stb_image_resize.h>

#include <cstring>
#include <memory>
#include <new>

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

// The pixel bytes of a raw surface file whose header (format, width,
// height, pitch) was just read from file, or 0 when the file is refused. A
// damaged image lands here too (a PNG's signature reads as a width of
// 0x0A1A0A0D): a header that is cut short, or whose size is not positive or
// too large, is refused; so is one whose file does not hold every byte of
// the picture it declares (the pixels are stored as they are, a byte of
// file for each byte of picture), before the picture's memory is taken. The
// pitch is kept as read, never used for reading: width x 4 bytes a row are.
std::uint64_t RawPixelBytes(const Core::File& file, const std::int32_t (&header)[4]) {
    const std::uint64_t bytes = PixelBytes(header[1], header[2]);
    if (file.Failed() || bytes == 0 || file.GetRemaining() < bytes)
        return 0;
    return bytes;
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

} // namespace

// Named rather than anonymous: a prepared level 0 keeps these beyond this
// file's functions, and a unity build puts the file beside others.
namespace surfaceDecode {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// An image decoded to RGBA, rows top-down as the decoder gives them, packed:
// the decoder's own pixels when its rows are packed already, else a packed
// copy.
struct DecodedImage {
    std::unique_ptr<SDL_Surface, SurfaceFreer> decoded;
    Core::Vector<std::uint8_t> packed;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::uint8_t* Pixels() {
        return packed.empty() ? static_cast<std::uint8_t*>(decoded->pixels) : packed.data();
    }
    // The pixels are no longer needed.
    void Release() {
        decoded.reset();
        Core::Vector<std::uint8_t>().swap(packed);
    }
};

} // namespace surfaceDecode

namespace {

using surfaceDecode::DecodedImage;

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

// The decoded image of a file named as an image. With memory, the decoder
// writes the pixels where memory puts them (PAL::PictureMemory), and they
// are never copied: image then only points at them.
bool DecodeImage(std::string_view fileName, DecodedImage& image,
                 const PAL::PictureMemory& memory = {}) {
    if (!IsImageFileName(fileName))
        return false;
    FileHandle file = OpenForReading(fileName);
    if (!file)
        return false;
    // The decoder checks the header's size against the limit before it
    // allocates anything for the pixels.
    image.decoded.reset(PAL::DecodeImage(file.get(), Surface::MaxPixelBytes, memory));
    SDL_Surface* decoded = image.decoded.get();
    if (decoded == nullptr || decoded->w <= 0 || decoded->h <= 0)
        return false;
    image.width = decoded->w;
    image.height = decoded->h;
    const std::size_t row = static_cast<std::size_t>(decoded->w) * BytesPerPixel;
    if (static_cast<std::size_t>(decoded->pitch) != row) {
        image.packed.resize(row * static_cast<std::size_t>(decoded->h));
        const auto* source = static_cast<const std::uint8_t*>(decoded->pixels);
        for (std::int32_t y = 0; y < decoded->h; ++y)
            std::memcpy(image.packed.data() + row * static_cast<std::size_t>(y),
                        source + static_cast<std::ptrdiff_t>(y) * decoded->pitch, row);
        image.decoded.reset();
    }
    return true;
}

// Memory for a decoded picture in pixels, sized to it.
PAL::PictureMemory MemoryIn(Core::Vector<std::uint8_t>& pixels) {
    return [&pixels](std::int32_t width, std::int32_t height) -> void* {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                      BytesPerPixel);
        return pixels.data();
    };
}

// The colour a fully transparent texel takes: the average of its visible
// neighbours in the unconverted image, alpha staying 0; a texel with no
// visible neighbour keeps its own bytes. rows holds the image's row above
// the texel's, its own and the one below (null beyond the image's edge).
// The quotients truncate: a sum of at most 8 x 255 over at most 8 texels is
// never within a float's rounding of the next integer, so these integer
// quotients are the truncated float ones of the average.
void BleedTransparentTexel(const std::uint8_t* const rows[3], std::int32_t x, std::int32_t width,
                           std::uint8_t* out) {
    const std::int32_t first = x > 0 ? x - 1 : x;
    const std::int32_t last = x + 1 < width ? x + 1 : x;
    std::uint32_t sum[3] = {0, 0, 0};
    std::uint32_t visible = 0;
    // Without branches on the neighbours' alpha: most transparent texels
    // lie in transparent areas, where a branch per neighbour mispredicts at
    // every sprite's edge.
    const auto add = [&sum, &visible](const std::uint8_t* texel) {
        const std::uint32_t mask = 0u - static_cast<std::uint32_t>(texel[3] != 0);
        sum[0] += texel[0] & mask;
        sum[1] += texel[1] & mask;
        sum[2] += texel[2] & mask;
        visible += mask & 1u;
    };
    for (int r = 0; r < 3; ++r) {
        if (rows[r] == nullptr)
            continue;
        for (std::int32_t nx = first; nx <= last; ++nx)
            if (r != 1 || nx != x)
                add(rows[r] + static_cast<std::size_t>(nx) * BytesPerPixel);
    }
    if (visible == 0)
        return;
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(sum[c] / visible);
    out[3] = 0;
}

// Whether the eight texels from texel all have alpha 255: their four 64-bit
// words ANDed keep every alpha byte all ones. The mask is made of bytes, so
// it picks the alpha bytes in either byte order.
bool EightOpaque(const std::uint8_t* texel) {
    constexpr std::uint8_t alphaBytes[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    std::uint64_t alphas = 0;
    std::memcpy(&alphas, alphaBytes, sizeof alphas);
    std::uint64_t words[4];
    std::memcpy(words, texel, sizeof words);
    return (words[0] & words[1] & words[2] & words[3] & alphas) == alphas;
}

// Bleeds the transparent texels of one row where it lies: out is rows[1],
// given writable. With undo, each texel whose colour changed is
// noted there (firstTexel is the row's first index in the surface's order)
// with its colour before. True when every texel of the row has alpha 255:
// the pass tests every alpha anyway, so a picture's opacity costs no pass
// of its own.
bool BleedRow(const std::uint8_t* const rows[3], std::int32_t width, std::uint8_t* out,
              std::uint32_t firstTexel, BleedUndo* undo) {
    // Whether any of the three rows is visible in column x. The bleed
    // changes colours of texels of alpha 0 alone, so the alphas read here
    // are the unconverted image's though out is rows[1] itself.
    const auto columnVisible = [rows](std::int32_t x) {
        const std::size_t at = static_cast<std::size_t>(x) * BytesPerPixel + 3;
        std::uint8_t alpha = rows[1][at];
        if (rows[0] != nullptr)
            alpha |= rows[0][at];
        if (rows[2] != nullptr)
            alpha |= rows[2][at];
        return alpha != 0;
    };
    // Most transparent texels lie inside transparent areas, where nothing
    // is visible around them and they keep their bytes: walking a run of
    // them, each step looks at one new column's alphas instead of adding up
    // eight neighbours. The three columns' visibility around the last
    // transparent texel looked at, which was at column `seen`.
    std::int32_t seen = -2;
    bool left = false, centre = false, right = false;
    bool opaque = true;
    for (std::int32_t x = 0; x < width; ++x, out += BytesPerPixel) {
        if (out[3] != 0) {
            opaque = opaque && out[3] == 255;
            // Inside an opaque area, as all of an opaque picture is, the
            // next eight texels are passed over at once.
            if (x + 9 <= width && EightOpaque(out + BytesPerPixel)) {
                x += 8;
                out += 8 * BytesPerPixel;
            }
            continue;
        }
        opaque = false;
        if (seen == x - 1) {
            left = centre;
            centre = right;
        } else {
            left = x > 0 && columnVisible(x - 1);
            centre = columnVisible(x);
        }
        right = x + 1 < width && columnVisible(x + 1);
        seen = x;
        if (!left && !centre && !right)
            continue;
        const std::uint8_t before[3] = {out[0], out[1], out[2]};
        BleedTransparentTexel(rows, x, width, out);
        if (undo != nullptr && std::memcmp(out, before, 3) != 0) {
            undo->texels.push_back(firstTexel + static_cast<std::uint32_t>(x));
            undo->colours.insert(undo->colours.end(), before, before + 3);
        }
    }
    return opaque;
}

// Turns a top-down RGBA image into surface rows where it lies: every
// transparent texel bled (bottom row first, so that undo is noted in the
// surface's order), then the rows turned bottom-up. In place the bleed
// reads what it reads from the unconverted image: it changes texels of
// alpha 0 only, leaves their alpha 0, and takes colours from visible
// texels alone. No second image-sized buffer is made and faulted in.
// True when every texel has alpha 255.
bool ConvertImageInPlace(std::uint8_t* image, std::int32_t width, std::int32_t height,
                         BleedUndo* undo) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel;
    bool opaque = width > 0 && height > 0;
    for (std::int32_t y = height - 1; y >= 0; --y) {
        std::uint8_t* row = image + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* const rows[3] = {y > 0 ? row - rowBytes : nullptr, row,
                                             y + 1 < height ? row + rowBytes : nullptr};
        const auto surfaceRow = static_cast<std::uint32_t>(height - 1 - y);
        opaque = BleedRow(rows, width, row, surfaceRow * static_cast<std::uint32_t>(width),
                          undo) &&
                 opaque;
    }
    std::unique_ptr<std::uint8_t[]> spare(new std::uint8_t[rowBytes]);
    for (std::int32_t y = 0; y < height / 2; ++y) {
        std::uint8_t* top = image + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* bottom = image + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::memcpy(spare.get(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, spare.get(), rowBytes);
    }
    return opaque;
}

// The source texels a level's texel i covers along one side: 2i and 2i + 1;
// the last texel also takes the odd one left over (2i + 2), and a side of 1
// stays 1.
struct BoxSpan {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

BoxSpan SpanOf(std::int32_t i, std::int32_t fromSize, std::int32_t toSize) {
    if (fromSize == toSize)
        return {i, 1};
    const bool leftover = i == toSize - 1 && fromSize > 2 * toSize;
    return {2 * i, leftover ? 3 : 2};
}

// Adds a column of count texels, one a row from texel on, rowStep bytes
// apart, into a box's sums.
struct BoxSums {
    std::uint32_t weighted[3] = {0, 0, 0};
    std::uint32_t plain[3] = {0, 0, 0};
    std::uint32_t alpha = 0;

    void AddColumn(const std::uint8_t* texel, std::ptrdiff_t rowStep, std::int32_t count) {
        for (std::int32_t n = 0; n < count; ++n, texel += rowStep) {
            for (int c = 0; c < 3; ++c) {
                weighted[c] += static_cast<std::uint32_t>(texel[c]) * texel[3];
                plain[c] += texel[c];
            }
            alpha += texel[3];
        }
    }
    void Write(std::uint8_t* to, std::uint32_t count) const {
        for (int c = 0; c < 3; ++c)
            to[c] = static_cast<std::uint8_t>(alpha != 0 ? (weighted[c] + alpha / 2) / alpha
                                                         : (plain[c] + count / 2) / count);
        to[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
    }
};

// A 2 x 2 box whose four alphas are equal, halved without a division: with
// alpha a the weighted quotient (a * sum + 2a) / 4a is (sum + 2) / 4 exactly,
// as is the plain one where a is 0, and the alpha's (4a + 2) / 4 is a again.
// That is the inside of every opaque picture. The four channels are summed
// at once, every other byte in 16-bit fields side by side (each byte goes
// back where it came from, whatever the byte order). False, writing
// nothing, where the alphas differ.
bool HalveEvenAlphaBox(const std::uint8_t* top, const std::uint8_t* below, std::uint8_t* to) {
    const std::uint8_t alpha = top[3];
    if (top[7] != alpha || below[3] != alpha || below[7] != alpha)
        return false;
    std::uint32_t box[4];
    std::memcpy(&box[0], top, 2 * BytesPerPixel);
    std::memcpy(&box[2], below, 2 * BytesPerPixel);
    std::uint32_t even = 0x00020002u;
    std::uint32_t odd = 0x00020002u;
    for (const std::uint32_t texel : box) {
        even += texel & 0x00FF00FFu;
        odd += (texel >> 8) & 0x00FF00FFu;
    }
    const std::uint32_t halved = ((even >> 2) & 0x00FF00FFu) | (((odd >> 2) & 0x00FF00FFu) << 8);
    std::memcpy(to, &halved, BytesPerPixel);
    return true;
}

// Halves an RGBA image (each side floor(size / 2), at least 1) with a box
// filter over 2 x 2 texels (up to 3 x 3 at an odd edge), into a packed
// top-down image. Its rows are read from the top one on, fromRowStep bytes
// apart: negative for an image stored bottom row first, which is then read
// where it lies, not turned over first. Colour is weighted by alpha, so
// that transparent texels do not darken the edges of what is visible; where
// every texel is transparent the colours are averaged plainly. Quotients
// round to nearest; the sums are of integers, so the order the texels are
// read in changes nothing.
void HalveImage(const std::uint8_t* fromTop, std::ptrdiff_t fromRowStep, std::int32_t fromWidth,
                std::int32_t fromHeight, std::uint8_t* to, std::int32_t toWidth,
                std::int32_t toHeight) {
    // Every column but the last covers two texels; the last also takes the
    // odd one left over (and a width of 1 stays 1).
    const BoxSpan lastColumns = SpanOf(toWidth - 1, fromWidth, toWidth);
    for (std::int32_t y = 0; y < toHeight; ++y) {
        const BoxSpan rows = SpanOf(y, fromHeight, toHeight);
        const std::uint8_t* row = fromTop + static_cast<std::ptrdiff_t>(rows.first) * fromRowStep;
        const auto pairCount = static_cast<std::uint32_t>(rows.count * 2);
        for (std::int32_t x = 0; x < toWidth - 1; ++x, to += BytesPerPixel) {
            const std::uint8_t* texel = row + static_cast<std::size_t>(2 * x) * BytesPerPixel;
            if (rows.count == 2 && HalveEvenAlphaBox(texel, texel + fromRowStep, to))
                continue;
            BoxSums sums;
            sums.AddColumn(texel, fromRowStep, rows.count);
            sums.AddColumn(texel + BytesPerPixel, fromRowStep, rows.count);
            sums.Write(to, pairCount);
        }
        BoxSums sums;
        const std::uint8_t* texel = row + static_cast<std::size_t>(lastColumns.first) * BytesPerPixel;
        for (std::int32_t n = 0; n < lastColumns.count; ++n, texel += BytesPerPixel)
            sums.AddColumn(texel, fromRowStep, rows.count);
        sums.Write(to, static_cast<std::uint32_t>(rows.count * lastColumns.count));
        to += BytesPerPixel;
    }
}

} // namespace

Surface::Surface(std::string_view fileName) {
    // While the game quits nothing is read: the pictures asked for then are
    // never shown, and no more of them is told.
    if (PAL::DecodingStopped()) {
        MakeDefaultPattern();
        return;
    }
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
    // Decoded straight into a buffer of the surface's own and converted
    // there: one picture's memory, never the decoder's and a converted copy
    // beside it. Swapped in once whole, so a failed decode changes nothing.
    Core::Vector<std::uint8_t> decoded;
    DecodedImage image;
    if (!DecodeImage(fileName, image, MemoryIn(decoded)))
        return false;
    const std::size_t bytes = PixelBytes(image.width, image.height);
    // The decoder writes into the memory given; were a picture ever left
    // elsewhere, it is copied in.
    if (image.Pixels() != decoded.data())
        decoded.assign(image.Pixels(), image.Pixels() + bytes);
    image.Release();
    ConvertImageInPlace(decoded.data(), image.width, image.height, nullptr);
    format = 0;
    width = image.width;
    height = image.height;
    pitch = width * BytesPerPixel;
    pixels.swap(decoded);
    return true;
}

bool Surface::ReadRawFile(std::string_view fileName) {
    const Core::String path(fileName);
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    if (!file.IsOpen())
        return false;
    std::int32_t header[4] = {0, 0, 0, 0};
    file >> header[0] >> header[1] >> header[2] >> header[3];
    const std::uint64_t bytes = RawPixelBytes(file, header);
    if (bytes == 0)
        return false;
    // Read into a buffer of its own: the surface stays as it was should the
    // read fail.
    Core::Vector<std::uint8_t> read(bytes);
    file.Read(read.data(), static_cast<std::uint32_t>(bytes));
    if (file.Failed())
        return false;
    format = header[0];
    width = header[1];
    height = header[2];
    pitch = header[3];
    pixels.swap(read);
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

bool OpaquePixels(const std::uint8_t* pixels, std::size_t count) {
    if (count == 0)
        return false;
    // Eight texels a step: a screen-sized picture is scanned in a fraction
    // of the time a branch per texel takes.
    std::size_t texel = 0;
    for (; texel + 8 <= count; texel += 8)
        if (!EightOpaque(pixels + texel * BytesPerPixel))
            return false;
    for (; texel < count; ++texel)
        if (pixels[texel * BytesPerPixel + 3] != 255)
            return false;
    return true;
}

namespace surfaceDecode {

// Level 0 of a texture before its bleed, top-down: the decoded image, or a
// copy scaled to the size the hardware needs. With into, level 0 is made
// there: decoded straight into it, or scaled into it.
struct LevelZeroSource {
    DecodedImage image;
    std::unique_ptr<std::uint8_t[]> scaled;
    Core::Vector<std::uint8_t>* into = nullptr;
    std::uint8_t* pixels = nullptr;
    TextureSize size;

    void Release() {
        image.Release();
        scaled.reset();
        pixels = nullptr;
    }
};

} // namespace surfaceDecode

namespace {

using surfaceDecode::LevelZeroSource;

bool DecodeLevelZeroSource(std::string_view fileName, bool npot, std::int32_t maxSize,
                           LevelZeroSource& source, std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
    DecodedImage& image = source.image;
    // Decoded into source.into when level 0 keeps the decoded size; a picture
    // to be scaled stays in the decoder's memory, scaled from there.
    PAL::PictureMemory memory;
    if (source.into != nullptr)
        memory = [&source, npot, maxSize](std::int32_t w, std::int32_t h) -> void* {
            const TextureSize target = TargetTextureSize(w, h, npot, maxSize);
            return target.width == w && target.height == h ? MemoryIn(*source.into)(w, h)
                                                           : nullptr;
        };
    if (!DecodeImage(fileName, image, memory))
        return false;
    width = image.width;
    height = image.height;
    const TextureSize target = TargetTextureSize(width, height, npot, maxSize);
    source.size = target;
    // Level 0 is the decoded image itself unless the hardware needs another
    // size; then it alone is scaled from the image, with alpha-weighted
    // filtering and clamped edges.
    source.pixels = image.Pixels();
    const std::size_t targetBytes =
        static_cast<std::size_t>(target.width) * target.height * BytesPerPixel;
    std::uint8_t* scaled = nullptr;
    if (target.width == width && target.height == height) {
        if (source.into == nullptr || source.pixels == source.into->data())
            return true;
        // Decoded elsewhere after all: copied in.
        source.into->assign(source.pixels, source.pixels + targetBytes);
        image.Release();
        source.pixels = source.into->data();
        return true;
    }
    if (source.into != nullptr) {
        source.into->resize(targetBytes);
        scaled = source.into->data();
    } else {
        // Written whole before it is read: not zeroed first.
        source.scaled.reset(new std::uint8_t[targetBytes]);
        scaled = source.scaled.get();
    }
    // The resampler fails only when its own working memory cannot be had;
    // the level is then transparent black, never unwritten bytes.
    if (!stbir_resize_uint8_generic(source.pixels, width, height, 0, scaled, target.width,
                                    target.height, 0, BytesPerPixel, 3, 0, STBIR_EDGE_CLAMP,
                                    STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr))
        std::memset(scaled, 0, targetBytes);
    image.Release();
    source.pixels = scaled;
    return true;
}

// Makes levels 1 and below from level 0 before its bleed (size; its top
// row at levelZeroTop, each next row levelZeroRowStep bytes on) and hands
// each to use, level 1 first, unbled and top row first, packed, with its
// size: use may change those pixels (the next level is made from them
// beforehand). Every level is the one above halved with a box filter: a
// pass over a quarter of the texels instead of a full-image resample per
// level. Level l is made in the memory levelMemory(l, its size) gives,
// which must stay as it is until level l + 1 is made from it and use has
// had it. sourceDone is called once level 0's pixels are read no more.
template <typename LevelMemory, typename SourceDone, typename Use>
void HalveLevels(const std::uint8_t* levelZeroTop, std::ptrdiff_t levelZeroRowStep,
                 TextureSize size, LevelMemory levelMemory, SourceDone sourceDone, Use use) {
    const Core::Vector<TextureSize> sizes = TextureLevelSizes(size, true);
    if (sizes.size() < 2) {
        sourceDone();
        return;
    }
    std::uint8_t* level = levelMemory(std::size_t{1}, sizes[1]);
    HalveImage(levelZeroTop, levelZeroRowStep, size.width, size.height, level, sizes[1].width,
               sizes[1].height);
    sourceDone();
    for (std::size_t l = 1; l < sizes.size(); ++l) {
        const TextureSize& at = sizes[l];
        std::uint8_t* next = nullptr;
        if (l + 1 < sizes.size()) {
            next = levelMemory(l + 1, sizes[l + 1]);
            HalveImage(level, static_cast<std::ptrdiff_t>(at.width) * BytesPerPixel, at.width,
                       at.height, next, sizes[l + 1].width, sizes[l + 1].height);
        }
        use(level, at);
        level = next;
    }
}

// Memory for levels handed on and then dropped: two scratch buffers, one of
// level 1's size for the odd levels and one of level 2's for the even ones
// (each level is made from the one before, which is of the other parity),
// written whole before they are read: five sixteenths of level 0's size
// where two of level 1's took a half.
class LevelScratch {
public:
    std::uint8_t* operator()(std::size_t level, TextureSize size) {
        std::unique_ptr<std::uint8_t[]>& buffer = level % 2 == 1 ? odd : even;
        // The first asked of each parity is its largest.
        if (!buffer)
            buffer.reset(new std::uint8_t[static_cast<std::size_t>(size.width) *
                                          static_cast<std::size_t>(size.height) * BytesPerPixel]);
        return buffer.get();
    }

private:
    std::unique_ptr<std::uint8_t[]> odd;
    std::unique_ptr<std::uint8_t[]> even;
};

// Levels 1 and below appended to levels as surfaces of their own, each made
// in its surface's pixels, then bled there and turned bottom-up: no level
// is held twice. As HalveLevels otherwise.
template <typename SourceDone>
void AppendLevelsBelow(const std::uint8_t* levelZeroTop, std::ptrdiff_t levelZeroRowStep,
                       TextureSize size, Core::Vector<Core::Ref<Surface>>& levels,
                       SourceDone sourceDone) {
    HalveLevels(
        levelZeroTop, levelZeroRowStep, size,
        [&levels](std::size_t, TextureSize at) {
            levels.push_back(new (__FILE__, __LINE__) Surface(at.width, at.height, 0));
            return levels.back()->GetPixels();
        },
        sourceDone,
        [](std::uint8_t* pixels, TextureSize at) {
            ConvertImageInPlace(pixels, at.width, at.height, nullptr);
        });
}

// Puts the colours before level 0's bleed back into its bled, bottom-up
// pixels for as long as it is read; false, changing nothing, for a size
// without texels or a record that does not fit it.
class UnbledLevelZero {
public:
    UnbledLevelZero(std::uint8_t* levelZero, std::int32_t width, std::int32_t height,
                    const BleedUndo& undo)
        : levelZero(levelZero), width(width), height(height), undo(undo) {}

    // Level 0 read where it lies, bottom row first, with the colours before
    // the bleed; the bled ones return once level 1 is made, last noted
    // first, so a texel named twice ends as it began.
    template <typename Halve> bool Read(Halve halve) {
        const std::uint64_t bytes = PixelBytes(width, height);
        const std::uint64_t texels = bytes / BytesPerPixel;
        if (bytes == 0 || undo.colours.size() != 3 * undo.texels.size())
            return false;
        for (const std::uint32_t texel : undo.texels)
            if (texel >= texels)
                return false;
        // The record holds a few texels, level 0 millions.
        Core::Vector<std::uint8_t> bled(undo.colours.size());
        for (std::size_t i = 0; i < undo.texels.size(); ++i) {
            std::uint8_t* at = Texel(undo.texels[i]);
            std::memcpy(bled.data() + 3 * i, at, 3);
            std::memcpy(at, undo.colours.data() + 3 * i, 3);
        }
        bool restored = false;
        const auto restore = [this, &bled, &restored] {
            for (std::size_t i = undo.texels.size(); i-- > 0;)
                std::memcpy(Texel(undo.texels[i]), bled.data() + 3 * i, 3);
            restored = true;
        };
        // Level 0 holds its bled colours again even when a scratch buffer
        // could not be had.
        struct RestoreOnThrow {
            const decltype(restore)& putBack;
            const bool& done;
            ~RestoreOnThrow() {
                if (!done)
                    putBack();
            }
        } guard{restore, restored};
        const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * BytesPerPixel;
        halve(levelZero + static_cast<std::ptrdiff_t>(height - 1) * rowBytes, -rowBytes,
              TextureSize{width, height}, restore);
        return true;
    }

private:
    std::uint8_t* Texel(std::uint32_t index) const {
        return levelZero + static_cast<std::size_t>(index) * BytesPerPixel;
    }

    std::uint8_t* levelZero;
    std::int32_t width;
    std::int32_t height;
    const BleedUndo& undo;
};

} // namespace

bool DecodeImageLevels(std::string_view fileName, bool mipmaps, bool npot, std::int32_t maxSize,
                       Core::Vector<Core::Ref<Surface>>& levels, std::int32_t& width,
                       std::int32_t& height) {
    levels.clear();
    // Level 0 is made in its surface's pixels and converted there; the
    // levels below are made from it with its bleed's record, as they are
    // later for a chain made after the upload: the same bytes.
    const Core::Ref<Surface> levelZero = new (__FILE__, __LINE__) Surface(0, 0, 0);
    LevelZeroSource source;
    source.into = &levelZero->pixels;
    if (!DecodeLevelZeroSource(fileName, npot, maxSize, source, width, height))
        return false;
    source.Release();
    levelZero->width = source.size.width;
    levelZero->height = source.size.height;
    levelZero->pitch = levelZero->width * BytesPerPixel;
    BleedUndo undo;
    ConvertImageInPlace(levelZero->GetPixels(), levelZero->width, levelZero->height,
                        mipmaps ? &undo : nullptr);
    levels.push_back(levelZero);
    if (!mipmaps)
        return true;
    Core::Vector<Core::Ref<Surface>> below;
    MakeLevelsBelow(levelZero->GetPixels(), levelZero->width, levelZero->height, undo, below);
    levels.insert(levels.end(), below.begin(), below.end());
    return true;
}

struct PreparedLevelZero::Source : surfaceDecode::LevelZeroSource {};

PreparedLevelZero::PreparedLevelZero() = default;
PreparedLevelZero::~PreparedLevelZero() = default;

bool PreparedLevelZero::Prepare(std::string_view fileName, bool npot, std::int32_t maxSize,
                                bool noteUndo) {
    source = std::make_unique<Source>();
    undo = BleedUndo();
    undoNoted = noteUndo;
    opaque = false;
    if (!DecodeLevelZeroSource(fileName, npot, maxSize, *source, decodedWidth, decodedHeight)) {
        source.reset();
        return false;
    }
    opaque = ConvertImageInPlace(source->pixels, source->size.width, source->size.height,
                                 noteUndo ? &undo : nullptr);
    return true;
}

bool PreparedLevelZero::PrepareLevelsBelow() {
    below.clear();
    // Without the record the bled colours would be averaged.
    if (!source || !undoNoted)
        return false;
    return MakeLevelsBelow(source->pixels, source->size.width, source->size.height, undo, below);
}

bool PreparedLevelZero::IsReady() const {
    return source != nullptr;
}

void PreparedLevelZero::Use(const LevelZeroUse& use) {
    if (!source)
        return;
    // Dropped whatever use does.
    const std::unique_ptr<Source> level = std::move(source);
    use(level->pixels, level->size.width, level->size.height);
}

std::unique_ptr<PreparedLevelZero> PrepareLevelZeroAhead(std::string_view fileName, bool npot,
                                                         std::int32_t maxSize, bool mipmapped,
                                                         bool levelsBelow) noexcept {
    // Nothing escapes to the worker that runs this.
    try {
        auto levelZero = std::make_unique<PreparedLevelZero>();
        if (levelZero->Prepare(fileName, npot, maxSize, mipmapped) && levelsBelow) {
            // Without memory for them the chain waits for a draw, as usual.
            try {
                levelZero->PrepareLevelsBelow();
            } catch (const std::bad_alloc&) {
                levelZero->below.clear();
            }
        }
        return levelZero;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool DecodeImageLevelZero(std::string_view fileName, bool npot, std::int32_t maxSize,
                          const LevelZeroUse& use, BleedUndo* undo, std::int32_t& width,
                          std::int32_t& height) {
    PreparedLevelZero levelZero;
    const bool decoded = levelZero.Prepare(fileName, npot, maxSize, undo != nullptr);
    width = levelZero.decodedWidth;
    height = levelZero.decodedHeight;
    if (!decoded)
        return false;
    if (undo != nullptr)
        *undo = std::move(levelZero.undo);
    levelZero.Use(use);
    return true;
}

bool DecodeImageLevelZero(std::string_view fileName, bool npot, std::int32_t maxSize,
                          Core::Ref<Surface>& levelZero, BleedUndo& undo, std::int32_t& width,
                          std::int32_t& height) {
    levelZero.Reset();
    undo = BleedUndo();
    const auto keep = [&levelZero](std::uint8_t* pixels, std::int32_t w, std::int32_t h) {
        levelZero = new (__FILE__, __LINE__) Surface(0, 0, 0);
        levelZero->width = w;
        levelZero->height = h;
        levelZero->pitch = w * BytesPerPixel;
        levelZero->pixels.assign(pixels, pixels + PixelBytes(w, h));
    };
    return DecodeImageLevelZero(fileName, npot, maxSize, keep, &undo, width, height);
}

bool MakeLevelsBelow(std::uint8_t* levelZero, std::int32_t width, std::int32_t height,
                     const BleedUndo& undo, Core::Vector<Core::Ref<Surface>>& levels) {
    levels.clear();
    return UnbledLevelZero(levelZero, width, height, undo)
        .Read([&levels](const std::uint8_t* top, std::ptrdiff_t step, TextureSize size,
                        const auto& sourceDone) {
            AppendLevelsBelow(top, step, size, levels, sourceDone);
        });
}

bool MakeLevelsBelow(std::uint8_t* levelZero, std::int32_t width, std::int32_t height,
                     const BleedUndo& undo, const LevelBelowUse& use) {
    return UnbledLevelZero(levelZero, width, height, undo)
        .Read([&use](const std::uint8_t* top, std::ptrdiff_t step, TextureSize size,
                     const auto& sourceDone) {
            // Each level converted in a scratch buffer, no surface made for
            // it.
            HalveLevels(top, step, size, LevelScratch(), sourceDone,
                        [&use](std::uint8_t* pixels, TextureSize at) {
                            ConvertImageInPlace(pixels, at.width, at.height, nullptr);
                            use(pixels, at.width, at.height);
                        });
        });
}

void PeekSurfaceSize(std::string_view fileName, std::int32_t& width, std::int32_t& height) {
    width = Surface::DefaultPatternSize;
    height = Surface::DefaultPatternSize;
    if (fileName.empty() || ReadImageSize(fileName, width, height))
        return;
    const Core::String path(fileName);
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    std::int32_t header[4] = {0, 0, 0, 0};
    file >> header[0] >> header[1] >> header[2] >> header[3];
    if (RawPixelBytes(file, header) != 0) {
        width = header[1];
        height = header[2];
    }
}

bool ReadImageSize(std::string_view fileName, std::int32_t& width, std::int32_t& height) {
    if (!IsImageFileName(fileName))
        return false;
    FileHandle file = OpenForReading(fileName);
    return file && ReadImageHeader(file.get(), width, height);
}

} // namespace Renderer
