/*
 * Turns the bytes of an .ico file into a single RGBA surface. LoadIconFile reads the file into
 * memory and hands it to DecodeIcon, which checks the directory, sorts the entries by how well
 * they fit and tries them in turn until one decodes. An entry goes to DecodePng or DecodeBitmap by
 * its first eight bytes, not by what the directory says. The readers in Bytes check nothing
 * themselves, so a new read needs a Has check that covers it first.
 */
#include "pal/PAL_IconFile.h"

#include "core/Core_File.h"
#include "pal/PAL_ImageDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace PAL {

namespace {

// Icons are small; a larger file is not one.
constexpr std::uint64_t MaxIconFileSize = 16u * 1024u * 1024u;
// Largest side of a PNG entry we accept (icon images are at most 256).
constexpr int MaxPngSide = 1024;
// Also keeps the int arithmetic on pixel offsets small: a row has at most 256 * 32 = 8192 bits.
constexpr int MaxBitmapSide = 256;

// A view of borrowed memory, which must outlive it. Offsets count from the start of the view, so
// an entry's image gets a view of its own.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    // Subtracts rather than adding offset and count, a sum that could wrap. With size 100, offset
    // 90 and count 20 fail, as only 10 bytes are left.
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size && count <= size - offset;
    }
    // Little-endian whatever the host's order: the bytes 01 02 give 0x0201.
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
    }
    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(data[offset]) |
               static_cast<std::uint32_t>(data[offset + 1]) << 8 |
               static_cast<std::uint32_t>(data[offset + 2]) << 16 |
               static_cast<std::uint32_t>(data[offset + 3]) << 24;
    }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    const std::uint8_t* At(std::size_t offset) const { return data + offset; }

private:
    const std::uint8_t* data;
    std::size_t size;
};

// A directory entry whose length and offset were checked against the file. Width, height and
// bitCount serve only to rank it; the decoders take the real values from the image itself.
struct Entry {
    int width;
    int height;
    int bitCount;
    std::uint32_t length;
    std::uint32_t offset;
};

// RGBA32 names the order of the bytes in memory, red first on any host, so DecodeBitmap can write
// pixel[0] to pixel[3] directly.
SDL_Surface* MakeSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

// Steps by pitch, not width * 4, because SDL may pad rows.
std::uint8_t* Row(SDL_Surface* surface, int row) {
    return static_cast<std::uint8_t*>(surface->pixels) +
           static_cast<std::ptrdiff_t>(row) * surface->pitch;
}

SDL_Surface* DecodePng(const std::uint8_t* bytes, std::uint32_t length) {
    if (length > static_cast<std::uint32_t>(INT32_MAX))
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (source == nullptr)
        return nullptr;
    // An entry that says PNG must be one, of an icon's size.
    ImageHeader header;
    SDL_Surface* surface = nullptr;
    // ReadImageHeader puts the stream back where it was, so DecodeImage starts at the signature
    // again.
    if (ReadImageHeader(source, header) && header.format == ImageFormat::Png &&
        header.width <= MaxPngSide && header.height <= MaxPngSide)
        surface = DecodeImage(source, std::uint64_t{MaxPngSide} * MaxPngSide * 4);
    SDL_RWclose(source);
    return surface;
}

// A bitmap entry: the info header, the palette, the colour rows and the
// transparency mask rows, all bottom-up and padded to four bytes.
SDL_Surface* DecodeBitmap(const Bytes& image, std::uint32_t length) {
    if (!image.Has(0, 40))
        return nullptr;
    const std::uint32_t headerSize = image.U32(0);
    const std::int32_t width = image.I32(4);
    // Counts the colour rows and the mask rows together: a 32-pixel-high icon says 64. Odd values
    // are refused below, as are negative ones, which would mean rows stored top-down.
    const std::int32_t doubleHeight = image.I32(8);
    const int planes = image.U16(12);
    const int bitCount = image.U16(14);
    const std::uint32_t compression = image.U32(16);
    const std::uint32_t colorsUsed = image.U32(32);
    if (headerSize < 40 || headerSize > length || width <= 0 || width > MaxBitmapSide ||
        doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > MaxBitmapSide ||
        planes != 1 || compression != 0)
        return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return nullptr;
    const int height = doubleHeight / 2;

    std::uint32_t paletteSize = 0;
    if (bitCount <= 8) {
        const std::uint32_t full = 1u << bitCount;
        // Zero means a full palette, 16 colours at 4 bits. A shorter one is allowed, a longer one
        // is not.
        paletteSize = colorsUsed == 0 ? full : colorsUsed;
        if (paletteSize > full)
            return nullptr;
    }
    const std::uint64_t paletteOffset = headerSize;
    const std::uint64_t colorOffset = paletteOffset + std::uint64_t{paletteSize} * 4;
    // Rounds a row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, and (240 + 31) /
    // 32 * 4 gives 32 bytes for 30 of colour.
    const std::uint64_t colorStride =
        (std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(bitCount) +
         31) /
        32 * 4;
    const std::uint64_t maskOffset = colorOffset + colorStride * static_cast<std::uint32_t>(height);
    const std::uint64_t maskStride = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    // Covers the palette as well, since it ends where the colour rows begin.
    if (!image.Has(colorOffset, colorStride * static_cast<std::uint32_t>(height)))
        return nullptr;
    // The mask may be missing from 32-bit images, which carry their alpha.
    const bool hasMask = image.Has(maskOffset, maskStride * static_cast<std::uint32_t>(height));
    if (!hasMask && bitCount != 32)
        return nullptr;

    SDL_Surface* surface = MakeSurface(width, height);
    if (surface == nullptr)
        return nullptr;
    // Stays false for a 32-bit image whose alpha bytes are all zero; such an image takes its
    // transparency from the mask when it has one.
    bool anyAlpha = false;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const std::uint8_t* source = image.At(colorOffset + colorStride * fileRow);
        // The file's first row is the picture's lowest, so it lands in the surface's last row.
        std::uint8_t* target = Row(surface, height - 1 - fileRow);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = target + x * 4;
            if (bitCount == 32 || bitCount == 24) {
                const std::uint8_t* bgr = source + x * (bitCount / 8);
                pixel[0] = bgr[2];
                pixel[1] = bgr[1];
                pixel[2] = bgr[0];
                pixel[3] = bitCount == 32 ? bgr[3] : 255;
                anyAlpha = anyAlpha || (bitCount == 32 && bgr[3] != 0);
                continue;
            }
            // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 3 gives bitOffset
            // 12, so byte 1 with shift 8 - 4 - 4 = 0, the low half.
            const int bitOffset = x * bitCount;
            const int shift = 8 - bitCount - bitOffset % 8;
            const std::uint32_t index = (source[bitOffset / 8] >> shift) & ((1u << bitCount) - 1u);
            if (index < paletteSize) {
                const std::uint8_t* bgr = image.At(paletteOffset + index * 4);
                pixel[0] = bgr[2];
                pixel[1] = bgr[1];
                pixel[2] = bgr[0];
            } else {
                // An index beyond a short palette becomes black; looking it up would read colour
                // rows as palette entries.
                pixel[0] = pixel[1] = pixel[2] = 0;
            }
            pixel[3] = 255;
        }
    }
    // Images without alpha of their own take it from the mask: a set bit is
    // transparent.
    if (!anyAlpha && hasMask) {
        for (int fileRow = 0; fileRow < height; ++fileRow) {
            const std::uint8_t* mask = image.At(maskOffset + maskStride * fileRow);
            std::uint8_t* target = Row(surface, height - 1 - fileRow);
            // Mask bits also run from the highest down: x = 10 reads bit 5 of byte 1.
            for (int x = 0; x < width; ++x)
                target[x * 4 + 3] = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        }
    }
    return surface;
}

} // namespace

SDL_Surface* DecodeIcon(const std::uint8_t* bytes, std::size_t size, int preferredSize) {
    if (bytes == nullptr)
        return nullptr;
    const Bytes file(bytes, size);
    // A reserved word of 0, then type 1 for icons; cursor files have type 2 and are refused.
    if (!file.Has(0, 6) || file.U16(0) != 0 || file.U16(2) != 1)
        return nullptr;
    const int count = file.U16(4);
    if (count == 0 || !file.Has(6, std::uint64_t{16} * count))
        return nullptr;

    Core::Vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 6 + static_cast<std::size_t>(16) * i;
        Entry entry;
        // A side is stored in one byte, where 0 stands for 256.
        entry.width = bytes[at] != 0 ? bytes[at] : 256;
        entry.height = bytes[at + 1] != 0 ? bytes[at + 1] : 256;
        entry.bitCount = file.U16(at + 6);
        entry.length = file.U32(at + 8);
        entry.offset = file.U32(at + 12);
        // A bad entry is dropped by itself, so the others can still supply the icon.
        if (entry.length > 0 && file.Has(entry.offset, entry.length))
            entries.push_back(entry);
    }
    // Nearest size first, then the deepest colour.
    std::stable_sort(
        entries.begin(), entries.end(), [preferredSize](const Entry& a, const Entry& b) {
            // The longer side counts. With 32 preferred, 16x16 and 48x48 are both 16 away, so the
            // deeper colour decides; entries still equal keep the file's order, as the sort is
            // stable.
            const int distanceA = std::abs(std::max(a.width, a.height) - preferredSize);
            const int distanceB = std::abs(std::max(b.width, b.height) - preferredSize);
            if (distanceA != distanceB)
                return distanceA < distanceB;
            return a.bitCount > b.bitCount;
        });

    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Entry& entry : entries) {
        const std::uint8_t* image = bytes + entry.offset;
        SDL_Surface* surface = nullptr;
        if (entry.length >= 8 && std::memcmp(image, pngSignature, 8) == 0)
            surface = DecodePng(image, entry.length);
        else
            surface = DecodeBitmap(Bytes(image, entry.length), entry.length);
        if (surface != nullptr)
            return surface;
    }
    return nullptr;
}

SDL_Surface* LoadIconFile(const char* path, int preferredSize) {
    if (path == nullptr)
        return nullptr;
    Core::DiskFile file(path, Core::DiskFile::ReadMode);
    if (file.Failed())
        return nullptr;
    const std::uint64_t size = file.GetRemaining();
    if (size == 0 || size > MaxIconFileSize)
        return nullptr;
    Core::Vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The size limit above makes the narrowing to 32 bits lossless.
    file.Read(bytes.data(), static_cast<std::uint32_t>(size));
    if (file.Failed())
        return nullptr;
    return DecodeIcon(bytes.data(), bytes.size(), preferredSize);
}

} // namespace PAL
