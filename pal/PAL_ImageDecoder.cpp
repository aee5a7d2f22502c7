#include "pal/PAL_ImageDecoder.h"

#include "core/Core_File.h"
#include "pal/Internal_JpegDecoder.h"
#include "pal/Internal_PictureSurface.h"
#include "pal/PAL_Main.h"

#include <SDL_image.h>
#include <SDL_thread.h>
#include <png.h>
#include <zlib.h>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

namespace PAL {

// Named rather than anonymous: safe beside the other pal sources in a unity
// build.
namespace ImageHeaders {

// Reads exactly count bytes at the current position.
bool ReadBytes(SDL_RWops* source, void* out, std::size_t count) {
    return SDL_RWread(source, out, 1, count) == count;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t LittleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The signature, then the IHDR chunk: length, type, width and height, both
// big-endian.
bool ReadPngHeader(SDL_RWops* source, ImageHeader& header) {
    std::uint8_t bytes[24];
    if (!ReadBytes(source, bytes, sizeof bytes) || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t width = BigEndian32(bytes + 16), height = BigEndian32(bytes + 20);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    header = {ImageFormat::Png, static_cast<std::int32_t>(width),
              static_cast<std::int32_t>(height)};
    return true;
}

// The file header (14 bytes), then the info header: its size, and the size
// as two u16 in the old 12-byte form or two int32 in every later one (a
// negative height means rows stored top-down).
bool ReadBmpHeader(SDL_RWops* source, ImageHeader& header) {
    std::uint8_t bytes[26];
    if (!ReadBytes(source, bytes, sizeof bytes))
        return false;
    const std::uint32_t infoSize = LittleEndian32(bytes + 14);
    std::int64_t width = 0, height = 0;
    if (infoSize == 12) {
        width = LittleEndian16(bytes + 18);
        height = LittleEndian16(bytes + 20);
    } else if (infoSize >= 40) {
        width = static_cast<std::int32_t>(LittleEndian32(bytes + 18));
        height = static_cast<std::int32_t>(LittleEndian32(bytes + 22));
        if (height < 0)
            height = -height;
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || height > INT32_MAX)
        return false;
    header = {ImageFormat::Bmp, static_cast<std::int32_t>(width),
              static_cast<std::int32_t>(height)};
    return true;
}

// Walks the marker segments up to the first start-of-frame, whose lines and
// samples per line are the size. Nothing inside the segments is interpreted.
bool ReadJpegHeader(SDL_RWops* source, ImageHeader& header) {
    std::uint8_t start[2];
    if (!ReadBytes(source, start, 2))
        return false;
    for (;;) {
        std::uint8_t marker = 0;
        if (!ReadBytes(source, &marker, 1) || marker != 0xFF)
            return false;
        // A marker may be preceded by any number of fill bytes.
        while (marker == 0xFF)
            if (!ReadBytes(source, &marker, 1))
                return false;
        if (marker == 0x00)
            return false; // a stuffed byte belongs to image data
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no segment
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return false; // image data or its end before any frame
        std::uint8_t lengthBytes[2];
        if (!ReadBytes(source, lengthBytes, 2))
            return false;
        const int length = lengthBytes[0] << 8 | lengthBytes[1];
        if (length < 2)
            return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            std::uint8_t size[5];
            if (length < 7 || !ReadBytes(source, size, sizeof size))
                return false;
            const int height = size[1] << 8 | size[2], width = size[3] << 8 | size[4];
            if (width == 0 || height == 0)
                return false;
            header = {ImageFormat::Jpeg, width, height};
            return true;
        }
        if (SDL_RWseek(source, length - 2, RW_SEEK_CUR) < 0)
            return false;
    }
}

bool ReadHeaderHere(SDL_RWops* source, ImageHeader& header) {
    std::uint8_t magic[8];
    const Sint64 start = SDL_RWtell(source);
    if (!ReadBytes(source, magic, sizeof magic) || SDL_RWseek(source, start, RW_SEEK_SET) < 0)
        return false;
    static constexpr std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(magic, png, 8) == 0)
        return ReadPngHeader(source, header);
    if (magic[0] == 'B' && magic[1] == 'M')
        return ReadBmpHeader(source, header);
    if (magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return ReadJpegHeader(source, header);
    return false;
}

} // namespace ImageHeaders

// What a file must hold for the picture its header declares, by its format's
// own limits, checked before the picture's memory is taken: a file of a few
// bytes that claims a huge picture is refused at the cost of reading it.
// JPEG's bound is JpegDecoding::HoldsItsPicture.
namespace ImageClaims {

// a x b, or the largest value where that overflows.
std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}
std::uint64_t Plus(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// deflate codes a match of its longest length, 258 bytes, in as little as
// two bits (a length code and a distance code of one bit each): a stream
// inflates to at most 1,032 times its size, and zlib's best level reaches
// about 1,030 on a picture of one colour.
constexpr std::uint64_t DeflateMostInflated = 1032;

// The bytes a PNG picture's rows inflate to: each row with its filter byte
// in front, and with Adam7 interlacing each pass's rows.
std::uint64_t PngFilteredBytes(std::uint64_t width, std::uint64_t height,
                               std::uint64_t bitsPerPixel, bool interlaced) {
    const auto rows = [bitsPerPixel](std::uint64_t across, std::uint64_t down) {
        if (across == 0 || down == 0)
            return std::uint64_t{0};
        return Times(Plus(Times(across, bitsPerPixel), 7) / 8 + 1, down);
    };
    if (!interlaced)
        return rows(width, height);
    // Each pass's first column and row, and its steps across and down.
    static constexpr std::uint64_t Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                   {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                   {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& pass : Passes) {
        const std::uint64_t across = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const std::uint64_t down = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        total = Plus(total, rows(across, down));
    }
    return total;
}

// PNG: the data chunks must hold at least 1/1,032 of the picture's rows.
// Only their headers are read; the walk stops as soon as enough is found,
// which for any real picture is within its first data chunk or so.
bool PngHoldsItsPicture(SDL_RWops* source, Sint64 start, Sint64 size) {
    // The signature, then the header chunk's length, type and data.
    std::uint8_t head[29];
    if (!ImageHeaders::ReadBytes(source, head, sizeof head))
        return false;
    const std::uint64_t width = ImageHeaders::BigEndian32(head + 16);
    const std::uint64_t height = ImageHeaders::BigEndian32(head + 20);
    const int depth = head[24], colourType = head[25];
    const bool interlaced = head[28] != 0;
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::uint64_t least =
        (PngFilteredBytes(width, height, static_cast<std::uint64_t>(channels * depth), interlaced) +
         DeflateMostInflated - 1) /
        DeflateMostInflated;
    std::uint64_t held = 0;
    // The chunk after the header: signature, the header's length, type,
    // data and CRC.
    std::uint64_t at = static_cast<std::uint64_t>(start) + 8 + 12 + ImageHeaders::BigEndian32(head + 8);
    const auto end = static_cast<std::uint64_t>(size);
    while (held < least && at + 8 <= end) {
        std::uint8_t chunk[8];
        if (SDL_RWseek(source, static_cast<Sint64>(at), RW_SEEK_SET) < 0 ||
            !ImageHeaders::ReadBytes(source, chunk, sizeof chunk) ||
            std::memcmp(chunk + 4, "IEND", 4) == 0)
            break;
        const std::uint64_t length = ImageHeaders::BigEndian32(chunk);
        // What the file has of the chunk's data, whatever its length says.
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0)
            held += std::min(length, end - (at + 8));
        at += 8 + length + 4;
    }
    return held >= least;
}

// BMP: SDL reads rows as they are stored for every compression but the
// run-length ones: all of them must be in the file, up to the last row's last
// byte. A run of RLE8 or RLE4 data sets at most 255 pixels in 2 bytes (and
// its other codes set none), so the data must have 2 bytes for every 255
// pixels: a picture of one colour written in runs takes 2 bytes for each 255
// of its pixels and 2 for each row's end, and passes.
bool BmpHoldsItsPicture(SDL_RWops* source, const ImageHeader& header, Sint64 start, Sint64 size) {
    // The file header, then the info header up to its compression.
    std::uint8_t bytes[34];
    if (!ImageHeaders::ReadBytes(source, bytes, 26))
        return false;
    const bool core = ImageHeaders::LittleEndian32(bytes + 14) == 12;
    if (!core && !ImageHeaders::ReadBytes(source, bytes + 26, 8))
        return false;
    const std::uint64_t dataAt = ImageHeaders::LittleEndian32(bytes + 10);
    const std::uint64_t bitsPerPixel = ImageHeaders::LittleEndian16(bytes + (core ? 24 : 28));
    const std::uint32_t compression = core ? 0 : ImageHeaders::LittleEndian32(bytes + 30);
    const auto held = static_cast<std::uint64_t>(size - start);
    const auto width = static_cast<std::uint64_t>(header.width);
    const auto height = static_cast<std::uint64_t>(header.height);
    constexpr std::uint32_t RunLength8 = 1, RunLength4 = 2;
    if (compression == RunLength8 || compression == RunLength4) {
        const std::uint64_t runs = held > dataAt ? held - dataAt : 0;
        return runs >= Times(2, (Times(width, height) + 254) / 255);
    }
    const std::uint64_t rowBits = Times(width, bitsPerPixel);
    const std::uint64_t stride = Plus(rowBits, 31) / 32 * 4;
    return held >= Plus(Plus(dataAt, Times(stride, height - 1)), Plus(rowBits, 7) / 8);
}

// Whether the file at the current position of source (left where it was)
// can hold the picture header declares.
bool HoldsItsPicture(SDL_RWops* source, const ImageHeader& header) {
    if (header.format == ImageFormat::Jpeg)
        return JpegDecoding::HoldsItsPicture(source);
    const Sint64 start = SDL_RWtell(source);
    const Sint64 size = SDL_RWsize(source);
    // Every stream the engine decodes knows its size.
    if (start < 0 || size < start)
        return false;
    const bool holds = header.format == ImageFormat::Png
                           ? PngHoldsItsPicture(source, start, size)
                           : BmpHoldsItsPicture(source, header, start, size);
    SDL_RWseek(source, start, RW_SEEK_SET);
    return holds;
}

} // namespace ImageClaims

// PNG through libpng itself: the picture's rows go straight into the RGBA
// surface handed on, whatever the file's colour type, depth and interlace.
// The texels are those SDL2_image and a conversion to RGBA give wherever it
// decodes a kind right: 16-bit samples keep their high byte, no gamma is
// applied, a transparent value or palette entry becomes alpha.
//
// Only what makes a texel is read: memory and time follow the picture's
// size, not what the file carries beside it. Every chunk but the header,
// the palette, its transparency and the data is skipped unread, and reading
// stops once the last row is in.
namespace PngDecoding {

// The source as libpng reads it, followed through the file's chunks
// (signature, then each chunk's header, data and CRC) so that the reading
// can stop as soon as the last row is in. libpng would otherwise inflate
// whatever the compressed stream carries after the last row before it
// warns (a few hundred kilobytes of file can inflate to gigabytes of
// nothing), and read every data chunk after it.
struct Source {
    enum class Part { Signature, Header, Data, Crc };

    SDL_RWops* stream = nullptr;
    png_structp png = nullptr;
    png_uint_32 height = 0;
    bool interlaced = false; // known once the header is read
    Part part = Part::Signature;
    std::uint32_t left = 8; // bytes of the part not yet read
    std::uint8_t header[8] = {};
    bool inData = false; // in an image data chunk
    uLong crc = 0;       // of the data chunk's type and data so far
    // Set when reading stopped with every row in and the chunk holding the
    // last of them checked: the picture is whole.
    bool whole = false;

    // Whether libpng has every row of the picture (every pass's, when
    // interlaced).
    bool RowsIn() const {
        return interlaced ? png_get_current_pass_number(png) >= 7
                          : png_get_current_row_number(png) >= height;
    }

    // Follows bytes handed to libpng, in the file's order.
    void Follow(const std::uint8_t* bytes, std::size_t count) {
        while (count > 0) {
            const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(left, count));
            if (part == Part::Header)
                std::memcpy(header + (sizeof header - left), bytes, n);
            else if (part == Part::Data && inData)
                crc = crc32(crc, bytes, n);
            bytes += n;
            count -= n;
            left -= n;
            if (left == 0)
                NextPart();
        }
    }

    void NextPart() {
        switch (part) {
        case Part::Header:
            inData = std::memcmp(header + 4, "IDAT", 4) == 0;
            crc = crc32(crc32(0, nullptr, 0), header + 4, 4);
            left = ImageHeaders::BigEndian32(header);
            part = left > 0 ? Part::Data : Part::Crc;
            if (part == Part::Crc)
                left = 4;
            break;
        case Part::Data:
            part = Part::Crc;
            left = 4;
            break;
        case Part::Signature:
        case Part::Crc:
            part = Part::Header;
            left = sizeof header;
            break;
        }
    }

    // Reads the rest of the data chunk being read, unseen by libpng, and
    // its CRC: true when the chunk is whole. Reading costs what the file
    // holds; inflating it all would cost what it claims.
    bool FinishDataChunk() {
        if (part != Part::Data || !inData)
            return false;
        std::uint8_t block[4096];
        while (left > 0) {
            const std::uint32_t n = std::min<std::uint32_t>(left, sizeof block);
            if (!ImageHeaders::ReadBytes(stream, block, n))
                return false;
            crc = crc32(crc, block, n);
            left -= n;
        }
        std::uint8_t stored[4];
        return ImageHeaders::ReadBytes(stream, stored, sizeof stored) &&
               ImageHeaders::BigEndian32(stored) == crc;
    }
};

// libpng reports a failure by a long jump back into DecodeFrom: nothing on the
// way holds anything to destroy.
void ReadFromSource(png_structp png, png_bytep out, std::size_t count) {
    auto& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (DecodingStopped())
        png_error(png, "stopped");
    // Once every row is in, libpng asks only for the rest of the stream and
    // the chunks after it. A chunk's CRC it checks itself; the rest of a
    // data chunk is checked here without inflating it; the next chunk is
    // not needed.
    if (source.RowsIn() && source.part != Source::Part::Crc) {
        source.whole = source.part == Source::Part::Header || source.FinishDataChunk();
        png_error(png, "every row is in");
    }
    if (count != 0 && SDL_RWread(source.stream, out, 1, count) != count)
        png_error(png, "cut short");
    source.Follow(out, count);
}
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

// source lives in the caller's frame: what the reading sets in it survives
// the long jump.
SDL_Surface* DecodeFrom(Source& source, const ImageHeader& header, const PictureMemory* memory) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &Ignore);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    // Set after the jump's mark, read after a jump: volatile.
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // setjmp stands alone in its condition, where it may be called.
    if (setjmp(png_jmpbuf(png))) {
        SDL_free(rows);
        SDL_Surface* kept = source.whole ? surface : nullptr;
        if (kept == nullptr)
            SDL_FreeSurface(surface);
        png_destroy_read_struct(&png, &info, nullptr);
        return kept;
    }
    source.png = png;
    source.height = static_cast<png_uint_32>(header.height);
    png_set_read_fn(png, &source, &ReadFromSource);
#ifdef PNG_HANDLE_AS_UNKNOWN_SUPPORTED
    // Texts, profiles, palette suggestions, times and every chunk libpng
    // does not know are skipped unread: only the header, the palette, its
    // transparency and the data make texels (no gamma is applied). Kept,
    // each compressed text or profile would be inflated and held until the
    // end, up to 8 MB apiece from 8 KB of file. A skipped chunk is read in
    // small pieces, never whole, so libpng's bound on a chunk's length
    // (8,000,000 bytes) stays as it is: lower, it would refuse pictures
    // that carry a large colour profile nobody reads.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#endif
#ifdef PNG_SET_USER_LIMITS_SUPPORTED
    // And none kept, should a chunk ever get past the list (1: none).
    png_set_chunk_cache_max(png, 1);
#endif
#ifdef PNG_IGNORE_ADLER32
    // Every byte of the compressed stream is already checked by its chunk's
    // CRC; the stream's own checksum over the inflated bytes, computed
    // byte by byte, costs a screen-sized picture about a third of its
    // decoding.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // The size was checked against the caller's limit from these bytes.
    if (width != static_cast<png_uint_32>(header.width) ||
        height != static_cast<png_uint_32>(header.height))
        png_error(png, "header");
    source.interlaced = interlace != PNG_INTERLACE_NONE;
    // libpng reads compressed data in blocks of this size, and inflates
    // what is left of the block the last row ended in (up to a thousand
    // times its size) before it asks for more: no larger than the picture
    // (8 KB, libpng's own, for any but a small one).
    const std::uint64_t filtered =
        static_cast<std::uint64_t>(png_get_rowbytes(png, info) + 1) * height;
    png_set_compression_buffer_size(
        png, static_cast<std::size_t>(std::clamp<std::uint64_t>(filtered, 1024, 8192)));
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "not RGBA");
    surface = NewPictureSurface(header.width, header.height, memory);
    rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
    if (surface == nullptr || rows == nullptr)
        png_error(png, "no memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = static_cast<png_bytep>(surface->pixels) +
                  static_cast<std::ptrdiff_t>(y) * surface->pitch;
    png_read_image(png, rows);
    // What follows the picture's data (text, time, the end) changes no
    // texel: a file damaged only there still shows.
    SDL_free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}

SDL_Surface* Decode(SDL_RWops* stream, const ImageHeader& header, const PictureMemory* memory) {
    Source source;
    source.stream = stream;
    return DecodeFrom(source, header, memory);
}

} // namespace PngDecoding

namespace ImagesAhead {

// The decoding itself, without looking for a picture decoded ahead; into
// the caller's memory when there is some.
SDL_Surface* DecodeHere(SDL_RWops* source, std::uint64_t maxPixelBytes,
                        const PictureMemory* memory = nullptr);

// How long the frame loop's thread waits on a picture before it looks for
// the quit message (pumping the platform's events), and again between
// looks: far longer than a screen-sized picture takes to decode (5 ms), so
// a load that goes as it should never pumps; short beside what a person
// waits for.
constexpr auto QuitLookPeriod = std::chrono::milliseconds(50);

// On a thread that decodes pictures ahead, set while it lives: what its
// decoding is abandoned by (DecodingStopped).
thread_local const std::atomic<bool>* decodingAbandoned = nullptr;

// Which file a descriptor reads: a file replaced or rewritten since differs.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // Changed by any write, and not put back by tools that restore the
    // modification time.
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(int descriptor, FileIdentity& identity) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identity = {status.st_dev,          status.st_ino,          status.st_size,
                status.st_mtim.tv_sec,  status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
                status.st_ctim.tv_nsec};
    return true;
}

struct Picture {
    FileIdentity identity;
    SDL_Surface* surface = nullptr; // null once taken or when not decoded
};

struct Listed {
    std::string path;
    // Guarded by the shared lock: set once the thread is done with the file.
    bool done = false;
    Picture picture;
};

} // namespace ImagesAhead

struct ImagesDecodedAhead::Shared {
    std::mutex lock;
    // Notified whenever a listed file's decoding ends.
    std::condition_variable decoded;
    // Made before the thread starts, never resized: each path is read
    // without the lock.
    std::vector<ImagesAhead::Listed> listed;
    std::size_t taken = 0;
    std::uint64_t maxPixelBytes = 0;
    std::function<void(std::size_t)> beforeEach;
    // The thread: one of SDL's, whose per-thread error text SDL frees when
    // it ends (a damaged file sets one).
    SDL_Thread* worker = nullptr;
    // The thread that made the object: the frame loop's.
    SDL_threadID maker = 0;
    // Set when the object goes: what its thread decodes, nobody will take.
    std::atomic<bool> abandoned{false};

    ~Shared() {
        for (ImagesAhead::Listed& file : listed)
            SDL_FreeSurface(file.picture.surface);
    }
};

namespace ImagesAhead {

// The living one, if any; guarded by LivingLock. Never destroyed, like the
// lock: a decode during the program's exit still finds it.
std::shared_ptr<ImagesDecodedAhead::Shared>& Living() {
    static auto* living = new std::shared_ptr<ImagesDecodedAhead::Shared>();
    return *living;
}
std::mutex& LivingLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

Picture DecodeListed(const std::string& path, std::uint64_t maxPixelBytes) {
    Picture picture;
    std::FILE* stream = Core::OpenRegularFile(path.c_str());
    if (stream == nullptr)
        return picture;
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(stream);
        return picture;
    }
    if (IdentityOf(::fileno(stream), picture.identity))
        picture.surface = DecodeHere(source, maxPixelBytes);
    SDL_RWclose(source);
    return picture;
}

int DecodeAll(void* data) {
    auto& shared = *static_cast<ImagesDecodedAhead::Shared*>(data);
    decodingAbandoned = &shared.abandoned;
    for (std::size_t i = 0; i < shared.listed.size(); ++i) {
        if (shared.beforeEach)
            shared.beforeEach(i);
        Listed& file = shared.listed[i];
        // Once abandoned, the files left are done with, undecoded.
        const Picture picture =
            shared.abandoned ? Picture{} : DecodeListed(file.path, shared.maxPixelBytes);
        const std::lock_guard hold(shared.lock);
        file.picture = picture;
        file.done = true;
        shared.decoded.notify_all();
    }
    return 0;
}

// Whether path names the file identity was read from (device and inode).
bool Names(const std::string& path, const FileIdentity& identity) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == identity.device &&
           status.st_ino == identity.inode;
}

// The surface decoded ahead from the file source reads, from its start,
// within maxPixelBytes; null when there is none. Waits for the thread only
// when the file is on its list, and only until the thread is done with it.
SDL_Surface* Take(SDL_RWops* source, std::uint64_t maxPixelBytes) {
    std::shared_ptr<ImagesDecodedAhead::Shared> shared;
    {
        const std::lock_guard hold(LivingLock());
        shared = Living();
    }
    if (!shared || source->type != SDL_RWOPS_STDFILE || SDL_RWtell(source) != 0)
        return nullptr;
    FileIdentity identity;
    if (!IdentityOf(::fileno(source->hidden.stdio.fp), identity))
        return nullptr;
    for (Listed& file : shared->listed) {
        if (!Names(file.path, identity))
            continue;
        // A quit message arriving ends the wait (and stops the thread's
        // decoding): the thread that made the pictures' list runs the frame
        // loop and looks out for it.
        std::optional<QuitWatch> watch;
        if (SDL_ThreadID() == shared->maker)
            watch.emplace();
        std::unique_lock hold(shared->lock);
        while (!shared->decoded.wait_for(hold, QuitLookPeriod, [&] { return file.done; })) {
            if (watch) {
                hold.unlock();
                watch->PumpAndLookForQuit();
                hold.lock();
            }
            if (!file.done && DecodingStopped())
                return nullptr;
        }
        SDL_Surface* surface = file.picture.surface;
        if (surface == nullptr || !(file.picture.identity == identity))
            continue;
        if (static_cast<std::uint64_t>(surface->w) * static_cast<std::uint64_t>(surface->h) * 4 >
            maxPixelBytes)
            return nullptr;
        file.picture.surface = nullptr;
        ++shared->taken;
        return surface;
    }
    return nullptr;
}

} // namespace ImagesAhead

ImagesDecodedAhead::ImagesDecodedAhead(std::vector<std::string> nativePaths,
                                       std::uint64_t maxPixelBytes,
                                       std::function<void(std::size_t)> beforeEach) {
    const std::lock_guard hold(ImagesAhead::LivingLock());
    // A second one would decode what nobody takes.
    if (ImagesAhead::Living())
        return;
    shared = std::make_shared<Shared>();
    shared->listed.resize(nativePaths.size());
    for (std::size_t i = 0; i < nativePaths.size(); ++i)
        shared->listed[i].path = std::move(nativePaths[i]);
    shared->maxPixelBytes = maxPixelBytes;
    shared->beforeEach = std::move(beforeEach);
    shared->maker = SDL_ThreadID();
    shared->worker = SDL_CreateThread(&ImagesAhead::DecodeAll, "decode ahead", shared.get());
    // Without a thread nothing is decoded ahead, and nobody waits.
    if (shared->worker == nullptr)
        for (ImagesAhead::Listed& file : shared->listed)
            file.done = true;
    ImagesAhead::Living() = shared;
}

ImagesDecodedAhead::~ImagesDecodedAhead() {
    if (!shared)
        return;
    {
        const std::lock_guard hold(ImagesAhead::LivingLock());
        ImagesAhead::Living().reset();
    }
    // A picture still decoding stops at its next read or scan.
    shared->abandoned = true;
    if (shared->worker != nullptr)
        SDL_WaitThread(shared->worker, nullptr);
}

std::size_t ImagesDecodedAhead::TakenCount() const {
    if (!shared)
        return 0;
    const std::lock_guard hold(shared->lock);
    return shared->taken;
}

bool DecodingStopped() {
    const std::atomic<bool>* abandoned = ImagesAhead::decodingAbandoned;
    return QuitFound() || (abandoned != nullptr && abandoned->load(std::memory_order_relaxed));
}

bool ReadImageHeader(SDL_RWops* source, ImageHeader& header) {
    if (source == nullptr)
        return false;
    const Sint64 start = SDL_RWtell(source);
    if (start < 0)
        return false;
    ImageHeader read;
    const bool known = ImageHeaders::ReadHeaderHere(source, read);
    SDL_RWseek(source, start, RW_SEEK_SET);
    if (known)
        header = read;
    return known;
}

SDL_Surface* DecodeImage(SDL_RWops* source, std::uint64_t maxPixelBytes) {
    return DecodeImage(source, maxPixelBytes, PictureMemory());
}

SDL_Surface* DecodeImage(SDL_RWops* source, std::uint64_t maxPixelBytes,
                         const PictureMemory& memory) {
    if (source == nullptr)
        return nullptr;
    if (SDL_Surface* ahead = ImagesAhead::Take(source, maxPixelBytes))
        return InPictureMemory(ahead, &memory);
    return ImagesAhead::DecodeHere(source, maxPixelBytes, &memory);
}

SDL_Surface* ImagesAhead::DecodeHere(SDL_RWops* source, std::uint64_t maxPixelBytes,
                                     const PictureMemory* memory) {
    // BMP, read by SDL in one go, has no other place to stop.
    if (DecodingStopped())
        return nullptr;
    ImageHeader header;
    if (!ReadImageHeader(source, header))
        return nullptr;
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height) * 4;
    if (bytes > maxPixelBytes || !ImageClaims::HoldsItsPicture(source, header))
        return nullptr;
    SDL_Surface* decoded = nullptr;
    if (header.format == ImageFormat::Png)
        decoded = PngDecoding::Decode(source, header, memory);
    else if (header.format == ImageFormat::Jpeg)
        decoded = JpegDecoding::Decode(source, header, memory);
    else if (header.format == ImageFormat::Bmp)
        decoded = IMG_LoadBMP_RW(source);
    if (decoded == nullptr)
        return nullptr;
    // A decoder may disagree with the header it was given; the limit holds
    // for what it made.
    if (static_cast<std::uint64_t>(decoded->w) * static_cast<std::uint64_t>(decoded->h) * 4 >
        maxPixelBytes) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // A decoder that made RGBA bytes already hands them on without a copy,
    // in the caller's memory if it was given some.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32)
        return InPictureMemory(decoded, memory);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    return InPictureMemory(rgba, memory);
}

struct ImageWorkAhead::Shared {
    std::mutex lock;
    // Workers wait here for an item they may start (or the stop).
    std::condition_variable startable;
    // The caller waits here for the item it needs.
    std::condition_variable prepared;
    Prepare prepare;
    std::vector<std::uint64_t> bytes;
    std::vector<char> done;
    std::uint64_t aheadBytes = 0;
    // Items before passed are the caller's (but item 0, which may still be
    // a worker's); items before allowed may start, those after passed
    // holding heldBytes between them (item 0 never counts); next is the
    // next to start.
    std::size_t passed = 0;
    std::size_t allowed = 0;
    std::size_t next = 0;
    std::uint64_t heldBytes = 0;
    // Item 0 waits for the first worker to wake (next starts past it).
    bool firstForWorker = false;
    bool stopping = false;
    // The quit message was found: no item starts any more.
    bool quitSeen = false;
    std::vector<SDL_Thread*> workers;

    // Under the lock: whether a worker or the caller has taken item up.
    bool Started(std::size_t item) const { return item < next && !(item == 0 && firstForWorker); }

    // Under the lock: the quit message is queued.
    void SeeQuit() {
        quitSeen = true;
        startable.notify_all();
    }

    // Under the lock: lets the item the caller waits for (or uses) start
    // whatever its size, and those after it while the budget holds them.
    void Allow() {
        if (allowed == passed && allowed < bytes.size())
            ++allowed;
        while (allowed < bytes.size() && heldBytes + bytes[allowed] <= aheadBytes) {
            heldBytes += bytes[allowed];
            ++allowed;
        }
    }

    // Under the lock: the caller is done with the items before item.
    void Pass(std::size_t item) {
        if (item <= passed)
            return;
        // Those after the old first, up to and with the new first, leave
        // the budget where they were in it.
        for (std::size_t k = passed + 1; k < std::min(item + 1, allowed); ++k)
            heldBytes -= bytes[k];
        passed = item;
        if (allowed <= item) {
            allowed = item;
            heldBytes = 0;
        }
        Allow();
        startable.notify_all();
    }

    // Under the lock (held by hold): prepares the next item with the lock
    // let go meanwhile, and marks it done.
    void PrepareNext(std::unique_lock<std::mutex>& hold) { PrepareItem(next++, hold); }

    void PrepareItem(std::size_t item, std::unique_lock<std::mutex>& hold) {
        hold.unlock();
        prepare(item);
        hold.lock();
        done[item] = 1;
        prepared.notify_all();
    }

    static int Work(void* data) {
        Shared& shared = *static_cast<Shared*>(data);
        std::unique_lock hold(shared.lock);
        while (true) {
            shared.startable.wait(hold, [&] {
                return shared.stopping || shared.quitSeen || shared.firstForWorker ||
                       shared.next < shared.allowed;
            });
            if (shared.stopping || shared.quitSeen)
                return 0;
            if (shared.firstForWorker) {
                shared.firstForWorker = false;
                shared.PrepareItem(0, hold);
            } else {
                shared.PrepareNext(hold);
            }
        }
    }
};

ImageWorkAhead::ImageWorkAhead(std::size_t itemCount, BytesOf bytesOf, Prepare prepare,
                               std::uint64_t aheadBytes, std::size_t threads)
    : shared(std::make_unique<Shared>()) {
    shared->prepare = std::move(prepare);
    shared->aheadBytes = aheadBytes;
    shared->bytes.resize(itemCount);
    for (std::size_t item = 0; item < itemCount; ++item)
        shared->bytes[item] = bytesOf(item);
    shared->done.assign(itemCount, 0);
    shared->Allow();
    // More workers than items would only wait.
    threads = std::min(threads, itemCount);
    // Item 0 is a worker's, before any runs: the caller, going on with the
    // items after it, never takes it up because no worker has woken yet.
    if (threads > 0) {
        shared->firstForWorker = true;
        shared->next = 1;
    }
    // Room first: a thread running is never lost to a failed push.
    shared->workers.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        SDL_Thread* worker = SDL_CreateThread(&Shared::Work, "image work", shared.get());
        if (worker == nullptr)
            break;
        shared->workers.push_back(worker);
    }
    // No worker to take it: the caller's, as every item then.
    if (shared->workers.empty()) {
        shared->firstForWorker = false;
        shared->next = 0;
    }
}

ImageWorkAhead::~ImageWorkAhead() {
    {
        const std::lock_guard hold(shared->lock);
        shared->stopping = true;
    }
    shared->startable.notify_all();
    for (SDL_Thread* worker : shared->workers)
        SDL_WaitThread(worker, nullptr);
}

void ImageWorkAhead::WaitFor(std::size_t item) {
    Shared& work = *shared;
    if (item >= work.bytes.size())
        return;
    std::unique_lock hold(work.lock);
    work.Pass(item);
    // An item no worker has started yet (none may have woken so far, or
    // there are none) is the caller's own: it does it rather than wait.
    // Item 0 is left to a worker when there is one.
    while (!work.quitSeen && work.next <= item)
        work.PrepareNext(hold);
    // While a worker is still on it, the caller takes the next item that
    // may start rather than sit idle: with fewer workers than the decoding
    // keeps busy (one on two processors), the two share it. A wait that
    // goes on looks for the quit message now and then.
    using Clock = std::chrono::steady_clock;
    QuitWatch watch;
    auto look = Clock::now() + ImagesAhead::QuitLookPeriod;
    while (work.done[item] == 0) {
        if (work.quitSeen) {
            // The item a worker is on ends soon, its decoding stopped; one
            // nobody took up stays unprepared.
            if (!work.Started(item))
                return;
            work.prepared.wait(hold);
            continue;
        }
        if (work.next < work.allowed)
            work.PrepareNext(hold);
        else
            work.prepared.wait_until(hold, look);
        if (work.done[item] == 0 && Clock::now() >= look) {
            hold.unlock();
            const bool quit = DecodingStopped() || watch.PumpAndLookForQuit();
            hold.lock();
            if (quit && !work.quitSeen)
                work.SeeQuit();
            look = Clock::now() + ImagesAhead::QuitLookPeriod;
        }
    }
}

std::size_t ImageWorkAhead::GetThreadCount() const {
    return shared->workers.size();
}

std::size_t ImageWorkAhead::DefaultThreadCount() {
    long processors = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        processors = CPU_COUNT(&set);
    if (processors <= 0)
        processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<std::size_t>(std::clamp<long>(processors - 1, 1, 4));
}

} // namespace PAL
