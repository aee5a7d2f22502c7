#include "pal/Internal_JpegDecoder.h"

#include "pal/Internal_PictureSurface.h"

// jpeglib.h needs the size types declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>

namespace PAL::JpegDecoding {

// Named rather than anonymous: safe beside the other pal sources in a unity
// build.
namespace JpegSurvey {

constexpr std::uint8_t MarkerSoi = 0xD8, MarkerEoi = 0xD9, MarkerSos = 0xDA;

bool IsRestart(std::uint8_t code) {
    return code >= 0xD0 && code <= 0xD7;
}

// The file from where the survey starts, a block at a time.
class Reader {
public:
    explicit Reader(SDL_RWops* stream) : stream(stream) {}

    bool Next(std::uint8_t& byte) {
        if (at == end && !Fill())
            return false;
        byte = block[at++];
        return true;
    }

    bool Read(std::uint8_t* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!Next(out[i]))
                return false;
        return true;
    }

    // Passes over count bytes; past the end of the file, the next read
    // finds nothing.
    void Skip(std::uint64_t count) {
        const std::uint64_t here = std::min<std::uint64_t>(count, end - at);
        at += static_cast<std::size_t>(here);
        count -= here;
        if (count > 0 && SDL_RWseek(stream, static_cast<Sint64>(count), RW_SEEK_CUR) < 0)
            at = end = 0, failed = true;
    }

    // The next marker's code, as libjpeg finds it between segments: bytes
    // that are no marker are passed over (libjpeg warns of them), and so
    // are fill bytes. False at the end of the file.
    bool NextMarker(std::uint8_t& code) {
        std::uint8_t byte = 0;
        for (;;) {
            do {
                if (!Next(byte))
                    return false;
            } while (byte != 0xFF);
            do {
                if (!Next(byte))
                    return false;
            } while (byte == 0xFF);
            if (byte != 0x00) {
                code = byte;
                return true;
            }
        }
    }

    // The entropy-coded bytes from here to the marker that ends them (its
    // code in code; 0 when the file ends first): a stuffed 0xFF counts as
    // the one byte of data it is, restart markers and fill bytes as none.
    std::uint64_t EntropyBytes(std::uint8_t& code) {
        std::uint64_t data = 0;
        code = 0;
        for (;;) {
            if (at == end && !Fill())
                return data;
            const auto* ff = static_cast<const std::uint8_t*>(
                std::memchr(block.data() + at, 0xFF, end - at));
            const std::size_t upTo = ff != nullptr ? static_cast<std::size_t>(ff - block.data()) : end;
            data += upTo - at;
            at = upTo;
            if (ff == nullptr)
                continue;
            ++at;
            std::uint8_t next = 0xFF;
            while (next == 0xFF)
                if (!Next(next))
                    return data;
            if (next == 0x00)
                ++data;
            else if (!IsRestart(next)) {
                code = next;
                return data;
            }
        }
    }

private:
    bool Fill() {
        if (failed)
            return false;
        end = SDL_RWread(stream, block.data(), 1, block.size());
        at = 0;
        return end > 0;
    }

    SDL_RWops* stream;
    std::array<std::uint8_t, 4096> block{};
    std::size_t at = 0;
    std::size_t end = 0;
    bool failed = false;
};

std::uint16_t BigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// libjpeg's own bound on a frame's components.
constexpr int MostComponents = 10;

struct Frame {
    bool seen = false;
    bool progressive = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int count = 0;
    struct Component {
        std::uint8_t id = 0;
        int horizontal = 1; // sampling factors, 1 to 4
        int vertical = 1;
        bool dcCoded = false;
    };
    std::array<Component, MostComponents> components{};

    // The 8 x 8 blocks of component c, as libjpeg sizes it.
    std::uint64_t Blocks(const Component& c) const {
        int mostHorizontal = 1, mostVertical = 1;
        for (int i = 0; i < count; ++i) {
            mostHorizontal = std::max(mostHorizontal, components[i].horizontal);
            mostVertical = std::max(mostVertical, components[i].vertical);
        }
        const auto across = (std::uint64_t{width} * c.horizontal + 8 * mostHorizontal - 1) /
                            (8 * mostHorizontal);
        const auto down =
            (std::uint64_t{height} * c.vertical + 8 * mostVertical - 1) / (8 * mostVertical);
        return across * down;
    }
};

// SOF0 (baseline) and SOF1 (extended) are sequential, SOF2 progressive, all
// Huffman-coded: what libjpeg decodes. The other frame markers are lossless,
// hierarchical or arithmetic-coded.
bool IsFrameMarker(std::uint8_t code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool ReadFrame(Reader& reader, std::uint8_t code, std::uint16_t length, Frame& frame) {
    if (frame.seen || code > 0xC2)
        return false;
    std::uint8_t head[6];
    if (!reader.Read(head, sizeof head))
        return false;
    frame.seen = true;
    frame.progressive = code == 0xC2;
    frame.height = BigEndian16(head + 1);
    frame.width = BigEndian16(head + 3);
    frame.count = head[5];
    if (frame.count < 1 || frame.count > MostComponents || length != 8 + 3 * frame.count)
        return false;
    for (int i = 0; i < frame.count; ++i) {
        std::uint8_t entry[3];
        if (!reader.Read(entry, sizeof entry))
            return false;
        Frame::Component& c = frame.components[i];
        c.id = entry[0];
        c.horizontal = entry[1] >> 4;
        c.vertical = entry[1] & 0x0F;
        if (c.horizontal < 1 || c.horizontal > 4 || c.vertical < 1 || c.vertical > 4)
            return false;
    }
    return true;
}

// The fewest bits of entropy-coded data that can code a scan's blocks of one
// component, by the Huffman codes' own limits (no code is shorter than a
// bit):
// - a sequential scan codes each block's DC difference and at least one AC
//   symbol (the end of block, or the last coefficient): 2 bits a block;
// - a progressive DC scan, first or refining: 1 bit a block;
// - a progressive AC scan may skip blocks in end-of-band runs of at most
//   32,767 blocks, each a symbol and 14 bits: 15 bits a run.
std::uint64_t LeastBits(bool progressive, int spectralStart, std::uint64_t blocks) {
    if (!progressive)
        return 2 * blocks;
    if (spectralStart == 0)
        return blocks;
    return blocks / 32767 * 15;
}

// One scan: its header, then its entropy-coded data up to the next marker
// (left in code, 0 at the end of the file). False when the scan cannot be
// what the frame needs.
bool ReadScan(Reader& reader, std::uint16_t length, Frame& frame, std::uint8_t& code) {
    std::uint8_t count = 0;
    if (!frame.seen || !reader.Next(count) || count < 1 || count > 4 || length != 6 + 2 * count)
        return false;
    std::array<Frame::Component*, 4> inScan{};
    for (int i = 0; i < count; ++i) {
        std::uint8_t selector[2];
        if (!reader.Read(selector, sizeof selector))
            return false;
        for (int c = 0; c < frame.count; ++c)
            if (frame.components[c].id == selector[0])
                inScan[i] = &frame.components[c];
        if (inScan[i] == nullptr)
            return false;
    }
    std::uint8_t spectral[3];
    if (!reader.Read(spectral, sizeof spectral))
        return false;
    const int start = spectral[0];
    const int high = spectral[2] >> 4;
    std::uint64_t least = 0;
    for (int i = 0; i < count; ++i)
        least += LeastBits(frame.progressive, start, frame.Blocks(*inScan[i]));
    const std::uint64_t bytes = reader.EntropyBytes(code);
    if (bytes < (least + 7) / 8)
        return false;
    // A sequential scan codes its components whole; a progressive one's DC
    // coefficients come first in a scan of its own.
    if (!frame.progressive || (start == 0 && high == 0))
        for (int i = 0; i < count; ++i)
            inScan[i]->dcCoded = true;
    return true;
}

} // namespace JpegSurvey

bool HoldsItsPicture(SDL_RWops* source) {
    using namespace JpegSurvey;
    const Sint64 start = SDL_RWtell(source);
    if (start < 0)
        return false;
    Reader reader(source);
    Frame frame;
    int scans = 0;
    bool sound = true;
    std::uint8_t soi[2];
    if (!reader.Read(soi, sizeof soi) || soi[0] != 0xFF || soi[1] != MarkerSoi)
        sound = false;
    // The code of a marker an entropy-coded segment ended at, not yet read.
    std::uint8_t pending = 0;
    while (sound) {
        std::uint8_t code = pending;
        pending = 0;
        // The end of the file ends the picture, as libjpeg's inserted end
        // marker does.
        if (code == 0 && !reader.NextMarker(code))
            break;
        if (code == MarkerEoi)
            break;
        if (code == MarkerSoi) {
            sound = false;
            break;
        }
        if (code == 0x01 || IsRestart(code))
            continue; // no segment
        std::uint8_t lengthBytes[2];
        if (!reader.Read(lengthBytes, sizeof lengthBytes))
            break;
        const std::uint16_t length = BigEndian16(lengthBytes);
        if (length < 2) {
            sound = false;
        } else if (IsFrameMarker(code)) {
            sound = ReadFrame(reader, code, length, frame);
        } else if (code == MarkerSos) {
            sound = ++scans <= MaxScans && ReadScan(reader, length, frame, pending);
            if (sound && pending == 0)
                break; // the file ended inside the scan's data
        } else {
            reader.Skip(length - 2u);
        }
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    if (!sound || !frame.seen || scans == 0)
        return false;
    for (int c = 0; c < frame.count; ++c)
        if (!frame.components[c].dcCoded)
            return false;
    return true;
}

// libjpeg reports a failure by calling back, and the callbacks leave by a
// long jump into DecodeWith: nothing on the way holds anything to destroy.
namespace JpegLibrary {

constexpr std::size_t BlockBytes = 4096;

// The memory manager honours max_memory_to_use from libjpeg-turbo 2.0 on.
static_assert(LIBJPEG_TURBO_VERSION_NUMBER >= 2000000, "libjpeg-turbo 2.0 or later is needed");

// libjpeg's working rows, tables and the blocks that pad a picture's edges:
// its rows take about 25 bytes a column of a 4:4:4 picture (1.6 MB at
// 65,535 columns), and the padding of the widest picture to whole sampling
// units at most 12 MB.
constexpr std::uint64_t LibraryRowsBytes = 32ull << 20;

// What one decoding keeps, in the caller's frame: what the reading sets in
// it survives the long jump.
struct Decoding {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    jpeg_source_mgr source{};
    SDL_RWops* stream = nullptr;
    std::array<JOCTET, BlockBytes> block{};
    std::jmp_buf jump{};
    SDL_Surface* volatile surface = nullptr;
};

Decoding& Of(j_common_ptr info) {
    return *static_cast<Decoding*>(info->client_data);
}
Decoding& Of(j_decompress_ptr info) {
    return *static_cast<Decoding*>(info->client_data);
}

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(Of(info).jump, 1);
}
void Silent(j_common_ptr) {}

// Before every row of a scan read in, and every row put out: the scan
// bound, and the stop for a quit.
void Monitor(j_common_ptr info) {
    Decoding& decoding = Of(info);
    if (decoding.info.input_scan_number > MaxScans || DecodingStopped())
        Fail(info);
}

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

// The next block of the file; at its end, an end marker, as libjpeg's own
// file source gives (the picture is then decoded as far as it goes).
boolean FillSource(j_decompress_ptr info) {
    Decoding& decoding = Of(info);
    if (DecodingStopped())
        Fail(reinterpret_cast<j_common_ptr>(info));
    std::size_t count = SDL_RWread(decoding.stream, decoding.block.data(), 1, BlockBytes);
    if (count == 0) {
        decoding.block[0] = 0xFF;
        decoding.block[1] = JPEG_EOI;
        count = 2;
    }
    decoding.source.next_input_byte = decoding.block.data();
    decoding.source.bytes_in_buffer = count;
    return TRUE;
}

// Segments nobody reads (an application's, a comment) are passed over, not
// read.
void SkipSource(j_decompress_ptr info, long count) {
    Decoding& decoding = Of(info);
    if (count <= 0)
        return;
    jpeg_source_mgr& source = decoding.source;
    if (static_cast<std::size_t>(count) <= source.bytes_in_buffer) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<std::size_t>(count);
        return;
    }
    Sint64 beyond = count - static_cast<Sint64>(source.bytes_in_buffer);
    source.bytes_in_buffer = 0;
    if (SDL_RWseek(decoding.stream, beyond, RW_SEEK_CUR) >= 0)
        return;
    // A stream that cannot seek is read through.
    while (beyond > 0) {
        FillSource(info);
        const auto here = std::min<Sint64>(beyond, static_cast<Sint64>(source.bytes_in_buffer));
        source.next_input_byte += here;
        source.bytes_in_buffer -= static_cast<std::size_t>(here);
        beyond -= here;
    }
}

// What libjpeg may take for one picture besides the picture itself: the
// coefficients of three full-resolution components (6 bytes a texel, half
// as much again as the picture's RGBA), the most any grey or colour JPEG
// needs, with room for libjpeg's rows, tables and the blocks that pad a
// picture's edges.
std::uint64_t MostLibraryBytes(const ImageHeader& header) {
    return std::uint64_t{6} * static_cast<std::uint64_t>(header.width) *
               static_cast<std::uint64_t>(header.height) +
           LibraryRowsBytes;
}

SDL_Surface* DecodeWith(Decoding& decoding, SDL_RWops* stream, const ImageHeader& header,
                        const PictureMemory* memory) {
    jpeg_decompress_struct& info = decoding.info;
    info.err = jpeg_std_error(&decoding.errors);
    decoding.errors.error_exit = &Fail;
    decoding.errors.output_message = &Silent;
    info.client_data = &decoding;
    // setjmp stands alone in its condition, where it may be called.
    if (setjmp(decoding.jump)) {
        jpeg_destroy_decompress(&info);
        SDL_FreeSurface(decoding.surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    decoding.stream = stream;
    jpeg_source_mgr& source = decoding.source;
    source.init_source = &StartSource;
    source.fill_input_buffer = &FillSource;
    source.skip_input_data = &SkipSource;
    source.resync_to_restart = &jpeg_resync_to_restart;
    source.term_source = &EndSource;
    info.src = &source;
    decoding.progress.progress_monitor = &Monitor;
    info.progress = &decoding.progress;
    jpeg_read_header(&info, TRUE);
    // SDL2_image's settings, whose texels the engine's pictures have always
    // had: libjpeg's default DCT and upsampling, no quantizing. Four
    // components it read as CMYK into a 32-bit surface taken for ARGB, and
    // so they still come out.
    const bool fourComponents = info.num_components == 4;
    info.out_color_space = fourComponents ? JCS_CMYK : JCS_EXT_RGBA;
    info.quantize_colors = FALSE;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width != static_cast<JDIMENSION>(header.width) ||
        info.output_height != static_cast<JDIMENSION>(header.height) ||
        info.output_components != 4)
        Fail(reinterpret_cast<j_common_ptr>(&info));
    // A progressive picture (or one whose components come in scans of
    // their own) is held as coefficients, 128 bytes a block of each
    // component, while its scans are read: a file of a bit a block may
    // declare four full-resolution components, 8 bytes a texel beside the
    // picture's 4. libjpeg's memory manager keeps its whole-picture arrays
    // within this bound, and as it has no backing store (jmemnobs), it
    // fails rather than spill to a file: the picture is refused before a
    // byte of it is taken. It gives each array its first rows of blocks
    // (five sampling units) whatever the bound; a picture no taller than
    // that stays within the bound all the same, four components at the
    // widest (84 MB of coefficients for 65,535 x 160) included.
    info.mem->max_memory_to_use = static_cast<long>(MostLibraryBytes(header));
    // Reads every scan of a progressive picture into its coefficients; the
    // picture is taken only after that.
    jpeg_start_decompress(&info);
    decoding.surface = NewPictureSurface(header.width, header.height, memory);
    SDL_Surface* surface = decoding.surface;
    if (surface == nullptr)
        Fail(reinterpret_cast<j_common_ptr>(&info));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = static_cast<JSAMPROW>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(info.output_scanline) * surface->pitch;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            Fail(reinterpret_cast<j_common_ptr>(&info));
        if (fourComponents)
            for (int x = 0; x < header.width; ++x)
                std::swap(row[x * 4], row[x * 4 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

} // namespace JpegLibrary

SDL_Surface* Decode(SDL_RWops* source, const ImageHeader& header, const PictureMemory* memory) {
    JpegLibrary::Decoding decoding;
    return JpegLibrary::DecodeWith(decoding, source, header, memory);
}

} // namespace PAL::JpegDecoding
