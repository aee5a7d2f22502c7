#pragma once

// PNG files that carry far more than their picture needs, for the image
// decoder's tests and the image fuzzer's seeds: a 1 x 1 picture behind
// ancillary chunks (texts that inflate to megabytes, a palette suggestion),
// and a 16 x 16 picture whose compressed stream goes on after its last row.
// Written byte by byte here: libpng's writer makes neither.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace OrvaneTest {

using PngBytes = std::vector<std::uint8_t>;

// A file and the RGBA texels (rows top-down) its picture holds.
struct HostilePng {
    PngBytes file;
    PngBytes texels;
};

inline void AppendBigEndian32(PngBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One chunk: its length, type and data, then the CRC over type and data.
inline PngBytes PngChunk(const char* type, const PngBytes& data) {
    PngBytes chunk;
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc =
        crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(crc));
    return chunk;
}

// One zlib stream, at zlib's best compression, of prefix followed by
// `count` copies of `fill`.
inline PngBytes DeflatedThenFilled(const PngBytes& prefix, std::uint64_t count, std::uint8_t fill) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const std::vector<std::uint8_t> block(1 << 16, fill);
    PngBytes out;
    std::uint8_t buffer[1 << 14];
    auto feed = [&](const std::uint8_t* bytes, std::size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(bytes);
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(prefix.data(), prefix.size(), Z_NO_FLUSH);
    for (std::uint64_t left = count; left > 0;) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        feed(block.data(), size, Z_NO_FLUSH);
        left -= size;
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// The signature, the header of an 8-bit RGBA picture, the given chunks,
// the stream in data chunks of at most chunkBytes each, and the end.
inline PngBytes PngFile(std::uint32_t width, std::uint32_t height,
                        const std::vector<PngBytes>& ancillary, const PngBytes& stream,
                        std::size_t chunkBytes) {
    PngBytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    PngBytes header;
    AppendBigEndian32(header, width);
    AppendBigEndian32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // depth, RGBA, deflate, filters, no interlace
    auto append = [&file](const PngBytes& chunk) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    };
    append(PngChunk("IHDR", header));
    for (const PngBytes& chunk : ancillary)
        append(chunk);
    for (std::size_t at = 0; at < stream.size(); at += chunkBytes) {
        const std::size_t size = std::min(chunkBytes, stream.size() - at);
        append(PngChunk("IDAT", PngBytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                         stream.begin() + static_cast<std::ptrdiff_t>(at + size))));
    }
    append(PngChunk("IEND", {}));
    return file;
}

// width x height RGBA texels, each different from its neighbours, and the
// rows as the stream carries them (each after its filter byte, 0: none).
inline void PngPicture(std::uint32_t width, std::uint32_t height, PngBytes& texels,
                       PngBytes& rows) {
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t texel[4] = {static_cast<std::uint8_t>(x * 16 + 3),
                                           static_cast<std::uint8_t>(y * 16 + 5),
                                           static_cast<std::uint8_t>(x * y), 200};
            texels.insert(texels.end(), texel, texel + 4);
            rows.insert(rows.end(), texel, texel + 4);
        }
    }
}

// A 1 x 1 picture behind `count` chunks of `type`, each holding `bytes` of
// text, or of palette entries for "sPLT", once inflated: "zTXt" and "iTXt"
// compressed (8 KB of file for each 8 MB of text), "tEXt" and "sPLT" as
// they are. libpng's limit on one chunk, 8,000,000 bytes, bounds `bytes`.
inline HostilePng PngWithAncillaryChunks(const char* type, int count, std::uint32_t bytes) {
    HostilePng png;
    PngBytes rows;
    PngPicture(1, 1, png.texels, rows);
    const std::string kind = type;
    PngBytes data;
    auto appendText = [&data](const char* text) {
        data.insert(data.end(), text, text + std::strlen(text) + 1);
    };
    if (kind == "zTXt") {
        appendText("Comment");
        data.push_back(0); // deflate
        const PngBytes text = DeflatedThenFilled({}, bytes, ' ');
        data.insert(data.end(), text.begin(), text.end());
    } else if (kind == "iTXt") {
        appendText("Comment");
        data.insert(data.end(), {1, 0}); // compressed, with deflate
        appendText("");                  // no language
        appendText("");                  // no translated keyword
        const PngBytes text = DeflatedThenFilled({}, bytes, ' ');
        data.insert(data.end(), text.begin(), text.end());
    } else if (kind == "tEXt") {
        appendText("Comment");
        data.insert(data.end(), bytes, ' ');
    } else if (kind == "sPLT") {
        appendText("suggested");
        data.push_back(8); // red, green, blue, alpha and a 16-bit frequency
        for (std::uint32_t entry = 0; entry < bytes / 6; ++entry)
            data.insert(data.end(),
                        {static_cast<std::uint8_t>(entry), static_cast<std::uint8_t>(entry >> 8),
                         static_cast<std::uint8_t>(entry >> 16), 255, 0, 1});
    }
    const PngBytes chunk = PngChunk(type, data);
    png.file = PngFile(1, 1, std::vector<PngBytes>(static_cast<std::size_t>(count), chunk),
                       DeflatedThenFilled(rows, 0, 0), 1 << 20);
    return png;
}

// A 16 x 16 picture whose one zlib stream carries its rows (1,040 bytes)
// and then `zeros` zero bytes, in data chunks of at most chunkBytes each:
// 300 MB of zeros take about 300 KB of file.
inline HostilePng PngWithDataAfterRows(std::uint64_t zeros, std::size_t chunkBytes) {
    HostilePng png;
    PngBytes rows;
    PngPicture(16, 16, png.texels, rows);
    png.file = PngFile(16, 16, {}, DeflatedThenFilled(rows, zeros, 0), chunkBytes);
    return png;
}

} // namespace OrvaneTest
